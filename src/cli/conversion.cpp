#include "cli/conversion.h"

#include <ostream>

#include "files/conversion.h"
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
    const ConversionResult result =
        convertDesign(*input.file, output.file, options.planes, [&](const DamagedRecord& record) {
            report(messages, options.inputPath, "warning: " + describeDamage(record));
        });
    switch (result.outcome) {
        case ConversionResult::Outcome::done:
            break;
        case ConversionResult::Outcome::inputChanged:
            report(messages, options.inputPath,
                   "The input file has changed since it was opened.  " +
                       outputFateText(outputPath, result));
            return exitFileError;
        case ConversionResult::Outcome::failed:
            report(messages, result.failedFile,
                   "Error during the run: " + result.failure + "  " +
                       outputFateText(outputPath, result));
            return exitFileError;
    }
    return exitDone;
}
