// The waits hint, from what a seat can see.
#include "players/waits_hint.h"

namespace players {
namespace {

// A tile that is no valid kind is dropped, which keeps the index inside the array and lets callers
// pass slots unfiltered. The sum of the counts can therefore be lower than the number of slots
// passed in.
void count(mosaiq::TileCounts& seen, TileId tile) {
    if (valid_tile_kind(tile)) ++seen[static_cast<std::size_t>(tile)];
}

}  // namespace

VisibleTable visible_to(const Table& table, int seat) {
    VisibleTable v;
    const SeatRecord* own = table.seat(seat);
    // An unknown seat gets the default view: no tiles and no cursor, from which waits_hint finds
    // no waits and no marks.
    if (own == nullptr) return v;
    v.hand_count = std::min(own->hand_count, kHandSlots);
    for (int i = 0; i < v.hand_count; ++i) {
        const TileSlot& t = own->hand[static_cast<std::size_t>(i)];
        v.hand[static_cast<std::size_t>(i)] = t.tile;
        // With several marked slots the last one wins.
        if (t.cursor != 0) v.focus = i;
    }
    v.meld_count = std::min(own->meld_count, kMeldSlots);
    for (int i = 0; i < v.meld_count; ++i) v.melds[static_cast<std::size_t>(i)] = own->melds[static_cast<std::size_t>(i)].tile;
    v.in_reach = own->reach_state == kReach || own->reach_state == kDoubleReach;
    v.drawn = own->last_added_tile;
    for (int s = 0; s < kSeatCount; ++s) {
        const SeatRecord& r = table.seats[static_cast<std::size_t>(s)];
        for (int i = 0; i < std::min(r.meld_count, kMeldSlots); ++i) count(v.seen, r.melds[static_cast<std::size_t>(i)].tile);
        for (int i = 0; i < std::min(r.river_count, kRiverSlots); ++i) {
            const TileSlot& t = r.river[static_cast<std::size_t>(i)];
            // A tile a call took lies in that seat's meld, counted there.
            if (t.claimed == 0) count(v.seen, t.tile);
        }
        for (int i = 0; i < std::min(r.hand_count, kHandSlots); ++i) {
            const TileSlot& t = r.hand[static_cast<std::size_t>(i)];
            // The seat's own hand counts whichever way it lies; another seat's tile counts only
            // when laid face up, which keeps hidden tiles out of the hint.
            if (s == seat || t.face == kFaceUp) count(v.seen, t.tile);
        }
    }
    return v;
}

bool WaitsHint::any_mark() const {
    for (bool k : keeps_waiting) {
        if (k) return true;
    }
    return false;
}

WaitsHint waits_hint(const VisibleTable& v, const mosaiq::YakuTable& yaku) {
    WaitsHint hint;
    for (int k = 0; k < mosaiq::kTileKindCount; ++k) {
        const int left = kCopiesPerKind - v.seen[static_cast<std::size_t>(k)];
        hint.unseen[static_cast<std::size_t>(k)] = left > 0 ? left : 0;
    }
    // Replaces the loop's figure for kind 0, which assumed nine copies.
    hint.unseen[0] = 1 - (v.seen[0] > 0 ? 1 : 0);   // there is one joker
    mosaiq::TileCounts own{};
    for (int i = 0; i < v.meld_count; ++i) count(own, v.melds[static_cast<std::size_t>(i)]);
    for (int i = 0; i < v.hand_count; ++i) count(own, v.hand[static_cast<std::size_t>(i)]);
    // The total counts valid tiles, the tests below also count slots. Nine slots with one invalid
    // tile total 8 and match neither size, so they give no waits.
    int total = 0;
    for (int c : own) total += c;
    // Turns the analysis mask into one with bit k for kind k: waits on 3 and 6 give 8 + 64 = 72.
    // The loop starts at 1, so the joker's bit is never set.
    const auto kinds_of = [](const mosaiq::WaitResult& w) {
        if (w.tenpai != 1) return std::uint16_t{0};
        std::uint16_t kinds = 0;
        const mosaiq::TileCharacterTable tiles;
        for (int k = 1; k <= 9; ++k) {
            if (tiles.tile_in_mask(static_cast<TileId>(k), w.waits)) kinds = static_cast<std::uint16_t>(kinds | 1u << k);
        }
        return kinds;
    };
    if (total == 8 && v.meld_count + v.hand_count == 8) {
        std::array<TileId, 8> eight{};
        int n = 0;
        for (int i = 0; i < v.meld_count; ++i) eight[static_cast<std::size_t>(n++)] = v.melds[static_cast<std::size_t>(i)];
        for (int i = 0; i < v.hand_count; ++i) eight[static_cast<std::size_t>(n++)] = v.hand[static_cast<std::size_t>(i)];
        hint.waits = kinds_of(yaku.analyse_waits(eight));
        return hint;
    }
    if (total != 9 || v.meld_count + v.hand_count != 9) return hint;
    // Only the drawn tile is considered here, so keeps_waiting stays all false.
    if (v.in_reach) {
        hint.waits = kinds_of(yaku.analyse_waits_without(own, v.drawn));
        return hint;
    }
    const std::uint16_t discards = yaku.tenpai_discards(own);
    for (int i = 0; i < v.hand_count; ++i) {
        const TileId t = v.hand[static_cast<std::size_t>(i)];
        // The kind is checked before the shift, since an invalid tile could be no legal shift
        // count. Equal tiles in the hand are all marked alike.
        hint.keeps_waiting[static_cast<std::size_t>(i)] = valid_tile_kind(t) && (discards >> t & 1u) != 0;
    }
    // Without a cursor on a marked tile the waits stay empty, though other positions may be
    // marked.
    if (v.focus >= 0 && v.focus < v.hand_count && hint.keeps_waiting[static_cast<std::size_t>(v.focus)]) {
        hint.waits = kinds_of(yaku.analyse_waits_without(own, v.hand[static_cast<std::size_t>(v.focus)]));
    }
    return hint;
}

}  // namespace players
