// The actions role: drawing (with the draw-bending spell cards), the tenpai search behind
// reach, the win test, reach, discarding and the selection marks.
#pragma once

#include <cstdint>

#include "players/seat_hand.h"

namespace players {

class SeatActions : public SeatHand {
public:
    SeatActions(Table& table, int seat) : SeatHand(table, seat) {}

    // No state of its own beyond the hand role's: the harvest count lives in the record.
    bool reset() override;

    // Draws one tile into the hand; `index` names the slot a swapping draw replaces (255 none),
    // `planned` takes the tile planned for the hand's size. False when no tile could be drawn.
    virtual bool draw(int index, std::uint8_t planned);
    // Card 7's swap; false when the wall has no tile to give (see can_draw_swapping).
    virtual bool draw_swapping(int index);
    virtual bool draw_plain();
    // Hand index of a discard that leaves the hand one tile from winning, or 255; `out`
    // receives the waits of the candidates found (untouched below 10 points).
    virtual int find_tenpai_discard(TileMask& out, std::uint8_t first_only, int preferred);
    virtual int tenpai_discard_from(int preferred);
    virtual int tenpai_discard_mask(TileMask& out, std::uint8_t first_only);
    virtual int first_tenpai_discard();
    virtual bool is_complete() const;
    // Refused for a river index outside the sixteen slots.
    virtual bool declare_reach(int river_index);
    virtual bool clear_cursor_and_show();
    // Refused outside the hand in use. The river keeps sixteen places: once they are full,
    // each further discard replaces the tile in the last place (see next_discard_index).
    virtual bool discard(int index);
    virtual bool after_discard();
    virtual bool last_to_joker();
    virtual bool hand_to_joker(int index);
    // 0..hand_count allowed, within the nine slots.
    virtual bool set_hand_cursor(int index, std::uint8_t flag);
    virtual int cursor_position() const;
    virtual bool select_river_tile(int index);
    virtual bool set_river_cursor(int index, std::uint8_t flag);
    virtual int river_cursor_position() const;
    virtual bool clear_river_cursors();
    // The computer player's per-character yes to a tenpai discard; always yes for seat 0.
    virtual bool accept_chance() const;

    // Card 5's repeat draws so far this hand (the record's), 1 when none; 0 for a bad seat.
    int harvest_count() const;
    // Whether card 7 can be played now: the hand holds a tile to swap and the wall has a tile
    // to give for it. The match treats card 7 as unusable while this is false.
    bool can_draw_swapping() const;
    // River place the next discard takes, 0..15: river_count, or 15 once the river is full.
    // The discard's river index for calls, reach and the match record. 255 for a bad seat.
    int next_discard_index() const;

private:
    // The draw while a card that bends it is in force on the seat; out of line, so that the
    // plain draw stays small.
    [[gnu::noinline]] bool draw_bent(int index, std::uint8_t planned);
    // Card 9 or 14: the lowest winning kind, or 255 when the hand is not one tile away.
    TileId take_winning_tile();
};

}  // namespace players
