// What one hand of the match keeps between its states: the discard on the table, what the seat
// to act may do, and the spell card in play with where it is aimed.
#pragma once

#include <cstdint>

#include "match/match_states.h"

namespace match {

// Where a card is aimed: the target seat, the river place it takes and the hand tile played
// with it. The human's input sets it as the person points; a computer seat's card policy
// sets it with its choice.
struct CardAim {
    int seat = kNoSeat;
    int index = 0;
    int tile = 0;
};

// A value: every hand starts from a fresh one.
struct HandState {
    TileId discard_tile = mosaiq::kNoTile;
    std::int32_t discard_index = 0;  // its place in the discarder's river
    std::int32_t discarder = 0;
    // What the seat to act may do now, 1 or 0.
    std::uint8_t can_tsumo = 0;
    std::uint8_t can_ron = 0;
    std::uint8_t can_pon = 0;
    std::uint8_t can_reach = 0;
    CardId card_in_use = mosaiq::kEmptyCardSlot;
    CardAim aim;

    void reset_options() { can_tsumo = can_ron = can_pon = can_reach = 0; }
};

}  // namespace match
