// A rectangle of back-buffer pixels, the one convention of every drawn and clickable area.
#pragma once

namespace view {

// Half-open: the columns x .. x + w - 1 and the rows y .. y + h - 1. An area that a click on
// its right or bottom border line must still hit is one pixel wider or taller.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr bool contains(int px, int py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace view
