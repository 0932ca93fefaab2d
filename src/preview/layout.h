#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "preview/preview.h"

namespace preview {

// The area in mils that every panel shows: the design's extent with a
// margin of plane copper around it.
struct Board {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

// How wide `text` is, in picture units, at a font size.
using MeasureText = std::function<double(const std::string& text, double fontSize, bool bold)>;

// What a page says besides its panels.
struct PageText {
    std::string designName;
    std::array<std::string, 2> titles;  // of the panels
    std::vector<std::string> key;       // what each colour of the page means, in order
    std::vector<std::string> notes;     // said under the key
};

// Text placed on the page: lines, the first on `baseline`, each at most
// `room` wide. A line that is still wider (a single long word) is drawn
// smaller, never cut off.
struct TextBlock {
    double x = 0;
    double baseline = 0;
    double fontSize = 0;
    double lineHeight = 0;
    double room = 0;
    bool bold = false;
    std::vector<std::string> lines;
};

// Where everything goes on the page: the design's name at the top, each
// panel under its title, the scale bars, the key and the notes at the bottom.
struct PageLayout {
    int width = 0;
    int height = 0;
    double fontSize = 0;
    double margin = 0;  // around the page and between its parts
    TextBlock header;
    std::array<Panel, 2> panels{};  // their layer, source and counts left for the caller
    std::array<TextBlock, 2> titles{};
    int panelCount = 0;
    double columnWidth = 0;  // of the page's part that each panel and its title take
    double footerTop = 0;
    std::vector<TextBlock> key;  // each entry's text; its swatch stands before it
    double keySwatch = 0;        // the side of a swatch, and the gap after it
    double keyGap = 0;
    TextBlock notes;
};

// The margin of plane copper around a design's extent, in mils.
double boardMargin(double extentWidth, double extentHeight);

// Lays out `panelCount` panels (1 or 2) of `board` and `text`. Without a
// fixed scale the panels fill the width exactly, side by side or one above
// the other, whichever gives a page nearer a screen's shape, and the page is
// at most twice as tall as it is wide. With one, the panels are stacked at
// that scale, and the page widened to hold them if need be. Titles, the key
// and the notes wrap at words to fit the width.
PageLayout layOutPanels(const Board& board, int panelCount, int width, double pixelsPerMil,
                        const PageText& text, const MeasureText& measure);

// A page with a title and `message`, for a design with nothing to show.
PageLayout layOutMessage(int width, const std::string& designName, const std::string& message,
                         const MeasureText& measure);

// Lays out the footer of a page whose panels are placed (its key and notes
// from `text`) again, and returns the page's height: a key of fewer entries
// than the page was laid out for takes no more room.
int layOutFooter(PageLayout& page, const PageText& text, const MeasureText& measure);

// `text` broken at its spaces into lines at most `room` wide where words
// allow.
std::vector<std::string> wrapText(const std::string& text, double room, double fontSize, bool bold,
                                  const MeasureText& measure);

// The longest length of the form 1, 2 or 5 times a power of ten that is at
// most `limit` (which must be positive).
double roundLength(double limit);

}  // namespace preview
