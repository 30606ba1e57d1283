// What the match tests share: the headless platform over the built data set, a controller on
// a recording screen, scripted input, and a loop that runs frames as the frame loop does.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/frame_input.h"
#include "data/rules_state.h"
#include "data/tile_character_table.h"
#include "data/tile_wall.h"
#include "match/match_controller.h"
#include "match/match_screens.h"
#include "platform/platform.h"
#include "players/seat_record.h"
#include "players/table.h"
#include "audio/sound_effect_manager.h"
#include "view/scene_tables.h"

namespace match {

// Pokes the per-hand fields a scenario starts from.
struct MatchTestAccess {
    static void set_discard(MatchController& m, int seat, TileId tile, int index) {
        m.hand_.discarder = seat;
        m.hand_.discard_tile = tile;
        m.hand_.discard_index = index;
    }
    static void set_chip_pot(MatchController& m, int pot) { m.chip_pot_ = pot; }
    static void set_can(MatchController& m, bool tsumo, bool reach) {
        m.hand_.can_tsumo = tsumo ? 1 : 0;
        m.hand_.can_reach = reach ? 1 : 0;
    }
    static void set_quota_yaku(MatchController& m, bool done, std::string name) {
        m.quota_.yaku_done = done ? 1 : 0;
        m.quota_.yaku_name = std::move(name);
    }
    // A card chosen as the human's input would leave it: the card, its target and tile.
    static void set_card(MatchController& m, CardId card, int target_seat, int target_index,
                         int chosen_tile) {
        m.hand_.card_in_use = card;
        m.hand_.aim = {target_seat, target_index, chosen_tile};
    }
};

}  // namespace match

namespace match_test {

inline bool platform_ready() {
    static const bool ready = [] {
        if (!platform::is_initialised()) {
            platform::Options o;
            o.headless = true;
            o.data_root = MOSAIQ_TEST_DATA_DIR;
            if (!platform::configure(o) || platform::init() != 0) return false;
        }
        return mosaiq::TileCharacterTable{}.load();
    }();
    return ready;
}

// Free battle between four fixed characters with the default six-card decks left empty.
inline match::MatchSettings free_battle(int c0 = 10, int c1 = 1, int c2 = 2, int c3 = 3) {
    match::MatchSettings s;
    const int chars[4] = {c0, c1, c2, c3};
    for (int i = 0; i < 4; ++i) {
        s.seats[static_cast<std::size_t>(i)].character = chars[i];
        s.seats[static_cast<std::size_t>(i)].deck_size = match::kDefaultDeckSize;
    }
    s.battle_kind = match::kFreeBattle;
    s.stage = 0;
    return s;
}

inline input::FrameInput command(input::CommandCode c) {
    input::FrameInput in;
    in.command = c;
    return in;
}
inline input::FrameInput click_at(int x, int y, int click = input::kClickLeft) {
    input::FrameInput in;
    in.mouse.x = x;
    in.mouse.y = y;
    in.mouse.click = click;
    return in;
}
inline input::FrameInput mouse_at(int x, int y) { return click_at(x, y, input::kClickNone); }

// Tiles from a compact text: digits 1..9 are kinds, J the joker.
inline std::vector<mosaiq::TileId> tiles(std::string_view text) {
    std::vector<mosaiq::TileId> out;
    for (char c : text) {
        if (c >= '1' && c <= '9') out.push_back(c - '0');
        if (c == 'J') out.push_back(mosaiq::kJoker);
    }
    return out;
}

// Writes a seat's concealed hand (and called sets) straight into its record.
inline void give(players::Table& table, int seat, std::string_view hand,
                 std::string_view melds = "") {
    players::SeatRecord* r = table.seat(seat);
    const auto h = tiles(hand);
    const auto m = tiles(melds);
    for (auto& slot : r->hand) slot.tile = mosaiq::kNoTile;
    for (auto& slot : r->melds) slot.tile = mosaiq::kNoTile;
    for (std::size_t i = 0; i < h.size(); ++i) r->hand[i].tile = h[i];
    for (std::size_t i = 0; i < m.size(); ++i) r->melds[i].tile = m[i];
    r->hand_count = static_cast<int>(h.size());
    r->meld_count = static_cast<int>(m.size());
}

// Keeps the events as short lines: "discard 1 5", "draw 2 7", "pon 3 from 2", ...
class EventLog : public match::MatchObserver {
public:
    void on_hand(int cycle, int hand, int dealer, const std::array<int, 4>&, int pot,
                 std::span<const mosaiq::CardId>) override {
        add("hand " + std::to_string(cycle) + " " + std::to_string(hand) + " dealer " +
            std::to_string(dealer) + " pot " + std::to_string(pot));
    }
    void on_draw(int seat, mosaiq::TileId tile, int, match::DrawSource) override {
        add("draw " + std::to_string(seat) + " " + std::to_string(tile));
    }
    void on_discard(int seat, mosaiq::TileId tile, int index, int) override {
        add("discard " + std::to_string(seat) + " " + std::to_string(tile) + " at " +
            std::to_string(index));
    }
    void on_reach(int seat, bool, int) override { add("reach " + std::to_string(seat)); }
    void on_pon(int seat, int from, mosaiq::TileId tile, int) override {
        add("pon " + std::to_string(seat) + " " + std::to_string(tile) + " from " +
            std::to_string(from));
    }
    void on_broken(int seat, match::BrokenCall call, int) override {
        add(std::string("broken ") + (call == match::BrokenCall::kPon ? "pon " : "win ") +
            std::to_string(seat));
    }
    void on_win(int seat, int from, const std::array<mosaiq::TileId, 9>&,
                const std::array<mosaiq::TileId, 9>&, std::string_view, int) override {
        add("win " + std::to_string(seat) + " from " + std::to_string(from));
    }
    void on_settle(const match::SettleEvent& e) override {
        settles.push_back(e);
        add("settle " + std::to_string(e.input.winner_seat));
    }
    void on_exhaustive(const std::array<int, 4>&, int pot) override {
        add("exhaustive pot " + std::to_string(pot));
    }
    void on_expire(int seat, mosaiq::CardId card) override {
        add("expire " + std::to_string(seat) + " " + std::to_string(card));
    }

    bool has(const std::string& line) const {
        for (const auto& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
    std::vector<match::SettleEvent> settles;

private:
    void add(std::string line) { lines.push_back(std::move(line)); }
};

class MatchTest : public ::testing::Test {
public:  // case tables reach the helpers through the fixture
    void SetUp() override {
        ASSERT_TRUE(platform_ready());
        platform::seed_random(1);
    }
    void TearDown() override {
        controller.reset();
        platform::testing::script_random(nullptr);
    }

    void start(const match::MatchSettings& settings, match::MatchObserver* observer = nullptr,
               const match::SeatPlayers& players = {}) {
        match::MatchSources sources;
        sources.sounds = sounds_for_match;
        sources.players = players;
        controller = std::make_unique<match::MatchController>(settings, screen, observer, sources);
    }

    // The match's own table and the records on it.
    players::Table& match_table() { return controller->table(); }
    players::SeatRecord& rec(int seat) { return *controller->table().seat(seat); }
    void give(int seat, std::string_view hand, std::string_view melds = "") {
        match_test::give(controller->table(), seat, hand, melds);
    }

    // One frame: the controller's update, then the frame-end poll of the delayed actions.
    int frame(const input::FrameInput& input = {}) {
        const int r = controller->update(input);
        platform::testing::advance_clock(16);
        view::poll_scene_tables();
        return r;
    }

    // Frames with `input` until the state is `target` (true) or the update ends or fails.
    bool run_until(int target, const input::FrameInput& input = {}, int max_frames = 20000) {
        for (int i = 0; i < max_frames; ++i) {
            if (controller->state() == target) return true;
            if (frame(input) != match::kUpdateContinue) return controller->state() == target;
        }
        return false;
    }

    match::MatchController& m() { return *controller; }
    // A free battle set up and standing at its first hand start, the wall full.
    void start_at_hand_start(match::MatchObserver* observer = nullptr) {
        start(free_battle(), observer);
        ASSERT_EQ(frame(), match::kUpdateContinue);
        ASSERT_EQ(controller->state(), match::kHandStart);
        controller->table().tile_wall().reset();
    }

    match::RecordingMatchScreen screen;
    // The sounds the next match started plays through; none: the program's effects.
    audio::SoundEffectManager* sounds_for_match = nullptr;
    std::unique_ptr<match::MatchController> controller;
};

}  // namespace match_test
