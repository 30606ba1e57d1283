// The claims role: whether a seat can win on or pon another seat's discard, the call itself,
// and the marks on the discarder's river.
#pragma once

#include <array>
#include <cstdint>

#include "data/hand_counts.h"
#include "players/seat_hand.h"

namespace players {

class SeatClaims : public SeatHand {
public:
    SeatClaims(Table& table, int seat) : SeatHand(table, seat) {}

    // No state of its own: the hand role's reset.
    bool reset() override;

    virtual bool can_ron(TileId tile) const;
    // A pair of the tile in hand, room for a set, and a tile left to discard afterwards for
    // every discard that follows the call (two after card 4's pon in the seat's own turn).
    virtual bool can_pon(TileId tile) const;
    virtual bool show_hand_for_call();
    virtual bool add_won_tile(TileId tile);
    // Two tiles of the kind leave the hand and form a set with the called tile; refused,
    // touching nothing, wherever can_pon is false.
    virtual bool pon(TileId tile);
    // 0..river_count allowed, within the sixteen slots.
    virtual bool mark_called(int river_index);
    virtual bool set_river_cursor(int river_index, std::uint8_t flag);
    virtual bool unmark_and_mark_called(int river_index);

private:
    // Between its turns a seat is asked about every discard with the same eight tiles, so
    // their waits are kept until the counts of the tiles or the rules tables change.
    mutable mosaiq::PackedCounts ron_eight_ = 0;
    mutable std::uint64_t ron_generation_ = 0;
    mutable TileMask ron_waits_ = 0;
};

}  // namespace players
