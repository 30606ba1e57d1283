// The flow's replay mode: a record on the battle table, from the title or the command line.
#include <iostream>

#include "audio/music_manager.h"
#include "flow/flow_controller.h"
#include "flow/title_controller.h"
#include "platform/platform.h"
#include "record/replay_record.h"
#include "replay/replay_player.h"
#include "view/screens/title_view.h"

namespace flow {

namespace {

constexpr int kKeyR = 19;   // the title's key for the last match (the controller's Y)

}  // namespace

// The plate is stored as left, top, width and height. The left and top edges belong to it, the
// right and bottom ones do not: left 10 with width 5 takes x from 10 to 14.
bool title_replay_hint_at(int x, int y) {
    const auto& r = view::kTitleReplayHint;
    return x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
}

void FlowHost::tell(const std::string& line) { std::cerr << "mosaiq: " << line << '\n'; }

// Checks the record before changing anything, so a refused one leaves the current mode and match
// as they were. A running match is dropped first, because the replay draws on the same battle
// screen.
bool FlowController::start_replay(std::shared_ptr<const match::ReplayRecord> record,
                                  int only_match, bool from_title) {
    if (!record || record->matches.empty()) return false;
    // The cast keeps the comparison signed; otherwise -1, meaning all matches, would turn into a
    // huge number and be refused.
    if (only_match >= static_cast<int>(record->matches.size())) return false;
    match_.reset();
    replay_ = std::make_unique<replay::ReplayPlayer>(std::move(record), battle_screen_, only_match);
    replay_from_title_ = from_title;
    replay_keys_ = replay::ReplayKeys{};
    // Set before the start, so that a failure to draw is reported under the replay mode.
    mode_ = kModeReplay;
    if (!replay_->start(platform::now_ms())) {
        failure_reason_ = "cannot draw the replay: " + platform::last_error();
        replay_.reset();
        return false;
    }
    return true;
}

int FlowController::title_replay_chosen(const input::FrameInput& input) {
    const bool down = platform::key_down(kKeyR);
    const bool pressed = down && !replay_key_was_down_;
    // Updated before any early return, so only a fresh press counts. It begins as true: a key
    // already held at launch must be released first, and a key that started a replay and is still
    // held on return does not start another.
    replay_key_was_down_ = down;
    if (offered_record_.empty() || !title_ || title_->state() != TitleController::kWaitingForInput)
        return 0;
    const bool clicked = input.mouse.click == input::kClickLeft &&
                         title_replay_hint_at(input.mouse.x, input.mouse.y);
    if (!pressed && !clicked) return 0;
    auto record = std::make_shared<match::ReplayRecord>(match::load_replay_record(offered_record_));
    // Damage alone does not stop the replay: the player is told, and the matches that could be
    // read are still shown.
    if (!record->ok()) {
        if (host_ != nullptr) host_->tell(record->damage);
        else std::cerr << "mosaiq: " << record->damage << '\n';
    }
    // A record with nothing to show stays on the title, the player told why.
    if (record->matches.empty()) return 0;
    if (!audio::MusicManager{}.stop(audio::kMusicTitle)) return -1;
    title_.reset();
    return start_replay(std::move(record), -1, true) ? 1 : -1;
}

bool FlowController::update_replay() {
    if (!replay_) return false;
    audio::MusicManager music;
    // The stage's own music, as in a live match: the last stage plays the final battle's.
    const match::ReplayMatch* m = replay_->cursor().current_match();
    // Worked out on each frame, so moving from a match on another stage to one on stage 3 changes
    // the track during the replay. With no current match the ordinary battle track is used.
    const int track = m != nullptr && m->stage == 3 ? audio::kMusicBattleFinal : audio::kMusicBattle;
    if (!music.is_playing(track)) {
        if (!music.stop_all() || !play_music(track)) return false;
    }
    const std::vector<replay::ReplayCommand> commands = replay_keys_.read_platform();
    const int status = replay_->update(commands, platform::now_ms());
    if (status == replay::ReplayPlayer::kRunning) return true;
    if (status == replay::ReplayPlayer::kFailed) {
        failure_reason_ = "cannot draw the replay: " + platform::last_error();
        return false;
    }
    replay_.reset();
    if (!music.stop_all()) return false;
    if (replay_from_title_) {
        mode_ = kModeTitle;
        return true;
    }
    // A replay not started from the title has no screen to go back to, so leaving it counts as
    // quitting.
    quit_chosen_ = true;
    return false;
}

}  // namespace flow
