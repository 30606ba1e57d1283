// The opponents' strength in a running game: the settings file, --opponents for a run, the
// choice on the stage screen by keys reaching the match and remembered, and the autopilot's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "app/desktop_settings.h"
#include "app/shell.h"
#include "flow/flow_controller.h"
#include "flow/title_controller.h"
#include "input/frame_input.h"
#include "match/match_controller.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keeps stderr for the test to read.
class CaptureStderr {
public:
    CaptureStderr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CaptureStderr() { std::cerr.rdbuf(old_); }
    CaptureStderr(const CaptureStderr&) = delete;
    CaptureStderr& operator=(const CaptureStderr&) = delete;
    std::string str() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// What a run showed: who played each seat of the first match, and the players the flow held
// before any screen was passed.
struct Seen {
    std::optional<std::array<bool, 4>> strong;
    match::SeatPlayers at_start{};
};

// The pressing frame on the stage screen (32 ms apart) of its arrow.
constexpr int kArrowFrame = 2;
constexpr std::array<int, 4> kFaceWalk{platform::kKeyRight, platform::kKeyEnter, platform::kKeyDown,
                                       platform::kKeyEnter};

class OpponentsChoice : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
        }
        fs::create_directories(home.path() / "config");
        setenv("HOME", home.str().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home.str() + "/config").c_str(), 1);
        fresh_process_state();
    }
    void TearDown() override {
        app::set_frame_hook(nullptr);
        platform::testing::release_all_keys();
        fresh_process_state();
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    static void fresh_process_state() {
        flow::TitleController().set_cursor(flow::TitleController::kFreeBattle);
        input::reset_input_state();
    }

    static app::ProgramOptions headless() {
        app::ProgramOptions o;
        o.headless = true;
        o.data_root = MOSAIQ_TEST_DATA_DIR;
        o.seed = 7;
        o.frames = 150;
        return o;
    }

    // Plays by keys as a person would, one press every other frame: free battle on the
    // title, a walk over the faces confirming as it goes until four are chosen, then on the stage
    // screen `arrow` (none: kKeyCount) once, and confirm.
    static Seen play(app::ProgramOptions o, int arrow) {
        Seen seen;
        int stage_frames = 0;
        app::set_frame_hook([&](long frame) {
            for (int k : {platform::kKeyEnter, platform::kKeyRight, platform::kKeyLeft, platform::kKeyDown})
                platform::testing::set_key(k, false);
            const flow::FlowController* f = app::current_flow();
            if (f == nullptr) return;
            if (frame == 1) seen.at_start = f->players();
            if (const match::MatchController* m = f->match(); m != nullptr && !seen.strong) {
                seen.strong = std::array<bool, 4>{m->strong(0), m->strong(1), m->strong(2), m->strong(3)};
            }
            if (o.autoplay || frame % 2 == 1) return;
            switch (f->mode()) {
                case flow::kModeTitle:
                    if (!seen.strong) platform::testing::set_key(platform::kKeyEnter, true);
                    break;
                case flow::kModeCharacterSelect:
                    platform::testing::set_key(kFaceWalk[static_cast<std::size_t>(frame / 2 % 4)], true);
                    break;
                case flow::kModeStageSelect:
                    // The first press of an arrow after another arrow may only arm it (so
                    // every screen's arrows go): pressed twice, it goes to its side either way.
                    ++stage_frames;
                    if ((stage_frames == kArrowFrame || stage_frames == kArrowFrame + 1) &&
                        arrow != platform::kKeyCount) {
                        platform::testing::set_key(arrow, true);
                    } else if (stage_frames > kArrowFrame + 1) {
                        platform::testing::set_key(platform::kKeyEnter, true);
                    }
                    break;
                default:
                    break;
            }
        });
        EXPECT_EQ(app::run_game(o, nullptr), app::kExitNormal);
        app::set_frame_hook(nullptr);
        return seen;
    }

    fs::path settings_file() const { return home.path() / "config" / "mosaiq" / "settings.ini"; }
    void write_file(const std::string& text) const {
        fs::create_directories(settings_file().parent_path());
        std::ofstream(settings_file(), std::ios::binary) << text;
    }

    testutil::TempDir home;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

constexpr std::array<bool, 4> kAllNormal{false, false, false, false};
constexpr std::array<bool, 4> kStrongOpponents{false, true, true, true};

TEST_F(OpponentsChoice, StrongChosenOnTheStageScreenPlaysTheMatchAndIsRemembered) {
    const Seen first = play(headless(), platform::kKeyRight);
    ASSERT_TRUE(first.strong) << "the match was reached";
    EXPECT_EQ(*first.strong, kStrongOpponents) << "seat 0 stays the person's";
    EXPECT_EQ(first.at_start, match::SeatPlayers{}) << "ふつう unless told";
    const app::SettingsRead read = app::read_settings(settings_file().string());
    EXPECT_TRUE(read.problem.empty()) << read.problem;
    EXPECT_EQ(read.settings.opponents, 1);
    EXPECT_EQ(read.settings.music_volume, 100);

    // The next run starts from it, and passing the screen unchanged writes nothing.
    const fs::file_time_type written = fs::last_write_time(settings_file());
    const Seen second = play(headless(), platform::kKeyCount);
    EXPECT_EQ(second.at_start, (match::SeatPlayers{0, 1, 1, 1}));
    ASSERT_TRUE(second.strong);
    EXPECT_EQ(*second.strong, kStrongOpponents);
    EXPECT_EQ(fs::last_write_time(settings_file()), written);

    // ふつう again is remembered too.
    const Seen third = play(headless(), platform::kKeyLeft);
    ASSERT_TRUE(third.strong);
    EXPECT_EQ(*third.strong, kAllNormal);
    EXPECT_EQ(app::read_settings(settings_file().string()).settings.opponents, 0);
}

TEST_F(OpponentsChoice, TheCommandLineIsForTheRunAndIsNotSaved) {
    write_file("music_volume = 25\nopponents = strong\n");
    const std::string before = slurp(settings_file());
    app::ProgramOptions o = headless();
    o.opponents = 0;
    const Seen seen = play(o, platform::kKeyCount);
    EXPECT_EQ(seen.at_start, match::SeatPlayers{});
    ASSERT_TRUE(seen.strong);
    EXPECT_EQ(*seen.strong, kAllNormal);
    EXPECT_EQ(slurp(settings_file()), before);

    // Shown つよい by the command line, left on the screen is the file's own choice: nothing
    // to write either.
    o.opponents = 1;
    write_file("opponents = normal\n");
    const Seen chosen = play(o, platform::kKeyLeft);
    ASSERT_TRUE(chosen.strong);
    EXPECT_EQ(*chosen.strong, kAllNormal);
    EXPECT_EQ(slurp(settings_file()), "opponents = normal\n");
}

TEST_F(OpponentsChoice, ABadValueIsToldOnceAndTheRestOfTheFileStands) {
    write_file("music_volume = 25\nopponents = hard\n");
    int music = -1;
    CaptureStderr err;
    app::ProgramOptions o = headless();
    o.frames = 3;
    app::set_frame_hook([&](long frame) {
        if (frame == 1) music = platform::testing::applied_music_volume();
    });
    ASSERT_EQ(app::run_game(o, nullptr), app::kExitNormal);
    EXPECT_EQ(music, 32) << "25 % of the mixer's 128";
    const std::string text = err.str();
    EXPECT_NE(text.find("settings.ini:2: opponents needs normal or strong, not 'hard'"),
              std::string::npos)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;

    // Choosing on the screen mends the file.
    const Seen seen = play(headless(), platform::kKeyRight);
    ASSERT_TRUE(seen.strong);
    const app::SettingsRead read = app::read_settings(settings_file().string());
    EXPECT_TRUE(read.ignored.empty()) << read.ignored.front();
    EXPECT_EQ(read.settings.opponents, 1);
    EXPECT_EQ(read.settings.music_volume, 25);
}

// The autopilot plays seat 0 strong unless told; the opponents are as the file or the command
// line says, and autoplay writes no settings.
TEST_F(OpponentsChoice, AutoplaysSeatZeroIsStrongUnlessToldAndItsRunsWriteNothing) {
    struct Case {
        std::optional<int> autopilot;
        std::optional<int> opponents;
        std::array<bool, 4> strong;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, {true, false, false, false}},
        {0, std::nullopt, kAllNormal},
        {1, 1, {true, true, true, true}},
        {0, 1, kStrongOpponents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autopilot.value_or(-1) << " " << c.opponents.value_or(-1));
        fresh_process_state();
        app::ProgramOptions o = headless();
        o.autoplay = true;
        o.autopilot = c.autopilot;
        o.opponents = c.opponents;
        o.frames = 200;
        const Seen seen = play(o, platform::kKeyCount);
        ASSERT_TRUE(seen.strong);
        EXPECT_EQ(*seen.strong, c.strong);
    }
    EXPECT_FALSE(fs::exists(settings_file()));
}

}  // namespace
