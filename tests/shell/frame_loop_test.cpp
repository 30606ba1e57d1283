// The frame loop in-process: window toggles rebuild the scene, quitting ends the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/music_manager.h"
#include "app/shell.h"
#include "platform/platform.h"

namespace {

app::ProgramOptions headless(long frames) {
    app::ProgramOptions o;
    o.headless = true;
    o.data_root = MOSAIQ_TEST_DATA_DIR;
    o.seed = 1;
    o.frames = frames;
    return o;
}

class FrameLoop : public ::testing::Test {
protected:
    void TearDown() override {
        app::set_frame_hook(nullptr);
        platform::testing::release_all_keys();
        platform::testing::fail_window_switch(false);
    }
};

TEST_F(FrameLoop, TheWindowItemTogglesTwiceAndTheTitleMusicKeepsPlaying) {
    std::vector<bool> windowed;
    std::vector<bool> has_scene;
    std::vector<bool> music_playing;
    app::set_frame_hook([&](long frame) {
        windowed.push_back(app::window_mode());
        if (frame == 0) platform::testing::record_draws(true);
        has_scene.push_back(app::common_scene() != nullptr);
        music_playing.push_back(audio::MusicManager().is_playing(audio::kMusicTitle));
        // Cancel puts the cursor on quit, up on the window item; confirm chooses it twice.
        platform::testing::set_key(platform::kKeyEscape, frame == 2);
        platform::testing::set_key(platform::kKeyUp, frame == 3);
        platform::testing::set_key(platform::kKeyEnter, frame == 4 || frame == 8);
    });
    ASSERT_EQ(app::run_game(headless(12), nullptr), app::kExitNormal);
    ASSERT_EQ(windowed.size(), 12u);
    EXPECT_TRUE(windowed[4]);
    EXPECT_FALSE(windowed[5]) << "the toggle happens once the frame's update returned";
    EXPECT_FALSE(windowed[8]);
    EXPECT_TRUE(windowed[9]) << "two toggles return to the window";
    EXPECT_EQ(std::count(has_scene.begin(), has_scene.end(), true), 12);
    // Each new flow controller draws its title screen again over the rebuilt scene.
    const auto& draws = platform::testing::draws();
    const auto titles = std::count_if(draws.begin(), draws.end(), [](const auto& d) {
        return d.image == "graphic\\title_no_cursor.png";
    });
    EXPECT_EQ(titles, 3);
    platform::testing::record_draws(false);
    EXPECT_TRUE(music_playing[2]);
    EXPECT_TRUE(music_playing[11]) << "the title track survives both toggles";
}

// Setting the screen up again shows the loading picture while the shared pictures load: it is
// presented before the title is drawn again, so the window is never left empty.
TEST_F(FrameLoop, TheLoadingPictureShowsWhileTheScreenIsSetUp) {
    app::set_frame_hook([&](long frame) {
        if (frame == 0) platform::testing::record_draws(true);
        platform::testing::set_key(platform::kKeyEscape, frame == 2);
        platform::testing::set_key(platform::kKeyUp, frame == 3);
        platform::testing::set_key(platform::kKeyEnter, frame == 4);
    });
    ASSERT_EQ(app::run_game(headless(8), nullptr), app::kExitNormal);
    const auto& draws = platform::testing::draws();
    const auto loading = std::find_if(draws.begin(), draws.end(), [](const auto& d) {
        return d.image == "graphic\\loading.jpg";
    });
    ASSERT_NE(loading, draws.end()) << "the switch set the screen up again";
    const auto present = std::find_if(loading, draws.end(), [](const auto& d) { return d.op == "present"; });
    const auto title = std::find_if(loading, draws.end(), [](const auto& d) {
        return d.image == "graphic\\title_no_cursor.png";
    });
    ASSERT_NE(title, draws.end());
    EXPECT_LT(present - draws.begin(), title - draws.begin()) << "shown before the title comes back";
    platform::testing::record_draws(false);
}

// The switch drops the pending timers, the arrows' re-arming among them.
TEST_F(FrameLoop, ArrowsStillMoveTheCursorAfterAWindowSwitch) {
    long last = -1;
    app::set_frame_hook([&](long frame) {
        last = frame;
        // Up onto the window item, switch; then up and back down onto it, and switch again.
        platform::testing::set_key(platform::kKeyEscape, frame == 2);
        platform::testing::set_key(platform::kKeyUp, frame == 3 || frame == 6);
        platform::testing::set_key(platform::kKeyEnter, frame == 4 || frame == 10);
        platform::testing::set_key(platform::kKeyDown, frame == 8);
    });
    EXPECT_EQ(app::run_game(headless(20), nullptr), app::kExitNormal);
    EXPECT_EQ(last, 19) << "a lost up press lets down reach quit";
    EXPECT_TRUE(app::window_mode()) << "switched twice";
}

// With no flow left to run the game cannot go on: it ends through the normal shutdown.
TEST_F(FrameLoop, AWindowSwitchThatFailsEndsTheGameWithOneLine) {
    long last = -1;
    app::set_frame_hook([&](long frame) {
        last = frame;
        platform::testing::fail_window_switch(frame >= 1);
        platform::testing::set_key(platform::kKeyEscape, frame == 2);
        platform::testing::set_key(platform::kKeyUp, frame == 3);
        platform::testing::set_key(platform::kKeyEnter, frame == 4);
    });
    ::testing::internal::CaptureStderr();
    const int status = app::run_game(headless(100), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, app::kExitStartupFailed);
    EXPECT_EQ(last, 4) << "no frame runs after the failed switch";
    EXPECT_EQ(err, "mosaiq: cannot switch between window and full screen: "
                   "cannot switch window mode: refused for a test\n");
    EXPECT_FALSE(platform::is_initialised()) << "shutdown ran";
    EXPECT_EQ(app::common_scene(), nullptr);
}

TEST_F(FrameLoop, QuitOnTheTitleEndsTheGameNormally) {
    long last = -1;
    app::set_frame_hook([&](long frame) {
        last = frame;
        platform::testing::set_key(platform::kKeyEscape, frame == 4);
        platform::testing::set_key(platform::kKeyEnter, frame == 5);
    });
    EXPECT_EQ(app::run_game(headless(100), nullptr), app::kExitNormal);
    EXPECT_EQ(last, 5);
    EXPECT_FALSE(platform::is_initialised()) << "shutdown ran";
}

}  // namespace
