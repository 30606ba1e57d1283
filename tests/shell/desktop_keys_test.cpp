// The desktop keys in a running game: full screen in place, mute, screenshots, focus, a game
// controller, and a game without any sound device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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
#include "audio/music_manager.h"
#include "flow/flow_controller.h"
#include "flow/title_controller.h"
#include "flow/waits_hint_presenter.h"
#include "input/frame_input.h"
#include "match/match_controller.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Queues a key event as SDL would deliver it. It does not touch the key state that
// platform::testing::set_key sets, so a test that needs both the event and a held key has to drive
// the two separately. SDL copies the event into its queue, so the local may go out of scope.
void push_key(SDL_Scancode sc, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void push_window_event(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// The mode of the running flow, or -1 while there is none, so a hook can call it in any frame
// without checking the flow first.
int mode() { return app::current_flow() != nullptr ? app::current_flow()->mode() : -1; }

// Keeps stderr for the test to read.
class CaptureStderr {
public:
    // text_ is declared before old_ and so is built first: its buffer exists by the time std::cerr
    // is pointed at it. Only what goes through std::cerr is caught, not direct writes to the C
    // stream.
    CaptureStderr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    // Gives std::cerr its own buffer back before text_ is destroyed; otherwise the next message
    // would be written into a dead buffer.
    ~CaptureStderr() { std::cerr.rdbuf(old_); }
    // A copy would hold the same old buffer and put it back a second time, possibly while another
    // capture is active.
    CaptureStderr(const CaptureStderr&) = delete;
    CaptureStderr& operator=(const CaptureStderr&) = delete;
    std::string str() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

int count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search goes on one character after each hit, so overlapping hits count as well: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Home, configuration and pictures in a scratch folder: nothing reaches the real home.
class DesktopKeys : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
            const char* v = std::getenv(name);
            // The value is copied into a string because the pointer from getenv may not survive
            // the setenv calls below. An unset variable is kept as nullopt, apart from one set to
            // an empty string, so that TearDown can unset it again.
            saved_.emplace_back(name, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
        }
        fs::create_directories(home.path() / "config");
        fs::create_directories(home.path() / "pictures");
        setenv("HOME", home.str().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home.str() + "/config").c_str(), 1);
        setenv("XDG_PICTURES_DIR", (home.str() + "/pictures").c_str(), 1);
        fresh_process_state();
    }

    // The title remembers its cursor and the arrows their repeat for the whole process; a
    // run of autoplay leaves the cursor on quit. Each test starts as a new process would.
    static void fresh_process_state() {
        // A temporary controller is enough here, as the cursor outlives the object it is set
        // through.
        flow::TitleController().set_cursor(flow::TitleController::kFreeBattle);
        input::reset_input_state();
    }
    void TearDown() override {
        // The hooks capture locals of the test body by reference, and those are gone by now, so
        // the hook has to be dropped before anything could run another frame.
        app::set_frame_hook(nullptr);
        platform::testing::release_all_keys();
        platform::testing::fail_sound_device(false);
        fresh_process_state();
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // Options for a run without a window, with a fixed seed so that each run goes the same way.
    // The run ends after the given number of frames; the tests that play a match to its end pass
    // -1 together with autoplay.
    static app::ProgramOptions headless(long frames) {
        app::ProgramOptions o;
        o.headless = true;
        o.data_root = MOSAIQ_TEST_DATA_DIR;
        o.seed = 7;
        o.frames = frames;
        return o;
    }

    // Where the game keeps its settings under the XDG_CONFIG_HOME set in SetUp. SetUp makes only
    // the config folder, so neither the mosaiq folder nor the file is there until something writes
    // them.
    fs::path settings_file() const { return home.path() / "config" / "mosaiq" / "settings.ini"; }

    testutil::TempDir home;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DesktopKeys, AltEnterAndF11SwitchInTheMiddleOfAMatchWithoutRebuildingAnything) {
    app::ProgramOptions o = headless(-1);
    o.autoplay = true;
    o.stage = 0;
    long match_start = -1;
    const flow::FlowController* flow_at_start = nullptr;
    const match::MatchController* match_at_start = nullptr;
    long inits_at_start = 0;
    std::vector<bool> windowed;
    bool same_objects = true;
    std::vector<int> states;
    app::set_frame_hook([&](long frame) {
        // Frames are counted from the first one that has a match, since the number of frames spent
        // getting there is not fixed here. The objects and the initialisation count are noted at
        // that moment to compare against later.
        if (match_start < 0 && mode() == flow::kModeMatch &&
            app::current_flow()->match() != nullptr) {
            match_start = frame;
            flow_at_start = app::current_flow();
            match_at_start = app::current_flow()->match();
            inits_at_start = platform::testing::initialisations();
        }
        if (match_start < 0) return;
        const long t = frame - match_start;
        if (t == 20) push_key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
        if (t == 21) push_key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
        if (t == 60) push_key(SDL_SCANCODE_F11, true);
        if (t == 61) push_key(SDL_SCANCODE_F11, false);
        // Records t = 20 to 100, which is 81 entries, with entry i belonging to t = 20 + i. The
        // key is pushed just above but handled only after the hook returns, so entry 0 still shows
        // the window and entry 1 is the first to show full screen. F11 at t = 60 likewise shows
        // from entry 41.
        if (t >= 20 && t <= 100) {
            windowed.push_back(app::window_mode());
            // Once false it stays false, so a single frame with another flow, match or mode is
            // enough to fail the test.
            same_objects = same_objects && app::current_flow() == flow_at_start &&
                           app::current_flow()->match() == match_at_start &&
                           mode() == flow::kModeMatch;
            if (app::current_flow()->match() != nullptr)
                states.push_back(app::current_flow()->match()->state());
        }
    });
    ASSERT_EQ(app::run_game(o, nullptr), app::kExitNormal) << "the match plays to its end";
    ASSERT_GE(match_start, 0);
    ASSERT_EQ(windowed.size(), 81u);
    EXPECT_TRUE(windowed[0]);
    EXPECT_FALSE(windowed[1]) << "Alt+Enter switched to full screen before the next frame";
    EXPECT_FALSE(windowed[40]);
    EXPECT_TRUE(windowed[41]) << "F11 switched back";
    EXPECT_TRUE(same_objects) << "the flow and the match are the same objects throughout";
    // Read after the run has ended, so it covers the rest of the match too and not just the 81
    // recorded frames.
    EXPECT_EQ(platform::testing::initialisations(), inits_at_start)
        << "nothing was initialised again";
    EXPECT_NE(states.front(), states.back()) << "the match went on";
}

TEST_F(DesktopKeys, TheEnterOfAltEnterNeverConfirms) {
    std::vector<int> modes;
    app::set_frame_hook([&](long frame) {
        // Noted before any key changes in this frame, so modes[12] is still the title although
        // Enter goes down in frame 12. The effect is looked for in modes[15], the last of the 16
        // frames.
        modes.push_back(mode());
        // Enter held behind Alt+Enter and released only after Alt: still no confirm. The
        // event reaches the game at the end of the frame, the key state from the next one.
        if (frame == 3) push_key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
        if (frame == 8) push_key(SDL_SCANCODE_RETURN, false);
        // A plain Enter afterwards chooses free battle, as always.
        platform::testing::set_key(platform::kKeyEnter, (frame >= 4 && frame <= 8) || frame == 12);
    });
    ASSERT_EQ(app::run_game(headless(16), nullptr), app::kExitNormal);
    for (long f = 0; f <= 12; ++f)
        EXPECT_EQ(modes[static_cast<std::size_t>(f)], flow::kModeTitle) << f;
    EXPECT_EQ(modes[15], flow::kModeCharacterSelect);
}

// The title's full drawing marks a newly built flow.
long title_drawings() {
    const auto& draws = platform::testing::draws();
    // Counts only what was drawn while record_draws was on, so a test has to switch recording on
    // first.
    return std::count_if(draws.begin(), draws.end(),
                         [](const auto& d) { return d.image == "graphic\\title_no_cursor.png"; });
}

TEST_F(DesktopKeys, TheTitleItemStillRebuildsAfterAltEnter) {
    std::vector<bool> windowed;
    long rebuilt_by_alt_enter = -1;
    long rebuilt_by_title_item = -1;
    app::set_frame_hook([&](long frame) {
        windowed.push_back(app::window_mode());
        // Recording starts after frame 0, so that the drawing of the first flow, built at the
        // start of the run, does not count as a rebuild.
        if (frame == 1) platform::testing::record_draws(true);
        // The right Alt here, where the other tests use the left: either one has to work.
        if (frame == 1) push_key(SDL_SCANCODE_RETURN, true, KMOD_RALT);
        if (frame == 2) push_key(SDL_SCANCODE_RETURN, false);
        // Taken before the title item is chosen in frame 6, so a drawing found here could only
        // come from Alt+Enter.
        if (frame == 4) rebuilt_by_alt_enter = title_drawings();
        // Cancel puts the cursor on quit, up on the window item, confirm chooses it.
        platform::testing::set_key(platform::kKeyEscape, frame == 4);
        platform::testing::set_key(platform::kKeyUp, frame == 5);
        platform::testing::set_key(platform::kKeyEnter, frame == 6);
        if (frame == 9) rebuilt_by_title_item = title_drawings();
    });
    ASSERT_EQ(app::run_game(headless(10), nullptr), app::kExitNormal);
    platform::testing::record_draws(false);
    EXPECT_TRUE(windowed[1]);
    EXPECT_FALSE(windowed[2]);
    EXPECT_EQ(rebuilt_by_alt_enter, 0) << "Alt+Enter builds nothing";
    EXPECT_TRUE(windowed[7]) << "the title item switches from the mode Alt+Enter left";
    EXPECT_GE(rebuilt_by_title_item, 1) << "the title item builds a new flow, as before";
}

TEST_F(DesktopKeys, MTogglesMuteAndRemembersItInTheSettingsFile) {
    std::vector<int> music;
    std::vector<int> effects;
    std::vector<bool> file_exists;
    app::ProgramOptions o = headless(12);
    o.music_volume = 50;  // this run only: not written to the file
    app::set_frame_hook([&](long frame) {
        // The volumes and the file are looked at before the key is pushed, so entry 2 is the state
        // before M and entry 3 the state after it. The second press, in frame 6, shows in entry 7
        // in the same way.
        music.push_back(platform::testing::applied_music_volume());
        effects.push_back(platform::testing::applied_effects_volume());
        file_exists.push_back(fs::exists(settings_file()));
        if (frame == 2 || frame == 6) push_key(SDL_SCANCODE_M, true);
        if (frame == 3 || frame == 7) push_key(SDL_SCANCODE_M, false);
    });
    ASSERT_EQ(app::run_game(o, nullptr), app::kExitNormal);
    EXPECT_EQ(music[1], 64) << "50 % of the mixer's 128";
    EXPECT_EQ(effects[1], 128);
    EXPECT_FALSE(file_exists[2]) << "nothing is written before a change";
    EXPECT_EQ(music[3], 0);
    EXPECT_EQ(effects[3], 0);
    EXPECT_TRUE(file_exists[3]);
    EXPECT_EQ(music[7], 64) << "M again restores the volume";
    EXPECT_EQ(effects[7], 128);
    const app::SettingsRead read = app::read_settings(settings_file().string());
    EXPECT_TRUE(read.problem.empty()) << read.problem;
    EXPECT_FALSE(read.settings.mute);
    EXPECT_EQ(read.settings.music_volume, 100) << "the command line is not saved";
    // The folder has to be open to its owner alone. The mask leaves just the read, write and
    // execute bits, so a set-group bit passed down from a parent folder cannot upset the
    // comparison.
    EXPECT_EQ(fs::status(settings_file().parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
}

TEST_F(DesktopKeys, HSwitchesTheWaitsHintAndRemembersItInTheSettingsFile) {
    std::vector<bool> on;
    std::vector<bool> saved_off;
    app::set_frame_hook([&](long frame) {
        on.push_back(flow::waits_hint_enabled());
        const app::SettingsRead read = app::read_settings(settings_file().string());
        // True only if the file exists and says off, so the frames before the first save count as
        // false.
        saved_off.push_back(read.found && !read.settings.waits_hint);
        if (frame == 2 || frame == 6) push_key(SDL_SCANCODE_H, true);
        if (frame == 3 || frame == 7) push_key(SDL_SCANCODE_H, false);
    });
    ASSERT_EQ(app::run_game(headless(10), nullptr), app::kExitNormal);
    EXPECT_TRUE(on[1]) << "on by default";
    EXPECT_FALSE(on[3]);
    EXPECT_TRUE(saved_off[3]);
    EXPECT_TRUE(on[7]) << "H again switches it back on";
    EXPECT_FALSE(saved_off[7]);
    // The next run starts with the player's choice.
    std::string error;
    // Written straight to the file rather than by pressing H, so the second run can have the
    // choice only from there.
    app::DesktopSettings off;
    off.waits_hint = false;
    ASSERT_TRUE(app::write_settings(settings_file().string(), off, error)) << error;
    // Starts at the value the test does not expect, so a hook that never ran would fail the check.
    bool first = true;
    app::set_frame_hook([&](long frame) {
        if (frame == 1) first = flow::waits_hint_enabled();
    });
    ASSERT_EQ(app::run_game(headless(3), nullptr), app::kExitNormal);
    EXPECT_FALSE(first);
    // The hint switch lasts beyond a run and fresh_process_state does not reset it, so it is
    // turned on again here for the tests that follow.
    flow::set_waits_hint_enabled(true);
}

TEST_F(DesktopKeys, TheNextRunStartsFromTheSettingsFileAndADamagedOneIsIgnored) {
    std::string error;
    // The first two values are the music and effects volumes in percent: 25 of 100 is 32 of the
    // mixer's 128, and 50 is 64. The mosaiq folder does not exist yet, so write_settings has to
    // make it; the plain ofstream further down relies on that.
    ASSERT_TRUE(app::write_settings(settings_file().string(),
                                    app::DesktopSettings{25, 50, false, true}, error));
    int music = -1, effects = -1;
    app::set_frame_hook([&](long frame) {
        if (frame != 1) return;
        music = platform::testing::applied_music_volume();
        effects = platform::testing::applied_effects_volume();
    });
    ASSERT_EQ(app::run_game(headless(3), nullptr), app::kExitNormal);
    EXPECT_EQ(music, 32);
    EXPECT_EQ(effects, 64);

    // The first line is valid and the second is not. Music at 128 rather than 32 then shows that
    // the whole file is dropped, not just the bad line. The temporary stream closes at the end of
    // the statement, so the write time read next is final.
    std::ofstream(settings_file()) << "music_volume = 25\nmusic_volume = loud\n";
    const auto before = fs::last_write_time(settings_file());
    CaptureStderr err;
    app::set_frame_hook([&](long frame) {
        if (frame == 1) music = platform::testing::applied_music_volume();
        // Mute would normally save the settings; here the press is made to show that the damaged
        // file is not overwritten.
        if (frame == 2) push_key(SDL_SCANCODE_M, true);
    });
    ASSERT_EQ(app::run_game(headless(5), nullptr), app::kExitNormal);
    EXPECT_EQ(music, 128) << "the defaults";
    EXPECT_EQ(count(err.str(), "settings.ini:2:"), 1) << err.str();
    // One line break in all: the damage is reported once, and nothing else is printed during the
    // run.
    EXPECT_EQ(count(err.str(), "\n"), 1) << err.str();
    EXPECT_EQ(fs::last_write_time(settings_file()), before)
        << "a damaged file is left for the player";
}

TEST_F(DesktopKeys, LosingTheFocusSilencesTheMusicUnlessTurnedOff) {
    for (const bool keep_playing : {false, true}) {
        app::ProgramOptions o = headless(8);
        o.no_focus_mute = keep_playing;
        // Fresh for each round, while the hook of the round before still refers to the old ones;
        // it is replaced before run_game is called again.
        std::vector<int> music;
        std::vector<int> effects;
        app::set_frame_hook([&](long frame) {
            music.push_back(platform::testing::applied_music_volume());
            effects.push_back(platform::testing::applied_effects_volume());
            if (frame == 2) push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
            if (frame == 5) push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
        });
        ASSERT_EQ(app::run_game(o, nullptr), app::kExitNormal);
        EXPECT_EQ(music[2], 128);
        EXPECT_EQ(music[3], keep_playing ? 128 : 0);
        EXPECT_EQ(effects[3], 128) << "only the music";
        EXPECT_EQ(music[6], 128) << "the focus came back";
    }
}

TEST_F(DesktopKeys, F12WritesThePictureAndSaysWhere) {
    CaptureStderr err;
    app::set_frame_hook([&](long frame) {
        // Down in frame 5 and up in frame 6 through the same call. The second press follows in
        // frame 8, so two pictures taken close together must still get different names, or one
        // would replace the other and leave a single file.
        if (frame == 5 || frame == 6) push_key(SDL_SCANCODE_F12, frame == 5);
        if (frame == 8) push_key(SDL_SCANCODE_F12, true);
    });
    ASSERT_EQ(app::run_game(headless(10), nullptr), app::kExitNormal);
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(home.path() / "pictures"))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 2u) << err.str();
    EXPECT_EQ(
        count(err.str(), "screenshot saved to " + (home.path() / "pictures").string() + "/mosaiq-"),
        2)
        << err.str();
    for (const auto& shot : shots) {
        EXPECT_EQ(shot.extension(), ".png");
        SDL_Surface* s = IMG_Load(shot.c_str());
        // IMG_Load gives null for a file it cannot decode, so this also proves that the picture is
        // a complete image and not just a file with the right ending.
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(s->w, 800);
        EXPECT_EQ(s->h, 600);
        SDL_FreeSurface(s);
    }
}

TEST_F(DesktopKeys, WithoutAnySoundDeviceTheGamePlaysSilentlyToItsEnd) {
    // Set before run_game so that the device is already missing when the game starts; TearDown
    // lifts it again.
    platform::testing::fail_sound_device(true);
    app::ProgramOptions o = headless(-1);
    o.autoplay = true;
    o.stage = 1;
    // Both start at the values the checks reject, so the test cannot pass without the hook having
    // looked.
    bool device = true;
    bool music_told_playing = false;
    app::set_frame_hook([&](long frame) {
        if (frame == 1) device = platform::sound_device_open();
        // Asked through a newly made manager, so the answer cannot depend on anything kept in the
        // game's own object.
        if (frame == 5) music_told_playing = audio::MusicManager().is_playing(audio::kMusicTitle);
    });
    CaptureStderr err;
    EXPECT_EQ(app::run_game(o, nullptr), app::kExitNormal) << err.str();
    EXPECT_FALSE(device);
    EXPECT_TRUE(music_told_playing) << "a silent track plays as far as the game can tell";
    // Compared whole: the missing device is mentioned once, and no effect or track adds a message
    // of its own for the rest of the match.
    EXPECT_EQ(err.str(), "mosaiq: no sound device: playing silently\n");
}

// The left shoulder is shift-tab, the d-pad repeats like the arrows, A decides and B cancels;
// a controller plugged in while the game runs works at once, one pulled out is let go.
TEST_F(DesktopKeys, AGameControllerPlaysAndCanBePluggedInAndOut) {
    int device = -1;
    SDL_Joystick* pad = nullptr;
    std::vector<int> modes;
    std::vector<int> open;
    app::set_frame_hook([&](long frame) {
        modes.push_back(mode());
        open.push_back(platform::testing::open_controllers());
        // Does nothing while pad is null, that is before the controller is plugged in and after it
        // is pulled out, so it can be called in every frame.
        const auto press = [&](SDL_GameControllerButton b, bool down) {
            if (pad != nullptr) SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        };
        if (frame == 2) {
            device =
                SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
            // The test's own handle, needed to set the virtual buttons. The game has to open the
            // controller for itself, which is what open_controllers shows from frame 3.
            pad = SDL_JoystickOpen(device);
        }
        // Held for one frame only. The mode is noted above before the button changes, so modes[5]
        // is still the title and the choice is looked for in modes[7].
        press(SDL_CONTROLLER_BUTTON_A, frame == 5);  // title: free battle
        press(SDL_CONTROLLER_BUTTON_B, frame == 9);  // character select: back to the title
        if (frame == 12) {
            // The test lets go of its handle before the device is detached, and clears pad so that
            // the press calls of the remaining frames do not use a closed joystick.
            SDL_JoystickClose(pad);
            pad = nullptr;
            SDL_JoystickDetachVirtual(device);
        }
    });
    ASSERT_EQ(app::run_game(headless(16), nullptr), app::kExitNormal);
    ASSERT_EQ(modes.size(), 16u);
    EXPECT_EQ(open[2], 0);
    EXPECT_EQ(open[3], 1) << "plugged in while running";
    EXPECT_EQ(modes[5], flow::kModeTitle);
    EXPECT_EQ(modes[7], flow::kModeCharacterSelect) << "A decides";
    EXPECT_EQ(modes[11], flow::kModeTitle) << "B cancels";
    EXPECT_EQ(open[14], 0) << "pulled out";
}

}  // namespace
