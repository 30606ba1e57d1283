// The claims role: ron and pon on a discard, and the called-tile marks.
#include "players/seat_claims.h"

#include <algorithm>
#include <array>

#include "data/rules_state.h"
#include "data/yaku_table.h"

namespace players {
namespace {

using mosaiq::kNoTile;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Hand and called sets of a seat that is not in its turn.
constexpr int kTilesBetweenTurns = 8;

bool river_index_ok(const SeatRecord* r, int index) {
    return r != nullptr && index >= 0 && index <= r->river_count && index < kRiverSlots;
}

}  // namespace

bool SeatClaims::reset() { return SeatHand::reset(); }

bool SeatClaims::can_ron(TileId tile) const {
    const SeatRecord* r = record();
    if (r == nullptr || tile == kNoTile || tile == mosaiq::kJoker) return false;
    // Hand tiles in use, then melded tiles; the first eight of them win with the discard
    // when it is one of their waits. Waits depend on the counts alone, so the counts are what
    // is kept between discards.
    int counted = 0;
    mosaiq::PackedCounts eight = 0;
    if (r->hand_count == 8) {
        // Eight in hand, as between turns without a call: those eight.
        eight = pack_hand<8>(*r, counted);
    } else {
        std::array<TileId, 8> tiles{};
        tiles.fill(kNoTile);
        std::size_t k = 0;
        for (int h = 0; h < std::clamp(r->hand_count, 0, kHandSlots) && k < 8; ++h) {
            tiles[k++] = r->hand[at(h)].tile;
        }
        for (int m = 0; m < std::clamp(r->meld_count, 0, kMeldSlots) && k < 8; ++m) {
            tiles[k++] = r->melds[at(m)].tile;
        }
        eight = mosaiq::pack_tiles(std::span<const TileId, 8>(tiles), counted);
    }
    // Fewer than eight counted tiles never wait: one key for all of them.
    if (counted != 8) eight = mosaiq::YakuTable::kNotNine;
    const std::uint64_t generation = mosaiq::rules_generation();
    if (eight != ron_eight_ || generation != ron_generation_ || generation == 0) {
        ron_eight_ = eight;
        ron_generation_ = generation;
        ron_waits_ = counted == 8 ? mosaiq::YakuTable{}.analyse_waits(eight).waits : TileMask{0};
    }
    // Kind k is the waits' bit k - 1.
    return tile >= mosaiq::kFirstKind && tile <= mosaiq::kLastKind &&
           (ron_waits_ >> (tile - 1) & 1u) != 0;
}

bool SeatClaims::can_pon(TileId tile) const {
    const SeatRecord* r = record();
    if (r == nullptr || tile == kNoTile || count_in_hand(tile) < 2) return false;
    if (r->meld_count < 0 || r->meld_count + 3 > kMeldSlots) return false;
    // After the pon the seat discards until it is back to eight tiles: once after a call on
    // another seat's discard, twice after card 4's pon in its own turn (it has drawn, and
    // discards again without drawing). The hand left after the pair needs a tile for each.
    const int tiles_after_pon = r->hand_count + r->meld_count + 1;
    const int discards = std::max(1, tiles_after_pon - kTilesBetweenTurns);
    return r->hand_count - 2 >= discards;
}

bool SeatClaims::show_hand_for_call() {
    show_hand();
    return true;
}

bool SeatClaims::add_won_tile(TileId tile) { return append_to_hand(tile); }

bool SeatClaims::pon(TileId tile) {
    SeatRecord* r = record();
    if (r == nullptr || !can_pon(tile)) return false;
    const int i = find(kAreaHand, tile, 0);
    const int j = find(kAreaHand, tile, i + 1);
    r->hand[at(i)].tile = kNoTile;
    r->hand[at(j)].tile = kNoTile;
    sort_hand();   // reports false with two empty slots, but they have moved to the end
    r->hand_count -= 2;
    for (int m = 0; m < 3; ++m) r->melds[at(r->meld_count + m)].tile = tile;
    r->meld_count += 3;
    table().play_effect(audio::kEffectTileOpen);
    return true;
}

bool SeatClaims::mark_called(int river_index) {
    SeatRecord* r = record();
    if (!river_index_ok(r, river_index)) return false;
    r->river[at(river_index)].claimed = 1;
    return true;
}

bool SeatClaims::set_river_cursor(int river_index, std::uint8_t flag) {
    return write_river_cursor(record(), river_index, flag);
}

bool SeatClaims::unmark_and_mark_called(int river_index) {
    SeatRecord* r = record();
    if (!river_index_ok(r, river_index)) return false;
    r->river[at(river_index)].cursor = 0;
    r->river[at(river_index)].claimed = 1;
    return true;
}

}  // namespace players
