#pragma once

#include <optional>
#include <string>
#include <vector>

#include "planes/plane_options.h"
#include "preview/preview.h"

inline constexpr const char* programName = "cuprena-cli";

// What one command line asks for.
struct CliOptions {
    PlaneOptions planes = firstRunOptions();
    std::vector<std::string> inputPaths;  // "-" is standard input
    std::optional<std::string>
        outputPath;  // none: the "_" name beside the input; "-" standard output
    std::optional<std::string> outputDir;  // the folder of every "_" name, if not beside the input
    std::optional<std::string> previewPath;  // a picture of the planes to draw, if any
    preview::PictureFormat previewFormat = preview::PictureFormat::png;
    std::optional<int> previewWidth;
    bool check = false;    // read and report, write nothing
    bool summary = false;  // say what each plane got
    bool quiet = false;    // no warnings or notes, only errors
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    CliOptions options;
    std::string error;  // empty when the command line is usable
    // Settings that change nothing, each said with what would make it count:
    // "--power-enlargement has no effect: the power plane is not built (add
    // --power LAYER)".
    std::vector<std::string> warnings;
    bool ok() const { return error.empty(); }
};

// Parses the arguments behind the program name with getopt_long, in the GNU
// way: "--name value" and "--name=value", an unambiguous beginning of a long
// name, "-o FILE" and "-oFILE", short options bundled ("-vqo FILE"), options
// before and after the inputs, and "--" ends the options. "-o=FILE" is refused
// rather than read as a file named "=FILE". --help and --version win over
// everything behind them. Not reentrant: getopt_long keeps its state in globals.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help: every option with its default and range.
std::string helpText();
