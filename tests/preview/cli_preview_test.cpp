// cuprena-cli --preview as a program: the picture's format, usage errors, a
// picture that cannot be written, outputs that cannot be read back, a design
// with nothing to show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "planes/plane_options.h"

#include "preview_support.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A track on the top layer and a multi-layer pad, so that the default
// settings put something on the ground plane.
const std::string board =
    designOf("FT\n1000 1000 1400 1000 20 1\nFP\n1500 1000 60 60 1 30 1 13\n1\n");

// Reads a design from the real corpus under the test data folder, so that a test can write its own
// copy into a scratch folder rather than hand the program the shared file.
std::string corpusDesign(const char* name) {
    return bytesOf(fs::path(CUPRENA_TEST_DATA_DIR) / "corpus" / "real" / name);
}

// Extracts a PDF's text with pdftotext writing to standard output ("-"). A failed run is recorded
// as a test failure, but its output is still returned, so the callers' searches fail as well.
std::string pdfText(const std::string& pdf) {
    const CliRun run = runProgram("/usr/bin/pdftotext", {pdf, "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// Each picture's extension, in any letter case, chooses the format, and the test checks the format
// by the written file's first bytes. The converted design is still written beside the input with
// the first character of its name replaced, so "board.pcb" gives "_oard.pcb".
TEST(PreviewCommandLine, ThePictureTakesTheFormatOfItsExtension) {
    const struct {
        const char* picture;
        std::string_view begins;
    } cases[] = {
        {"planes.png", "\x89PNG\r\n"},
        {"planes.PNG", "\x89PNG\r\n"},
        {"planes.svg", "<?xml"},
        {"planes.Pdf", "%PDF-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // A fresh scratch folder for each case keeps one case's picture or output out of the next
        // case.
        ScratchFolder folder;
        const std::string input = folder.write("board.pcb", board);
        const CliRun run = runCli({"--preview", folder.at(c.picture), input});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Only the leading bytes are compared with the format's signature, so both a wrong format
        // and an empty file fail.
        EXPECT_TRUE(bytesOf(folder.at(c.picture)).starts_with(c.begins));
        EXPECT_TRUE(fs::exists(folder.at("_oard.pcb")));
    }
}

// The picture already exists with other content and mode 0640. The run must replace its bytes,
// keep that mode exactly, and leave no temporary file behind.
TEST(PreviewCommandLine, APngIsAsWideAsAskedAndAnExistingOneIsReplacedKeepingItsPermissions) {
    ScratchFolder folder;
    const std::string input = folder.write("board.pcb", board);
    const std::string picture = folder.write("planes.png", "an older picture");
    ASSERT_EQ(::chmod(picture.c_str(), 0640), 0);
    const CliRun run = runCli({"--preview", picture, "--preview-width=640", input});
    ASSERT_EQ(run.status, 0) << run.err;
    const PngPicture png(picture);
    ASSERT_TRUE(png.loaded());
    EXPECT_EQ(png.width(), 640);
    EXPECT_GT(png.planeCopperPixels(), 0);
    EXPECT_EQ(fs::status(picture).permissions(), fs::perms(0640));
    // Three entries are expected: the input, the picture and "_oard.pcb". Any fourth entry would
    // be a leftover temporary file.
    EXPECT_EQ(entryCount(folder.path()), 3u) << "no temporary file is left";
}

// Each case appends its arguments after "board.pcb" and runs with the scratch folder as its
// working folder, so relative names resolve there. Each case expects status 2 and the exact
// message followed by the help hint.
TEST(PreviewCommandLine, BadPicturesAndWidthsAreUsageErrorsAndNothingIsWritten) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--preview", "planes.jpg"}, "--preview: 'planes.jpg' does not end in .png, .svg or .pdf"},
        {{"--preview", "planes"}, "--preview: 'planes' does not end in .png, .svg or .pdf"},
        {{"--preview", "png"}, "--preview: 'png' does not end in .png, .svg or .pdf"},
        {{"--ground", "6", "--preview"}, "--preview needs a value"},
        {{"--preview", "p.png", "--preview-width", "99"},
         "--preview-width: '99' is not a whole number of pixels from 100 to 8000"},
        {{"--preview", "p.png", "--preview-width=8001"},
         "--preview-width: '8001' is not a whole number of pixels from 100 to 8000"},
        {{"--preview", "p.png", "--preview-width", "1e3"},
         "--preview-width: '1e3' is not a whole number of pixels from 100 to 8000"},
        {{"--preview-width", "800"},
         "--preview-width: there is no --preview picture to give it to"},
        {{"--preview", "p.svg", "--preview-width", "800"},
         "--preview-width sets the width of a PNG; SVG and PDF pictures are drawn at the "
         "board's true size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ScratchFolder folder;
        folder.write("board.pcb", board);
        // The input comes first, so the options after it are still read as options. For example,
        // "--preview" at the very end is reported as needing a value.
        std::vector<std::string> arguments = {"board.pcb"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliRun run = runCli(arguments, folder.path().string());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "cuprena-cli: " + c.message +
                               "\nTry 'cuprena-cli --help' for more information.\n");
        // The folder still holds only the input, which shows that nothing was written, not even
        // the converted design.
        EXPECT_EQ(entryCount(folder.path()), 1u);
    }
}

// The input is named "board.png", which is a valid picture name, so the only grounds for refusal
// is that the picture lands on the input or the output.
TEST(PreviewCommandLine, APictureOverTheInputOrTheOutputIsRefusedBeforeAnythingIsWritten) {
    ScratchFolder folder;
    folder.write("board.png", board);
    // "-o out.png" and "--preview out.png" are the same relative name in the run's working folder.
    const CliRun overOutput =
        runCli({"-o", "out.png", "--preview", "out.png", "board.png"}, folder.path().string());
    EXPECT_EQ(overOutput.status, 2);
    EXPECT_EQ(overOutput.err,
              "cuprena-cli: out.png: the preview would be written over the input or the output "
              "design\n");
    // Here the picture is given as an absolute path and the input as a relative one, and the two
    // are still seen as the same file.
    const CliRun overInput =
        runCli({"--preview", folder.at("board.png"), "board.png"}, folder.path().string());
    EXPECT_EQ(overInput.status, 2);
    EXPECT_EQ(entryCount(folder.path()), 1u);
    // The input's bytes are unchanged and no other entry appears, so the refusal came before any
    // writing.
    EXPECT_EQ(bytesOf(folder.at("board.png")), board);
}

// A reference run without a preview gives the converted design that each failing case must still
// produce.
TEST(PreviewCommandLine, APictureThatCannotBeWrittenIsAFileErrorAndTheOutputIsComplete) {
    ScratchFolder reference;
    ASSERT_EQ(runCli({reference.write("board.pcb", board)}).status, 0);
    const std::string expectedOutput = bytesOf(reference.at("_oard.pcb"));

    // The picture cannot be written for three reasons: its folder is missing, its name is a
    // folder, or it is a symbolic link to /dev/full, where every write fails for lack of space.
    const struct {
        const char* name;
        std::string picture;  // in the scratch folder
        std::string cause;
    } cases[] = {
        {"missing folder", "missing/planes.png", "bad path (No such file or directory).  Code: 3."},
        {"a folder", "folder.png", "access denied (Is a directory).  Code: 5."},
        {"a full disk", "full.png", "disk full (No space left on device).  Code: 13."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string input = folder.write("board.pcb", board);
        // Both the folder and the link are made in every case, so the entry count below is the
        // same for all three cases.
        fs::create_directory(folder.at("folder.png"));
        fs::create_symlink("/dev/full", folder.at("full.png"));
        const std::string picture = folder.at(c.picture);
        const CliRun run = runCli({"--preview", picture, input});
        // Status 1 marks a file error, distinct from the usage errors' 2. The message gives the
        // picture's path, then the cause and its code.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "cuprena-cli: " + picture + ": Error writing the preview: " + c.cause + "\n");
        // The output equals the reference, so a picture that fails neither stops the conversion
        // nor cuts its output short.
        EXPECT_EQ(bytesOf(folder.at("_oard.pcb")), expectedOutput);
        // Four entries are expected: the input, "folder.png", "full.png" and "_oard.pcb".
        EXPECT_EQ(entryCount(folder.path()), 4u) << "no temporary file is left";
    }
}

// An output that is a device cannot be read back: the preview is drawn from
// a second conversion, and shows the same.
TEST(PreviewCommandLine, AnOutputThatIsADeviceIsPreviewedAllTheSame) {
    ScratchFolder folder;
    const std::string input = folder.write("board.pcb", board);
    // Both runs use the same plane settings, so that their pictures can be compared byte for byte.
    const std::vector<std::string> planes = {"--power", "1", "--ground-pads-vias"};
    auto arguments = planes;
    arguments.insert(arguments.end(),
                     {"-o", folder.at("out.pcb"), "--preview", folder.at("from-file.png"), input});
    // This run writes a real output file, and its picture serves as the reference.
    ASSERT_EQ(runCli(arguments).status, 0);
    arguments = planes;
    arguments.insert(arguments.end(),
                     {"-o", "/dev/null", "--preview", folder.at("from-device.png"), input});
    const CliRun run = runCli(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    // The bytes must be identical: a picture drawn while the output went to a device matches the
    // one drawn when the output was a file.
    EXPECT_EQ(bytesOf(folder.at("from-device.png")), bytesOf(folder.at("from-file.png")));
}

TEST(PreviewCommandLine, ADesignWithNothingOnEitherPlaneGivesAPictureThatSaysSo) {
    ScratchFolder folder;
    const std::string input = folder.write("board.pcb", board);
    // With the ground plane off and no power option given, neither plane holds anything. The run
    // must still succeed silently, and the PDF must say so in words.
    const CliRun run = runCli({"--ground", "off", "--preview", folder.at("planes.pdf"), input});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(pdfText(folder.at("planes.pdf"))
                  .find("Nothing on the ground plane (layer 9) or the power plane (layer 10)"),
              std::string::npos);
}

// A design of about `megabytes` MB: one track on the top layer, so that the
// ground plane holds something, and overlay tracks over the same area, read
// and measured by the preview but drawn on no panel.
std::string overlayDesign(int megabytes) {
    // The first line is the track that the ground plane holds. Overlay tracks are then appended
    // until the text reaches megabytes << 20 bytes, that is megabytes × 1,048,576.
    std::string lines = "FT\n1000 1000 3000 1000 20 1\n";
    for (int i = 0; lines.size() < static_cast<std::size_t>(megabytes) << 20; ++i) {
        // x runs from 1000 to 2999, and y steps once every 2000 tracks and wraps after 2000 rows.
        // Every track therefore stays inside the first track's span, so the extent does not grow
        // with size. For example, i = 4001 gives x 1001 and y 1002.
        const int x = 1000 + i % 2000;
        const int y = 1000 + i / 2000 % 2000;
        lines += "FT\n" + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(x + 5) + " " + std::to_string(y) + " 8 7\n";
    }
    return designOf(lines);
}

// Peak memory of cuprena-cli drawing the preview of `design`, in KiB.
long peakKibibytes(const ScratchFolder& folder, const std::string& design) {
    // /usr/bin/time -f %M writes the program's peak resident size in KiB to standard error, after
    // anything the program wrote there. The converted design goes to /dev/null.
    const CliRun run =
        runProgram("/usr/bin/time", {"-f", "%M", cliPath(), "-o", "/dev/null", "--preview",
                                     folder.at("planes.png"), folder.write("design.pcb", design)});
    EXPECT_EQ(run.status, 0) << run.err;
    // The number is on the last line. The search for the previous newline starts at size() - 2 to
    // skip the trailing one. If there is no earlier newline, npos + 1 wraps to 0 and the whole
    // text is parsed.
    return std::stol(run.err.substr(run.err.find_last_of('\n', run.err.size() - 2) + 1));
}

// The design is read twice, never held: a design 24 times larger, of the
// same extent, takes no more memory to preview.
TEST(PreviewCommandLine, MemoryIsThePicturesNotTheDesigns) {
    ScratchFolder folder;
    const long small = peakKibibytes(folder, overlayDesign(1));
    const long large = peakKibibytes(folder, overlayDesign(24));
    // The allowance is 4096 KiB (4 MiB) over the small design's peak, although the large design is
    // 24 times its size.
    EXPECT_LT(large, small + 4096) << "1 MB: " << small << " KiB, 24 MB: " << large << " KiB";
}

// Opened by another program's reader: one page, both panels with their
// titles, plane copper drawn.
TEST(PreviewCommandLine, APdfOpensWithItsPanels) {
    ScratchFolder folder;
    const std::string input = folder.write(
        "DEMO.PCB", bytesOf(fs::path(CUPRENA_TEST_DATA_DIR) / "corpus" / "real" / "DEMO.PCB"));
    const CliRun run = runCli({"--ground", "1", "--power", "6", "--power-enlargement", "20",
                               "--ground-pads-vias", "--preview", folder.at("planes.pdf"), input});
    ASSERT_EQ(run.status, 0) << run.err;

    // pdfinfo reports the page count, and exactly one page is expected.
    const CliRun info = runProgram("/usr/bin/pdfinfo", {folder.at("planes.pdf")});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;

    const std::string text = pdfText(folder.at("planes.pdf"));
    // The text must name the input file and both panels' titles with their source layers,
    // clearances and pads-and-vias choice. It must also carry both units of the scale.
    for (const char* expected :
         {"DEMO.PCB", "Ground plane (layer 9) from Top Layer, clearance 10 mil, pads and vias",
          "Power plane (layer 10) from Bottom Layer, clearance 20 mil", "mil", "mm"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    }

    // The PDF is rasterised at 36 dpi into the single file "rendered.png", and plane copper must
    // cover more than a quarter of its pixels.
    const CliRun render = runProgram(
        "/usr/bin/pdftoppm",
        {"-png", "-r", "36", "-singlefile", folder.at("planes.pdf"), folder.at("rendered")});
    ASSERT_EQ(render.status, 0) << render.err;
    const PngPicture rendered(folder.at("rendered.png"));
    ASSERT_TRUE(rendered.loaded());
    EXPECT_GT(rendered.planeCopperPixels(), rendered.width() * rendered.height() / 4);
}

// A board 10,000 mils (10 inches, 720 points) wide comes out at that size,
// with its margins and titles around it.
TEST(PreviewCommandLine, APdfIsDrawnAtTheBoardsTrueSize) {
    ScratchFolder folder;
    // Four tracks on layer 11 outline a board of 10000 by 1000 mils, and one track on layer 1
    // gives the ground plane something to hold.
    const std::string input =
        folder.write("wide.pcb",
                     "PCB FILE 4\r\nFT\r\n0 0 10000 0 10 11\r\nFT\r\n10000 0 10000 1000 10 11\r\n"
                     "FT\r\n10000 1000 0 1000 10 11\r\nFT\r\n0 1000 0 0 10 11\r\n"
                     "FT\r\n500 500 9500 500 20 1\r\nENDPCB\r\n");
    const CliRun run = runCli({"-o", "/dev/null", "--preview", folder.at("wide.pdf"), input});
    ASSERT_EQ(run.status, 0) << run.err;

    const CliRun info = runProgram("/usr/bin/pdfinfo", {folder.at("wide.pdf")});
    ASSERT_EQ(info.status, 0) << info.err;
    const auto at = info.out.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info.out;
    // The width follows "Page size:"; stod skips the leading spaces and stops at the first
    // character that is not part of the number.
    const double width = std::stod(info.out.substr(at + 10));
    // At least 720 points are needed for the board itself, and less than 200 more are allowed for
    // margins and titles.
    EXPECT_GE(width, 720.0);
    EXPECT_LT(width, 720.0 + 200.0) << info.out;
}

// Any width from 100 to 8000 is the PNG's width to the pixel, and however
// narrow, its text stays on the page: nothing is drawn in its right margin.
TEST(PreviewCommandLine, APngIsExactlyAsWideAsAskedAndItsTextStaysOnThePage) {
    ScratchFolder folder;
    const std::string input = folder.write("DEMO.PCB", corpusDesign("DEMO.PCB"));
    const std::vector<std::string> planes[] = {
        {}, {"--power", "6", "--ground-pads-vias", "--power-pads-vias"}};
    for (const auto& settings : planes) {
        // The widths include the minimum of 100 and values just past round numbers, where rounding
        // could add or lose a pixel.
        for (const int width : {100, 300, 600, 1000, 1001, 2001, 4321}) {
            SCOPED_TRACE(std::to_string(width) + " pixels, " + std::to_string(settings.size()) +
                         " settings");
            std::vector<std::string> arguments = settings;
            arguments.insert(arguments.end(),
                             {"-o", "/dev/null", "--preview", folder.at("planes.png"),
                              "--preview-width=" + std::to_string(width), input});
            const CliRun run = runCli(arguments);
            ASSERT_EQ(run.status, 0) << run.err;
            const PngPicture png(folder.at("planes.png"));
            ASSERT_TRUE(png.loaded());
            EXPECT_EQ(png.width(), width);
            // The margin is width / 90, rounded and held to 9..24 pixels: 100 gives 1.1 raised to
            // 9, 1000 gives 11, and 4321 gives 48 lowered to 24. Only the right half of that
            // margin is checked.
            const int margin = std::clamp(static_cast<int>(std::lround(width / 90.0)), 9, 24);
            std::int64_t drawn = 0;
            for (int y = 0; y < png.height(); ++y) {
                for (int x = width - margin / 2; x < width; ++x) {
                    // Any pixel other than 0xffffff counts as drawn.
                    drawn += png.rgb(x, y) != 0xffffff;
                }
            }
            EXPECT_EQ(drawn, 0);
        }
    }
}

// Unless a width is asked for, a PNG is as wide as it takes to draw the
// smallest clearance 3 pixels wide: the least such width from 1600 up. A
// board too large for that at 8000 pixels is drawn at 8000, and says so.
TEST(PreviewCommandLine, TheDefaultWidthDrawsTheSmallestClearanceThreePixelsWide) {
    PlaneOptions options = firstRunOptions();
    // The power plane is built from layer 6 with a 20 mil clearance, on top of the first-run
    // options.
    options.buildPower = 1;
    options.powerSource = 6;
    options.powerEnlargement = 20;
    {
        SCOPED_TRACE("PRJ12.PCB");
        ScratchFolder folder;
        const std::string design = corpusDesign("PRJ12.PCB");
        // With no width given, the chosen width must be above the default and within the maximum,
        // and must draw the smallest clearance at least 3 pixels wide. One pixel narrower must
        // fall below 3, which proves it is the least such width.
        const auto chosen = convertAndDraw(folder, design, options, "planes.png", 0);
        EXPECT_GT(chosen.width, preview::defaultWidth);
        EXPECT_LE(chosen.width, preview::maxWidth);
        EXPECT_GE(chosen.smallestClearance, 3.0);
        // The smallest clearance here is the ground plane's 10 mil, so its width in pixels is 10
        // times the first panel's scale.
        EXPECT_NEAR(chosen.smallestClearance, 10 * chosen.panels[0].scale, 1e-9);
        const auto narrower =
            convertAndDraw(folder, design, options, "planes.png", 0, chosen.width - 1);
        EXPECT_LT(narrower.smallestClearance, 3.0);
    }
    {
        SCOPED_TRACE("a small board");
        ScratchFolder folder;
        const auto small = convertAndDraw(folder, designOf("FT\n1000 1000 1400 1000 20 1\n"),
                                          options, "planes.png", 0);
        // A small board already reaches 3 pixels at the default width, so the default is kept.
        EXPECT_EQ(small.width, preview::defaultWidth);
    }
    {
        SCOPED_TRACE("a board 100 inches wide");
        ScratchFolder folder;
        // The tracks are 100000 mils long. At 8000 pixels that is 0.08 pixels per mil, so 10 mil
        // gives 0.8 pixels and 100 mil gives 8.
        const std::string huge = designOf("FT\n0 0 100000 0 20 1\nFT\n0 50000 100000 50000 20 1\n");
        const auto result = convertAndDraw(folder, huge, options, "planes.png", 0);
        EXPECT_EQ(result.width, preview::maxWidth);
        EXPECT_LT(result.smallestClearance, 3.0);
        // The same board with clearances of 100 mil, 8 pixels: no line under
        // its key.
        PlaneOptions wide = options;
        wide.groundEnlargement = 100;
        wide.powerEnlargement = 100;
        const auto shown = convertAndDraw(folder, huge, wide, "planes.png", 0, preview::maxWidth);
        EXPECT_GE(shown.smallestClearance, 3.0);
        EXPECT_EQ(shown.width, result.width);
        // Only the run whose clearances fall under 3 pixels adds a line under the key, so at the
        // same width its picture is taller.
        EXPECT_GT(result.height, shown.height) << "a line under the key";
    }
}

// The key names each colour the page shows, and only those: the copper over
// a plane as this run made it, an island of plane copper inside a pad's ring
// when there is one, the board's edge when the design has one.
TEST(PreviewCommandLine, TheKeyNamesTheColoursOnThePage) {
    // Each case lists phrases the PDF's key must contain and phrases it must not contain, under
    // the settings the case gives.
    const struct {
        const char* name;
        std::string design;
        std::vector<std::string> settings;
        std::vector<const char*> named;
        std::vector<const char*> notNamed;
    } cases[] = {
        {"a pad with its ring",
         designOf("FT\n1000 1000 1400 1000 20 1\nFP\n1500 1000 60 60 1 30 1 13\n1\n"),
         {"--ground-pads-vias"},
         {"plane copper", "copper removed from the plane", "copper of the source layer",
          "in their clearance", "pad's island"},
         {"board edge", "multi-layer pads"}},
        {"a plane held already",
         designOf("FT\n1000 1000 1400 1000 40 9\nFV\n1000 1300 40 20\n"),
         {"--ground", "off"},
         {"multi-layer pads and vias"},
         {"copper of the source layer"}},
        {"nothing over the plane",
         designOf("FT\n1000 1000 1400 1000 40 9\n"),
         {"--ground", "off"},
         {"copper removed from the plane"},
         {"pads and vias", "island"}},
        {"a board's edge",
         designOf("FT\n800 800 1600 800 10 11\nFT\n1600 800 1600 1200 10 11\n"
                  "FT\n1000 1000 1400 1000 20 1\n"),
         {},
         {"board edge (layer 11)"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string input = folder.write("board.pcb", c.design);
        std::vector<std::string> arguments = c.settings;
        arguments.insert(arguments.end(),
                         {"-o", "/dev/null", "--preview", folder.at("planes.pdf"), input});
        const CliRun run = runCli(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string text = pdfText(folder.at("planes.pdf"));
        // A phrase may be broken across lines of extracted text, so newlines become spaces before
        // the search.
        std::replace(text.begin(), text.end(), '\n', ' ');
        for (const char* named : c.named) {
            EXPECT_NE(text.find(named), std::string::npos) << named << " in:\n" << text;
        }
        for (const char* notNamed : c.notNamed) {
            EXPECT_EQ(text.find(notNamed), std::string::npos) << notNamed << " in:\n" << text;
        }
    }
}

// A PNG's key shows the colour of copper on plane copper only where a panel
// shows it: a track in its clearance has none, a pad inside its ring does.
TEST(PreviewCommandLine, APngsKeyShowsCopperOnPlaneCopperOnlyWhereAPanelDoes) {
    PlaneOptions options = firstRunOptions();
    // Pads and vias are put on the ground plane, which gives the pad below its island inside the
    // ring.
    options.groundPadsAndVias = 1;
    {
        ScratchFolder folder;
        convertAndDraw(folder, designOf("FT\n1000 1000 1400 1000 20 1\n"), options, "track.png");
        const PngPicture track(folder.at("track.png"));
        ASSERT_TRUE(track.loaded());
        // A lone track sits in its clearance, so neither the panel nor the key shows any copper on
        // plane copper.
        EXPECT_EQ(track.copperOnPlanePixels(), 0);
    }
    {
        ScratchFolder folder;
        const auto result = convertAndDraw(folder, designOf("FP\n1000 1000 60 60 1 30 1 13\n1\n"),
                                           options, "pad.png");
        const PngPicture pad(folder.at("pad.png"));
        ASSERT_TRUE(pad.loaded());
        const preview::Panel& panel = result.panels[0];
        // The count starts one row below the panel's bottom edge, so it covers only the key's
        // swatch under the panel.
        EXPECT_GT(pad.copperOnPlanePixels(static_cast<int>(panel.top + panel.height) + 1), 0)
            << "its swatch under the panel";
    }
}

}  // namespace
