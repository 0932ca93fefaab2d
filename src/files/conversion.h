#pragma once

#include <memory>
#include <string>

#include "planes/build_planes.h"
#include "platform/file_exception.h"

class CStdioFile;

// How one run between two opened design files ended.
struct ConversionResult {
    enum class Outcome {
        done,          // the output is in place
        inputChanged,  // the input was written or replaced during the run
        failed,        // a read, write, sync or rename failed (see below)
    };
    Outcome outcome = Outcome::done;
    // A failure: the file it concerns and what happened, "disk full (No space
    // left on device).  Code: 13.", or the text of an error of another kind.
    std::string failedFile;
    std::string failure;
    CFileException::Cause cause = CFileException::none;
    bool fileError = false;  // a CFileException, not an error of another kind
    // Whether the output path still holds what it held before the run; false
    // only for a stream (a device or pipe) that got part of the design.
    bool outputLeftAsItWas = true;
    // Where the pass stopped, when it ran to its end.
    DesignEnd designEnd;

    bool ok() const { return outcome == Outcome::done; }
};

// Runs the pass from `input` into the output in `outputSlot`, then, if the
// input is still the file that was opened, closes the output, which puts the
// new design in place. Otherwise, and on any failure, the output is abandoned.
// Either way the slot is empty afterwards; the input stays open. Nothing is
// thrown: the result says how the run ended.
ConversionResult convertDesign(CStdioFile& input, std::unique_ptr<CStdioFile>& outputSlot,
                               const PlaneOptions& options,
                               const DamagedRecordObserver& onDamaged = {},
                               PassSummary* summary = nullptr);

// "The output file X was left as it was." or, for a stream, "... is incomplete."
std::string outputFateText(const std::string& outputPath, const ConversionResult& result);
