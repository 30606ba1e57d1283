// The river layout of the four seats, shared by the row drawing and the hit test.
#include "view/battle/river_layout.h"

#include <algorithm>
#include <array>
#include <vector>

namespace view {
namespace {

constexpr int kRiverTiles = players::kRiverSlots;   // 16, two lines of eight
constexpr int kLineLength = 8;

// Low nibble of orient: the tile's shape.
[[maybe_unused]] constexpr int kShapeStanding = 1;   // the shape nothing turns
constexpr int kShapeSidewaysA = 2;
constexpr int kShapeLying = 4;
constexpr int kShapeSidewaysB = 8;

// The shape a reach discard is turned to on each seat's river.
constexpr std::array<int, 4> kReachShape{kShapeSidewaysA, kShapeLying, kShapeSidewaysB, kShapeLying};

int shape(std::span<const std::uint8_t> orients, int i) {
    return orients[static_cast<std::size_t>(i)] & 0x0F;
}
bool sideways(int s) { return s == kShapeSidewaysA || s == kShapeSidewaysB; }

// Reach tiles of the line of `index` before it (`through` false) or up to it (true).
int reach_tiles_before(int seat, std::span<const std::uint8_t> orients, int index, bool through) {
    const int reach = kReachShape[static_cast<std::size_t>(seat)];
    int n = 0;
    for (int i = index < kLineLength ? 0 : kLineLength; i < index + (through ? 1 : 0); ++i) {
        if (shape(orients, i) == reach) ++n;
    }
    return n;
}

bool in_range(int seat, int index, std::span<const std::uint8_t> orients) {
    return seat >= 0 && seat < 4 && index >= 0 && index < kRiverTiles &&
           static_cast<std::size_t>(index) < orients.size();
}

// The part of a body that a partial draw shows, from its top-left.
ScreenRect drawn_part(const RiverPlace& p, int s) {
    const ScreenRect body{p.x, p.y, sideways(s) ? 46 : 38, sideways(s) ? 40 : 52};
    if (!p.partial) return body;
    return {p.x, p.y, body.w, sideways(s) ? 30 : 42};
}

std::vector<std::uint8_t> orients_of(std::span<const players::TileSlot> river) {
    std::vector<std::uint8_t> out;
    for (const auto& slot : river) out.push_back(slot.orient);
    return out;
}

}  // namespace

RiverPlace river_place(int seat, int index, std::span<const std::uint8_t> orients) {
    if (!in_range(seat, index, orients)) return {};
    const int column = index % kLineLength;
    const bool second_line = index >= kLineLength;
    const bool reach = shape(orients, index) == kReachShape[static_cast<std::size_t>(seat)];
    switch (seat) {
        case 0:
            // A sideways tile sits 12 px lower and pushes the rest of its line 8 px right.
            return {167 + 38 * column + 8 * reach_tiles_before(0, orients, index, false),
                    (second_line ? 369 : 327) + (reach ? 12 : 0), false};
        case 1: {
            // A lying tile moves 8 right and 12 up and lifts the rest of its line; tiles
            // stack upwards, each shown whole only at a line's start or after a lying tile.
            const bool after_reach = index > 0 && shape(orients, index - 1) == kShapeLying;
            return {(second_line ? 541 : 495) + (reach ? 8 : 0),
                    327 - 30 * column - 12 * reach_tiles_before(1, orients, index, true),
                    !(column == 0 || after_reach)};
        }
        case 2:
            // From a sideways tile on, the line moves 8 px left; the second line lies under
            // the first except for its sideways tiles.
            return {433 - 38 * column - 8 * reach_tiles_before(2, orients, index, true),
                    second_line ? 69 : 111, second_line && !reach};
        default:
            // Every tile after a lying tile of the line is 12 px lower.
            return {second_line ? 63 : 109,
                    111 + 30 * column + 12 * reach_tiles_before(3, orients, index, false), false};
    }
}

ScreenRect river_tile_rect(int seat, int index, std::span<const std::uint8_t> orients) {
    if (!in_range(seat, index, orients)) return {};
    const RiverPlace p = river_place(seat, index, orients);
    RiverPlace whole = p;
    whole.partial = false;
    return drawn_part(whole, shape(orients, index));
}

ScreenRect river_tile_rect(int seat, int index, std::span<const players::TileSlot> river) {
    return river_tile_rect(seat, index, orients_of(river));
}

int river_tile_at(int seat, int px, int py, std::span<const std::uint8_t> orients) {
    if (seat < 0 || seat >= 4) return -1;
    const int n = static_cast<int>(std::min<std::size_t>(orients.size(), kRiverTiles));
    // What the row drawing paints, in its order: each tile, and on seat 1 the lying tile
    // painted again over the top of the tile after it.
    struct Painted {
        int index;
        ScreenRect part;
    };
    std::vector<Painted> painted;
    for (int i = 0; i < n; ++i) {
        painted.push_back({i, drawn_part(river_place(seat, i, orients), shape(orients, i))});
        if (seat == 1 && i > 0 && shape(orients, i - 1) == kShapeLying) {
            RiverPlace again = river_place(1, i - 1, orients);
            again.partial = true;
            painted.push_back({i - 1, drawn_part(again, kShapeLying)});
        }
    }
    for (auto it = painted.rbegin(); it != painted.rend(); ++it) {
        if (it->part.contains(px, py)) return it->index;
    }
    return -1;
}

int river_tile_at(int seat, int px, int py, std::span<const players::TileSlot> river) {
    return river_tile_at(seat, px, py, orients_of(river));
}

}  // namespace view
