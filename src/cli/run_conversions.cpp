#include "cli/run_conversions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "cli/design_warnings.h"
#include "cli/output_plan.h"
#include "cli/preview_module.h"
#include "files/conversion.h"
#include "files/design_files.h"
#include "planes/build_planes.h"
#include "platform/file_exception.h"
#include "platform/file_identity.h"
#include "platform/paths.h"
#include "platform/standard_streams.h"
#include "platform/stdio_file.h"
#include "platform/system_error.h"
#include "platform/temporary_folder.h"

namespace {

void report(Messages& messages, const std::string& path, const std::string& message) {
    messages << programName << ": " << path << ": " << message << '\n';
}

// The files layer's message for a design file that could not be opened, with
// what the dialog leaves out: the system's words, or why the file is held.
std::string openFailureText(const DesignFileResult& result, bool outputIsInput = false) {
    std::string text = result.message;
    if (result.cause == CFileException::sharingViolation) {
        text += outputIsInput ? " (the output would be the input itself)"
                              : " (the file is in use by another program)";
    } else if (result.osError != 0) {
        text += " (" + systemErrorText(result.osError) + ")";
    } else if (result.cause == CFileException::invalidFile) {
        text += " (not a regular file)";
    }
    return text;
}

// Draws the planes of the design just converted. A regular output is read
// back; an output that is a device or a pipe cannot be, so the conversion is
// run a second time, from the input still held, into a temporary file.
int drawPlanesPreview(const CliOptions& options, const std::string& designName, CStdioFile& input,
                      const std::string& outputPath, bool outputIsFile, Messages& messages) {
    const std::string& picture = *options.previewPath;
    preview::PreviewRequest request;
    request.picturePath = picture;
    request.format = options.previewFormat;
    request.width = options.previewWidth.value_or(0);  // 0: wide enough for the clearances
    if (request.format != preview::PictureFormat::png) {
        // Vector pictures are drawn at the board's true size: a mil is a
        // thousandth of an inch, 72/1000 of a point.
        request.pixelsPerMil = preview::pointsPerMil;
        request.width = preview::vectorPageWidth;
    }
    request.designName = designName;
    request.planes = options.planes;
    // The module reads the design itself: the regular output, or a copy.
    std::optional<TemporaryFolder> folder;
    std::string design = outputPath;
    try {
        if (!outputIsFile) {
            folder.emplace();
            design = folder->at("design.pcb");
            CStdioFile copy;
            copy.open(design, CStdioFile::Mode::write);
            BuildPlanes(input, copy, options.planes);
            copy.close();
        }
    } catch (const CFileException& failure) {
        report(messages, failure.fileName(),
               "Error reading the design for the preview: " + failure.causeText());
        return exitFileError;
    } catch (const std::exception& failure) {
        report(messages, picture,
               std::string("Error drawing the preview: ") + failure.what() + ".");
        return exitFileError;
    }
    const previewModule::Drawing drawing = previewModule::draw(design, request);
    switch (drawing.outcome) {
        case previewModule::Drawing::Outcome::drawn:
            return exitDone;
        case previewModule::Drawing::Outcome::pictureUnwritable:
            report(messages, picture, "Error writing the preview: " + drawing.message);
            break;
        case previewModule::Drawing::Outcome::designUnreadable:
            report(messages, design,
                   "Error reading the design for the preview: " + drawing.message);
            break;
        case previewModule::Drawing::Outcome::drawingFailed:
            report(messages, picture, "Error drawing the preview: " + drawing.message + ".");
            break;
    }
    return exitFileError;
}

// "ground plane (layer 9): 12 tracks, 3 arcs, 4 via discs and 20 pad outlines
// inserted; 2 pads got no outline for their shape or plane code"
std::string planeLine(const char* plane, std::int32_t layer, bool built,
                      const PlaneSummary& summary, const char* done) {
    std::string line = std::string(plane) + " plane (layer " + std::to_string(layer) + "): ";
    if (!built) {
        return line + "not built";
    }
    line += std::to_string(summary.tracks) + " tracks, " + std::to_string(summary.arcs) +
            " arcs, " + std::to_string(summary.viaDiscs) + " via discs and " +
            std::to_string(summary.padOutlines) + " pad outlines " + done;
    if (summary.padsWithoutOutline > 0) {
        line += "; " + std::to_string(summary.padsWithoutOutline) +
                " pads got no outline for their shape or plane code";
    }
    return line;
}

void reportSummary(Messages& messages, const std::string& input, const PlaneOptions& options,
                   const PassSummary& summary, const char* done) {
    for (const PlaneSettings& plane : planesOf(options)) {
        report(messages, input,
               planeLine(plane.ground ? "ground" : "power", plane.layer, plane.build,
                         plane.ground ? summary.ground : summary.power, done));
    }
}

// A design that ends before its ENDPCB line converts into what the reading
// rules give, which is less than the file holds: the user must hear of it,
// however many damaged records were not shown before. Returns whether it did
// end early.
// "the design ends at line 2207, before its ENDPCB line", for the verdicts
// of --check and --summary.
std::string earlyEndText(const DesignEnd& end) {
    return "the design ends at line " + std::to_string(end.lineNumber) + ", before its ENDPCB line";
}

bool reportEarlyEnd(DesignWarnings& warnings, const DesignEnd& end) {
    if (!end.early()) {
        return false;
    }
    warnings.warnAlways(end.lineNumber, describeDesignEnd(end));
    return true;
}

// Reads the design as a conversion would and tells what it holds: its damaged
// records and what each plane would get. Writes nothing.
int checkDesign(const CliOptions& options, const std::string& inputArgument,
                const std::string& inputPath, Messages& messages) {
    DesignFileResult input = openInputDesign(inputPath, InputSharing::readers);
    if (!input) {
        report(messages, inputArgument, openFailureText(input));
        return exitFileError;
    }
    DesignFileResult sink = openOutputDesign("/dev/null", OutputKind::anyFile);
    if (!sink) {
        report(messages, "/dev/null", openFailureText(sink));
        return exitFileError;
    }
    DesignWarnings warnings(messages, inputArgument, options.quiet);
    PassSummary summary;
    const ConversionResult result = convertDesign(
        *input.file, sink.file, options.planes,
        [&](const DamagedRecord& record) { warnings.warn(record.lineNumber, damageText(record)); },
        &summary);
    warnings.finish();
    const std::int64_t damaged = warnings.count();
    if (result.outcome == ConversionResult::Outcome::inputChanged) {
        report(messages, inputArgument, "The input file has changed while it was read.");
        return exitFileError;
    }
    if (!result.ok()) {
        report(messages, result.failedFile, "Error during the check: " + result.failure);
        return exitFileError;
    }
    const bool endedEarly = reportEarlyEnd(warnings, result.designEnd);
    reportSummary(messages, inputArgument, options.planes, summary, "would be inserted");
    std::string verdict =
        damaged == 0
            ? std::string("no damaged records")
            : std::to_string(damaged) + (damaged == 1 ? " damaged record" : " damaged records");
    if (endedEarly) {
        verdict += "; " + earlyEndText(result.designEnd);
    }
    report(messages, inputArgument, verdict);
    return damaged == 0 && !endedEarly ? exitDone : exitDamaged;
}

}  // namespace

int runConversion(const CliOptions& options, const std::string& inputArgument, Messages& messages) {
    // A stream ("-", /dev/stdin, /dev/fd/N) is spooled into a file, and a
    // design for standard output is written there only once it is whole.
    const std::optional<int> stream = inputStream(inputArgument);
    const bool fromStandardInput = stream.has_value();
    const bool toStandardOutput = options.outputPath ? *options.outputPath == standardStream
                                                     : fromStandardInput && !options.outputDir;
    std::optional<TemporaryFolder> scratch;
    std::string inputPath = inputArgument;
    std::string outputPath = outputPathOf(options, inputArgument);
    if (toStandardOutput && !options.check &&
        (fromStandardInput ? standardOutputIs(*stream) : standardOutputIs(inputArgument))) {
        // Appending the design to itself would change the input.
        report(messages, standardStream,
               messageWithCode(fileMessages::cannotOpenOutput, CFileException::sharingViolation));
        return exitFileError;
    }
    try {
        if (fromStandardInput || toStandardOutput) {
            scratch.emplace();
        }
        if (fromStandardInput) {
            inputPath = scratch->at("input.pcb");
            spoolInput(*stream, inputArgument, inputPath);
        }
    } catch (const CFileException& e) {
        report(messages, e.fileName(), "Error reading standard input: " + e.causeText());
        return exitFileError;
    }
    if (options.check) {
        return checkDesign(options, inputArgument, inputPath, messages);
    }
    if (toStandardOutput) {
        outputPath = scratch->at("output.pcb");
    }
    // Messages name what the user named, not the files behind "-".
    const auto shown = [&](const std::string& path) -> std::string {
        if (path == inputPath) {
            return inputArgument;
        }
        return path == outputPath && toStandardOutput ? standardStream : path;
    };

    if (options.previewPath &&
        (sameFile(*options.previewPath, inputPath) || sameFile(*options.previewPath, outputPath))) {
        report(messages, *options.previewPath,
               "the preview would be written over the input or the output design");
        return exitUsageError;
    }
    // Refused before anything is written: the module and its libraries may
    // not be installed.
    if (options.previewPath) {
        if (const std::string problem = previewModule::load(); !problem.empty()) {
            report(messages, *options.previewPath, "--preview is not available: " + problem);
            return exitUsageError;
        }
    }
    DesignFileResult input = openInputDesign(inputPath, InputSharing::readers);
    if (!input) {
        report(messages, inputArgument, openFailureText(input));
        return exitFileError;
    }
    // Beside a file of the system the "_" rule would name a device or a
    // process's own file.
    if (!options.outputPath && !fromStandardInput && !mayHoldOutputBeside(outputPath)) {
        report(messages, outputPath,
               messageWithCode(fileMessages::cannotOpenOutput, CFileException::invalidFile));
        return exitFileError;
    }
    DesignFileResult output = openOutputDesign(outputPath, OutputKind::anyFile);
    if (!output) {
        report(messages, shown(outputPath),
               openFailureText(output, sameFile(inputPath, outputPath)));
        return exitFileError;
    }
    const bool outputIsFile = output.file->replacesWhole();
    PassSummary summary;
    DesignWarnings warnings(messages, inputArgument, options.quiet);
    const ConversionResult result = convertDesign(
        *input.file, output.file, options.planes,
        [&](const DamagedRecord& record) { warnings.warn(record.lineNumber, damageText(record)); },
        options.summary ? &summary : nullptr);
    warnings.finish();
    const std::string fate = toStandardOutput ? "Nothing was written to standard output."
                                              : outputFateText(outputPath, result);
    switch (result.outcome) {
        case ConversionResult::Outcome::done:
            break;
        case ConversionResult::Outcome::inputChanged:
            report(messages, inputArgument,
                   "The input file has changed since it was opened.  " + fate);
            return exitFileError;
        case ConversionResult::Outcome::failed:
            report(messages, shown(result.failedFile),
                   "Error during the run: " + result.failure + "  " + fate);
            return exitFileError;
    }
    const bool endedEarly = reportEarlyEnd(warnings, result.designEnd);
    if (options.summary) {
        reportSummary(messages, inputArgument, options.planes, summary, "inserted");
        if (endedEarly) {
            report(messages, inputArgument,
                   earlyEndText(result.designEnd) + ": the output holds only what comes before");
        }
    }
    if (toStandardOutput) {
        try {
            copyToStandardOutput(outputPath);
        } catch (const CFileException& e) {
            report(messages, shown(e.fileName()),
                   "Error writing standard output: " + e.causeText());
            return exitFileError;
        }
    }
    if (options.previewPath) {
        const std::string designName =
            fromStandardInput ? "standard input"
                              : std::filesystem::path(inputArgument).filename().string();
        return drawPlanesPreview(options, designName, *input.file, outputPath, outputIsFile,
                                 messages);
    }
    return exitDone;
}

int moreSerious(int a, int b) {
    // A usage error over a file error over damaged records over success.
    constexpr int rank[] = {0, 2, 3, 1};
    const auto of = [&](int status) { return status >= 0 && status <= 3 ? rank[status] : 4; };
    return of(a) >= of(b) ? a : b;
}

namespace {

// The -d folder must be there before anything is converted into it.
bool outputFolderUsable(const std::string& folder, Messages& messages) {
    std::string problem;
    if (isFolder(folder, problem)) {
        return true;
    }
    report(messages, folder, "the output folder (-d) " + problem + "; nothing was converted");
    return false;
}

}  // namespace

int runConversions(const CliOptions& options, Messages& messages) {
    if (options.outputDir && !outputFolderUsable(*options.outputDir, messages)) {
        return exitFileError;
    }
    const std::vector<std::string>& inputs = options.inputPaths;
    // One input has nothing to meet; it keeps the dialog's own refusals.
    const std::vector<PlannedInput> plan =
        inputs.size() > 1 ? planOutputs(options) : std::vector<PlannedInput>(inputs.size());
    int status = exitDone;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        switch (plan[i].action) {
            case PlannedInput::Action::convert:
                status = moreSerious(status, runConversion(options, inputs[i], messages));
                break;
            case PlannedInput::Action::skip:
                if (!options.quiet) {
                    report(messages, inputs[i],
                           "note: skipped, as it is the output of " + plan[i].otherInput);
                }
                break;
            case PlannedInput::Action::refuse:
                report(messages, inputs[i],
                       "not converted: its output " + outputPathOf(options, inputs[i]) +
                           " is the output of " + plan[i].otherInput + " already");
                status = moreSerious(status, exitFileError);
                break;
        }
    }
    return status;
}
