/*
 * Turns the command-line words into CliOptions, checking each option's value as it is read and
 * then checking how the options combine once every word is in. parseCommandLine copies the words
 * into an ArgumentVector and drives getopt_long over it with the shortOptions and longOptions
 * tables. A switch handles each returned code, storing the value or an error message. getopt_long
 * keeps its place and last option in the globals optind, optarg and optopt, which the loop reads
 * right after each call and resets before the first. The result holds either one error message, or
 * the options with warnings for settings that have no effect.
 */
#include "cli/cli_options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace {

// A run of decimal digits and nothing else, within [low, high].
std::optional<int> wholeNumberIn(std::string_view text, int low, int high) {
    // Checking the characters first rejects a sign, a blank or a trailing letter, which from_chars
    // would take as a minus or stop at; "007" still passes and yields 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports result_out_of_range for a run of digits too long for int, such as
    // "99999999999", and that fails here like any value outside [low, high].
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
    // 'off' clears the build flag but keeps the earlier source layer; each option overwrites these
    // fields, so the last --ground or --power on the line wins.
    if (value == "off") {
        build = 0;
        return {};
    }
    const auto layer = wholeNumberIn(value, pcbfile::layer::top, pcbfile::layer::bottom);
    if (!layer) {
        return std::string(option) + ": " + quoted(value) + " is not a layer from 1 to 6 or 'off'";
    }
    // A layer also turns the plane on, so '--ground off --ground 2' ends with ground built from
    // layer 2; the empty string returned means no error to the caller.
    build = 1;
    source = *layer;
    return {};
}

std::string setEnlargement(std::string_view option, std::string_view value,
                           std::int32_t& enlargement) {
    // Same bounds check as for layers: '101' or '-5' returns the message and leaves the
    // enlargement as it was.
    const auto mils = wholeNumberIn(value, minEnlargement, maxEnlargement);
    if (!mils) {
        return std::string(option) + ": " + quoted(value) +
               " is not a whole number of mils from 0 to 100";
    }
    enlargement = *mils;
    return {};
}

// What getopt_long returns for an option without a short form.
enum LongOnly : int {
    // Starting at 256 keeps these codes above every char value, so they never clash with the short
    // letters or with the 1, '?' and ':' that getopt_long itself returns.
    groundOption = 256,
    powerOption,
    groundEnlargementOption,
    powerEnlargementOption,
    groundPadsViasOption,
    powerPadsViasOption,
    previewOption,
    previewWidthOption,
    checkOption,
    versionOption,
};

// Options with a short form carry its letter as val, so '-o' and '--output' arrive as the same
// code; the all-null entry ends the table for getopt_long and for the scans below.
constexpr option longOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"output-dir", required_argument, nullptr, 'd'},
    {"ground", required_argument, nullptr, groundOption},
    {"power", required_argument, nullptr, powerOption},
    {"ground-enlargement", required_argument, nullptr, groundEnlargementOption},
    {"power-enlargement", required_argument, nullptr, powerEnlargementOption},
    {"ground-pads-vias", no_argument, nullptr, groundPadsViasOption},
    {"power-pads-vias", no_argument, nullptr, powerPadsViasOption},
    {"preview", required_argument, nullptr, previewOption},
    {"preview-width", required_argument, nullptr, previewWidthOption},
    {"check", no_argument, nullptr, checkOption},
    {"summary", no_argument, nullptr, 'v'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, versionOption},
    {nullptr, 0, nullptr, 0},
};

// "-" first: every INPUT comes back in its place as option 1, so inputs keep
// their order and options may stand anywhere, whatever POSIXLY_CORRECT says.
// ":" next: a missing value is told apart from an unknown option.
constexpr const char* shortOptions = "-:o:d:vqh";

// "--name" of the option getopt_long returned as `value`.
std::string longName(int value) {
    // Gives an empty string for a code that no long option carries, which the '?' case uses to
    // tell one of these codes from an unknown letter.
    for (const option& entry : longOptions) {
        if (entry.name != nullptr && entry.val == value) {
            return std::string("--") + entry.name;
        }
    }
    return {};
}

// Whether the option with this value takes no value at all.
bool takesNoValue(int value) {
    for (const option& entry : longOptions) {
        if (entry.name != nullptr && entry.val == value) {
            return entry.has_arg == no_argument;
        }
    }
    // Unknown codes count as taking a value, so the ':' case goes on to its 'needs a value'
    // message.
    return false;
}

// The long options that begin with `prefix`, as "--name" each.
std::vector<std::string> longOptionsStartingWith(std::string_view prefix) {
    std::vector<std::string> names;
    for (const option& entry : longOptions) {
        if (entry.name != nullptr && std::string_view(entry.name).starts_with(prefix)) {
            names.push_back(std::string("--") + entry.name);
        }
    }
    return names;
}

// The message for a long option getopt_long did not take: unknown, or the
// beginning of several.
std::string unknownOption(std::string_view word) {
    // Drops any '=value' and matches the name, without its leading '--', against the table:
    // '--gr=5' gives the prefix 'gr'.
    const std::string_view name = word.substr(0, word.find('='));
    const std::vector<std::string> candidates = longOptionsStartingWith(name.substr(2));
    // Zero or one candidate is reported as unknown; with three, as for 'gr', the loop joins them
    // as ' --ground, --ground-enlargement or --ground-pads-vias'.
    if (candidates.size() < 2) {
        return "unknown option " + quoted(name);
    }
    std::string message = "option " + quoted(name) + " is ambiguous; it could be";
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        message += (i == 0 ? " " : i + 1 == candidates.size() ? " or " : ", ") + candidates[i];
    }
    return message;
}

// Words for getopt_long, which wants argv: the program's name, then the
// arguments, each in storage of its own.
class ArgumentVector {
public:
    explicit ArgumentVector(const std::vector<std::string>& arguments) {
        words_.reserve(arguments.size() + 1);
        words_.push_back(programName);
        words_.insert(words_.end(), arguments.begin(), arguments.end());
        // Pointers are taken only after every string is in words_, and words_ is not changed
        // afterwards, so they stay valid; the trailing nullptr keeps the argv rule that argv[argc]
        // is null.
        for (std::string& word : words_) {
            pointers_.push_back(word.data());
        }
        pointers_.push_back(nullptr);
    }
    int count() const { return static_cast<int>(words_.size()); }
    // optarg points into these strings, so the object must live as long as any value read from
    // optarg.
    char** data() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// The warnings for settings that the planes left off make useless.
std::vector<std::string> settingsWithoutEffect(const PlaneOptions& planes, bool groundSettingGiven,
                                               bool powerEnlargementGiven, bool powerPadsViasGiven,
                                               bool groundEnlargementGiven) {
    std::vector<std::string> warnings;
    const auto add = [&](bool given, const char* option, const char* plane, const char* enable) {
        if (given) {
            warnings.push_back(std::string(option) + " has no effect: the " + plane +
                               " plane is not built (add " + enable + " LAYER)");
        }
    };
    // Warnings come only for a plane whose build flag is 0, whether by default or after '--power
    // off'; '--power off --power-enlargement 5' yields '--power-enlargement has no effect: the
    // power plane is not built (add --power LAYER)'.
    if (planes.buildGround == 0) {
        add(groundEnlargementGiven, "--ground-enlargement", "ground", "--ground");
        add(groundSettingGiven, "--ground-pads-vias", "ground", "--ground");
    }
    if (planes.buildPower == 0) {
        add(powerEnlargementGiven, "--power-enlargement", "power", "--power");
        add(powerPadsViasGiven, "--power-pads-vias", "power", "--power");
    }
    return warnings;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CliOptions& options = parsed.options;
    // Returns a copy of parsed with the error set, so each failure exits with the options read so
    // far and exactly one message.
    auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    // These record whether an option appeared at all, since the stored value alone cannot tell a
    // given value from an untouched default.
    bool groundEnlargementGiven = false;
    bool groundPadsViasGiven = false;
    bool powerEnlargementGiven = false;
    bool powerPadsViasGiven = false;

    ArgumentVector argv(arguments);
    optind = 0;  // start afresh, also after an earlier call
    opterr = 0;  // the messages are ours
    for (;;) {
        // Reset every round because getopt_long sets it only for a long option, and the shown text
        // below depends on it.
        int longIndex = -1;
        const int code =
            getopt_long(argv.count(), argv.data(), shortOptions, longOptions, &longIndex);
        if (code == -1) {
            break;
        }
        // The option as the user wrote it, for messages: "-o" or "--output".
        const std::string shown = longIndex >= 0 ? std::string("--") + longOptions[longIndex].name
                                                 : std::string("-") + static_cast<char>(code);
        // Options without a value leave optarg null; the empty view lets the cases compare without
        // checking for null.
        const std::string_view value = optarg != nullptr ? optarg : "";
        std::string error;
        switch (code) {
            // With '-' leading shortOptions, each non-option word arrives here in its place, '-'
            // for standard input included; an empty word is refused.
            case 1:
                if (value.empty()) {
                    return fail("the input file name is empty");
                }
                options.inputPaths.emplace_back(value);
                break;
            case '?':
                // optopt is one of ours only for a value given to an option
                // that takes none ("--check=yes"); it is 0 for a long name
                // that is unknown or ambiguous, and the letter of an unknown
                // short option.
                if (!longName(optopt).empty()) {
                    return fail(longName(optopt) + " takes no value");
                }
                // For an unknown or ambiguous long name, argv[optind - 1] is the word getopt_long
                // just stepped over, so the message quotes the user's own text, such as '--gr=5'.
                return fail(optopt == 0 ? unknownOption(argv.data()[optind - 1])
                                        : "unknown option " +
                                              quoted(std::string("-") + static_cast<char>(optopt)));
            case ':':
                // The BSD getopt_long of other systems (mingw-w64's among
                // them) reports a value given to an option that takes none
                // ("--check=yes") as a missing one.
                if (takesNoValue(optopt) &&
                    std::string_view(argv.data()[optind - 1]).find('=') != std::string_view::npos) {
                    return fail(longName(optopt) + " takes no value");
                }
                // The second character tells the forms apart: '--output' as the last word gives
                // '--output needs a value', and '-o' gives '-o needs a value'.
                return fail((argv.data()[optind - 1][1] == '-'
                                 ? longName(optopt)
                                 : std::string("-") + static_cast<char>(optopt)) +
                            " needs a value");
            case 'o':
            case 'd':
                // "-o=x.pcb" would otherwise write a file named "=x.pcb".
                if (longIndex < 0 && value.starts_with('=') && optarg != argv.data()[optind - 1]) {
                    const std::string file(value.substr(1));
                    const std::string longForm = code == 'o' ? "--output" : "--output-dir";
                    return fail(shown + " takes its " + (code == 'o' ? "file" : "folder") +
                                " as the next word or right behind it (" + shown + ' ' + file +
                                ", " + shown + file + " or " + longForm + '=' + file +
                                "), not after '='");
                }
                // An empty name is refused; otherwise a later -o or -d replaces the value of an
                // earlier one with the same letter.
                if (value.empty()) {
                    return fail(shown + (code == 'o' ? ": the output file name is empty"
                                                     : ": the output folder name is empty"));
                }
                (code == 'o' ? options.outputPath : options.outputDir) = std::string(value);
                break;
            case groundOption:
                // The setters' messages go into error and are raised after the switch, so all
                // value checks share one exit.
                error =
                    setPlane(shown, value, options.planes.buildGround, options.planes.groundSource);
                break;
            case powerOption:
                error =
                    setPlane(shown, value, options.planes.buildPower, options.planes.powerSource);
                break;
            case groundEnlargementOption:
                groundEnlargementGiven = true;
                error = setEnlargement(shown, value, options.planes.groundEnlargement);
                break;
            case powerEnlargementOption:
                powerEnlargementGiven = true;
                error = setEnlargement(shown, value, options.planes.powerEnlargement);
                break;
            case groundPadsViasOption:
                groundPadsViasGiven = true;
                options.planes.groundPadsAndVias = 1;
                break;
            case powerPadsViasOption:
                powerPadsViasGiven = true;
                options.planes.powerPadsAndVias = 1;
                break;
            case previewOption:
                // The format comes from the name's ending, so the path and the format are stored
                // together or not at all.
                if (const auto format = preview::pictureFormatFor(value)) {
                    options.previewPath = std::string(value);
                    options.previewFormat = *format;
                } else {
                    error = shown + ": " + quoted(value) + " does not end in .png, .svg or .pdf";
                }
                break;
            case previewWidthOption:
                // The optional is overwritten even on a bad value; it is empty then, but the error
                // raised after the switch ends the parse.
                options.previewWidth = wholeNumberIn(value, preview::minWidth, preview::maxWidth);
                if (!options.previewWidth) {
                    error = shown + ": " + quoted(value) +
                            " is not a whole number of pixels from " +
                            std::to_string(preview::minWidth) + " to " +
                            std::to_string(preview::maxWidth);
                }
                break;
            case checkOption:
                options.check = true;
                break;
            case 'v':
                options.summary = true;
                break;
            case 'q':
                options.quiet = true;
                break;
            case 'h':
                options.help = true;
                // Help and version return at once, so the words after them are not read and no
                // input is demanded.
                return parsed;
            case versionOption:
                options.version = true;
                return parsed;
            default:
                return fail("unknown option " + quoted(shown));
        }
        if (!error.empty()) {
            return fail(std::move(error));
        }
    }
    // Behind "--" every word is an input.
    for (int i = optind; i < argv.count(); ++i) {
        const std::string_view input = argv.data()[i];
        if (input.empty()) {
            return fail("the input file name is empty");
        }
        options.inputPaths.emplace_back(input);
    }

    const auto& inputs = options.inputPaths;
    // '-' stands for standard input; it is counted only now, once the inputs before and after '--'
    // are all collected.
    const bool fromStandardInput = std::find(inputs.begin(), inputs.end(), "-") != inputs.end();
    // The checks run in this order, so a line with several problems reports the first one that
    // applies.
    if (inputs.empty()) {
        return fail("no input design given");
    }
    if (std::count(inputs.begin(), inputs.end(), "-") > 1) {
        return fail("standard input ('-') can be read only once");
    }
    if (options.outputPath && options.outputDir) {
        return fail("-o names the output and -d its folder: give one of them");
    }
    if (inputs.size() > 1 && options.outputPath) {
        return fail("-o names one output, but " + std::to_string(inputs.size()) +
                    " inputs were given; use -d DIR to write each into DIR");
    }
    if (options.outputDir && fromStandardInput) {
        return fail("-d: standard input ('-') has no name to give its output; use -o FILE");
    }
    if (options.check && (options.outputPath || options.outputDir || options.previewPath)) {
        return fail("--check writes nothing: it takes no -o, -d or --preview");
    }
    if (inputs.size() > 1 && options.previewPath) {
        return fail("--preview draws one design, but " + std::to_string(inputs.size()) +
                    " inputs were given");
    }
    if (options.previewWidth && !options.previewPath) {
        return fail("--preview-width: there is no --preview picture to give it to");
    }
    // previewFormat means something here only because the check above ensures that --preview was
    // given.
    if (options.previewWidth && options.previewFormat != preview::PictureFormat::png) {
        return fail(
            "--preview-width sets the width of a PNG; SVG and PDF pictures are drawn "
            "at the board's true size");
    }
    // Warnings do not stop the parse: they come back beside the options, with no error set.
    parsed.warnings =
        settingsWithoutEffect(options.planes, groundPadsViasGiven, powerEnlargementGiven,
                              powerPadsViasGiven, groundEnlargementGiven);
    return parsed;
}
