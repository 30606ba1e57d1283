// The tile wall: random kinds under per-kind limits, chosen tiles, put-back.
#include "data/tile_wall.h"

#include <algorithm>


namespace mosaiq {

namespace {

// Random values 0..81: 0 is the joker, r > 0 is kind (r mod 9) + 1, nine values per kind.
constexpr int kRandomSpan = kWallSize - 1;

// A uniform source finds a free kind in a handful of picks; a source that keeps naming full
// kinds (only possible when scripted) gives up after this many and takes the next free kind.
constexpr int kMaxPicks = 100000;

TileId kind_of_pick(int r) { return r == 0 ? kJoker : (r % 9) + 1; }

int limit_of(TileId kind) { return kind == kJoker ? kJokerLimit : kKindLimit; }

bool valid_kind(TileId tile) { return tile >= 0 && tile < kTileKindCount; }

void recount(WallState& w) {
    w.kind_counts.fill(0);
    for (int i = 0; i < w.drawn_count; ++i) {
        if (valid_kind(w.drawn[i])) ++w.kind_counts[w.drawn[i]];
    }
}

void append(WallState& w, TileId tile) {
    w.drawn[w.drawn_count++] = tile;
    if (valid_kind(tile)) ++w.kind_counts[tile];
}

bool any_kind_free(const std::array<std::int32_t, kTileKindCount>& counts) {
    for (TileId k = 0; k < kTileKindCount; ++k) {
        if (counts[k] < limit_of(k)) return true;
    }
    return false;
}

}  // namespace

TileId TileWall::draw_next() {
    WallState& w = *wall_;
    if (w.drawn_count >= kWallSize) return kNoTile;
    TileId result = kNoTile;
    if (w.pending != kNoTile) {
        result = w.pending;
        w.pending = kNoTile;
    } else {
        // Entries past a kind's limit (take_tile, put_back of another tile) make the counts
        // disagree with the wall's size; whatever they say, the draw ends when no kind is free.
        const auto& counts = w.kind_counts;
        const auto is_free = [&](TileId kind) { return counts[kind] < limit_of(kind); };
        if (!any_kind_free(counts)) return kNoTile;
        int r = 0;
        if (seeded_ != nullptr) {
            // The same picks, the roll inlined; seeded dice never leave 0..81.
            for (int pick = 0; pick < kMaxPicks; ++pick) {
                r = seeded_->roll(kRandomSpan);
                if (is_free(kind_of_pick(r))) {
                    result = kind_of_pick(r);
                    break;
                }
            }
        } else {
            for (int pick = 0; pick < kMaxPicks; ++pick) {
                r = std::clamp(dice_->roll(kRandomSpan), 0, kRandomSpan);
                if (is_free(kind_of_pick(r))) {
                    result = kind_of_pick(r);
                    break;
                }
            }
        }
        for (int step = 1; result == kNoTile && step <= kWallSize; ++step) {
            const TileId kind = kind_of_pick((r + step) % kWallSize);
            if (is_free(kind)) result = kind;
        }
    }
    append(w, result);
    return result;
}

TileId TileWall::take_tile(TileId tile) {
    WallState& w = *wall_;
    if (w.drawn_count >= kWallSize) return kNoTile;
    append(w, tile);
    return tile;
}

bool TileWall::put_back(TileId tile) {
    WallState& w = *wall_;
    w.pending = tile;
    if (w.drawn_count <= 0) return true;
    // The tile goes back, so its own latest entry is forgotten: forgetting simply the latest
    // entry would, after a swap, return the newly drawn tile to the wall instead and let a
    // kind be drawn once more than the set holds. With no entry of the tile, the latest goes.
    int forget = w.drawn_count - 1;
    for (int i = w.drawn_count - 1; i >= 0; --i) {
        if (w.drawn[i] == tile) {
            forget = i;
            break;
        }
    }
    if (valid_kind(w.drawn[forget])) --w.kind_counts[w.drawn[forget]];
    for (int i = forget; i + 1 < w.drawn_count; ++i) w.drawn[i] = w.drawn[i + 1];
    --w.drawn_count;
    w.drawn[w.drawn_count] = kNoTile;
    return true;
}

int TileWall::remaining() const { return kWallSize - wall_->drawn_count; }

bool TileWall::can_draw() const {
    const WallState& w = *wall_;
    if (w.drawn_count >= kWallSize) return false;
    return w.pending != kNoTile || any_kind_free(w.kind_counts);
}

bool TileWall::set_remaining(int n) {
    WallState& w = *wall_;
    w.drawn_count = kWallSize - std::clamp(n, 0, kWallSize);
    recount(w);
    return true;
}

bool TileWall::reset() {
    WallState& w = *wall_;
    w = WallState{};
    return true;
}

int TileWall::count_drawn(TileId tile) const {
    const WallState& w = *wall_;
    if (valid_kind(tile)) return w.kind_counts[tile];
    return static_cast<int>(
        std::count(w.drawn.begin(), w.drawn.begin() + w.drawn_count, tile));
}

}  // namespace mosaiq
