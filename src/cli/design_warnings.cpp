/*
 * Writes warnings about one design as "cuprena-cli: FILE:LINE: warning: TEXT", holding back those
 * past shownAtMost_. warn counts every call, shown or not; warnAlways bypasses both the count and
 * the limit; finish reports how many were held back. Quiet suppresses all of this output while
 * counting goes on.
 */
#include "cli/design_warnings.h"

#include <ostream>
#include <utility>

#include "cli/cli_options.h"

DesignWarnings::DesignWarnings(std::ostream& messages, std::string design, bool quiet,
                               std::int64_t shownAtMost)
    : messages_(messages), design_(std::move(design)), quiet_(quiet), shownAtMost_(shownAtMost) {}

void DesignWarnings::warn(std::int64_t line, const std::string& text) {
    ++count_;
    if (!quiet_ && count_ <= shownAtMost_) {
        write(line, text);
    }
}

void DesignWarnings::warnAlways(std::int64_t line, const std::string& text) {
    if (!quiet_) {
        write(line, text);
    }
}

void DesignWarnings::write(std::int64_t line, const std::string& text) {
    messages_ << programName << ": " << design_ << ':' << line << ": warning: " << text << '\n';
}

void DesignWarnings::finish() {
    if (!quiet_ && count_ > shownAtMost_) {
        // With the limit 20, 23 calls to warn write 20 lines, and finish then writes "3 more
        // warnings were not shown".
        const std::int64_t hidden = count_ - shownAtMost_;
        messages_ << programName << ": " << design_ << ": " << hidden
                  << (hidden == 1 ? " more warning was" : " more warnings were") << " not shown\n";
    }
}
