#include "cli/messages.h"

#include "platform/standard_streams.h"

Messages& Messages::operator<<(std::string_view text) {
    pending_ += text;
    if (!pending_.ends_with('\n')) {
        return *this;
    }
    // Whole lines only: a line feed never falls inside a UTF-8 character, so
    // no character is ever written in two pieces. A standard error that is
    // closed or full loses the message; the run goes on and its status says
    // how it ended.
    writeToStandardStream(fd_, pending_);
    pending_.clear();
    return *this;
}
