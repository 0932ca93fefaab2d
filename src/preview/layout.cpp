/*
 * Works out where every part of a preview page goes, in picture units, before anything is drawn.
 * layOutPanels tries the panels stacked and side by side at the scale that fills the width, keeps
 * the page nearer a screen's shape, and shrinks the panels on a page that is too tall. place sets
 * the header, titles and panels row by row, and layOutFooter then places the key and notes and
 * gives the height. Every size follows from a font size taken from the width.
 */
#include "preview/layout.h"

#include <algorithm>
#include <cmath>

namespace preview {

namespace {

// The page's parts in units of the font size.
constexpr double headerLines = 2.2;
constexpr double headerScale = 1.25;
constexpr double lineSpacing = 1.25;
constexpr double footerScale = 0.85;
// The shape of page that suits a screen, width over height.
constexpr double screenShape = 1.5;
// A page at most twice as tall as it is wide: a width of 900 allows a height of 1800.
constexpr double tallestShape = 0.5;
// A panel that fills its column is as wide as the column; what floating
// point adds to the product of scale and extent is no pixel.
constexpr double pixelSlack = 1e-6;

// One unit per 90 of width, rounded and kept between 9 and 24: a width of 900 gives 10, 600 gives
// 7 raised to 9, and 3000 gives 33 cut to 24.
double fontSizeFor(int width) {
    return std::clamp(std::round(width / 90.0), 9.0, 24.0);
}

struct Arrangement {
    int columns;  // panels side by side
    int rows;
};

TextBlock block(double x, double baseline, double fontSize, double room, bool bold,
                std::vector<std::string> lines) {
    TextBlock text;
    text.x = x;
    text.baseline = baseline;
    text.fontSize = fontSize;
    text.lineHeight = std::round(lineSpacing * fontSize);
    text.room = room;
    text.bold = bold;
    text.lines = std::move(lines);
    return text;
}

TextBlock header(const PageLayout& page, int width, const std::string& designName) {
    return block(page.margin, page.margin + std::round(1.3 * page.fontSize),
                 headerScale * page.fontSize, width - 2 * page.margin, true, {designName});
}

// The page for panels of board at `scale`, arranged so.
PageLayout place(const Board& board, int panelCount, int width, double scale,
                 Arrangement arrangement, double fontSize, const PageText& text,
                 const MeasureText& measure) {
    PageLayout page;
    page.fontSize = fontSize;
    page.margin = std::round(fontSize);
    const double panelWidth = board.width() * scale;
    const double panelHeight = board.height() * scale;
    // Each panel has a column of the page to itself; a panel narrower than
    // its column (a tall board) leaves the rest of it to its title.
    const double column = std::max(
        std::ceil(panelWidth - pixelSlack),
        std::floor((width - page.margin * (arrangement.columns + 1)) / arrangement.columns));
    // Titles side by side take as many lines as the longest of them.
    std::size_t titleLines = 1;
    // Titles are wrapped first and placed later, since the tallest title sets every panel's top;
    // the loop below gives each title its x and baseline.
    for (int i = 0; i < panelCount; ++i) {
        page.titles[static_cast<std::size_t>(i)] = block(
            0, 0, fontSize, column, false,
            wrapText(text.titles[static_cast<std::size_t>(i)], column, fontSize, false, measure));
        titleLines = std::max(titleLines, page.titles[static_cast<std::size_t>(i)].lines.size());
    }
    const double lineHeight = std::round(lineSpacing * fontSize);
    // Font 10 with two-line titles gives 5 + 2 × 13 = 31 above each panel.
    const double titleHeight =
        std::round(0.45 * fontSize) + static_cast<double>(titleLines) * lineHeight;
    double y = page.margin + std::round(headerLines * fontSize);
    double rowBottom = y;
    for (int i = 0; i < panelCount; ++i) {
        const int columnIndex = i % arrangement.columns;
        // A panel that starts a row after the first moves down to a margin below the row before;
        // stacked, each panel is a row of its own.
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
        TextBlock& title = page.titles[static_cast<std::size_t>(i)];
        title.x = panel.left;
        title.baseline = y + fontSize;
        // Rounded up, so the next row and the footer start clear of the panel.
        rowBottom = std::ceil(panel.top + panelHeight);
    }
    page.panelCount = panelCount;
    page.columnWidth = column;
    page.footerTop = rowBottom + page.margin;
    // A fixed scale can make the columns wider than `width` allows; the page then widens to hold
    // every column and margin.
    const double needed = page.margin + arrangement.columns * (column + page.margin);
    page.width = std::max(width, static_cast<int>(needed));
    page.header = header(page, page.width, text.designName);
    page.height = layOutFooter(page, text, measure);
    return page;
}

// The scale at which the panels so arranged fill the width.
double fittingScale(const Board& board, int width, double fontSize, Arrangement arrangement) {
    // Uses the same margin and column width as place, so the board's width times this scale fills
    // a column: width 900, font 10 and two columns give floor(870 / 2) = 435 units over the
    // board's width.
    const double margin = std::round(fontSize);
    const double room =
        std::floor((width - margin * (arrangement.columns + 1)) / arrangement.columns);
    return std::max(room, 1.0) / board.width();
}

}  // namespace

double boardMargin(double extentWidth, double extentHeight) {
    // 3 % of the larger extent, never under 50 mils: an extent of 4000 by 2500 gives 120, and one
    // of 1000 gives 50.
    return std::round(std::max(50.0, 0.03 * std::max(extentWidth, extentHeight)));
}

// The scale bars take the footer's first lines; then the key, its entries
// side by side while they fit, and the notes.
int layOutFooter(PageLayout& page, const PageText& text, const MeasureText& measure) {
    const double f = page.fontSize;
    const double keySize = footerScale * f;
    page.keySwatch = 0.8 * f;
    page.keyGap = 0.4 * f;
    const double right = page.width - page.margin;
    const double textRoom = std::max(right - page.margin - page.keySwatch - page.keyGap, 1.0);
    double x = page.margin;
    double baseline = page.footerTop + 3.8 * f;
    std::size_t rowLines = 1;
    page.key.clear();
    for (const std::string& entry : text.key) {
        TextBlock placed = block(0, 0, keySize, textRoom, false,
                                 wrapText(entry, textRoom, keySize, false, measure));
        double widest = 0;
        for (const std::string& line : placed.lines) {
            widest = std::max(widest, measure(line, keySize, false));
        }
        const double entryWidth = page.keySwatch + page.keyGap + std::min(widest, textRoom);
        // An entry starts a new row only when the row already holds one and this entry would pass
        // the right edge, so an entry as wide as the page takes a row alone.
        if (x > page.margin && x + entryWidth > right) {
            // The new row drops by the extra lines of the tallest entry in the row before, plus a
            // gap of 1.4 font sizes.
            baseline += static_cast<double>(rowLines - 1) * placed.lineHeight + 1.4 * f;
            x = page.margin;
            rowLines = 1;
        }
        placed.x = x + page.keySwatch + page.keyGap;
        placed.room = right - placed.x;
        placed.baseline = baseline;
        rowLines = std::max(rowLines, placed.lines.size());
        x += entryWidth + 1.2 * f;
        page.key.push_back(std::move(placed));
    }
    const double lineHeight = std::round(lineSpacing * keySize);
    double last = baseline + static_cast<double>(rowLines - 1) * lineHeight;
    std::vector<std::string> notes;
    for (const std::string& note : text.notes) {
        for (std::string& line : wrapText(note, right - page.margin, keySize, false, measure)) {
            notes.push_back(std::move(line));
        }
    }
    // Placed even when empty; then last stays on the key's lowest line and the height ends under
    // it.
    page.notes = block(page.margin, last + 1.4 * f, keySize, right - page.margin, false, notes);
    if (!notes.empty()) {
        last = page.notes.baseline + static_cast<double>(notes.size() - 1) * lineHeight;
    }
    return static_cast<int>(std::ceil(last + 1.2 * f));
}

std::vector<std::string> wrapText(const std::string& text, double room, double fontSize, bool bold,
                                  const MeasureText& measure) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        // Words are split at single spaces, so two spaces give an empty word: it adds a space to
        // the line when that still fits and is dropped otherwise.
        const std::size_t space = text.find(' ', at);
        const std::string word =
            text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        // A word that does not fit starts a new line even when it is wider than room by itself,
        // since words are never split.
        if (!lines.empty() && measure(lines.back() + " " + word, fontSize, bold) <= room) {
            lines.back() += " " + word;
        } else if (!word.empty() || lines.empty()) {
            lines.push_back(word);
        }
    }
    if (lines.empty()) {
        lines.emplace_back();
    }
    return lines;
}

PageLayout layOutPanels(const Board& board, int panelCount, int width, double pixelsPerMil,
                        const PageText& text, const MeasureText& measure) {
    const double fontSize = fontSizeFor(width);
    if (pixelsPerMil > 0) {
        return place(board, panelCount, width, pixelsPerMil, {1, panelCount}, fontSize, text,
                     measure);
    }
    const Arrangement stacked{1, panelCount};
    const Arrangement sideBySide{panelCount, 1};
    PageLayout best = place(board, panelCount, width, fittingScale(board, width, fontSize, stacked),
                            stacked, fontSize, text, measure);
    if (panelCount > 1) {
        PageLayout other =
            place(board, panelCount, width, fittingScale(board, width, fontSize, sideBySide),
                  sideBySide, fontSize, text, measure);
        // How far the page's width over height is from 1.5, on a log scale so that twice too wide
        // and twice too tall count alike: 900 by 600 scores 0.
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
        // The height that does not grow with the panels: the header, titles, gaps and footer,
        // which keep their size at the new scale.
        const double fixed = best.height - arrangement.rows * best.panels[0].height;
        // The panels get what the limit leaves, less one unit per row for the rounding up of each
        // row's bottom: limit 1800, 600 fixed and two rows of a board 2000 mils tall give 1198 /
        // 4000 ≈ 0.3.
        const double scale =
            std::max(tallest - fixed - arrangement.rows, 1.0) / (arrangement.rows * board.height());
        best = place(board, panelCount, width, scale, arrangement, fontSize, text, measure);
    }
    return best;
}

PageLayout layOutMessage(int width, const std::string& designName, const std::string& message,
                         const MeasureText& measure) {
    PageLayout page;
    page.fontSize = fontSizeFor(width);
    page.margin = std::round(page.fontSize);
    page.width = width;
    page.header = header(page, width, designName);
    page.footerTop = page.margin + std::round(headerLines * page.fontSize);
    const double room = width - 2 * page.margin;
    page.notes = block(page.margin, page.footerTop + page.fontSize, page.fontSize, room, false,
                       wrapText(message, room, page.fontSize, false, measure));
    page.height =
        static_cast<int>(page.notes.baseline +
                         static_cast<double>(page.notes.lines.size() - 1) * page.notes.lineHeight +
                         page.fontSize + page.margin);
    return page;
}

double roundLength(double limit) {
    // Takes the largest power of ten not above limit, then the first of 5, 2 and 1 times it that
    // fits: 370 gives 100 and then 200, and 80 gives 10 and then 50.
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= limit) {
            return step * power;
        }
    }
    return power;
}

}  // namespace preview
