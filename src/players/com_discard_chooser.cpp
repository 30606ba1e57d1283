// The computer player's discard choice.
#include "players/com_discard_chooser.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "players/com_personality.h"
#include "players/human_cursor.h"

namespace players {
namespace {

using mosaiq::kNoTile;

constexpr int kLockedRolls = 100;   // tries at an unlocked position before taking the last roll

// A set of kinds, kind k as bit k; read in increasing kind order. The choice runs on every
// computer draw, so the kinds are grouped by bits rather than by lists.
using KindSet = std::uint32_t;

int size_of(KindSet group) { return std::popcount(group); }

// A uniform pick from a group the caller knows is not empty.
TileId pick(platform::Dice& dice, KindSet group) {
    for (int skip = dice.roll(size_of(group) - 1); skip > 0; --skip) group &= group - 1;
    return std::countr_zero(group);
}

}  // namespace

bool ComDiscardChooser::reset() {
    position_ = 0;
    return SeatActions::reset();
}

int ComDiscardChooser::cursor_position() const { return position_; }

bool ComDiscardChooser::set_position(int position) {
    SeatRecord* r = record();
    if (r == nullptr || position < 0 || position >= r->hand_count) return false;
    clear_hand_cursors(r);
    position_ = position;
    return true;
}

TileId ComDiscardChooser::choose_kind() const {
    const SeatRecord* r = record();
    const ComPersonality& persona = personality_of(character());

    // Favourites, in the order found, each into the first free slot.
    std::array<TileId, kMaxFavourites> favourites{kNoTile, kNoTile, kNoTile};
    int held = 0;
    KindSet favourite_set = 0;
    if (persona.favourite_count() > 0 && r->river_count <= persona.river_limit) {
        const mosaiq::TileCharacterTable tiles;
        for (int f = 0; f < persona.favourite_count(); ++f) {
            const TileId kind = tiles.tile_of(persona.favourites[static_cast<std::size_t>(f)]);
            if (kind < mosaiq::kFirstKind || kind > mosaiq::kLastKind) continue;
            if (find(kAreaHand, kind, 0) == kNoIndex) continue;
            favourites[static_cast<std::size_t>(held++)] = kind;
            favourite_set |= KindSet{1} << kind;
        }
    }

    // Copies of each kind over all nine slots; other values count at the end.
    std::array<int, mosaiq::kTileKindCount + 1> held_of{};
    for (const TileSlot& slot : r->hand) {
        const bool kind = valid_tile_kind(slot.tile);
        ++held_of[static_cast<std::size_t>(kind ? slot.tile : mosaiq::kTileKindCount)];
    }
    // groups[n]: the kinds held n times. Kinds held 8 or 9 times are filed but never read.
    std::array<KindSet, kHandSlots + 1> groups{};
    for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
        groups[static_cast<std::size_t>(held_of[static_cast<std::size_t>(kind)])] |=
            (KindSet{1} << kind) & ~favourite_set;
    }
    const KindSet singles = groups[1];
    const KindSet pairs = groups[2];
    const KindSet threes = groups[3];
    const KindSet fours = groups[4];
    const KindSet fives = groups[5];
    const KindSet sixes = groups[6];
    const KindSet sevens = groups[7];

    if (size_of(fours) == 2) return pick(*table().dice, fours);
    if (singles != 0) return pick(*table().dice, singles);
    if (fours != 0) return pick(*table().dice, fours);
    if (size_of(fives) == 1) return std::countr_zero(fives);
    if (pairs != 0) return pick(*table().dice, pairs);

    // Last resort: only threes, sixes, sevens and favourites are left.
    const int m = size_of(threes);
    const int roll = table().roll(99);
    int j = 0;
    if (roll < persona.last_resort_threshold && sevens == 0 && sixes == 0 && m >= 2) {
        const int i = table().roll(m - 1);
        j = i == 0 ? 0 : table().roll(i - 1);
    } else if (held > 0) {
        j = table().roll(held - 1);
    }
    return favourites[static_cast<std::size_t>(j)];
}

int ComDiscardChooser::roll_position() const {
    const SeatRecord* r = record();
    return table().roll(r->hand_count - 1);
}

bool ComDiscardChooser::choose_discard() {
    if (record() == nullptr) return false;
    const TileId kind = choose_kind();
    if (kind == kNoTile) {
        position_ = roll_position();
    } else if (discard_lock(kind) == 1) {
        int p = roll_position();
        for (int tries = 1; tries < kLockedRolls && discard_lock(hand_tile(p)) == 1; ++tries) {
            p = roll_position();
        }
        position_ = p;
    } else {
        position_ = find(kAreaHand, kind, 0);
    }
    return true;
}

bool ComDiscardChooser::choose_last() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    clear_hand_cursors(r);
    position_ = r->hand_count - 1;
    return true;
}

bool ComDiscardChooser::choose_random() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    const int p = roll_position();
    clear_hand_cursors(r);
    position_ = p;
    return true;
}

}  // namespace players
