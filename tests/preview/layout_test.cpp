// The page's layout at every width: a PNG exactly as wide as asked, and text
// that wraps at words to fit, never running past the page or over a panel.
#include "preview/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using preview::PageLayout;
using preview::TextBlock;

// Glyphs of six tenths of the font size, bold ones wider.
double measure(const std::string& text, double size, bool bold) {
    // For example, 10 characters at size 12 measure 72 regular and 84 bold.
    return static_cast<double>(text.size()) * size * (bold ? 0.7 : 0.6);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Lines are rejoined with single spaces, so comparing the result with the source text
        // catches a word lost, doubled or split across lines.
        text += (text.empty() ? "" : " ") + line;
    }
    return text;
}

// Every line fits its room unless it is a single word, the room lies on the
// page, and no word is lost.
void expectFits(const TextBlock& block, const std::string& text, const PageLayout& page) {
    SCOPED_TRACE(text);
    EXPECT_EQ(joined(block.lines), text);
    // The 1e-9 allows for floating-point rounding when the room is computed to end exactly at the
    // right margin.
    EXPECT_LE(block.x + block.room, page.width - page.margin + 1e-9);
    EXPECT_GE(block.x, page.margin);
    for (const std::string& line : block.lines) {
        // A line without a space is a single word, such as the design name, and is allowed to be
        // wider than its room.
        if (line.find(' ') != std::string::npos) {
            EXPECT_LE(measure(line, block.fontSize, block.bold), block.room) << line;
        }
    }
}

double lastBaseline(const TextBlock& block) {
    // The first line sits on the baseline, and each further line lies one lineHeight lower.
    return block.baseline + static_cast<double>(block.lines.size() - 1) * block.lineHeight;
}

TEST(PreviewLayout, APageFillsTheWidthAskedAndItsTextFitsAtEveryWidth) {
    preview::PageText text;
    text.designName = "A_DESIGN_WITH_A_LONG_NAME_THAT_HAS_NO_SPACES.PCB";
    text.titles = {"Ground plane (layer 9) from Internal Layer 4, clearance 100 mil, pads and vias",
                   "Power plane (layer 10) from Bottom Layer, clearance 20 mil, pads and vias"};
    text.key = {"plane copper", "copper removed from the plane",
                "copper of the source layer, pads and vias in their clearance",
                "copper of the source layer, pads and vias on plane copper: joined to the "
                "plane, or a pad's island",
                "board edge (layer 11)"};
    text.notes = {
        "A clearance of 10 mil is 1.4 pixels wide at this width, too narrow to judge: "
        "an SVG or PDF preview shows it at true size."};
    // Boards of very different aspect ratios: square-ish, a long strip, a tall one and one of only
    // a few dozen mil.
    const preview::Board boards[] = {{0, 0, 6147, 5319},         // DEMO.PCB's shape
                                     {-100, -100, 30100, 800},   // a strip
                                     {0, 0, 900, 12000},         // a tall board
                                     {1000, 1000, 1041, 1033}};  // a tiny one
    for (const preview::Board& board : boards) {
        for (int panels = 1; panels <= 2; ++panels) {
            // Every width up to 1100 is tried, then steps of 997 up to maxWidth.
            for (int width = preview::minWidth; width <= preview::maxWidth;
                 width += width < 1100 ? 1 : 997) {
                SCOPED_TRACE("board " + std::to_string(board.width()) + " x " +
                             std::to_string(board.height()) + ", " + std::to_string(panels) +
                             " panels, width " + std::to_string(width));
                const PageLayout page =
                    preview::layOutPanels(board, panels, width, 0, text, measure);
                ASSERT_EQ(page.width, width);
                expectFits(page.header, text.designName, page);
                for (int i = 0; i < panels; ++i) {
                    const auto index = static_cast<std::size_t>(i);
                    const preview::Panel& panel = page.panels[index];
                    // The 1e-6 allows for rounding of the panel's right edge.
                    EXPECT_LE(panel.left + panel.width, page.width - page.margin + 1e-6);
                    expectFits(page.titles[index], text.titles[index], page);
                    // From top to bottom the page runs header, titles, panels and footer; key
                    // lines lie below footerTop, and the notes end above the page's bottom.
                    EXPECT_LT(lastBaseline(page.titles[index]), panel.top);
                    EXPECT_GT(page.titles[index].baseline, lastBaseline(page.header));
                    EXPECT_LT(panel.top + panel.height, page.footerTop);
                }
                ASSERT_EQ(page.key.size(), text.key.size());
                for (std::size_t i = 0; i < text.key.size(); ++i) {
                    expectFits(page.key[i], text.key[i], page);
                    EXPECT_GT(page.key[i].baseline, page.footerTop);
                }
                expectFits(page.notes, text.notes[0], page);
                EXPECT_LT(lastBaseline(page.notes), page.height);
                // The test stops at the first layout that fails, so one fault does not repeat over
                // thousands of widths.
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

}  // namespace
