#include "cli/cli_options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

namespace {

// A run of decimal digits and nothing else, within [low, high].
std::optional<int> wholeNumberIn(std::string_view text, int low, int high) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '\'';
    result += text;
    result += '\'';
    return result;
}

// --ground and --power: a source layer, or "off" for no plane at all.
std::string setPlane(std::string_view option, std::string_view value, std::int32_t& build,
                     std::int32_t& source) {
    if (value == "off") {
        build = 0;
        return {};
    }
    const auto layer = wholeNumberIn(value, pcbfile::layer::top, pcbfile::layer::bottom);
    if (!layer) {
        return std::string(option) + ": " + quoted(value) + " is not a layer from 1 to 6 or 'off'";
    }
    build = 1;
    source = *layer;
    return {};
}

std::string setEnlargement(std::string_view option, std::string_view value,
                           std::int32_t& enlargement) {
    const auto mils = wholeNumberIn(value, minEnlargement, maxEnlargement);
    if (!mils) {
        return std::string(option) + ": " + quoted(value) +
               " is not a whole number of mils from 0 to 100";
    }
    enlargement = *mils;
    return {};
}

struct OptionWithValue {
    std::string_view name;
    std::function<std::string(CliOptions&, std::string_view option, std::string_view value)> apply;
};

const OptionWithValue* findOptionWithValue(std::string_view name) {
    static const OptionWithValue table[] = {
        {"--output",
         [](CliOptions& o, std::string_view option, std::string_view value) -> std::string {
             if (value.empty()) {
                 return std::string(option) + ": the output file name is empty";
             }
             o.outputPath = std::string(value);
             return {};
         }},
        {"--ground",
         [](CliOptions& o, std::string_view option, std::string_view value) {
             return setPlane(option, value, o.planes.buildGround, o.planes.groundSource);
         }},
        {"--power",
         [](CliOptions& o, std::string_view option, std::string_view value) {
             return setPlane(option, value, o.planes.buildPower, o.planes.powerSource);
         }},
        {"--ground-enlargement",
         [](CliOptions& o, std::string_view option, std::string_view value) {
             return setEnlargement(option, value, o.planes.groundEnlargement);
         }},
        {"--power-enlargement",
         [](CliOptions& o, std::string_view option, std::string_view value) {
             return setEnlargement(option, value, o.planes.powerEnlargement);
         }},
        {"--preview",
         [](CliOptions& o, std::string_view option, std::string_view value) -> std::string {
             if (!preview::drawingAvailable()) {
                 return std::string(option) +
                        ": this build of cuprena-cli has no preview (it was built without a "
                        "drawing library)";
             }
             const auto format = preview::pictureFormatFor(value);
             if (!format) {
                 return std::string(option) + ": " + quoted(value) +
                        " does not end in .png, .svg or .pdf";
             }
             o.previewPath = std::string(value);
             o.previewFormat = *format;
             return {};
         }},
        {"--preview-width",
         [](CliOptions& o, std::string_view option, std::string_view value) -> std::string {
             o.previewWidth = wholeNumberIn(value, preview::minWidth, preview::maxWidth);
             if (!o.previewWidth) {
                 return std::string(option) + ": " + quoted(value) +
                        " is not a whole number of pixels from " +
                        std::to_string(preview::minWidth) + " to " +
                        std::to_string(preview::maxWidth);
             }
             return {};
         }},
    };
    for (const auto& option : table) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Sets the flag an option without a value names; false when it names none.
bool setFlag(CliOptions& options, std::string_view name) {
    if (name == "--ground-pads-vias") {
        options.planes.groundPadsAndVias = 1;
    } else if (name == "--power-pads-vias") {
        options.planes.powerPadsAndVias = 1;
    } else if (name == "--check") {
        options.check = true;
    } else if (name == "--summary") {
        options.summary = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CliOptions& options = parsed.options;
    auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (argument.empty()) {
                return fail("the input file name is empty");
            }
            options.inputPaths.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            options.help = true;
            return parsed;
        }
        if (argument == "--version") {
            options.version = true;
            return parsed;
        }
        if (argument == "-v") {
            options.summary = true;
            continue;
        }

        // Split "-oFILE", "--name=value" and "--name value" into name and value;
        // messages name the option as it was written.
        std::string_view name = argument;
        std::string_view shownName = argument;
        std::optional<std::string_view> value;
        if (argument.starts_with("--")) {
            if (const auto equals = argument.find('='); equals != std::string_view::npos) {
                name = shownName = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
        } else if (argument.starts_with("-o")) {
            name = "--output";
            shownName = "-o";
            // "-o=x.pcb" would otherwise write a file named "=x.pcb".
            if (argument.starts_with("-o=")) {
                return fail("-o takes its file as the next word or right behind it (-o " +
                            std::string(argument.substr(3)) + ", -o" +
                            std::string(argument.substr(3)) +
                            " or --output=" + std::string(argument.substr(3)) + "), not after '='");
            }
            if (argument.size() > 2) {
                value = argument.substr(2);
            }
        } else {
            return fail("unknown option " + quoted(argument));
        }

        if (setFlag(options, name)) {
            if (value) {
                return fail(std::string(name) + " takes no value");
            }
            continue;
        }
        const OptionWithValue* option = findOptionWithValue(name);
        if (!option) {
            return fail("unknown option " + quoted(name));
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                return fail(std::string(shownName) + " needs a value");
            }
            value = arguments[++i];
        }
        if (std::string error = option->apply(options, shownName, *value); !error.empty()) {
            return fail(std::move(error));
        }
    }
    const auto& inputs = options.inputPaths;
    if (inputs.empty()) {
        return fail("no input design given");
    }
    if (std::count(inputs.begin(), inputs.end(), "-") > 1) {
        return fail("standard input ('-') can be read only once");
    }
    if (inputs.size() > 1 && options.outputPath) {
        return fail("-o names one output, but " + std::to_string(inputs.size()) +
                    " inputs were given; without -o each is written beside itself");
    }
    if (options.check && (options.outputPath || options.previewPath)) {
        return fail("--check writes nothing: it takes no -o or --preview");
    }
    if (inputs.size() > 1 && options.previewPath) {
        return fail("--preview draws one design, but " + std::to_string(inputs.size()) +
                    " inputs were given");
    }
    if (options.previewWidth && !options.previewPath) {
        return fail("--preview-width: there is no --preview picture to give it to");
    }
    if (options.previewWidth && options.previewFormat != preview::PictureFormat::png) {
        return fail(
            "--preview-width sets the width of a PNG; SVG and PDF pictures are drawn "
            "at the board's true size");
    }
    return parsed;
}
