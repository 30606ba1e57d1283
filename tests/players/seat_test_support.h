// Shared fixture for the seat tests: a loaded tile table, an empty yaku table, a fresh table,
// scripted randomness, and recorders for the sounds and the battle screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sound_effect_manager.h"
#include "data/rules_state.h"
#include "data/tile_character_table.h"
#include "data/tile_wall.h"
#include "data/yaku_table.h"
#include "platform/platform.h"
#include "players/battle_screen_port.h"
#include "players/seat_hand.h"
#include "players/seat_record.h"
#include "players/table.h"
#include "players/seat_status.h"

namespace players {
inline void PrintTo(const RecordingBattleScreen::PointsCall& call, std::ostream* os) {
    *os << "{seat " << call.seat << ", points " << call.points << "}";
}
}  // namespace players

namespace players::test {

// Tiles from a compact text: digits 1..9 are kinds, J the joker, '-' an empty slot (255).
inline std::vector<TileId> hand(std::string_view text) {
    std::vector<TileId> tiles;
    for (char c : text) {
        if (c >= '1' && c <= '9') tiles.push_back(c - '0');
        if (c == 'J') tiles.push_back(mosaiq::kJoker);
        if (c == '-') tiles.push_back(mosaiq::kNoTile);
    }
    return tiles;
}

// The tiles of the slots in use of one area.
inline std::vector<TileId> tiles_of(const std::array<TileSlot, kHandSlots>& slots, int count) {
    std::vector<TileId> out;
    for (int i = 0; i < count; ++i) out.push_back(slots[static_cast<std::size_t>(i)].tile);
    return out;
}
inline std::vector<TileId> river_of(const SeatRecord& r) {
    std::vector<TileId> out;
    for (int i = 0; i < r.river_count; ++i) out.push_back(r.river[static_cast<std::size_t>(i)].tile);
    return out;
}

// Answers platform::random from a queue (0 once it is empty) and notes every range asked.
class ScriptedRandom {
public:
    ScriptedRandom() {
        platform::testing::script_random([this](int n) {
            limits.push_back(n);
            if (queue_.empty()) return 0;
            const int v = queue_.front();
            queue_.pop_front();
            return v;
        });
    }
    ~ScriptedRandom() { platform::testing::script_random(nullptr); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    void push(std::initializer_list<int> values) { queue_.insert(queue_.end(), values); }
    std::size_t left() const { return queue_.size(); }
    void clear() {
        queue_.clear();
        limits.clear();
    }

    std::vector<int> limits;   // n of each random(n) call with n > 0

private:
    std::deque<int> queue_;
};

// Notes every effect the seats start; `succeed` decides what play() answers.
class RecordingSounds final : public audio::SoundEffectManager {
public:
    bool play(int effect) override {
        played.push_back(effect);
        return succeed;
    }
    std::vector<int> played;
    bool succeed = true;
};

// Kinds 1..9 carry AOI..ORCHID in keyword order, worth 1..9 points.
inline void load_standard_tiles() {
    const std::string csv =
        "AOI,1\r\nKURUMI,2\r\nTSUBAKI,3\r\nROSALIE,4\r\nSHIORI,5\r\nNINA,6\r\nHONOKA,7\r\n"
        "ELISE,8\r\nORCHID,9\r\n";
    ASSERT_TRUE(mosaiq::TileCharacterTable{}.load_bytes(csv).ok);
}

class SeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        mosaiq::reset_rules_state();
        load_standard_tiles();
        sounds.played.clear();
        sounds.succeed = true;
        screen.clear();
        random.clear();
        table = Table{};
        table.sounds = &sounds;
        table.screen = &screen;
    }
    void TearDown() override { mosaiq::reset_rules_state(); }

    // Builds the seat's record as a match does, then the hand reset.
    void setup_seat(int seat, CharacterId character, int points = kStartingPoints) {
        SeatSetup setup;
        setup.seat = seat;
        setup.character = character;
        setup.is_dealer = seat == 0 ? 1 : 0;
        SeatStatus status(table, setup);
        ASSERT_TRUE(status.reset());
        status.sub_points(kStartingPoints - points);
    }

    // The record's hand reset, which a match runs through the seat's status object.
    bool hand_reset(int seat) {
        SeatHand any_role(table, seat);
        return any_role.SeatStatus::reset();
    }

    // Fills the hand (and the called sets) through the record, as the deal would.
    void give(int seat, std::string_view hand_text, std::string_view melds_text = "") {
        SeatRecord* r = table.seat(seat);
        const std::vector<TileId> h = hand(hand_text);
        const std::vector<TileId> m = hand(melds_text);
        ASSERT_LE(h.size(), static_cast<std::size_t>(kHandSlots));
        ASSERT_LE(m.size(), static_cast<std::size_t>(kMeldSlots));
        for (std::size_t i = 0; i < h.size(); ++i) r->hand[i].tile = h[i];
        r->hand_count = static_cast<int>(h.size());
        for (std::size_t i = 0; i < m.size(); ++i) r->melds[i].tile = m[i];
        r->meld_count = static_cast<int>(m.size());
    }

    void give_river(int seat, std::string_view river_text) {
        SeatRecord* r = table.seat(seat);
        const std::vector<TileId> t = hand(river_text);
        for (std::size_t i = 0; i < t.size(); ++i) r->river[i].tile = t[i];
        r->river_count = static_cast<int>(t.size());
    }

    const SeatRecord& rec(int seat) const { return *table.seat(seat); }

    // Marks up to 81 tiles of the wall as drawn within the limits: all of kinds 9, 8, 7, 6,
    // 5, 2 and 1 first, then 3 and 4 by turns, so that those two stay available longest.
    void use_up_wall(int count) {
        mosaiq::TileWall wall = table.tile_wall();
        int taken = 0;
        for (TileId kind : {9, 8, 7, 6, 5, 2, 1}) {
            for (int n = 0; n < mosaiq::kKindLimit && taken < count; ++n, ++taken) {
                wall.take_tile(kind);
            }
        }
        for (; taken < count && taken < 81; ++taken) wall.take_tile(taken % 2 == 1 ? 3 : 4);
    }

    RecordingSounds sounds;
    RecordingBattleScreen screen;
    ScriptedRandom random;
    // The match's table, with the recorders above for its sounds and screen.
    Table table;
};

}  // namespace players::test
