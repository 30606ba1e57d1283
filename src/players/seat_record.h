// The seat record: one per seat, the shared state that all seven role objects of a seat act on.
#pragma once

#include <array>
#include <cstdint>

#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"

namespace players {

using mosaiq::CardId;
using mosaiq::CharacterId;
using mosaiq::TileId;
using mosaiq::TileMask;

inline constexpr int kSeatCount = 4;
inline constexpr int kHumanSeat = 0;
// The controller passes this to mean "no seat" (e.g. clear the last winner everywhere).
inline constexpr int kNoSeat = 5;

inline constexpr int kHandSlots = 9;
inline constexpr int kMeldSlots = 9;    // three called sets of three
inline constexpr int kRiverSlots = 16;
inline constexpr int kCardKinds = mosaiq::kCardCount;   // 24
inline constexpr int kStartingPoints = 300;
inline constexpr int kReachCost = 10;
inline constexpr int kSilentTaxCost = 5;
// Answer of a position search that found nothing, and "no index" as an argument.
inline constexpr int kNoIndex = 255;

// How the battle screen shows a tile.
inline constexpr std::int32_t kFaceUp = 0;
inline constexpr std::int32_t kFaceDown = 1;
inline constexpr std::int32_t kFaceEdgeLeft = 2;
inline constexpr std::int32_t kFaceEdgeRight = 3;

// Orientation byte: low nibble the tile shape, high nibble the portrait's quarter turn.
inline constexpr std::uint8_t kOrientUprightUp = 0x11;
inline constexpr std::uint8_t kOrientLyingUp = 0x14;
inline constexpr std::uint8_t kOrientSeat1 = 0x22;
inline constexpr std::uint8_t kOrientSeat2 = 0x44;
inline constexpr std::uint8_t kOrientSeat3 = 0x88;

enum ReachState : std::int32_t {
    kNoReach = 0,
    kReachAnnounced = 1,   // reach called, its discard not yet made
    kReach = 2,
    kDoubleReach = 3,      // declared with the seat's very first discard
};

enum HandResult : std::int32_t {
    kHandResultNone = 0,
    kWonOnDiscard = 2,
    kDealtIn = 3,          // made the discard another seat won on
    kWonBySelfDraw = 4,
    kPaidForSelfDraw = 5,
};

// Areas of the record, as numbered by `find`.
enum Area : std::int32_t { kAreaHand = 0, kAreaMelds = 1, kAreaRiver = 2 };

struct TileSlot {
    std::int32_t tile = mosaiq::kNoTile;   // 0..9, 255 empty
    std::int32_t face = kFaceUp;
    std::uint8_t orient = 0;
    std::uint8_t cursor = 0;    // highlighted as the current selection
    std::uint8_t claimed = 0;   // river: taken by another seat (drawn dimmed)

    bool operator==(const TileSlot&) const = default;
};

struct SeatRecord {
    std::int32_t character = mosaiq::kUnassignedCharacter;
    std::uint8_t is_dealer = 0;
    std::uint8_t is_last_winner = 0;
    std::int32_t points = 0;
    std::array<TileSlot, kHandSlots> hand{};
    std::int32_t hand_count = 0;
    std::array<TileSlot, kMeldSlots> melds{};
    std::int32_t meld_count = 0;           // 0, 3, 6 or 9
    std::array<TileSlot, kRiverSlots> river{};
    std::int32_t river_count = 0;
    std::array<std::int32_t, kCardKinds> deck{};   // copies per CardId
    std::int32_t deck_total = 0;
    std::array<std::uint8_t, kCardKinds> card_state{};   // 1 while the card is in force here
    std::int32_t active_card_count = 0;
    std::uint8_t deal_offer_done = 0;
    std::int32_t reach_state = kNoReach;
    std::int32_t reach_discard_index = 0;
    std::array<std::uint8_t, mosaiq::kTileKindCount> discard_locks{};
    std::int32_t hand_result = kHandResultNone;
    // Entry n: the tile a planned draw gives while the hand holds n tiles; 255 none.
    std::array<TileId, kHandSlots> planned_draws{};
    // Per-hand draw state. Kept here rather than in a role object, so that every role of the
    // seat draws from the same state and the hand reset clears it for all of them.
    TileId last_added_tile = mosaiq::kNoTile;   // the tile most recently appended to the hand
    std::int32_t harvest_count = 1;             // card 5's repeat draws, 1 when none made

    constexpr SeatRecord() { planned_draws.fill(mosaiq::kNoTile); }
    bool operator==(const SeatRecord&) const = default;
};

// Construction argument of the status object.
struct SeatSetup {
    std::int32_t seat = 0;
    std::int32_t character = mosaiq::kUnassignedCharacter;
    std::uint8_t is_dealer = 0;
    std::array<std::int32_t, kCardKinds> deck{};
    std::int32_t extra = 0;   // last value of the seat's settings block; unused by the seats
};

inline bool valid_seat(int seat) { return seat >= 0 && seat < kSeatCount; }

// Per-seat slot defaults written by a hand reset.
std::int32_t hand_face_default(int seat);
std::uint8_t hand_orient_default(int seat);
std::uint8_t table_orient_default(int seat);   // melds and river

// First river tile of the kind that no call has taken; kNoIndex when none. A taken tile
// already lies in a meld, so handing it out again would copy it.
inline int first_free_river_tile(const SeatRecord& r, TileId kind) {
    for (int i = 0; i < r.river_count && i < kRiverSlots; ++i) {
        const TileSlot& slot = r.river[static_cast<std::size_t>(i)];
        if (slot.tile == kind && slot.claimed == 0) return i;
    }
    return kNoIndex;
}

inline bool valid_card(CardId card) { return card >= 0 && card < kCardKinds; }
inline bool valid_tile_kind(TileId tile) { return tile >= 0 && tile < mosaiq::kTileKindCount; }

}  // namespace players
