#include "cli/conversion.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "files/conversion.h"
#include "files/design_files.h"
#include "planes/build_planes.h"
#include "platform/file_exception.h"
#include "platform/stdio_file.h"
#include "preview/preview.h"

namespace {

void report(std::ostream& messages, const std::string& path, const std::string& message) {
    messages << programName << ": " << path << ": " << message << '\n';
}

// Whether two paths name one regular file: the same words, or the same file
// on disk under two names.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return a == b || (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
                      S_ISREG(first.st_mode) && first.st_dev == second.st_dev &&
                      first.st_ino == second.st_ino);
}

// A folder of its own for the design that a preview is drawn from when the
// output cannot be read back (a device or a pipe), removed at the end.
class PreviewFolder {
public:
    PreviewFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cuprena-preview-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            const int error = errno;
            throw CFileException(causeFromErrno(error, pattern), error, pattern);
        }
        path_ = pattern;
    }
    ~PreviewFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PreviewFolder(const PreviewFolder&) = delete;
    PreviewFolder& operator=(const PreviewFolder&) = delete;

    std::string design() const { return (path_ / "design.pcb").string(); }

private:
    std::filesystem::path path_;
};

preview::PlaneSource planeSource(std::int32_t build, std::int32_t source, std::int32_t enlargement,
                                 std::int32_t padsAndVias) {
    return {build != 0, source, enlargement, padsAndVias != 0};
}

// Draws the planes of the design just converted. A regular output is read
// back; an output that is a device or a pipe cannot be, so the conversion is
// run a second time, from the input still held, into a temporary file.
int drawPlanesPreview(const CliOptions& options, CStdioFile& input, const std::string& outputPath,
                      bool outputIsFile, std::ostream& messages) {
    const std::string& picture = *options.previewPath;
    preview::PreviewRequest request;
    request.picturePath = picture;
    request.format = options.previewFormat;
    request.width = options.previewWidth.value_or(preview::defaultWidth);
    request.designName = std::filesystem::path(options.inputPath).filename().string();
    const PlaneOptions& planes = options.planes;
    request.ground = planeSource(planes.buildGround, planes.groundSource, planes.groundEnlargement,
                                 planes.groundPadsAndVias);
    request.power = planeSource(planes.buildPower, planes.powerSource, planes.powerEnlargement,
                                planes.powerPadsAndVias);
    try {
        CStdioFile design;
        if (outputIsFile) {
            design.open(outputPath, CStdioFile::Mode::read);
            preview::drawPreview(design, request);
        } else {
            const PreviewFolder folder;
            CStdioFile copy;
            copy.open(folder.design(), CStdioFile::Mode::write);
            BuildPlanes(input, copy, planes);
            copy.close();
            design.open(folder.design(), CStdioFile::Mode::read);
            preview::drawPreview(design, request);
        }
    } catch (const CFileException& failure) {
        if (failure.fileName() == picture) {
            report(messages, picture, "Error writing the preview: " + failure.causeText());
        } else {
            report(messages, failure.fileName(),
                   "Error reading the design for the preview: " + failure.causeText());
        }
        return exitFileError;
    } catch (const std::exception& failure) {
        report(messages, picture,
               std::string("Error drawing the preview: ") + failure.what() + ".");
        return exitFileError;
    }
    return exitDone;
}

}  // namespace

int runConversion(const CliOptions& options, std::ostream& messages) {
    const std::string outputPath = options.outputPath.value_or(outputPathFor(options.inputPath));
    if (options.previewPath && (sameFile(*options.previewPath, options.inputPath) ||
                                sameFile(*options.previewPath, outputPath))) {
        report(messages, *options.previewPath,
               "the preview would be written over the input or the output design");
        return exitUsageError;
    }
    DesignFileResult input = openInputDesign(options.inputPath);
    if (!input) {
        report(messages, options.inputPath, input.message);
        return exitFileError;
    }
    DesignFileResult output = openOutputDesign(outputPath, OutputKind::anyFile);
    if (!output) {
        report(messages, outputPath, output.message);
        return exitFileError;
    }
    const bool outputIsFile = output.file->replacesWhole();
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
    if (options.previewPath) {
        return drawPlanesPreview(options, *input.file, outputPath, outputIsFile, messages);
    }
    return exitDone;
}
