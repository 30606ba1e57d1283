// Where the human points during a match: the layout table's areas and the entry under a point.
#pragma once

#include "players/seat_record.h"
#include "view/battle/battle_layout.h"

namespace match {

using TileRect = view::ScreenRect;

inline constexpr int kNoHit = -1;
inline constexpr int kButtonCount = 4;

// ---- the rectangles (half-open, view/screen_rect.h); empty where there is no entry

// Seat 0's concealed tile k, left to right.
using view::hand_tile_rect;
// Action button 0..3; neighbours share a border line, which belongs to the lower number.
using view::button_rect;
// Entry k of the spell-card row of `card_total` entries, during the human's turn: the part of
// its card that shows.
TileRect turn_card_rect(int entry, int card_total);
// Entry k of the same row while the pre-deal card is asked for: its whole share of the row.
TileRect pre_deal_card_rect(int entry, int card_total);
// The face the human picks a card's target seat by (seats 1..3).
TileRect target_face_rect(int seat);
// The two answers of "play again?": yes or no.
using view::retry_rect;
// Played card i of the `played_count` lying on the table (only hovered, for its text).
using view::played_card_rect;
// River tile `index` of a seat, where the battle screen draws it.
TileRect river_rect(int seat, const players::SeatRecord& record, int index);

// ---- the entry under a point, or kNoHit

int hand_tile_at(int x, int y, int hand_count);
int button_at(int x, int y);  // the lower button on a shared border
int turn_card_at(int x, int y, int card_total);
int pre_deal_card_at(int x, int y, int card_total);
int target_face_at(int x, int y);   // the seat 1..3
int retry_answer_at(int x, int y);  // 1 yes, 0 no
int played_card_at(int x, int y, int played_count);
int river_tile_at(int seat, const players::SeatRecord& record, int x, int y);

}  // namespace match
