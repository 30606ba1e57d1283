// Start-up, the frame loop, the window / full-screen toggle and shutdown.
#include "app/shell.h"

#include <ctime>
#include <iostream>
#include <memory>
#include <random>

#include "app/desktop_settings.h"
#include "app/input_drivers.h"
#include "app/kept_records.h"
#include "app/replay_start.h"
#include "audio/music_manager.h"
#include "audio/sound_effect_manager.h"
#include "data/tile_character_table.h"
#include "flow/flow_controller.h"
#include "flow/waits_hint_presenter.h"
#include "input/frame_input.h"
#include "input/timer_table.h"
#include "record/match_record.h"
#include "record/replay_record.h"
#include "selfplay/self_play.h"
#include "platform/data_root.h"
#include "platform/platform.h"
#include "view/battle/battle_preview.h"
#include "view/scene_tables.h"
#include "view/scene_view.h"
#include "view/screens/title_view.h"

namespace app {

using input::FrameInput;
using input::read_frame_input;
using input::timer_table;
using audio::MusicManager;
using audio::SoundEffectManager;

namespace {

void remember_opponents(std::int32_t kind);

// The shell as the flow sees it: the window toggle happens after the frame that asked for it.
class ShellHost final : public flow::FlowHost {
public:
    void request_window_toggle() override { requested = true; }
    void opponents_chosen(std::int32_t kind) override { remember_opponents(kind); }
    std::string last_record_path() override { return newest_kept_record(records_folder()); }
    bool requested = false;
};

struct Shell {
    bool windowed = true;   // the window-mode flag; lives only in memory
    ShellHost host;
    match::MatchObserver* observer = nullptr;
    std::unique_ptr<view::SceneView> common_scene;
    std::unique_ptr<flow::FlowController> flow;
    std::function<void(long)> frame_hook;
    std::unique_ptr<match::MatchRecordWriter> record;
    std::unique_ptr<match::MatchSeeder> seeder;
    std::unique_ptr<match::ObserverList> observers;
    bool record_failure_told = false;
    // This run's kept record; null when records are not kept (autoplay, a replay, turned off).
    std::unique_ptr<KeptRecord> kept;
    bool kept_failure_told = false;
    // The record `--replay` plays, read before the window opens.
    std::shared_ptr<const match::ReplayRecord> replay;
    // What kept the shared pictures from loading; a screen that draws them stops the game
    // later, and its line names the file again.
    std::string shared_pictures_failure;
    // What the settings file holds; a change in play updates it and writes the file.
    DesktopSettings saved;
    std::string settings_file;
    bool settings_writable = false;  // never over a damaged file, nor without a home
    // Who plays each seat, kept here so that a flow built again after a window switch plays on
    // with the same; seat 0 only matters to the autopilot.
    match::SeatPlayers players{};
    // A built-in player drives the input: what it chooses on the screens is not the player's.
    bool driven = false;
};

Shell& shell() {
    static Shell s;
    return s;
}

constexpr std::string_view kFontFace = "ＭＳ Ｐ明朝";

void fail(const std::string& what) { std::cerr << "mosaiq: " << what << '\n'; }

// The game goes on without a file that did not load (a screen that needs it ends the game
// later), but the player learns which file it was.
void warn_unless(bool loaded, const std::string& what) {
    if (!loaded) {
        const std::string& why = platform::last_error();
        std::cerr << "mosaiq: " << (why.empty() ? what : why) << '\n';
    }
    platform::clear_last_error();
}

// The re-runnable part of start-up; also run by every window toggle.
int initialise() {
    Shell& s = shell();
    if (platform::set_window_mode(s.windowed) != 0) return kExitStartupFailed;
    if (platform::init() != 0) return kExitStartupFailed;
    timer_table().reset();
    // The timers that would re-arm the arrows went with the table.
    input::repeat_armed().reset();
    s.common_scene = std::make_unique<view::SceneView>();
    s.flow = std::make_unique<flow::FlowController>(&s.host, s.observer);
    s.flow->set_players(s.players);
    // The loading picture stands in the window while the shared pictures load, instead of an
    // empty window; whether it shows does not matter (the scene reports a file that fails).
    const int loading = platform::load_image(view::kLoadingPicture);
    if (loading != platform::kInvalidHandle) {
        platform::draw_image(0, 0, loading, true);
        platform::present();
    }
    platform::clear_last_error();
    const bool shared_loaded = s.common_scene->load();
    // Held until here so that the scene's own copy is the same decoded picture.
    if (loading != platform::kInvalidHandle) platform::delete_image(loading);
    s.shared_pictures_failure.clear();
    if (!shared_loaded) {
        s.shared_pictures_failure = platform::last_error().empty() ? "cannot load the shared pictures"
                                                                   : platform::last_error();
    }
    warn_unless(shared_loaded, "cannot load the shared pictures");
    platform::show_mouse(true);
    s.flow->init();
    // Before the music is loaded this first update fails at its music step; that is expected.
    s.flow->update(FrameInput{});
    return kExitNormal;
}

// False when the screen could not be set up again: the program then ends, since there is no
// flow left to run.
bool apply_pending_toggle() {
    Shell& s = shell();
    if (!s.host.requested) return true;
    s.host.requested = false;
    s.windowed = !s.windowed;
    s.common_scene.reset();
    s.flow.reset();
    if (initialise() == kExitNormal && s.flow) return true;
    fail("cannot switch between window and full screen: " + platform::last_error());
    return false;
}

// The settings file first, then this run's command line over it. The file was read before
// the window opened (`read`): the renderer must be known by then.
void apply_settings(const ProgramOptions& options, const SettingsRead& read) {
    Shell& s = shell();
    if (!read.problem.empty()) fail(read.problem + " (settings ignored)");
    for (const std::string& line : read.ignored) fail(line);
    s.saved = read.settings;
    // The command line's strength is for this run; the screen's choice is remembered.
    const int opponents = options.opponents.value_or(s.saved.opponents);
    for (std::size_t seat = 1; seat < s.players.size(); ++seat) s.players[seat] = opponents;
    s.players[0] = options.autoplay ? options.autopilot.value_or(match::kStrongPlayer)
                                    : match::kNormalPlayer;
    if (s.flow) s.flow->set_players(s.players);
    s.settings_writable = !s.settings_file.empty() && read.problem.empty();
    platform::set_music_volume(options.music_volume.value_or(s.saved.music_volume));
    platform::set_effects_volume(options.effects_volume.value_or(s.saved.effects_volume));
    platform::set_muted(options.mute || s.saved.mute);
    platform::set_focus_mute(!options.no_focus_mute && s.saved.focus_mute);
    flow::set_waits_hint_enabled(s.saved.waits_hint);
}

void save_settings() {
    Shell& s = shell();
    if (!s.settings_writable) return;
    std::string error;
    if (!write_settings(s.settings_file, s.saved, error)) {
        fail("cannot save the settings: " + error);
        s.settings_writable = false;  // said once
    }
}

void remember_opponents(std::int32_t kind) {
    Shell& s = shell();
    for (std::size_t seat = 1; seat < s.players.size(); ++seat) s.players[seat] = kind;
    if (s.driven || s.saved.opponents == kind) return;
    s.saved.opponents = kind;
    save_settings();
}

void take_screenshot() {
    const std::string folder = pictures_folder();
    if (folder.empty()) {
        fail("no folder for screenshots (set XDG_PICTURES_DIR or HOME)");
        return;
    }
    const std::string path = screenshot_path(folder, std::time(nullptr));
    if (platform::save_screenshot(path)) {
        std::cerr << "mosaiq: screenshot saved to " << path << '\n';
    } else {
        fail(platform::last_error());
        platform::clear_last_error();
    }
}

// The player's desktop keys, between two frames: nothing of the game is rebuilt.
void apply_desktop_requests() {
    Shell& s = shell();
    const platform::DesktopRequests r = platform::take_desktop_requests();
    if (r.toggle_full_screen) {
        const bool windowed = !platform::windowed();
        if (platform::set_window_mode(windowed) == 0) {
            s.windowed = windowed;
        } else {
            fail(platform::last_error());
            platform::clear_last_error();
        }
    }
    if (r.toggle_mute) {
        platform::set_muted(!platform::muted());
        s.saved.mute = platform::muted();
        save_settings();
    }
    if (r.toggle_hint) {
        s.saved.waits_hint = !s.saved.waits_hint;
        flow::set_waits_hint_enabled(s.saved.waits_hint);
        save_settings();
    }
    if (r.screenshot) take_screenshot();
}

void shut_down(const ProgramOptions& options) {
    Shell& s = shell();
    if (!options.screenshot.empty() && !platform::save_screenshot(options.screenshot)) {
        fail(platform::last_error());
    }
    s.common_scene.reset();
    s.flow.reset();
    MusicManager music;
    SoundEffectManager effects;
    music.release_all();
    effects.release_all();
    platform::shutdown();
}

// A sample table for checking the battle layout by eye.
bool write_battle_preview(const std::string& png_path) {
    view::BattleView view(0);
    bool ok = view.load() && view::draw_battle_preview(view);
    if (!ok) {
        fail("cannot draw the battle preview: " + platform::last_error());
    } else if (!platform::save_screenshot(png_path)) {
        fail(platform::last_error());
        ok = false;
    }
    view.release_assets();
    return ok;
}

}  // namespace

bool check_data_set(std::string& what_failed) {
    platform::set_archive_key(platform::archive_key());
    const int file = platform::file_open(kDataSetMarkerFile);
    if (file == 0) {
        what_failed = "cannot open other/dummy.dat";
        return false;
    }
    std::string line;
    const int read = platform::file_read_line(file, line);
    platform::file_close(file);
    if (read != 0) {
        what_failed = "cannot read the first line of other/dummy.dat";
        return false;
    }
    // The whole line must match: no fixed buffer to cut it, and a NUL inside does not end it.
    if (line != kDataSetMarker) {
        what_failed = std::string("other/dummy.dat does not begin with \"") + kDataSetMarker +
                      "\"; this data set belongs to another version";
        return false;
    }
    return true;
}

int toggle_window_mode() {
    shell().host.request_window_toggle();
    return 0;
}

bool window_mode() { return shell().windowed; }

view::SceneView* common_scene() { return shell().common_scene.get(); }

const flow::FlowController* current_flow() { return shell().flow.get(); }

void set_frame_hook(std::function<void(long frame)> hook) { shell().frame_hook = std::move(hook); }

namespace {

// A record that stopped being written is told once; the run then ends with
// kExitRecordFailed.
void tell_record_failure() {
    Shell& s = shell();
    if (s.record && !s.record->ok() && !s.record_failure_told) {
        s.record_failure_told = true;
        fail(s.record->error());
    }
}

// A kept record that cannot be written is told once; the game goes on.
void tell_kept_failure() {
    Shell& s = shell();
    if (!s.kept || s.kept_failure_told) return;
    const std::string why = s.kept->failure();
    if (why.empty()) return;
    s.kept_failure_told = true;
    fail(why);
}

// Every run a person plays is kept, unless the settings or the command line say otherwise.
void open_kept_record(const ProgramOptions& options, std::uint32_t seed) {
    Shell& s = shell();
    s.kept.reset();
    s.kept_failure_told = false;
    if (options.autoplay || options.monkey || !options.replay.empty() || options.no_keep_records ||
        !s.saved.keep_records)
        return;
    s.kept = std::make_unique<KeptRecord>(records_folder(), std::time(nullptr), seed);
    s.observers->add(s.kept.get());
}

}  // namespace

int run_game(const ProgramOptions& options, const char* argv0) {
    Shell& s = shell();
    s.windowed = options.windowed;
    s.players = {};
    s.driven = options.autoplay || options.monkey;
    input::reset_input_state();
    const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();

    // A replay reads its whole record first: a damaged one is told before the window opens,
    // and headless without a frame count there is nothing more to do than list its points.
    s.replay.reset();
    if (!options.replay.empty()) {
        std::string error;
        const std::string path = replay_path(options.replay, error);
        if (path.empty()) {
            fail(error);
            return kExitRecordFailed;
        }
        auto record = std::make_shared<match::ReplayRecord>(match::load_replay_record(path));
        if (options.headless && options.frames < 0)
            return print_replay_points(*record, options.replay_match, std::cout, std::cerr);
        if (!record->ok()) fail(record->damage);
        if (record->matches.empty()) return kExitRecordFailed;
        if (options.replay_match > static_cast<int>(record->matches.size())) {
            fail(path + " holds " + std::to_string(record->matches.size()) + " matches, not " +
                 std::to_string(options.replay_match));
            return kExitRecordFailed;
        }
        s.replay = std::move(record);
    }

    // The record is opened first, so a file that cannot be written ends the start-up before
    // anything else happens.
    s.record.reset();
    s.record_failure_told = false;
    if (!options.record.empty()) {
        std::string error;
        s.record = match::MatchRecordWriter::open(options.record, seed, error);
        if (!s.record) {
            fail(error);
            return kExitRecordFailed;
        }
    }
    // Every match the flow creates plays on its own seed, derived from the run's, and tells the
    // record what happens at its table.
    s.seeder = std::make_unique<match::MatchSeeder>(seed, s.record.get());
    s.observers = std::make_unique<match::ObserverList>();
    s.observers->add(s.seeder.get());
    s.observers->add(s.record.get());
    s.observer = s.observers.get();

    // Whole-run objects first; nothing is loaded yet.
    MusicManager music;
    SoundEffectManager effects;
    mosaiq::TileCharacterTable tiles;

    // fontconfig's start takes as long as the title's pictures: it runs while the window opens.
    platform::look_up_font_face(kFontFace);
    std::string tried;
    const std::string root = platform::find_data_root(options.data_root, argv0, &tried);
    if (root.empty()) {
        fail("no data folder found (looked in: " + tried + ")");
        return kExitStartupFailed;
    }
    s.settings_file = settings_path();
    const SettingsRead settings_read = read_settings(s.settings_file);
    platform::Options popts;
    popts.headless = options.headless;
    popts.windowed = options.windowed;
    popts.data_root = root;
    popts.renderer = options.renderer.value_or(settings_read.settings.renderer);
    if (!platform::configure(popts)) {
        fail("data folder " + root + ": " + platform::last_error());
        return kExitStartupFailed;
    }
    platform::seed_random(seed);
    // A lost display ends the process at once; the record keeps what was played until then.
    platform::on_display_lost([](const std::string& why) {
        fail(why);
        if (shell().record) shell().record->flush();
        if (shell().kept) shell().kept->flush();
    });

    platform::set_window_caption(kWindowCaption);
    platform::set_window_icon("graphic\\face_icon_player.bmp");
    platform::set_archive_key(platform::archive_key());
    std::string what_failed;
    if (!check_data_set(what_failed)) {
        fail("data folder " + root + ": " + what_failed);
        return kExitStartupFailed;
    }
    // The pictures of the first two frames decode while the window opens.
    platform::decode_ahead({view::kLoadingPicture, view::kTitleBackgroundFile, view::kTitleItemFiles[0]});
    if (platform::set_screen_mode(platform::kScreenWidth, platform::kScreenHeight, 16, 60) != 0) {
        fail("cannot set the screen mode: " + platform::last_error());
        return kExitStartupFailed;
    }
    // Without a screen nothing can be shown, so this failure ends the start-up too.
    if (initialise() != kExitNormal) {
        fail("cannot open the screen: " + platform::last_error());
        s.common_scene.reset();
        s.flow.reset();
        platform::shutdown();
        return kExitStartupFailed;
    }
    if (const mosaiq::LoadReport report = tiles.load_report(); !report.ok) {
        platform::clear_last_error();
        warn_unless(false,
                    mosaiq::describe_load_failure(mosaiq::TileCharacterTable::kFilePath, report));
    }
    apply_settings(options, settings_read);
    open_kept_record(options, seed);
    if (options.story) s.flow->start_story(options.chapter);
    if (!platform::sound_device_open() || platform::sound_fallback_used()) {
        fail("no sound device: playing silently");
    }
    // A sound that does not load is silent; the player learns which file it was.
    music.load_all();
    effects.load_all();
    for (const auto* problems :
         {&MusicManager::load_problems(), &SoundEffectManager::load_problems()}) {
        for (const std::string& problem : *problems) fail(problem);
    }
    if (platform::set_font_face(kFontFace) != 0 || platform::set_font_size(10) != 0) {
        fail("cannot set up the font: " + platform::last_error());
        s.common_scene.reset();
        s.flow.reset();
        platform::shutdown();
        return kExitStartupFailed;
    }

    if (!options.battle_preview.empty()) {
        const bool ok = write_battle_preview(options.battle_preview);
        shut_down(options);
        return ok ? kExitNormal : kExitStartupFailed;
    }

    if (s.replay && !s.flow->start_replay(s.replay, options.replay_match > 0 ? options.replay_match - 1 : -1, false)) {
        fail("cannot start the replay: " + s.flow->failure_reason());
        shut_down(options);
        return kExitStartupFailed;
    }

    std::unique_ptr<InputDriver> driver;
    if (options.autoplay) {
        driver = std::make_unique<AutoplayDriver>(options.matches, !options.headless, options.stage,
                                                  options.story);
    }
    if (options.monkey) driver = std::make_unique<MonkeyDriver>();

    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (s.frame_hook) s.frame_hook(frame);
        FrameInput input = read_frame_input();
        if (driver) input = driver->next(frame, *s.flow);
        if (driver && !driver->failure().empty()) {
            fail(driver->failure());
            shut_down(options);
            if (s.record) s.record->flush();
            s.record.reset();
            s.observer = nullptr;
            return kExitAutoplayGaveUp;
        }
        const bool go_on = s.flow->update(input);
        if (!apply_pending_toggle()) {
            shut_down(options);
            return kExitStartupFailed;
        }
        if (!go_on) {
            // Quitting on the title is the one normal way out; anything else is a failure.
            if (!s.flow->quit_chosen()) {
                std::string where = s.flow->failure_text();
                if (s.flow->failure_reason().empty() && !s.shared_pictures_failure.empty()) {
                    where += ": the shared pictures did not load (" + s.shared_pictures_failure + ")";
                }
                fail("the game stopped on a failure in " + where);
                shut_down(options);
                return kExitStartupFailed;
            }
            break;
        }
        if (platform::process_messages() == -1) break;
        apply_desktop_requests();
        timer_table().poll();
        view::poll_scene_tables();
        tell_record_failure();
        tell_kept_failure();
    }

    shut_down(options);
    if (s.kept) {
        s.kept->flush();
        tell_kept_failure();
        s.kept.reset();
    }
    const bool replay_damaged = s.replay && !s.replay->ok();
    s.replay.reset();
    s.observer = nullptr;
    if (s.record) {
        s.record->flush();
        tell_record_failure();
        const bool written = s.record->ok();
        s.observer = nullptr;
        s.record.reset();
        if (!written) return kExitRecordFailed;
    }
    return replay_damaged ? kExitRecordFailed : kExitNormal;
}

}  // namespace app
