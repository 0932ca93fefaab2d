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
    std::optional<std::string> previewPath;  // a picture of the planes to draw, if any
    preview::PictureFormat previewFormat = preview::PictureFormat::png;
    std::optional<int> previewWidth;
    bool check = false;    // read and report, write nothing
    bool summary = false;  // say what each plane got
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    CliOptions options;
    std::string error;  // empty when the command line is usable
    bool ok() const { return error.empty(); }
};

// Parses the arguments behind the program name. "--name value" and
// "--name=value" both work, "-o FILE" and "-oFILE" too, and "--" ends the
// options. --help and --version win over everything behind them.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help: every option with its default and range.
std::string helpText();
