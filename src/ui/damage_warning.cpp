/*
 * Words the one warning shown after a run. add counts damaged records and keeps the first few line
 * numbers, setEnd stores how the design ended, and text joins a record sentence and an end
 * sentence, either of which may be missing.
 */
#include "ui/damage_warning.h"

namespace {

std::string endText(const DesignEnd& end) {
    const std::string at =
        "The design ends at line " + std::to_string(end.lineNumber) + ", before its ENDPCB line ";
    switch (end.kind) {
        case DesignEndKind::endMarker:
            return {};
        case DesignEndKind::nul:
            return at + "(a NUL byte); nothing after it was copied.";
        case DesignEndKind::ctrlZ:
            return at + "(a Ctrl-Z byte, which ends a text file); nothing after it was copied.";
        case DesignEndKind::endOfFile:
            return at + "(the end of the file): it may have been cut short.";
        case DesignEndKind::noLineEnds:
            return at +
                   "(no line feed after the header): lines that end in CR alone are read as "
                   "one line, so no record was found.";
    }
    return {};
}

}  // namespace

// Every record is counted, but only the first linesListed (5) line numbers are kept, so the list
// stays small however many records are damaged.
void DamageWarning::add(std::int64_t lineNumber) {
    ++count_;
    if (firstLines_.size() < linesListed) {
        firstLines_.push_back(lineNumber);
    }
}

std::string DamageWarning::text() const {
    std::string text;
    if (count_ > 0) {
        text = std::to_string(count_) + (count_ == 1 ? " record" : " records") +
               " could not be read and got no plane copies.  " +
               (count_ == 1 ? "Line: " : "Lines: ");
        for (std::size_t i = 0; i < firstLines_.size(); ++i) {
            text += (i == 0 ? "" : ", ") + std::to_string(firstLines_[i]);
        }
        // For example, 7 records whose kept lines are 3, 9, 12, 40 and 41 end with " and 2 more."
        const auto unlisted = count_ - static_cast<std::int64_t>(firstLines_.size());
        if (unlisted > 0) {
            text += " and " + std::to_string(unlisted) + " more";
        }
        text += ".";
    }
    if (end_.early()) {
        text += (text.empty() ? "" : "  ") + endText(end_);
    }
    return text;
}
