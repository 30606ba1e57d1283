// Where the battle screen puts each river tile, for the drawing and the mouse alike.
#pragma once

#include <array>
#include <span>

#include "players/seat_record.h"

namespace view {

// A screen rectangle: x in [x, x + w), y in [y, y + h).
struct TileRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const TileRect&) const = default;
};

// One drawing of a river tile, in the order the row is drawn. A tile can be drawn twice
// (a turned tile on seat 1 is put back over its follower); the later drawing lies on top.
struct RiverDraw {
    int index = 0;
    TileRect rect;
    bool partial = false;  // only the part a stacked neighbour leaves visible
};

// Up to sixteen tiles, a few drawn twice.
inline constexpr int kMaxRiverDraws = 2 * players::kRiverSlots;

struct RiverDraws {
    std::array<RiverDraw, kMaxRiverDraws> draws{};
    int count = 0;
};

// The drawings of tiles 0 .. count - 1 of the seat's river, in drawing order; the shape of
// each tile comes from its orientation. Nothing for a bad seat or count.
RiverDraws river_draws(int seat, std::span<const players::TileSlot> river, int count);

// The rectangle where the river tile is last drawn (the part left visible on top); empty for
// an index outside the river.
TileRect river_tile_rect(int seat, std::span<const players::TileSlot> river, int count, int index);
// The same for the seat's river as it stands in its seat record.
TileRect river_tile_rect(int seat, int index);

// The river tile shown at the point (the topmost drawing), or -1.
int river_tile_at(int seat, std::span<const players::TileSlot> river, int count, int px, int py);

}  // namespace view
