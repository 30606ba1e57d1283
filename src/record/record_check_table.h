// What the record checker's files share: readers for checked fields and the
// table as the record has told it so far.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"
#include "data/tile_wall.h"
#include "record/record_check.h"
#include "record/record_json.h"
#include "players/seat_record.h"

namespace match::record_check_detail {

using json::Value;

inline constexpr int kNone = 5;
inline constexpr int kCards = mosaiq::kCardCount;
inline constexpr int kKinds = mosaiq::kTileKindCount;

inline std::size_t at(int i) { return static_cast<std::size_t>(i); }
// An index read from a field whose range was checked.
inline std::size_t at(const Value& v) { return static_cast<std::size_t>(v.integer); }

// Readers for fields whose form was checked.
inline int num(const Value& v, std::string_view key) {
    const Value* f = v.find(key);
    return f != nullptr ? static_cast<int>(f->integer) : 0;
}
inline bool flag(const Value& v, std::string_view key) {
    const Value* f = v.find(key);
    return f != nullptr && f->boolean;
}
inline std::string_view text(const Value& v, std::string_view key) {
    const Value* f = v.find(key);
    return f != nullptr ? f->text : std::string_view();
}
// The items of an array field; none when the field is absent or no array.
inline std::span<const Value> items_of(const Value& v, std::string_view key) {
    const Value* f = v.find(key);
    return f != nullptr && f->kind == Value::Kind::kArray ? f->items : std::span<const Value>();
}
inline std::array<int, 4> four(const Value& v, std::string_view key) {
    std::array<int, 4> out{};
    const std::span<const Value> l = items_of(v, key);
    for (std::size_t i = 0; i < 4 && i < l.size(); ++i) out[i] = static_cast<int>(l[i].integer);
    return out;
}
inline std::optional<std::pair<int, int>> river_of(const Value& v) {
    const std::span<const Value> l = items_of(v, "river");
    if (l.size() != 2) return std::nullopt;
    return std::make_pair(static_cast<int>(l[0].integer), static_cast<int>(l[1].integer));
}

// The integers of a list field whose form was checked.
inline bool same(std::span<const Value> l, std::span<const int> want) {
    return std::equal(l.begin(), l.end(), want.begin(), want.end(),
                      [](const Value& i, int w) { return i.integer == w; });
}

// Pieces of a violation's message, appended where it is kept.
inline void append(std::string& s, std::string_view text) { s.append(text); }
template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
void append(std::string& s, I n) {
    std::array<char, 24> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), n);
    s.append(digits.data(), end);
}
inline long long integer_of(int n) { return n; }
inline long long integer_of(const Value& v) { return v.integer; }
// "[a,b]"
template <typename Item>
void append_list(std::string& s, std::span<const Item> l) {
    s += '[';
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (i > 0) s += ',';
        append(s, integer_of(l[i]));
    }
    s += ']';
}
inline void append(std::string& s, std::span<const int> l) { append_list(s, l); }
inline void append(std::string& s, std::span<const Value> l) { append_list(s, l); }

}  // namespace match::record_check_detail

namespace match {

// The table as the record has told it so far.
struct RecordChecker::Table {
    static constexpr int kNone = record_check_detail::kNone;
    static constexpr int kCards = record_check_detail::kCards;
    static constexpr int kKinds = record_check_detail::kKinds;

    enum class Phase {
        kBeforeMatch,
        kMatchSet,
        kPreDeal,
        kDealing,
        kPlay,
        kWon,
        kHandOver,
        kEnded
    };

    struct RiverTile {
        int tile = 0;
        bool claimed = false;
    };
    struct Seat {
        int points = players::kStartingPoints;
        std::array<int, kCards> deck{};
        std::array<bool, kCards> in_force{};
        std::array<int, kKinds> hand{};  // tiles per kind
        int hand_n = 0;
        std::array<int, kKinds> melds{};
        int meld_n = 0;
        std::vector<RiverTile> river;
        int reach = 0;  // 0 none, 1 reach, 2 double reach
        int total() const { return hand_n + meld_n; }
    };

    Phase phase = Phase::kBeforeMatch;
    long long seed = -1;
    int battle_kind = 0;
    std::array<Seat, 4> seats{};
    int pot = 0;
    std::vector<int> played;
    // per hand
    int dealer = 0;
    int next_dealt = 0;
    std::array<int, kKinds> taken{};  // tiles of each kind out of the wall
    std::array<bool, kKinds> over_limit{};
    int left = mosaiq::kWallSize;
    int actor = kNone;        // the seat that may discard
    int discards_due = 0;     // discards it still owes
    int next_drawer = kNone;  // the seat whose draw comes next
    int last_discarder = kNone;
    int last_index = 0;
    int last_tile = 0;
    bool discard_live = false;                       // the last discard can still be called
    std::optional<std::pair<int, int>> card4_river;  // a pon the card 4 just asked for
    int winner = kNone;
    int win_from = kNone;
    int win_value = 0;
    std::string prev_ev;

    void reset_match() {
        for (Seat& s : seats) s = Seat{};
        pot = 0;
        played.clear();
    }
    void reset_hand() {
        for (Seat& s : seats) {
            s.in_force.fill(false);
            s.hand.fill(0);
            s.melds.fill(0);
            s.hand_n = s.meld_n = 0;
            s.river.clear();
            s.reach = 0;
        }
        taken.fill(0);
        over_limit.fill(false);
        left = mosaiq::kWallSize;
        actor = next_drawer = last_discarder = kNone;
        discard_live = false;
        discards_due = 0;
        card4_river.reset();
        winner = win_from = kNone;
        next_dealt = 0;
    }
    std::array<int, 4> points() const {
        return {seats[0].points, seats[1].points, seats[2].points, seats[3].points};
    }
};

template <typename... Parts>
void RecordChecker::violation(const Parts&... parts) {
    std::string& what = new_violation();
    (record_check_detail::append(what, parts), ...);
}

}  // namespace match
