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

constexpr TileId kind_of_pick(int r) { return r == 0 ? kJoker : (r % 9) + 1; }

constexpr int limit_of(TileId kind) { return kind == kJoker ? kJokerLimit : kKindLimit; }

// kind_of_pick as a table, and the limit of each pick's kind: a draw's first pick waits on
// them, where the modulo would make it wait longer.
constexpr auto kPickKind = [] {
    std::array<std::uint8_t, kWallSize> kinds{};
    for (int r = 0; r < kWallSize; ++r)
        kinds[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(kind_of_pick(r));
    return kinds;
}();
constexpr auto kPickLimit = [] {
    std::array<std::int32_t, kWallSize> limits{};
    for (int r = 0; r < kWallSize; ++r)
        limits[static_cast<std::size_t>(r)] = limit_of(kind_of_pick(r));
    return limits;
}();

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

// The picks of a draw that found a kind free before the first pick, `made` of them made
// already, the last one `r`: the rest of the picks, then the next free kind after the last.
[[gnu::noinline]] TileId pick_on(WallState& w, platform::Dice& dice, platform::SeededDice* seeded,
                                 int made, int r) {
    const auto& counts = w.kind_counts;
    const auto is_free = [&](TileId kind) { return counts[kind] < limit_of(kind); };
    TileId result = kNoTile;
    for (int pick = made; pick < kMaxPicks; ++pick) {
        // Seeded dice never leave 0..81.
        r = seeded != nullptr ? seeded->roll(kRandomSpan)
                              : std::clamp(dice.roll(kRandomSpan), 0, kRandomSpan);
        if (is_free(kind_of_pick(r))) {
            result = kind_of_pick(r);
            break;
        }
    }
    for (int step = 1; result == kNoTile && step <= kWallSize; ++step) {
        const TileId kind = kind_of_pick((r + step) % kWallSize);
        if (is_free(kind)) result = kind;
    }
    append(w, result);
    return result;
}

}  // namespace

TileId TileWall::draw_next() {
    WallState& w = *wall_;
    if (w.drawn_count >= kWallSize) return kNoTile;
    if (w.pending != kNoTile) {
        const TileId result = w.pending;
        w.pending = kNoTile;
        append(w, result);
        return result;
    }
    // Entries past a kind's limit (take_tile, put_back of another tile) make the counts
    // disagree with the wall's size; whatever they say, the draw ends when no kind is free.
    if (!any_kind_free(w.kind_counts)) return kNoTile;
    // Nearly every draw: seeded dice whose next word gives a free kind at once.
    std::uint32_t r = 0;
    if (seeded_ != nullptr && seeded_->roll_at_once(kRandomSpan, r)) {
        const TileId kind = kPickKind[r];
        if (w.kind_counts[kind] < kPickLimit[r]) {
            w.drawn[w.drawn_count++] = kind;
            ++w.kind_counts[kind];
            return kind;
        }
        return pick_on(w, *dice_, seeded_, 1, static_cast<int>(r));
    }
    return pick_on(w, *dice_, seeded_, 0, 0);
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
