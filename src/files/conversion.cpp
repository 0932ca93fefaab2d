/*
 * Runs one plane-building pass between two opened design files and turns every ending, thrown
 * errors included, into a ConversionResult. The output is closed, which puts it in place, only
 * after the pass ends and the input is found unchanged; every other path abandons it.
 */
#include "files/conversion.h"

#include "files/design_files.h"
#include "platform/stdio_file.h"

ConversionResult convertDesign(CStdioFile& input, std::unique_ptr<CStdioFile>& outputSlot,
                               const PlaneOptions& options, const DamagedRecordObserver& onDamaged,
                               PassSummary* summary) {
    ConversionResult result;
    // Output that replaces the whole file leaves the old file in place until it is closed. A
    // stream gets its bytes at once, so it starts out as already changed.
    result.outputLeftAsItWas = outputSlot->replacesWhole();
    try {
        result.designEnd = BuildPlanes(input, *outputSlot, options, onDamaged, summary);
        // A design that changed while it was read may be half old, half new.
        if (!inputUnchanged(input)) {
            abandonFile(outputSlot);
            result.outcome = ConversionResult::Outcome::inputChanged;
            return result;
        }
        CloseFile(outputSlot);
        result.outputLeftAsItWas = false;
        return result;
    } catch (const CFileException& e) {
        result.failedFile = e.fileName();
        result.failure = e.causeText();
        result.cause = e.cause();
        result.fileError = true;
    } catch (const std::exception& e) {
        // An error that is not a file error is charged to the input.
        result.failedFile = input.path();
        result.failure = std::string(e.what()) + ".";
        result.cause = CFileException::genericException;
    }
    // Reached only from the catch blocks, whether the error came from the pass or from closing the
    // output.
    abandonFile(outputSlot);
    result.outcome = ConversionResult::Outcome::failed;
    return result;
}

std::string outputFateText(const std::string& outputPath, const ConversionResult& result) {
    return "The output file " + outputPath +
           (result.outputLeftAsItWas ? " was left as it was." : " is incomplete.");
}
