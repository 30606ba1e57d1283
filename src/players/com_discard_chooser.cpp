// The computer player's discard choice.
#include "players/com_discard_chooser.h"

#include <algorithm>

#include "platform/platform.h"
#include "players/com_personality.h"
#include "players/human_cursor.h"

namespace players {
namespace {

using mosaiq::kNoTile;

constexpr int kLockedRolls = 100;   // tries at an unlocked position before taking the last roll
constexpr int kLargestGroup = 7;    // kinds held 8 or 9 times are filed nowhere

// Kinds in increasing order; a fixed array, as the choice runs on every computer draw.
struct KindGroup {
    std::array<TileId, mosaiq::kLastKind> kinds{};
    int size = 0;

    void push_back(TileId kind) { kinds[static_cast<std::size_t>(size++)] = kind; }
    bool empty() const { return size == 0; }
    TileId front() const { return kinds[0]; }
};

// A uniform pick from a group the caller knows is not empty.
TileId pick(const KindGroup& group) {
    return group.kinds[static_cast<std::size_t>(platform::random(group.size - 1))];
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
    if (persona.favourite_count() > 0 && r->river_count <= persona.river_limit) {
        const mosaiq::TileCharacterTable tiles;
        for (int f = 0; f < persona.favourite_count(); ++f) {
            const TileId kind = tiles.tile_of(persona.favourites[static_cast<std::size_t>(f)]);
            if (kind < mosaiq::kFirstKind || kind > mosaiq::kLastKind) continue;
            if (find(kAreaHand, kind, 0) != kNoIndex) favourites[static_cast<std::size_t>(held++)] = kind;
        }
    }
    auto is_favourite = [&](TileId kind) {
        return std::find(favourites.begin(), favourites.begin() + held, kind) !=
               favourites.begin() + held;
    };

    // Copies of each kind over all nine slots.
    std::array<int, mosaiq::kTileKindCount> held_of{};
    for (const TileSlot& slot : r->hand) {
        if (valid_tile_kind(slot.tile)) ++held_of[static_cast<std::size_t>(slot.tile)];
    }
    // groups[n]: the kinds held n times, in increasing kind order.
    std::array<KindGroup, kLargestGroup + 1> groups;
    for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
        if (is_favourite(kind)) continue;
        const int n = held_of[static_cast<std::size_t>(kind)];
        if (n >= 1 && n <= kLargestGroup) groups[static_cast<std::size_t>(n)].push_back(kind);
    }
    const auto& singles = groups[1];
    const auto& pairs = groups[2];
    const auto& threes = groups[3];
    const auto& fours = groups[4];
    const auto& fives = groups[5];
    const auto& sixes = groups[6];
    const auto& sevens = groups[7];

    if (fours.size == 2) return pick(fours);
    if (!singles.empty()) return pick(singles);
    if (!fours.empty()) return pick(fours);
    if (fives.size == 1) return fives.front();
    if (!pairs.empty()) return pick(pairs);

    // Last resort: only threes, sixes, sevens and favourites are left.
    const int m = threes.size;
    const int roll = platform::random(99);
    int j = 0;
    if (roll < persona.last_resort_threshold && sevens.empty() && sixes.empty() && m >= 2) {
        const int i = platform::random(m - 1);
        j = i == 0 ? 0 : platform::random(i - 1);
    } else if (held > 0) {
        j = platform::random(held - 1);
    }
    return favourites[static_cast<std::size_t>(j)];
}

int ComDiscardChooser::roll_position() const {
    const SeatRecord* r = record();
    return platform::random(r->hand_count - 1);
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
