/*
 * Runs cuprena-cli through the test support's runner and pins its command-line contract. Each row
 * of a table of misuses must give exit status 2, one exact error line followed by the pointer to
 * --help, empty standard output, and an untouched input. --help and --version must print their
 * texts, and must exit 1 with a message when standard output cannot be written. The exit-status
 * cases listed by --help, the scdoc manual and the README must agree as sets; listedCases flattens
 * each document's markup and wrapping so only the wording of each case is compared.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace {

// One row of the table: the words given to the program, and the message expected after the
// "cuprena-cli: " prefix.
struct Misuse {
    std::vector<std::string> arguments;
    std::string message;
};

// gtest finds this by name to print a row's parameter. Bracketing each word keeps empty words
// visible, so {"-o", "", "in.pcb"} prints as [-o][][in.pcb].
void PrintTo(const Misuse& misuse, std::ostream* out) {
    for (const std::string& word : misuse.arguments) {
        *out << '[' << word << ']';
    }
}

class UsageError : public testing::TestWithParam<Misuse> {};

// A usage error says what is wrong, exits 2 and touches no file.
TEST_P(UsageError, IsExplainedAndExitsTwo) {
    // Every row gets a fresh folder holding a valid in.pcb, so a rejection can come only from the
    // words, never from a missing or broken file.
    ScratchFolder folder;
    folder.write("in.pcb", smallDesign);

    // The scratch folder's path goes to runCli along with the words; each row names in.pcb
    // relative to it.
    const CliRun run = runCli(GetParam().arguments, folder.path().string());

    // Status 2 keeps usage errors apart from file errors (1) and damage found by --check (3), as
    // the help lists them.
    EXPECT_EQ(run.status, 2);
    // The whole of standard error is compared, so an extra warning or a second error beside the
    // expected one also fails the row.
    EXPECT_EQ(run.err, "cuprena-cli: " + GetParam().message +
                           "\nTry 'cuprena-cli --help' for more information.\n");
    EXPECT_EQ(run.out, "");
    // Neither a new file nor a changed input may follow a usage error: the words must be rejected
    // before any design is read or written.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "_n.pcb"));
    EXPECT_EQ(bytesOf(folder.path() / "in.pcb"), smallDesign);
}

// Notes on the rows: the layer word is case-sensitive ('OFF' fails), and a sign or a value too
// large for the range is rejected rather than wrapped ('+5', '99999999999'). A unique prefix of a
// long option stands for it (--summ, --ground-e), while a shared prefix lists every candidate. In
// bundled short options (-vx, -qx) the unknown letter itself is reported. Options alone, without a
// design, still count as no input.
INSTANTIATE_TEST_SUITE_P(
    Table, UsageError,
    testing::Values(
        Misuse{{"--bogus", "in.pcb"}, "unknown option '--bogus'"},
        Misuse{{"-x", "in.pcb"}, "unknown option '-x'"},
        Misuse{{"--ground=", "in.pcb"}, "--ground: '' is not a layer from 1 to 6 or 'off'"},
        Misuse{{"--ground", "0", "in.pcb"}, "--ground: '0' is not a layer from 1 to 6 or 'off'"},
        Misuse{{"--ground", "7", "in.pcb"}, "--ground: '7' is not a layer from 1 to 6 or 'off'"},
        Misuse{{"--power", "x", "in.pcb"}, "--power: 'x' is not a layer from 1 to 6 or 'off'"},
        Misuse{{"--power", "OFF", "in.pcb"}, "--power: 'OFF' is not a layer from 1 to 6 or 'off'"},
        Misuse{{"--ground-enlargement", "101", "in.pcb"},
               "--ground-enlargement: '101' is not a whole number of mils from 0 to 100"},
        Misuse{{"--power-enlargement", "-1", "in.pcb"},
               "--power-enlargement: '-1' is not a whole number of mils from 0 to 100"},
        Misuse{{"--power-enlargement=", "in.pcb"},
               "--power-enlargement: '' is not a whole number of mils from 0 to 100"},
        Misuse{{"--ground-enlargement", "", "in.pcb"},
               "--ground-enlargement: '' is not a whole number of mils from 0 to 100"},
        Misuse{{"--ground-enlargement", "+5", "in.pcb"},
               "--ground-enlargement: '+5' is not a whole number of mils from 0 to 100"},
        Misuse{{"--ground-enlargement", "99999999999", "in.pcb"},
               "--ground-enlargement: '99999999999' is not a whole number of mils from 0 to 100"},
        Misuse{{"--ground-pads-vias=1", "in.pcb"}, "--ground-pads-vias takes no value"},
        Misuse{{"in.pcb", "--ground"}, "--ground needs a value"},
        Misuse{{"in.pcb", "-o"}, "-o needs a value"},
        Misuse{{"-o", "", "in.pcb"}, "-o: the output file name is empty"},
        Misuse{{}, "no input design given"}, Misuse{{"--ground", "2"}, "no input design given"},
        Misuse{{"-o", "x.pcb", "in.pcb", "other.pcb"},
               "-o names one output, but 2 inputs were given; use -d DIR to write each into DIR"},
        Misuse{{"-", "in.pcb", "-"}, "standard input ('-') can be read only once"},
        Misuse{{"--check", "-o", "x.pcb", "in.pcb"},
               "--check writes nothing: it takes no -o, -d or --preview"},
        Misuse{{"--check", "-d", ".", "in.pcb"},
               "--check writes nothing: it takes no -o, -d or --preview"},
        Misuse{{"--check=yes", "in.pcb"}, "--check takes no value"},
        Misuse{{"-o=x.pcb", "in.pcb"},
               "-o takes its file as the next word or right behind it (-o x.pcb, -ox.pcb or "
               "--output=x.pcb), not after '='"},
        Misuse{{""}, "the input file name is empty"},
        Misuse{{"--", "in.pcb", ""}, "the input file name is empty"},
        // getopt_long's conventions, in our words.
        Misuse{{"--gro", "6", "in.pcb"},
               "option '--gro' is ambiguous; it could be --ground, --ground-enlargement or "
               "--ground-pads-vias"},
        Misuse{{"--out=x.pcb", "in.pcb"},
               "option '--out' is ambiguous; it could be --output or --output-dir"},
        Misuse{{"--grounds", "6", "in.pcb"}, "unknown option '--grounds'"},
        Misuse{{"--help=yes"}, "--help takes no value"},
        Misuse{{"--summ=1", "in.pcb"}, "--summary takes no value"},
        Misuse{{"-vx", "in.pcb"}, "unknown option '-x'"},
        Misuse{{"--check", "-qx", "in.pcb"}, "unknown option '-x'"},
        Misuse{{"in.pcb", "-vd"}, "-d needs a value"},
        Misuse{{"in.pcb", "--ground-e"}, "--ground-enlargement needs a value"},
        Misuse{{"--ground-e", "200", "in.pcb"},
               "--ground-enlargement: '200' is not a whole number of mils from 0 to 100"},
        Misuse{{"-vo=x.pcb", "in.pcb"},
               "-o takes its file as the next word or right behind it (-o x.pcb, -ox.pcb or "
               "--output=x.pcb), not after '='"},
        Misuse{{"-d=out", "in.pcb"},
               "-d takes its folder as the next word or right behind it (-d out, -dout or "
               "--output-dir=out), not after '='"},
        Misuse{{"--output-dir", "", "in.pcb"}, "--output-dir: the output folder name is empty"},
        Misuse{{"-d", ".", "-o", "x.pcb", "in.pcb"},
               "-o names the output and -d its folder: give one of them"},
        Misuse{{"-d", ".", "in.pcb", "-"},
               "-d: standard input ('-') has no name to give its output; use -o FILE"}));

// Fragments are searched for, not the whole text, so the help's layout can change while every
// option, range, default and exit status must still appear.
TEST(Help, ListsEveryOptionWithItsDefaultAndRange) {
    const CliRun help = runCli({"--help"});

    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* text : {"Usage: cuprena-cli [OPTIONS] INPUT",
                             "-o, --output FILE",
                             "-d, --output-dir DIR",
                             "-q, --quiet",
                             "--ground LAYER|off",
                             "--power LAYER|off",
                             "--ground-enlargement MILS",
                             "--power-enlargement MILS",
                             "--ground-pads-vias",
                             "--power-pads-vias",
                             "-h, --help",
                             "--version",
                             "1 to 6",
                             "0 to 100",
                             "default 1",
                             "default off",
                             "default 10",
                             "Exit status:\n  0  done",
                             "1  a file error",
                             "2  a usage error",
                             "3  --check found damaged",
                             "--check",
                             "-v, --summary",
                             "INPUT..."}) {
        // The failing fragment is streamed into the message, so a failure names exactly which text
        // is missing.
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
    // -h must print byte for byte what --help prints.
    EXPECT_EQ(runCli({"-h"}).out, help.out);
}

// A help or version that never reached its reader is no success.
TEST(HelpAndVersion, ThatCannotBeWrittenFailWithAMessage) {
    // /dev/full accepts the open but fails every write with "No space left on device". Standard
    // output is redirected there by the shell, so the program's own final write or flush is what
    // fails.
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // With sh -c, the words after the script become $0 and $1: here the program's path and the
        // option under test.
        const CliRun run =
            runProgram("/bin/sh", {"-c", "\"$0\" \"$1\" > /dev/full", cliPath(), option});

        // Status 1, the file-error status, with the system's reason and the code in the message; a
        // help that went nowhere must not report 0.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "cuprena-cli: -: Error writing standard output: disk full (No space left on "
                  "device).  Code: 13.\n");
    }
}

// Reads the whole file as raw bytes. If the file cannot be opened, the EXPECT records a failure
// and an empty string is returned, so the comparisons that follow fail instead of crashing.
std::string fileText(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The cases of one exit status as a document lists them: the text from
// `start` to `end`, its markup dropped (scdoc's *bold*, Markdown's `code`, a
// line's indent), split at each ";".
std::set<std::string> listedCases(const std::string& text, const std::string& start,
                                  const std::string& end) {
    // A missing start is reported by its own text, and the empty set returned then fails the
    // caller's size and equality checks.
    const auto from = text.find(start);
    if (from == std::string::npos) {
        ADD_FAILURE() << "no " << start;
        return {};
    }
    // The end is searched only after the start, so an earlier occurrence of the end text cannot
    // cut the list short. If no end is found, `to` is npos; the length wraps to a huge value, and
    // substr then takes everything to the end of the text.
    const auto to = text.find(end, from + start.size());
    std::string plain;
    for (const char c : text.substr(from + start.size(), to - from - start.size())) {
        if (c == '*' || c == '`') {
            continue;
        }
        // Cast to unsigned char because isspace is undefined for negative char values other than
        // EOF.
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        // Leading white space is dropped and every run of white space (newline plus indent
        // included) becomes one space. "a\n   b" gives "a b", so a list wrapped across lines reads
        // the same as one on a single line.
        if (space && (plain.empty() || plain.back() == ' ')) {
            continue;
        }
        plain += space ? ' ' : c;
    }
    std::set<std::string> cases;
    std::istringstream items(plain);
    for (std::string item; std::getline(items, item, ';');) {
        // Worked example: " unknown option; a bad LAYER. " splits into "unknown option" and "a bad
        // LAYER". The leading space and the trailing ". " are trimmed, so the last case matches
        // whether or not a document ends it with a full stop.
        item.erase(0, item.find_first_not_of(' '));
        while (!item.empty() && (item.back() == ' ' || item.back() == '.')) {
            item.pop_back();
        }
        cases.insert(item);
    }
    return cases;
}

// --help, cuprena-cli(1) and the README name the same file errors and the
// same usage errors, case by case.
TEST(ExitStatus, HelpManualAndReadmeNameTheSameCases) {
    // The help's lists are the reference; the manual and README lists must be equal sets of the
    // same cases.
    const std::string help = helpText();
    const std::string manual = fileText(CUPRENA_SOURCE_DIR "/packaging/man/cuprena-cli.1.scd");
    const std::string readme = fileText(CUPRENA_SOURCE_DIR "/README.md");

    // Each document closes a list differently: the help at its next status line, the manual at the
    // bold *3* or *2*, the README at the end of its table cell.
    const std::set<std::string> usage = listedCases(help, "2  a usage error: ", "\n  3  ");
    // A floor on the size catches delimiters that matched only a fragment of the list, which would
    // otherwise let the equalities below pass on too few cases.
    EXPECT_GE(usage.size(), 10u) << "the help's list of usage errors was not found whole";
    EXPECT_EQ(listedCases(manual, "A usage error: ", "*3*"), usage);
    EXPECT_EQ(listedCases(readme, "| 2 | a usage error: ", " |\n"), usage);

    const std::set<std::string> file = listedCases(help, "1  a file error: ", "\n  2  ");
    EXPECT_GE(file.size(), 5u) << "the help's list of file errors was not found whole";
    EXPECT_EQ(listedCases(manual, "A file error: ", "*2*"), file);
    EXPECT_EQ(listedCases(readme, "| 1 | a file error: ", " |\n"), file);
}

TEST(Version, IsTheProjectsVersion) {
    const CliRun version = runCli({"--version"});

    EXPECT_EQ(version.status, 0);
    // CUPRENA_VERSION is a string literal from the build, joined to the program name at compile
    // time.
    EXPECT_EQ(version.out, "cuprena-cli " CUPRENA_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

}  // namespace
