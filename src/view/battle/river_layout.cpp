// The river layout of the four seats: the same places the tile rows are drawn at.
#include "view/battle/river_layout.h"

#include <algorithm>

namespace view {
namespace {

constexpr int kShapeStanding = 1;
constexpr int kShapeSidewaysA = 2;  // seat 0's turned (reach) tile; seat 3's river
constexpr int kShapeLying = 4;
constexpr int kShapeSidewaysB = 8;  // seat 2's turned tile
constexpr int kLineLength = 8;

int shape_of(const players::TileSlot& slot) { return slot.orient & 0x0F; }

// The body on screen, whole or only its visible part.
TileRect body_rect(int x, int y, int shape, bool partial) {
    switch (shape) {
        case kShapeStanding:
        case kShapeLying:
            return {x, y, 38, partial ? 42 : 52};
        case kShapeSidewaysA:
        case kShapeSidewaysB:
            return {x, y, 46, partial ? 30 : 40};
        default:
            return {};
    }
}

class Builder {
public:
    Builder(std::span<const players::TileSlot> river, RiverDraws& out) : river_(river), out_(out) {}

    int shape(int i) const { return shape_of(river_[static_cast<std::size_t>(i)]); }
    void add(int i, int x, int y, bool partial) {
        if (out_.count >= kMaxRiverDraws) return;
        out_.draws[static_cast<std::size_t>(out_.count++)] = {i, body_rect(x, y, shape(i), partial),
                                                              partial};
    }

private:
    std::span<const players::TileSlot> river_;
    RiverDraws& out_;
};

// Seat 0: a sideways (reach) tile sits 12 px lower and pushes the rest of its line right.
void seat0(Builder& b, int n) {
    int shift = 0;
    for (int i = 0; i < n; ++i) {
        if (i == kLineLength) shift = 0;
        const int column = i % kLineLength;
        const bool reach = b.shape(i) == kShapeSidewaysA;
        b.add(i, 167 + 38 * column + shift, (i < kLineLength ? 327 : 369) + (reach ? 12 : 0),
              false);
        if (reach) shift += 8;
    }
}

// Seat 1: tiles stack upwards; a lying (reach) tile moves 8 right and 12 up, lifts the rest
// of its line, and is put back over the tile that follows it.
void seat1(Builder& b, int n) {
    std::array<int, players::kRiverSlots> xs{}, ys{};
    int lift = 0;
    for (int i = 0; i < n; ++i) {
        if (i == kLineLength) lift = 0;
        const int column = i % kLineLength;
        const bool reach = b.shape(i) == kShapeLying;
        if (reach) lift += 12;
        const auto at = static_cast<std::size_t>(i);
        xs[at] = (i < kLineLength ? 495 : 541) + (reach ? 8 : 0);
        ys[at] = 327 - 30 * column - lift;
        const bool first_of_line = i == 0 || i == kLineLength;
        const bool after_reach = i > 0 && b.shape(i - 1) == kShapeLying;
        b.add(i, xs[at], ys[at], !(first_of_line || after_reach));
        if (after_reach) b.add(i - 1, xs[at - 1], ys[at - 1], true);
    }
}

// Seat 2: from a sideways (reach) tile on, its line moves 8 px left; the far line is partial.
void seat2(Builder& b, int n) {
    int shift = 0;
    for (int i = 0; i < n; ++i) {
        if (i == kLineLength) shift = 0;
        const int column = i % kLineLength;
        const bool reach = b.shape(i) == kShapeSidewaysB;
        if (reach) shift += 8;
        b.add(i, 433 - 38 * column - shift, i < kLineLength ? 111 : 69, i >= kLineLength && !reach);
    }
}

// Seat 3: tiles run downwards; every tile after a lying (reach) tile is 12 px lower.
void seat3(Builder& b, int n) {
    int drop = 0;
    for (int i = 0; i < n; ++i) {
        if (i == kLineLength) drop = 0;
        const int column = i % kLineLength;
        b.add(i, i < kLineLength ? 109 : 63, 111 + 30 * column + drop, false);
        if (b.shape(i) == kShapeLying) drop += 12;
    }
}

}  // namespace

RiverDraws river_draws(int seat, std::span<const players::TileSlot> river, int count) {
    RiverDraws out;
    if (!players::valid_seat(seat) || count < 0) return out;
    const int n = std::min({count, players::kRiverSlots, static_cast<int>(river.size())});
    Builder b(river, out);
    switch (seat) {
        case 0:
            seat0(b, n);
            break;
        case 1:
            seat1(b, n);
            break;
        case 2:
            seat2(b, n);
            break;
        default:
            seat3(b, n);
            break;
    }
    return out;
}

TileRect river_tile_rect(int seat, std::span<const players::TileSlot> river, int count, int index) {
    const RiverDraws d = river_draws(seat, river, count);
    TileRect rect;
    for (int k = 0; k < d.count; ++k) {
        const RiverDraw& draw = d.draws[static_cast<std::size_t>(k)];
        if (draw.index == index) rect = draw.rect;
    }
    return rect;
}

TileRect river_tile_rect(int seat, int index) {
    const players::SeatRecord* r = players::seat_record(seat);
    if (r == nullptr) return {};
    return river_tile_rect(seat, r->river, r->river_count, index);
}

int river_tile_at(int seat, std::span<const players::TileSlot> river, int count, int px, int py) {
    const RiverDraws d = river_draws(seat, river, count);
    for (int k = d.count - 1; k >= 0; --k) {
        const RiverDraw& draw = d.draws[static_cast<std::size_t>(k)];
        if (draw.rect.contains(px, py)) return draw.index;
    }
    return -1;
}

}  // namespace view
