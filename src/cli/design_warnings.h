#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// The warnings about one design, written as "cuprena-cli: FILE:LINE: warning:
// TEXT" so that editors can jump to the line. A design with thousands of
// damaged records would bury everything else, so only the first
// `shownAtMost` are written, and finish() says how many more there were.
// Quiet, none is written.
class DesignWarnings {
public:
    static constexpr std::int64_t defaultLimit = 20;

    DesignWarnings(std::ostream& messages, std::string design, bool quiet,
                   std::int64_t shownAtMost = defaultLimit);

    // A warning about the design's line `line` (counted from 1).
    void warn(std::int64_t line, const std::string& text);

    // A warning that is written whatever the count (unless quiet) and not
    // counted: one that concerns the whole design, such as where it ends.
    void warnAlways(std::int64_t line, const std::string& text);

    // Writes how many warnings were not shown, if any. Called once, after
    // the design has been read.
    void finish();

    std::int64_t count() const { return count_; }  // of warn(), shown or not

private:
    void write(std::int64_t line, const std::string& text);

    std::ostream& messages_;
    std::string design_;
    bool quiet_;
    std::int64_t shownAtMost_;
    std::int64_t count_ = 0;
};
