// The waits hint: which kinds would win a hand one tile from winning, how many copies of each
// the seat has not seen, and which discards keep it waiting, judged only from what the seat
// can see of the table.
#pragma once

#include <array>
#include <cstdint>

#include "data/yaku_table.h"
#include "players/table.h"

namespace players {

// What one seat may know of the table: its own tiles, and every tile lying face up.
struct VisibleTable {
    std::array<TileId, kHandSlots> hand{};
    int hand_count = 0;
    std::array<TileId, kMeldSlots> melds{};
    int meld_count = 0;
    // Per kind 0..9: copies the seat sees anywhere (its own hand and melds, every seat's melds,
    // the river tiles no call took, hands laid face up). A called river tile counts once.
    mosaiq::TileCounts seen{};
    bool in_reach = false;
    TileId drawn = mosaiq::kNoTile;   // the tile that came in last
    int focus = -1;                   // the hand position under the cursor, -1 none

    bool operator==(const VisibleTable&) const = default;
};

// Reads only what `seat` can see: never another seat's hidden tiles, nor the wall.
VisibleTable visible_to(const Table& table, int seat);

inline constexpr int kCopiesPerKind = 9;

struct WaitsHint {
    // Kinds 1..9 that would win (bit k for kind k); the joker wins any such hand on a draw.
    std::uint16_t waits = 0;
    // Per kind 0..9: copies not seen, 9 less those seen (never below 0).
    std::array<int, mosaiq::kTileKindCount> unseen{};
    // Nine tiles: the hand positions whose discard leaves the hand one tile from winning.
    std::array<bool, kHandSlots> keeps_waiting{};

    bool waits_on(int kind) const { return kind >= 1 && kind <= 9 && (waits >> kind & 1u) != 0; }
    bool any_mark() const;
    bool operator==(const WaitsHint&) const = default;
};

// Eight tiles: the waits. Nine: the discards that keep a wait, and the waits the hand would
// have after discarding the tile under the cursor (in reach, after the tile just drawn, as
// the reach discards it). Anything else: no hint.
WaitsHint waits_hint(const VisibleTable& visible, const mosaiq::YakuTable& yaku);

}  // namespace players
