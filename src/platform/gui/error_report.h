#pragma once

#include <exception>
#include <string>

// The general error report: a message box with the stop icon and the
// application's title that says what failed. For a file error that is the
// file and its cause ("disk full (No space left on device).  Code: 13.").
// `consequence`, when given, ends the text as a paragraph of its own ("The
// output file ... was left as it was.").
void reportError(const std::exception& error, const std::string& consequence = {});
void reportFileError(const std::string& fileName, const std::string& causeText,
                     const std::string& consequence = {});

// The texts of those reports.
std::string errorReportText(const std::exception& error, const std::string& consequence = {});
std::string fileErrorReportText(const std::string& fileName, const std::string& causeText,
                                const std::string& consequence = {});
