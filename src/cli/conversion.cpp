#include "cli/conversion.h"

#include <ostream>

#include "files/design_files.h"
#include "planes/build_planes.h"
#include "platform/file_exception.h"
#include "platform/stdio_file.h"

namespace {

void report(std::ostream& messages, const std::string& path, const std::string& message) {
    messages << programName << ": " << path << ": " << message << '\n';
}

}  // namespace

int runConversion(const CliOptions& options, std::ostream& messages) {
    DesignFileResult input = openInputDesign(options.inputPath);
    if (!input) {
        report(messages, options.inputPath, input.message);
        return exitFileError;
    }
    const std::string outputPath = options.outputPath.value_or(outputPathFor(options.inputPath));
    DesignFileResult output = openOutputDesign(outputPath, OutputKind::anyFile);
    if (!output) {
        report(messages, outputPath, output.message);
        return exitFileError;
    }
    const bool replacedWhole = output.file->replacesWhole();

    try {
        BuildPlanes(*input.file, *output.file, options.planes, [&](const DamagedRecord& record) {
            report(messages, options.inputPath, "warning: " + describeDamage(record));
        });
        // A design that changed while it was read may be half old, half new.
        if (!inputUnchanged(*input.file)) {
            AbandonFile(output.file);
            report(messages, options.inputPath,
                   "The input file has changed since it was opened.  " +
                       outputFateText(outputPath, replacedWhole));
            return exitFileError;
        }
        CloseFile(output.file);
    } catch (const CFileException& e) {
        AbandonFile(output.file);
        report(messages, e.fileName(),
               "Error during the run: " + e.causeText() + "  " +
                   outputFateText(outputPath, replacedWhole));
        return exitFileError;
    } catch (const std::exception& e) {
        AbandonFile(output.file);
        report(messages, options.inputPath,
               std::string("Error during the run: ") + e.what() + ".  " +
                   outputFateText(outputPath, replacedWhole));
        return exitFileError;
    }
    return exitDone;
}
