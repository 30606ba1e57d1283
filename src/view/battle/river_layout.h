// Where each seat's river tiles lie on the table: one layout for the drawing and for the
// match's hit test of a river pick.
#pragma once

#include <cstdint>
#include <span>

#include "players/seat_record.h"

namespace view {

// A rectangle in back-buffer pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

// Where a river row draws tile `index`: the top-left of its body and whether only the part a
// stacked neighbour leaves visible is drawn.
struct RiverPlace {
    int x = 0;
    int y = 0;
    bool partial = false;
};

// Place of river tile `index` (0..15) of `seat`. `orients` are the river's orient bytes from
// index 0 on, at least index + 1 of them: a turned (reach) tile moves itself or the rest of
// its line. {0, 0, false} for a seat, index or orients out of range.
RiverPlace river_place(int seat, int index, std::span<const std::uint8_t> orients);

// The body of river tile `index` as drawn: its place and the size of its shape (38 x 52
// upright or lying, 46 x 40 sideways). An empty rectangle when out of range.
ScreenRect river_tile_rect(int seat, int index, std::span<const std::uint8_t> orients);
ScreenRect river_tile_rect(int seat, int index, std::span<const players::TileSlot> river);

// The river tile of `seat` that shows at (px, py), among the first `orients.size()` tiles (a
// record's river_count), or -1. Where tiles overlap, the one drawn last is the one seen.
int river_tile_at(int seat, int px, int py, std::span<const std::uint8_t> orients);
int river_tile_at(int seat, int px, int py, std::span<const players::TileSlot> river);

}  // namespace view
