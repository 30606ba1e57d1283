// Where the battle screen puts what the human points at: one table for drawing and hit tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "players/seat_record.h"
#include "view/screen_rect.h"

namespace view {

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// ---- tiles: upright and lying bodies are 38 x 52, sideways ones 46 x 40

inline constexpr int kTileWidth = 38;
inline constexpr int kTileHeight = 52;
inline constexpr int kSideTileWidth = 46;
inline constexpr int kSideTileHeight = 40;

// ---- the seats' rows of tiles: the hand and the called sets of every seat. Seat 0 sits at
// the bottom, seat 1 on the right, seat 2 at the top (seen upside down), seat 3 on the left.

// Place k of a row lies at first + k * step (the top-left of its tile).
struct TileLine {
    ScreenPoint first;
    ScreenPoint step;
    constexpr ScreenPoint at(int place) const {
        return {first.x + step.x * place, first.y + step.y * place};
    }
};

// How the tiles of a hand cover each other where they overlap.
enum class HandOverlap {
    kNone,         // side by side
    kStackedUp,    // seat 1: the tile below shows whole, each one above only what it leaves
    kStackedDown,  // seat 3: each tile drawn whole covers the lower edge of the one above
};

struct SeatRows {
    TileLine hand;          // lying, face up or face down
    TileLine hand_on_edge;  // standing on its edge, as seats 1 and 3 hold a hidden hand
    HandOverlap overlap;
    TileLine melds;
    bool melds_stacked;    // every called tile after the first shows only what the last left
    ScreenRect full_hand;  // where a full hand lies, however its tiles stand
    ScreenPoint poppet;    // the forced-discard mark on hand place 0; its places step as the hand
};

inline constexpr std::array<SeatRows, 4> kSeatRows{{
    {{{167, 425}, {38, 0}},
     {{167, 425}, {38, 0}},
     HandOverlap::kNone,
     {{547, 425}, {-38, 0}},
     false,
     {167, 425, 342, 52},
     {167, 425}},
    {{{591, 327}, {0, -30}},
     {{623, 291}, {0, -30}},
     HandOverlap::kStackedUp,
     {{591, 11}, {0, 30}},
     false,
     {591, 51, 46, 316},
     {611, 291}},
    {{{433, 13}, {-38, 0}},
     {{433, 13}, {-38, 0}},
     HandOverlap::kNone,
     {{53, 13}, {38, 0}},
     false,
     {129, 7, 342, 58},
     {440, 7}},
    {{{13, 111}, {0, 30}},
     {{13, 81}, {0, 30}},
     HandOverlap::kStackedDown,
     {{13, 421}, {0, -30}},
     true,
     {13, 81, 46, 316},
     {17, 81}},
}};

// The rows of a seat 0..3 (seat 0's for any other).
constexpr const SeatRows& seat_rows(int seat) {
    return kSeatRows[static_cast<std::size_t>(seat >= 0 && seat < 4 ? seat : 0)];
}
// What a row of `count` tiles clears before it is drawn again: the hand's band with the place
// after its last tile, and the called sets' places from the one after the last.
ScreenRect hand_clear_rect(int seat, int count);
ScreenRect melds_clear_rect(int seat, int count);

// Hand tile `place` (0..8) of seat 0, the one the human points at; empty outside.
ScreenRect hand_tile_rect(int place);

// ---- action buttons 0..3, top to bottom. A button's picture (60 x 20) lies at the top-left
// of its area; the area takes in one more column and reaches down to the next button's top
// line, so two areas share a line (a hit there goes to the upper button).

inline constexpr ScreenRect kFirstButton{580, 495, 61, 26};
inline constexpr int kButtonPitch = 25;
ScreenRect button_rect(int button);

// ---- the human's spell-card row: the entries share the row's width; a card (60 x 80) is
// drawn at its entry's left, raised to kCardRaisedY under the cursor, over its right neighbour.

inline constexpr ScreenRect kCardRow{146, 510, 374, 80};
inline constexpr int kCardWidth = 60;
inline constexpr int kCardHeight = 80;
inline constexpr int kCardRaisedY = 495;
// Entry `entry` of a row of `total`: the part of its card that shows (a card the next one
// covers shows only its share; the last, or any with room, shows whole). Empty outside.
ScreenRect card_rect(int entry, int total);
// The entry's share of the row, however much of its card shows. Empty outside.
ScreenRect card_share_rect(int entry, int total);

// ---- status panels: the top-left of each seat's panel and the places inside it

inline constexpr std::array<ScreenPoint, 4> kStatusPanel{
    {{5, 490}, {728, 255}, {689, 5}, {650, 255}}};

// Places from a panel's top-left: seat 0 has its own arrangement, seats 1 to 3 share one.
struct PanelPlaces {
    ScreenPoint face;         // kFaceIconSize square
    ScreenPoint frame_from;   // outline around the face icon
    ScreenPoint frame_to;
    ScreenPoint dealer;       // 36 x 20
    int points_y;             // rows of 65 x 12
    int count_y;
    ScreenPoint grid;         // icon place 0, 32 x 32
};
inline constexpr PanelPlaces kHumanPanelPlaces{{9, 2}, {7, 0}, {59, 52}, {14, 81}, 53, 66, {65, 3}};
inline constexpr PanelPlaces kComPanelPlaces{{9, 8}, {7, 6}, {59, 58}, {15, 100}, 65, 78, {1, 129}};
inline constexpr int kFaceIconSize = 48;

constexpr const PanelPlaces& panel_places(int seat) {
    return seat == 0 ? kHumanPanelPlaces : kComPanelPlaces;
}
// The seat's face icon on its panel; empty for a seat outside 0..3.
ScreenRect face_icon_rect(int seat);

// ---- the two answers of "play again?": a picture (80 x 50) at the top-left of its area,
// which takes in one more column and row

inline constexpr ScreenRect kRetryYesArea{239, 208, 81, 51};
inline constexpr ScreenRect kRetryNoArea{331, 208, 81, 51};
constexpr ScreenRect retry_rect(bool yes) { return yes ? kRetryYesArea : kRetryNoArea; }

// ---- the table's centre: rows of reach chips and of the cards in play, centred on x 325

inline constexpr int kCentreRowX = 325;
// Centre x of item 0 of a row of n items `pitch` apart, so that the row is centred.
constexpr int centred_row_start(int n, int pitch) {
    if (n % 2 == 1) return kCentreRowX - pitch * ((n - 1) / 2);
    return kCentreRowX - pitch / 2 - pitch * ((n - 2) / 2);
}
// A card in play (60 x 80, centred on its place) is covered by the next but for its left 30.
inline constexpr int kPlayedCardY = 215;
inline constexpr int kPlayedCardPitch = 30;
ScreenPoint played_card_centre(int i, int played_count);
// The part of played card i that shows; empty outside.
ScreenRect played_card_rect(int i, int played_count);

// ---- rivers

// Where a river row draws tile `index`: the top-left of its body and whether only the part a
// stacked neighbour leaves visible is drawn.
struct RiverPlace {
    int x = 0;
    int y = 0;
    bool partial = false;
};

// Place of river tile `index` (0..15) of `seat`. `orients` are the river's orient bytes from
// index 0 on, at least index + 1 of them: a turned (reach) tile moves itself or the rest of
// its line. {0, 0, false} for a seat, index or orients out of range.
RiverPlace river_place(int seat, int index, std::span<const std::uint8_t> orients);
RiverPlace river_place(int seat, int index, std::span<const players::TileSlot> river);

// The body of river tile `index` as drawn: its place and the size of its shape. An empty
// rectangle when out of range.
ScreenRect river_tile_rect(int seat, int index, std::span<const std::uint8_t> orients);
ScreenRect river_tile_rect(int seat, int index, std::span<const players::TileSlot> river);

// The river tile of `seat` that shows at (px, py), among the first `orients.size()` tiles (a
// record's river_count), or -1. Where tiles overlap, the one drawn last is the one seen.
int river_tile_at(int seat, int px, int py, std::span<const std::uint8_t> orients);
int river_tile_at(int seat, int px, int py, std::span<const players::TileSlot> river);

}  // namespace view
