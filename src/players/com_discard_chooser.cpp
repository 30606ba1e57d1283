// The computer player's discard choice.
#include "players/com_discard_chooser.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "data/hand_counts.h"
#include "data/rules_state.h"
#include "players/com_personality.h"
#include "players/human_cursor.h"

namespace players {
namespace {

using mosaiq::kNoTile;

constexpr std::size_t at(int index) { return static_cast<std::size_t>(index); }

constexpr int kLockedRolls = 100;   // tries at an unlocked position before taking the last roll

// A set of kinds, kind k as bit k; read in increasing kind order. The choice runs on every
// computer draw, so the kinds are grouped by bits rather than by lists.
using KindSet = std::uint32_t;

// Kinds in a group of ten at most, counted in place: without a popcount instruction in the
// target, std::popcount is a library call.
int size_of(KindSet group) {
    group -= (group >> 1) & 0x5555'5555u;
    group = (group & 0x3333'3333u) + ((group >> 2) & 0x3333'3333u);
    group = (group + (group >> 4)) & 0x0F0F'0F0Fu;
    return static_cast<int>((group * 0x0101'0101u) >> 24);
}

// A uniform pick from a group the caller knows is not empty; the table's roll, which skips
// the virtual call for seeded dice.
TileId pick(Table& table, KindSet group) {
    for (int skip = table.roll(size_of(group) - 1); skip > 0; --skip) group &= group - 1;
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

const std::array<TileId, kMaxFavourites>& ComDiscardChooser::favourite_kinds(
    CharacterId who) const {
    const std::uint64_t generation = mosaiq::rules_generation();
    if (who != favourites_of_ || generation != favourites_generation_ || generation == 0) {
        favourites_of_ = who;
        favourites_generation_ = generation;
        favourite_kinds_.fill(kNoTile);
        const ComPersonality& persona = personality_of(who);
        const int count = persona.favourite_count();
        for (int f = 0, k = 0; f < count; ++f) {
            const TileId kind = mosaiq::TileCharacterTable::tile_carrying(
                persona.favourites[static_cast<std::size_t>(f)]);
            if (kind >= mosaiq::kFirstKind && kind <= mosaiq::kLastKind)
                favourite_kinds_[static_cast<std::size_t>(k++)] = kind;
        }
    }
    return favourite_kinds_;
}

TileId ComDiscardChooser::choose_kind() const {
    const SeatRecord* r = record();
    const CharacterId who = character();
    const ComPersonality& persona = personality_of(who);

    // Copies of each kind, kind k in nibble k of one word (nine at most, so no nibble carries
    // into the next); other values are not counted. Over the slots in use first: the
    // favourites are looked for there, the groups below count all nine slots.
    const int n = std::clamp(r->hand_count, 0, kHandSlots);
    std::uint64_t in_use = 0;
    std::uint64_t past = 0;
    if (n == kHandSlots) {
        int counted = 0;   // a drawn hand, as nearly always
        in_use = pack_hand<kHandSlots>(*r, counted);
    } else {
        for (int q = 0; q < n; ++q) in_use += mosaiq::unit_of(r->hand[at(q)].tile);
        for (int q = n; q < kHandSlots; ++q) past += mosaiq::unit_of(r->hand[at(q)].tile);
    }
    const std::uint64_t held_of = in_use + past;

    // Favourites, in the order found, each into the first free slot.
    std::array<TileId, kMaxFavourites> favourites{kNoTile, kNoTile, kNoTile};
    int held = 0;
    KindSet favourite_set = 0;
    if (persona.favourite_count() > 0 && r->river_count <= persona.river_limit) {
        for (const TileId kind : favourite_kinds(who)) {
            if (kind == kNoTile) break;
            if (mosaiq::packed_count(in_use, kind) == 0) continue;
            favourites[static_cast<std::size_t>(held++)] = kind;
            favourite_set |= KindSet{1} << kind;
        }
    }

    // The groups of kinds held n times are read off the count word without a table in
    // memory: the choice runs on every computer draw.
    const auto held_times = [&](unsigned n) {
        constexpr std::uint64_t kLow = 0x7777'7777'77;   // ten nibbles
        constexpr std::uint64_t kHigh = 0x8888'8888'88;
        // Nibble k of `t` is zero where kind k is held n times; its top bit marks those.
        const std::uint64_t t = held_of ^ (n * 0x1111'1111'11);
        std::uint64_t k = (~(((t & kLow) + kLow) | t) & kHigh) >> 3;
        // Bit 4k to bit k.
        k = (k | k >> 3) & 0x0303'0303'03;
        k = (k | k >> 6) & 0x000F'000F'000F;
        k = (k | k >> 12) & 0x0000'00FF'0000'00FF;
        k = (k | k >> 24) & 0x3FF;
        return static_cast<KindSet>(k) & ~KindSet{1} & ~favourite_set;   // kinds 1..9 only
    };
    // Asked in the order the choice needs them: most hands hold a single.
    const KindSet fours = held_times(4);
    if (size_of(fours) == 2) return pick(table(), fours);
    const KindSet singles = held_times(1);
    if (singles != 0) return pick(table(), singles);
    if (fours != 0) return pick(table(), fours);
    const KindSet fives = held_times(5);
    if (size_of(fives) == 1) return std::countr_zero(fives);
    const KindSet pairs = held_times(2);
    if (pairs != 0) return pick(table(), pairs);
    const KindSet threes = held_times(3);
    const KindSet sixes = held_times(6);
    const KindSet sevens = held_times(7);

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
