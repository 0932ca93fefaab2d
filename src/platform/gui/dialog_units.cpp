/*
 * Converts dialog units to pixels from the font's base units.
 */
#include "platform/gui/dialog_units.h"

namespace {

// Rounds half away from zero, as dialog-unit mapping always has.
int scaled(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

}  // namespace

int DialogBaseUnits::toPixelsX(int units) const {
    return scaled(units, x, 4);
}

int DialogBaseUnits::toPixelsY(int units) const {
    return scaled(units, y, 8);
}

PixelRect DialogBaseUnits::toPixels(int left, int top, int width, int height) const {
    const int x0 = toPixelsX(left);
    const int y0 = toPixelsY(top);
    // Width and height come from rounded edges so that neighbouring controls meet: with x = 6,
    // left 3 and width 3 give x0 = 5 and width 9 - 5 = 4.
    return {x0, y0, toPixelsX(left + width) - x0, toPixelsY(top + height) - y0};
}
