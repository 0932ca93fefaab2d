/*
 * Runs the command-line conversion of each input design and reports on it. runConversions hands
 * every input to runConversion. runConversion spools standard input into a scratch folder, opens
 * the input and the output, and runs convertDesign with a callback that reports damaged records. A
 * scratch output is copied to standard output only after the pass succeeded. With --check,
 * checkDesign runs the same pass into /dev/null and counts damaged records instead. A requested
 * preview is drawn last, after the output is complete, and moreSerious folds the statuses of all
 * inputs into one exit status.
 */
#include "cli/conversion.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "files/conversion.h"
#include "files/design_files.h"
#include "planes/build_planes.h"
#include "platform/file_exception.h"
#include "platform/file_identity.h"
#include "platform/standard_streams.h"
#include "platform/stdio_file.h"
#include "platform/temporary_folder.h"
#include "preview/preview.h"

namespace {

// One line per message, ended by a newline and prefixed with the program name and whatever path
// the caller passes.
void report(std::ostream& messages, const std::string& path, const std::string& message) {
    messages << programName << ": " << path << ": " << message << '\n';
}

// Plane flags arrive as int32 values from PlaneOptions: any nonzero build or padsAndVias value
// counts as true, so 2 builds a plane just as 1 does.
preview::PlaneSource planeSource(std::int32_t build, std::int32_t source, std::int32_t enlargement,
                                 std::int32_t padsAndVias) {
    return {build != 0, source, enlargement, padsAndVias != 0};
}

// Draws the planes of the design just converted. A regular output is read
// back; an output that is a device or a pipe cannot be, so the conversion is
// run a second time, from the input still held, into a temporary file.
int drawPlanesPreview(const CliOptions& options, const std::string& designName, CStdioFile& input,
                      const std::string& outputPath, bool outputIsFile, std::ostream& messages) {
    // Only called when previewPath is set (runConversion checks it first), so the dereference
    // holds.
    const std::string& picture = *options.previewPath;
    preview::PreviewRequest request;
    request.picturePath = picture;
    request.format = options.previewFormat;
    request.width = options.previewWidth.value_or(preview::defaultWidth);
    // For svg and pdf the width from --preview-width is overridden here, so that option only
    // matters for png.
    if (request.format != preview::PictureFormat::png) {
        // Vector pictures are drawn at the board's true size: a mil is a
        // thousandth of an inch, 72/1000 of a point.
        request.pixelsPerMil = preview::pointsPerMil;
        request.width = preview::vectorPageWidth;
    }
    request.designName = designName;
    const PlaneOptions& planes = options.planes;
    // The picture shows both planes as set for this run; a plane with build 0 reaches the preview
    // with its built flag false.
    request.ground = planeSource(planes.buildGround, planes.groundSource, planes.groundEnlargement,
                                 planes.groundPadsAndVias);
    request.power = planeSource(planes.buildPower, planes.powerSource, planes.powerEnlargement,
                                planes.powerPadsAndVias);
    try {
        CStdioFile design;
        // A regular output is already complete on disk, so reading it back draws exactly what was
        // written.
        if (outputIsFile) {
            design.open(outputPath, CStdioFile::Mode::read);
            preview::drawPreview(design, request);
        } else {
            // The folder is scoped to this branch, and the copy is written, closed, reopened for
            // reading and drawn before the folder goes out of scope.
            const TemporaryFolder folder;
            CStdioFile copy;
            copy.open(folder.at("design.pcb"), CStdioFile::Mode::write);
            // The conversion is repeated from the input runConversion still holds, with the same
            // plane options, so the copy matches what went to the device or pipe.
            BuildPlanes(input, copy, planes);
            copy.close();
            design.open(folder.at("design.pcb"), CStdioFile::Mode::read);
            preview::drawPreview(design, request);
        }
    } catch (const CFileException& failure) {
        // releaseCaches runs on all three exits, the two failures included.
        preview::releaseCaches();
        if (failure.fileName() == picture) {
            report(messages, picture, "Error writing the preview: " + failure.causeText());
        } else {
            report(messages, failure.fileName(),
                   "Error reading the design for the preview: " + failure.causeText());
        }
        return exitFileError;
    } catch (const std::exception& failure) {
        preview::releaseCaches();
        report(messages, picture,
               std::string("Error drawing the preview: ") + failure.what() + ".");
        // Both failures give exitFileError, while the converted output is left as already written.
        return exitFileError;
    }
    // One picture a run: nothing that cairo keeps is needed after it.
    preview::releaseCaches();
    return exitDone;
}

// "ground plane (layer 9): 12 tracks, 3 arcs, 4 via discs and 20 pad outlines
// inserted; 2 pads got no outline for their shape or plane code"
std::string planeLine(const char* plane, std::int32_t layer, bool built,
                      const PlaneSummary& summary, const char* done) {
    // For example, ground on layer 9 with 12 tracks, 3 arcs, 4 via discs, 20 pad outlines and done
    // "inserted" gives "ground plane (layer 9): 12 tracks, 3 arcs, 4 via discs and 20 pad outlines
    // inserted"; counts are never made singular.
    std::string line = std::string(plane) + " plane (layer " + std::to_string(layer) + "): ";
    // An unbuilt plane gets no counts, whatever the summary holds for it.
    if (!built) {
        return line + "not built";
    }
    line += std::to_string(summary.tracks) + " tracks, " + std::to_string(summary.arcs) +
            " arcs, " + std::to_string(summary.viaDiscs) + " via discs and " +
            std::to_string(summary.padOutlines) + " pad outlines " + done;
    // The pads clause is added only when at least one pad got no outline.
    if (summary.padsWithoutOutline > 0) {
        line += "; " + std::to_string(summary.padsWithoutOutline) +
                " pads got no outline for their shape or plane code";
    }
    return line;
}

// Writes two lines, ground first and then power, each with the fixed plane layer from
// pcbfile::layer; done is "inserted" after a run and "would be inserted" after a check.
void reportSummary(std::ostream& messages, const std::string& input, const PlaneOptions& planes,
                   const PassSummary& summary, const char* done) {
    report(messages, input,
           planeLine("ground", pcbfile::layer::groundPlane, planes.buildGround != 0, summary.ground,
                     done));
    report(messages, input,
           planeLine("power", pcbfile::layer::powerPlane, planes.buildPower != 0, summary.power,
                     done));
}

// A design that ends before its ENDPCB line converts into what the reading
// rules give, which is less than the file holds: the user must hear of it.
// Returns whether it did end early.
bool reportEarlyEnd(std::ostream& messages, const std::string& input, const DesignEnd& end) {
    if (!end.early()) {
        return false;
    }
    // The location is written as FILE:LINE, such as "amp.pcb:40", pointing at the line where the
    // design stopped.
    report(messages, input + ":" + std::to_string(end.lineNumber),
           "warning: " + describeDesignEnd(end));
    return true;
}

// Reads the design as a conversion would and tells what it holds: its damaged
// records and what each plane would get. Writes nothing.
int checkDesign(const CliOptions& options, const std::string& inputArgument,
                const std::string& inputPath, std::ostream& messages) {
    DesignFileResult input = openInputDesign(inputPath);
    if (!input) {
        report(messages, inputArgument, input.message);
        return exitFileError;
    }
    // The sink is /dev/null, so the whole pass runs and fills the summary while everything it
    // writes is discarded.
    DesignFileResult sink = openOutputDesign("/dev/null", OutputKind::anyFile);
    if (!sink) {
        report(messages, "/dev/null", sink.message);
        return exitFileError;
    }
    // Incremented by the damage callback, which also reports each damaged record as a warning as
    // it is met.
    std::int64_t damaged = 0;
    PassSummary summary;
    const ConversionResult result = convertDesign(
        *input.file, sink.file, options.planes,
        [&](const DamagedRecord& record) {
            ++damaged;
            report(messages, inputArgument, "warning: " + describeDamage(record));
        },
        &summary);
    // A change to the input while it is read is a file error, not part of the damage count.
    if (result.outcome == ConversionResult::Outcome::inputChanged) {
        report(messages, inputArgument, "The input file has changed while it was read.");
        return exitFileError;
    }
    if (!result.ok()) {
        report(messages, result.failedFile, "Error during the check: " + result.failure);
        return exitFileError;
    }
    // The early end is reported before the plane lines and is also folded into the verdict below.
    const bool endedEarly = reportEarlyEnd(messages, inputArgument, result.designEnd);
    reportSummary(messages, inputArgument, options.planes, summary, "would be inserted");
    std::string verdict =
        damaged == 0
            ? std::string("no damaged records")
            : std::to_string(damaged) + (damaged == 1 ? " damaged record" : " damaged records");
    if (endedEarly) {
        verdict += "; the design ends at line " + std::to_string(result.designEnd.lineNumber) +
                   ", before its ENDPCB line";
    }
    report(messages, inputArgument, verdict);
    // Damage or an early end gives exitDamaged (3); only a design with neither gives exitDone.
    return damaged == 0 && !endedEarly ? exitDone : exitDamaged;
}

}  // namespace

int runConversion(const CliOptions& options, const std::string& inputArgument,
                  std::ostream& messages) {
    // "-" stands for a standard stream: the design is spooled from standard
    // input into a file, and written to standard output only once it is whole.
    const bool fromStandardInput = inputArgument == standardStream;
    // Without -o, output goes to standard output exactly when the input came from it: "cuprena-cli
    // -" writes to standard output, while "cuprena-cli amp.pcb" writes beside the input.
    const bool toStandardOutput =
        options.outputPath ? *options.outputPath == standardStream : fromStandardInput;
    // Emplaced only when a standard stream is involved; as a local it lives until runConversion
    // returns, so its files stay reachable for the check, the copy to standard output and the
    // preview.
    std::optional<TemporaryFolder> scratch;
    std::string inputPath = inputArgument;
    // For standard input without -o the empty name is replaced by a scratch path before any output
    // is opened, and --check never uses it.
    std::string outputPath =
        options.outputPath.value_or(fromStandardInput ? "" : outputPathFor(inputArgument));
    try {
        if (fromStandardInput || toStandardOutput) {
            scratch.emplace();
        }
        if (fromStandardInput) {
            inputPath = scratch->at("input.pcb");
            // Standard input is read whole into input.pcb first, so the pass reads a file rather
            // than a stream; a spooling failure is reported before anything else is opened.
            spoolStandardInput(inputPath);
        }
    } catch (const CFileException& e) {
        report(messages, e.fileName(), "Error reading standard input: " + e.causeText());
        return exitFileError;
    }
    // --check returns before outputPath becomes a scratch file and before any output is opened.
    if (options.check) {
        return checkDesign(options, inputArgument, inputPath, messages);
    }
    // The design goes into the scratch output.pcb and is copied out only after the pass succeeds,
    // so a failed run writes nothing to standard output.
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

    // Checked before any design is opened, so a preview path that names the input or the output
    // stops the run with a usage error before anything is written.
    if (options.previewPath &&
        (sameFile(*options.previewPath, inputPath) || sameFile(*options.previewPath, outputPath))) {
        report(messages, *options.previewPath,
               "the preview would be written over the input or the output design");
        return exitUsageError;
    }
    DesignFileResult input = openInputDesign(inputPath);
    if (!input) {
        report(messages, inputArgument, input.message);
        return exitFileError;
    }
    DesignFileResult output = openOutputDesign(outputPath, OutputKind::anyFile);
    if (!output) {
        report(messages, shown(outputPath), output.message);
        return exitFileError;
    }
    // Recorded before the pass and handed to drawPlanesPreview, which reads the output back only
    // when this is true and otherwise converts a second time.
    const bool outputIsFile = output.file->replacesWhole();
    PassSummary summary;
    const ConversionResult result = convertDesign(
        *input.file, output.file, options.planes,
        [&](const DamagedRecord& record) {
            report(messages, inputArgument, "warning: " + describeDamage(record));
        },
        options.summary ? &summary : nullptr);
    // Computed once for both failure messages: for standard output the scratch file was never
    // copied out, so nothing reached it.
    const std::string fate = toStandardOutput ? "Nothing was written to standard output."
                                              : outputFateText(outputPath, result);
    // Only done falls through; a changed input or a failed run returns exitFileError after naming
    // the file through shown.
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
    // The early-end warning is written whether or not -v was given; under -v a second note says
    // the output stops there as well.
    const bool endedEarly = reportEarlyEnd(messages, inputArgument, result.designEnd);
    if (options.summary) {
        reportSummary(messages, inputArgument, options.planes, summary, "inserted");
        if (endedEarly) {
            report(messages, inputArgument,
                   "the design ends at line " + std::to_string(result.designEnd.lineNumber) +
                       ", before its ENDPCB line: the output holds only what comes before");
        }
    }
    // Done after every message about the pass and before the preview, so standard output holds the
    // whole design even if the preview then fails.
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
        // The preview is titled with the input's file name without its folders, such as "amp.pcb"
        // for boards/amp.pcb, or with "standard input".
        const std::string designName =
            fromStandardInput ? "standard input"
                              : std::filesystem::path(inputArgument).filename().string();
        // The preview's status becomes the run's status, so a preview failure turns a finished
        // conversion into exitFileError.
        return drawPlanesPreview(options, designName, *input.file, outputPath, outputIsFile,
                                 messages);
    }
    return exitDone;
}

// rank is indexed by status: done 0 ranks 0, file error 1 ranks 2, usage error 2 ranks 3, damaged
// 3 ranks 1, and any other value ranks 4, above them all. For example, moreSerious(3, 1) compares
// ranks 1 and 2 and returns 1; on equal ranks a is kept.
int moreSerious(int a, int b) {
    // A usage error over a file error over damaged records over success.
    constexpr int rank[] = {0, 2, 3, 1};
    const auto of = [&](int status) { return status >= 0 && status <= 3 ? rank[status] : 4; };
    return of(a) >= of(b) ? a : b;
}

// Starting from exitDone, every input runs in order whatever the earlier ones returned; inputs
// returning 3, 0 and 1 give 1.
int runConversions(const CliOptions& options, std::ostream& messages) {
    int status = exitDone;
    for (const std::string& input : options.inputPaths) {
        status = moreSerious(status, runConversion(options, input, messages));
    }
    return status;
}
