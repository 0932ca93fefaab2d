/*
 * Checks parseCommandLine against argument lists and compares what it returns with the expected
 * settings, input paths and output path. The defaults test pins the settings a plain input gets.
 * The table builds each expected PlaneOptions from firstRunOptions and changes only the fields its
 * arguments should touch, so a case states just what it alters. The remaining tests check that
 * flags and the output folder come out the same however they are spelled, and that help and
 * version are set even when words that would be errors follow them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace {

// Compares all eight PlaneOptions fields for the table test. A field that is missing here is never
// checked, so any new setting has to be added to this comparison.
bool operator==(const PlaneOptions& a, const PlaneOptions& b) {
    return a.groundEnlargement == b.groundEnlargement && a.powerEnlargement == b.powerEnlargement &&
           a.buildGround == b.buildGround && a.buildPower == b.buildPower &&
           a.groundPadsAndVias == b.groundPadsAndVias && a.powerPadsAndVias == b.powerPadsAndVias &&
           a.powerSource == b.powerSource && a.groundSource == b.groundSource;
}

// These numbers pin the defaults: ground is built from source 1, power is off but keeps source 2,
// both enlargements are 10, and pads and vias are off on both planes.
TEST(CommandLine, DefaultsAreThoseOfANewDialogsFirstRun) {
    const ParsedCommandLine parsed = parseCommandLine({"in.pcb"});

    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const PlaneOptions& p = parsed.options.planes;
    EXPECT_EQ(p.buildGround, 1);
    EXPECT_EQ(p.groundSource, 1);
    EXPECT_EQ(p.buildPower, 0);
    EXPECT_EQ(p.powerSource, 2);
    EXPECT_EQ(p.groundEnlargement, 10);
    EXPECT_EQ(p.powerEnlargement, 10);
    EXPECT_EQ(p.groundPadsAndVias, 0);
    EXPECT_EQ(p.powerPadsAndVias, 0);
    EXPECT_EQ(parsed.options.inputPaths, std::vector<std::string>{"in.pcb"});
    // Without -o or --output, outputPath stays empty, so the output name is derived from the
    // input.
    EXPECT_FALSE(parsed.options.outputPath);
}

// Takes a plain function pointer, so the captureless lambdas in the table convert to it. Each
// lambda changes only the fields its case is about.
PlaneOptions defaultsWith(void (*change)(PlaneOptions&)) {
    PlaneOptions options = firstRunOptions();
    change(options);
    return options;
}

struct Accepted {
    std::vector<std::string> arguments;
    PlaneOptions planes;
    std::vector<std::string> inputs;
    std::string output;  // empty: none given
};

// Lets gtest name a failing table case by its argument words.
void PrintTo(const Accepted& accepted, std::ostream* out) {
    for (const std::string& word : accepted.arguments) {
        *out << word << ' ';
    }
}

class AcceptedCommandLine : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedCommandLine, GivesTheseSettings) {
    const ParsedCommandLine parsed = parseCommandLine(GetParam().arguments);

    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.planes == GetParam().planes);
    EXPECT_EQ(parsed.options.inputPaths, GetParam().inputs);
    // value_or("") maps an absent output to the empty string that the table uses for none.
    EXPECT_EQ(parsed.options.outputPath.value_or(""), GetParam().output);
}

// Includes "007", which parses as 7, and "-", which is kept as an input name rather than read as
// an option.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedCommandLine,
    testing::Values(
        Accepted{{"--ground", "off", "a.pcb"},
                 defaultsWith([](PlaneOptions& o) { o.buildGround = 0; }),
                 {"a.pcb"},
                 ""},
        Accepted{{"--power=6", "--ground", "3", "a.pcb"},
                 defaultsWith([](PlaneOptions& o) {
                     // A layer number after --power both turns the power plane on and picks its
                     // source.
                     o.buildPower = 1;
                     o.powerSource = 6;
                     o.groundSource = 3;
                 }),
                 {"a.pcb"},
                 ""},
        Accepted{{"a.pcb", "--ground-enlargement", "0", "--power-enlargement=100"},
                 defaultsWith([](PlaneOptions& o) {
                     o.groundEnlargement = 0;
                     o.powerEnlargement = 100;
                 }),
                 {"a.pcb"},
                 ""},
        Accepted{{"--ground-enlargement", "007", "a.pcb"},
                 defaultsWith([](PlaneOptions& o) { o.groundEnlargement = 7; }),
                 {"a.pcb"},
                 ""},
        Accepted{{"--ground-pads-vias", "--power-pads-vias", "a.pcb"},
                 defaultsWith([](PlaneOptions& o) {
                     o.groundPadsAndVias = 1;
                     o.powerPadsAndVias = 1;
                 }),
                 {"a.pcb"},
                 ""},
        // The last word on a setting wins; "off" then a layer turns it on again.
        Accepted{{"--ground", "2", "--ground", "off", "--power", "off", "--power", "4", "a.pcb"},
                 defaultsWith([](PlaneOptions& o) {
                     // "--ground off" clears only the build flag and leaves the source at the
                     // earlier 2. The later "--power 4" then sets the flag and the source
                     // together.
                     o.buildGround = 0;
                     o.groundSource = 2;
                     o.buildPower = 1;
                     o.powerSource = 4;
                 }),
                 {"a.pcb"},
                 ""},
        Accepted{{"-o", "out.pcb", "a.pcb"}, firstRunOptions(), {"a.pcb"}, "out.pcb"},
        Accepted{{"-oout.pcb", "a.pcb"}, firstRunOptions(), {"a.pcb"}, "out.pcb"},
        Accepted{{"--output=o/x.pcb", "a.pcb"}, firstRunOptions(), {"a.pcb"}, "o/x.pcb"},
        Accepted{{"--output", "-dash.pcb", "a.pcb"}, firstRunOptions(), {"a.pcb"}, "-dash.pcb"},
        // After "--" and for "-" alone, a word is a file name.
        Accepted{{"--", "--ground"}, firstRunOptions(), {"--ground"}, ""},
        Accepted{{"-"}, firstRunOptions(), {"-"}, ""},
        Accepted{{"-o", "-", "-"}, firstRunOptions(), {"-"}, "-"},
        // getopt_long's conventions: an unambiguous beginning of a long name,
        // bundled short options, options behind the inputs.
        Accepted{{"--ground-e", "20", "--power-p", "a.pcb"},
                 defaultsWith([](PlaneOptions& o) {
                     // "--ground-e" and "--power-p" each match exactly one long option, so they
                     // resolve to --ground-enlargement and --power-pads-vias.
                     o.groundEnlargement = 20;
                     o.powerPadsAndVias = 1;
                 }),
                 {"a.pcb"},
                 ""},
        Accepted{{"-vqo", "out.pcb", "a.pcb"}, firstRunOptions(), {"a.pcb"}, "out.pcb"},
        Accepted{{"-vqoout.pcb", "a.pcb"}, firstRunOptions(), {"a.pcb"}, "out.pcb"},
        Accepted{{"-o", "=x.pcb", "a.pcb"}, firstRunOptions(), {"a.pcb"}, "=x.pcb"},
        Accepted{{"a.pcb", "--", "-v", "--ground=2"},
                 firstRunOptions(),
                 {"a.pcb", "-v", "--ground=2"},
                 ""},
        // Several inputs, each converted beside itself.
        Accepted{{"a.pcb", "--power=3", "b.pcb", "-"},
                 defaultsWith([](PlaneOptions& o) {
                     // An option placed between inputs still applies to every input, including
                     // "a.pcb" before it.
                     o.buildPower = 1;
                     o.powerSource = 3;
                 }),
                 {"a.pcb", "b.pcb", "-"},
                 ""}));

TEST(CommandLine, FlagsAndTheOutputFolderAreSetHoweverTheyAreWritten) {
    // These are three spellings of the same settings: a bundle whose -d takes the next word, a
    // bundle whose -d takes the rest of its own word ("out"), and abbreviated long names, one of
    // them with "=".
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-vqd", "out", "a.pcb", "b.pcb"},
          std::vector<std::string>{"a.pcb", "-qvdout", "b.pcb"},
          std::vector<std::string>{"--summ", "a.pcb", "--qu", "--output-d=out", "b.pcb"}}) {
        const ParsedCommandLine parsed = parseCommandLine(arguments);

        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_TRUE(parsed.options.summary);
        EXPECT_TRUE(parsed.options.quiet);
        EXPECT_EQ(parsed.options.outputDir.value_or(""), "out");
        EXPECT_EQ(parsed.options.inputPaths, (std::vector<std::string>{"a.pcb", "b.pcb"}));
    }
    // With no flags given, quiet stays false and outputDir stays empty.
    const ParsedCommandLine plain = parseCommandLine({"a.pcb"});
    EXPECT_FALSE(plain.options.quiet);
    EXPECT_FALSE(plain.options.outputDir);
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
    // --help is set even though the unknown "--bogus" follows it.
    EXPECT_TRUE(parseCommandLine({"--help", "--bogus"}).options.help);
    EXPECT_TRUE(parseCommandLine({"-h"}).options.help);
    EXPECT_TRUE(parseCommandLine({"--version", "a", "b"}).options.version);
    EXPECT_TRUE(parseCommandLine({"--help"}).ok());
    // In the bundle "-vh", h is still read after v.
    EXPECT_TRUE(parseCommandLine({"-vh", "--bogus"}).options.help);
    // "--vers" is an unambiguous prefix of --version.
    EXPECT_TRUE(parseCommandLine({"--vers"}).options.version);
}

}  // namespace
