// The computer player's discard choice, with a personality that depends on its character.
#pragma once

#include <array>
#include <cstdint>

#include "players/com_personality.h"
#include "players/seat_actions.h"

namespace players {

class ComDiscardChooser : public SeatActions {
public:
    ComDiscardChooser(Table& table, int seat) : SeatActions(table, seat) {}

    bool reset() override;
    int cursor_position() const override;

    // 0..hand_count - 1 allowed.
    virtual bool set_position(int position);
    // The normal choice: favourites kept, then singles, fours, fives, pairs, last resort.
    virtual bool choose_discard();
    // The tile just drawn (the seat is in reach).
    virtual bool choose_last();
    // Any tile (card 12 is in force on the seat).
    virtual bool choose_random();

private:
    // The kind the personality throws, or 255 for none.
    TileId choose_kind() const;
    // The favourite characters of `who`'s personality as tile kinds, in order, 255 after the
    // last; worked out again when the character or the tile table changes.
    const std::array<TileId, kMaxFavourites>& favourite_kinds(CharacterId who) const;
    int roll_position() const;

    std::int32_t position_ = 0;
    mutable CharacterId favourites_of_ = 0;
    mutable std::uint64_t favourites_generation_ = 0;
    mutable std::array<TileId, kMaxFavourites> favourite_kinds_{};
};

}  // namespace players
