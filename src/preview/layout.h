#pragma once

#include <array>
#include <cstdint>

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

// Where everything goes on the page: the design's name at the top, each
// panel under its title, the scale bars and the key at the bottom.
struct PageLayout {
    int width = 0;
    int height = 0;
    double fontSize = 0;
    double margin = 0;  // around the page and between its parts
    double headerBaseline = 0;
    std::array<Panel, 2> panels{};  // their layer, source and counts left for the caller
    int panelCount = 0;
    double columnWidth = 0;  // of the page's part that each panel and its title take
    double footerTop = 0;
};

// The margin of plane copper around a design's extent, in mils.
double boardMargin(double extentWidth, double extentHeight);

// Lays out `panelCount` panels (1 or 2) of `board`. Without a fixed scale
// the panels fill the width, side by side or one above the other, whichever
// gives a page nearer a screen's shape, and the page is at most twice as
// tall as it is wide. With one, the panels are stacked at that scale.
PageLayout layOutPanels(const Board& board, int panelCount, int width, double pixelsPerMil);

// A page with a title and one line of text, for a design with nothing to show.
PageLayout layOutMessage(int width);

// The longest length of the form 1, 2 or 5 times a power of ten that is at
// most `limit` (which must be positive).
double roundLength(double limit);

}  // namespace preview
