// What the match tests share: the headless platform over the built data set, a controller on
// a recording screen, scripted input, and a loop that runs frames as the frame loop does.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>

#include "app/frame_input.h"
#include "data/rules_state.h"
#include "data/tile_character_table.h"
#include "match/match_controller.h"
#include "match/match_screens.h"
#include "platform/platform.h"
#include "players/seat_record.h"
#include "view/scene_tables.h"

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

inline app::FrameInput command(app::CommandCode c) {
    app::FrameInput in;
    in.command = c;
    return in;
}
inline app::FrameInput click_at(int x, int y, int click = app::kClickLeft) {
    app::FrameInput in;
    in.mouse.x = x;
    in.mouse.y = y;
    in.mouse.click = click;
    return in;
}
inline app::FrameInput mouse_at(int x, int y) { return click_at(x, y, app::kClickNone); }

class MatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform_ready());
        players::reset_seat_records();
        platform::seed_random(1);
    }
    void TearDown() override {
        controller.reset();
        platform::testing::script_random(nullptr);
    }

    void start(const match::MatchSettings& settings, match::MatchObserver* observer = nullptr) {
        controller = std::make_unique<match::MatchController>(settings, screen, observer);
    }

    // One frame: the controller's update, then the frame-end poll of the delayed actions.
    int frame(const app::FrameInput& input = {}) {
        const int r = controller->update(input);
        platform::testing::advance_clock(16);
        view::poll_scene_tables();
        return r;
    }

    // Frames with `input` until the state is `target` (true) or the update ends or fails.
    bool run_until(int target, const app::FrameInput& input = {}, int max_frames = 20000) {
        for (int i = 0; i < max_frames; ++i) {
            if (controller->state() == target) return true;
            if (frame(input) != match::kUpdateContinue) return controller->state() == target;
        }
        return false;
    }

    match::RecordingMatchScreen screen;
    std::unique_ptr<match::MatchController> controller;
};

}  // namespace match_test
