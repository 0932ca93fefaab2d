#pragma once

// A rectangle in pixels, from the top left corner of the dialog's client area.
struct PixelRect {
    int x;
    int y;
    int width;
    int height;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Pixels per four horizontal and per eight vertical dialog units: the dialog
// font's average character width and its height. Each toolkit measures them
// from the font it draws the dialog in.
struct DialogBaseUnits {
    int x;
    int y;

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    PixelRect toPixels(int x, int y, int width, int height) const;
};
