/*
 * Builds the general error report text and shows it in a stop-icon message box: file exceptions
 * get their file name and cause, and any other exception gets its what() text.
 */
#include "platform/gui/error_report.h"

#include "platform/file_exception.h"
#include "platform/gui/message_box.h"

namespace {

std::string withConsequence(std::string text, const std::string& consequence) {
    // An empty consequence adds nothing, not even the blank line.
    if (!consequence.empty()) {
        text += "\n\n" + consequence;
    }
    return text;
}

}  // namespace

std::string fileErrorReportText(const std::string& fileName, const std::string& causeText,
                                const std::string& consequence) {
    return withConsequence("A file error occurred.\n\nFile: " + fileName + "\nCause: " + causeText,
                           consequence);
}

std::string errorReportText(const std::exception& error, const std::string& consequence) {
    // dynamic_cast also picks out subclasses of CFileException, so file errors show their file and
    // cause even when passed as a plain std::exception.
    if (const auto* fileError = dynamic_cast<const CFileException*>(&error)) {
        return fileErrorReportText(fileError->fileName(), fileError->causeText(), consequence);
    }
    return withConsequence(std::string("An unexpected error occurred.\n\n") + error.what(),
                           consequence);
}

void reportError(const std::exception& error, const std::string& consequence) {
    messageBox(errorReportText(error, consequence), MessageButtons::ok, MessageIcon::stop);
}

void reportFileError(const std::string& fileName, const std::string& causeText,
                     const std::string& consequence) {
    messageBox(fileErrorReportText(fileName, causeText, consequence), MessageButtons::ok,
               MessageIcon::stop);
}
