// The human's hand cursor: the position the player is steering to and will discard.
#pragma once

#include <cstdint>

#include "players/seat_actions.h"

namespace players {

class HumanCursor : public SeatActions {
public:
    HumanCursor(Table& table, int seat) : SeatActions(table, seat) {}

    bool reset() override;
    int cursor_position() const override;

    // 0..hand_count allowed: hand_count names the place after the last tile, which has a
    // position but, on a full hand, no slot to highlight.
    virtual bool move_cursor(int position, std::uint8_t exclusive);
    virtual bool move_cursor_to(int position);
    virtual bool clear_cursors();

private:
    std::int32_t position_ = 0;
};

// Clears the highlight of every hand slot in use.
void clear_hand_cursors(SeatRecord* record);

}  // namespace players
