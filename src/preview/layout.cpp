#include "preview/layout.h"

#include <algorithm>
#include <cmath>

namespace preview {

namespace {

// The page's parts in units of the font size.
constexpr double headerLines = 2.2;
constexpr double titleLines = 1.7;
constexpr double footerLines = 5.0;
// The shape of page that suits a screen, width over height.
constexpr double screenShape = 1.5;
constexpr double tallestShape = 0.5;

double fontSizeFor(int width) {
    return std::clamp(std::round(width / 90.0), 9.0, 24.0);
}

struct Arrangement {
    int columns;  // panels side by side
    int rows;
};

// The page for panels of board at `scale`, arranged so.
PageLayout place(const Board& board, int panelCount, int width, double scale,
                 Arrangement arrangement, double fontSize) {
    PageLayout page;
    page.fontSize = fontSize;
    page.margin = std::round(fontSize);
    page.headerBaseline = page.margin + std::round(1.3 * fontSize);
    const double panelWidth = board.width() * scale;
    const double panelHeight = board.height() * scale;
    const double titleHeight = std::round(titleLines * fontSize);
    // Each panel has a column of the page to itself; a panel narrower than
    // its column (a tall board) leaves the rest of it to its title.
    const double column = std::max(
        std::ceil(panelWidth),
        std::floor((width - page.margin * (arrangement.columns + 1)) / arrangement.columns));
    double y = page.margin + std::round(headerLines * fontSize);
    double rowBottom = y;
    for (int i = 0; i < panelCount; ++i) {
        const int columnIndex = i % arrangement.columns;
        if (i > 0 && columnIndex == 0) {
            y = rowBottom + page.margin;
        }
        Panel& panel = page.panels[static_cast<std::size_t>(i)];
        panel.left = page.margin + columnIndex * (column + page.margin);
        panel.top = y + titleHeight;
        panel.width = panelWidth;
        panel.height = panelHeight;
        panel.scale = scale;
        panel.minX = board.minX;
        panel.maxY = board.maxY;
        rowBottom = std::ceil(panel.top + panelHeight);
    }
    page.panelCount = panelCount;
    page.columnWidth = column;
    page.footerTop = rowBottom + page.margin;
    const double needed = page.margin + arrangement.columns * (column + page.margin);
    page.width = std::max(width, static_cast<int>(needed));
    page.height = static_cast<int>(std::ceil(page.footerTop + footerLines * fontSize));
    return page;
}

// The scale at which the panels so arranged fill the width.
double fittingScale(const Board& board, int width, double fontSize, Arrangement arrangement) {
    const double margin = std::round(fontSize);
    const double room = (width - margin * (arrangement.columns + 1)) / arrangement.columns;
    return std::max(room, 1.0) / board.width();
}

}  // namespace

double boardMargin(double extentWidth, double extentHeight) {
    return std::round(std::max(50.0, 0.03 * std::max(extentWidth, extentHeight)));
}

PageLayout layOutPanels(const Board& board, int panelCount, int width, double pixelsPerMil) {
    const double fontSize = fontSizeFor(width);
    if (pixelsPerMil > 0) {
        return place(board, panelCount, width, pixelsPerMil, {1, panelCount}, fontSize);
    }
    const Arrangement stacked{1, panelCount};
    const Arrangement sideBySide{panelCount, 1};
    PageLayout best = place(board, panelCount, width, fittingScale(board, width, fontSize, stacked),
                            stacked, fontSize);
    if (panelCount > 1) {
        PageLayout other =
            place(board, panelCount, width, fittingScale(board, width, fontSize, sideBySide),
                  sideBySide, fontSize);
        const auto misfit = [](const PageLayout& page) {
            return std::abs(std::log(static_cast<double>(page.width) / page.height / screenShape));
        };
        if (misfit(other) < misfit(best)) {
            best = other;
        }
    }
    const double tallest = width / tallestShape;
    if (best.height > tallest) {
        // Shrink the panels until the page fits; text keeps its size.
        const Arrangement arrangement =
            best.panelCount > 1 && best.panels[1].top == best.panels[0].top ? sideBySide : stacked;
        const double fixed = best.height - arrangement.rows * best.panels[0].height;
        const double scale =
            std::max(tallest - fixed - arrangement.rows, 1.0) / (arrangement.rows * board.height());
        best = place(board, panelCount, width, scale, arrangement, fontSize);
    }
    return best;
}

PageLayout layOutMessage(int width) {
    PageLayout page;
    page.fontSize = fontSizeFor(width);
    page.margin = std::round(page.fontSize);
    page.headerBaseline = page.margin + std::round(1.3 * page.fontSize);
    page.footerTop = page.margin + std::round(headerLines * page.fontSize);
    page.width = width;
    page.height = static_cast<int>(page.footerTop + 2 * page.fontSize + page.margin);
    return page;
}

double roundLength(double limit) {
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= limit) {
            return step * power;
        }
    }
    return power;
}

}  // namespace preview
