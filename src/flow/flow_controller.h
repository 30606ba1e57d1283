// The frame loop's way into the game: the modes, their screens, match settings and music.
#pragma once

#include <memory>
#include <string>

#include "input/frame_input.h"
#include "match/match_controller.h"
#include "match/match_events.h"
#include "match/match_settings.h"
#include "replay/replay_keys.h"
#include "flow/waits_hint_presenter.h"
#include "view/battle/battle_view.h"

namespace match {
struct ReplayRecord;
}
namespace replay {
class ReplayPlayer;
}

namespace flow {

class TitleController;
class CharacterSelectController;
class StageSelectController;
class StoryFlow;

enum Mode : int {
    kModeTitle = 0,
    kModeCharacterSelect = 1,
    kModeStageSelect = 2,
    kModeDeckAssignment = 3,
    kModeMatch = 4,
    kModeReplay = 5,   // a record played back on the battle table
    kModeStory = 6,   // story mode's scenes, chapter list and ending; its matches run in mode 4
};

// What the flow asks of the program around it.
class FlowHost {
public:
    virtual ~FlowHost() = default;
    // Switches window / full screen after this frame; the host then builds a new flow.
    virtual void request_window_toggle() = 0;
    // The player changed the opponents' strength on the stage screen (match::kNormalPlayer or
    // kStrongPlayer), to be remembered; the flow already plays with it.
    virtual void opponents_chosen(std::int32_t) {}
    // The newest kept record, which the title offers to watch again; "" for none.
    virtual std::string last_record_path() { return {}; }
    // One line for the player on stderr (a damaged record).
    virtual void tell(const std::string& line);
};

// The default deck of a character (1..10): copies per card id; false for any other character.
bool default_deck(int character, std::array<std::int32_t, mosaiq::kCardCount>& counts);

class FlowController {
public:
    // `host` and `observer` may be null; both must outlive the flow controller.
    explicit FlowController(FlowHost* host = nullptr, match::MatchObserver* observer = nullptr);
    virtual ~FlowController();
    FlowController(const FlowController&) = delete;
    FlowController& operator=(const FlowController&) = delete;

    virtual bool init();
    // False ends the program through the normal shutdown.
    virtual bool update(const input::FrameInput& input);
    void set_mode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }

    const match::MatchSettings& settings() const { return settings_; }
    // Who plays each seat in the matches the flow builds: seats 1..3 as the stage screen
    // shows and sets them (it reads seat 1), seat 0 for the autopilot, when there is one.
    void set_players(const match::SeatPlayers& players) { players_ = players; }
    const match::SeatPlayers& players() const { return players_; }
    // The running match, for drivers that play it; null outside mode 4.
    const match::MatchController* match() const { return match_.get(); }
    // True once the player chose quit on the title: the only way the flow ends without failing.
    bool quit_chosen() const { return quit_chosen_; }
    // Where the flow stopped on a failure and, where known, what it could not do (naming the
    // file to blame), for the one line the program prints.
    std::string failure_text() const;
    // The part of failure_text that says what could not be done; empty when unknown.
    const std::string& failure_reason() const { return failure_reason_; }
    // The quota verdict of the last match that ended.
    bool last_quota_met() const { return last_quota_met_; }
    int matches_finished() const { return matches_finished_; }

    // Plays `record` back (only match `only_match`, 0-based, or -1 for all). From the title,
    // leaving goes back to it; otherwise leaving ends the flow as quitting does.
    bool start_replay(std::shared_ptr<const match::ReplayRecord> record, int only_match,
                      bool from_title);
    // The running replay; null outside mode 5.
    const replay::ReplayPlayer* replay() const { return replay_.get(); }
    // Story mode from chapter `chapter` (0..4), or as the title's story item starts it (-1).
    void start_story(int chapter);
    // The story under way; null outside story mode.
    const StoryFlow* story() const { return story_.get(); }
    // Times the story's ending was reached in this flow.
    int endings_reached() const { return endings_reached_; }

private:
    bool step(const input::FrameInput& input);
    bool play_music(int track);
    bool update_title(const input::FrameInput& input);
    bool update_character_select(const input::FrameInput& input);
    bool update_stage_select(const input::FrameInput& input);
    bool assign_decks();
    bool update_match(const input::FrameInput& input);
    bool update_replay();
    // The title's offer of the last kept record: its key, or a click on its plate. 1 when the
    // replay started, 0 when not chosen (or nothing to show), -1 when it could not start.
    int title_replay_chosen(const input::FrameInput& input);
    bool update_story(const input::FrameInput& input);

    int mode_ = kModeTitle;
    match::MatchSettings settings_{};
    match::SeatPlayers players_{};
    FlowHost* host_ = nullptr;
    match::MatchObserver* observer_ = nullptr;
    std::unique_ptr<TitleController> title_;
    std::unique_ptr<CharacterSelectController> characters_;
    std::unique_ptr<StageSelectController> stage_;
    // The battle screen outlives each match built over it.
    view::BattleView battle_screen_;
    std::unique_ptr<match::MatchController> match_;
    bool last_quota_met_ = false;
    bool quit_chosen_ = false;
    int failed_match_state_ = -1;
    std::string failure_reason_;
    int matches_finished_ = 0;
    std::unique_ptr<replay::ReplayPlayer> replay_;
    replay::ReplayKeys replay_keys_;
    bool replay_from_title_ = false;
    std::string offered_record_;   // the kept record the title offers; "" none
    bool replay_key_was_down_ = true;
    WaitsHintPresenter hint_;
    std::unique_ptr<StoryFlow> story_;
    int endings_reached_ = 0;
};

}  // namespace flow
