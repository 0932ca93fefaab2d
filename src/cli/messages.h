#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where cuprena-cli's messages go: standard error, a line at a time.
//
// Not an std::ostream on purpose: the streams' first use sets up the C++
// locale, which costs more than converting a small design does.
class Messages {
public:
    explicit Messages(int fd) : fd_(fd) {}

    // What ends in a line feed is written out.
    Messages& operator<<(std::string_view text);
    Messages& operator<<(const char* text) { return *this << std::string_view(text); }
    Messages& operator<<(const std::string& text) { return *this << std::string_view(text); }
    Messages& operator<<(char c) { return *this << std::string_view(&c, 1); }
    Messages& operator<<(std::int64_t value) { return *this << std::to_string(value); }
    Messages& operator<<(int value) { return *this << std::to_string(value); }

private:
    int fd_;
    std::string pending_;
};
