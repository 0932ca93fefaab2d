#pragma once

#include <memory>
#include <string>

#include "platform/file_exception.h"
#include "platform/stdio_file.h"

// The texts of the file messages, word for word. The two with "%d" take the
// cause code (see messageWithCode).
namespace fileMessages {
inline constexpr const char* confirmClose = "You have a PCB file open already.  OK to close?";
inline constexpr const char* cannotOpenInput = "Error opening file for reading.  Code: %d";
inline constexpr const char* notADesign = "Input file is not an Easytrax or Autotrax file.";
inline constexpr const char* noInput = "No input file chosen yet";
inline constexpr const char* cannotOpenOutput = "Error opening file for writing.  Code: %d";
inline constexpr const char* inputChanged =
    "The input file has changed since it was opened.  Open it again.";
}  // namespace fileMessages

// A message with "%d" replaced by the cause code in decimal.
std::string messageWithCode(const char* message, CFileException::Cause cause);

// The outcome of opening a design file. On success `file` holds it, open;
// otherwise `file` is empty and `message` is what to tell the user.
struct DesignFileResult {
    std::unique_ptr<CStdioFile> file;
    CFileException::Cause cause = CFileException::none;  // why opening failed
    std::string message;                                 // empty on success
    // The system's error number behind `cause`, if there is one.
    int osError = 0;
    explicit operator bool() const { return file != nullptr; }
};

// How an input is held while it is open.
enum class InputSharing {
    exclusive,  // against every other open: the dialog, which keeps its design open
    readers,    // against writers only: runs of the command line may read it together
};

// Opens the input for reading (a regular file only, and never waiting:
// anything else is refused with cause 6), held as `sharing` says: a file held
// in a way that conflicts is refused with cause 11. Checks that its first
// line (at most 79 characters) is "PCB FILE 4" or "PCB FILE 5". The accepted
// file stays open, positioned after that line.
DesignFileResult openInputDesign(const std::string& path,
                                 InputSharing sharing = InputSharing::exclusive);

// The input path with the first character of its file name (after the last
// "/") replaced by "_"; a character of several UTF-8 bytes is replaced whole.
std::string outputPathFor(const std::string& inputPath);

// What an output may be besides a regular file.
enum class OutputKind {
    regularFile,  // nothing else: the dialog refuses a device or FIFO with cause 6
    anyFile,      // a device, FIFO or pipe is written directly (the command line)
};

// Opens the output and holds it without sharing. Nothing at the path changes
// until CloseFile puts the complete new design in its place. A file that is
// held already, the input above all, is refused with cause 11 and not touched.
DesignFileResult openOutputDesign(const std::string& path,
                                  OutputKind kind = OutputKind::regularFile);

// Whether the input's path still names the file that was accepted, unchanged
// since: not replaced by another file and not written in place.
bool inputUnchanged(const CStdioFile& input) noexcept;

// Closes the file in the slot, if any, and empties the slot; an output is
// written out, synced and put in place of the old file. If closing fails the
// file is closed all the same (an output's path keeps what it held) but stays
// in the slot (the next CloseFile destroys it) and the CFileException is thrown.
void CloseFile(std::unique_ptr<CStdioFile>& slot);

// Lets go of the file in the slot, if any, and empties the slot: an output is
// dropped unfinished and its path keeps what it held. For a run that failed,
// or when nobody is left to hear of a failure.
void abandonFile(std::unique_ptr<CStdioFile>& slot) noexcept;
