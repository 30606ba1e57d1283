// The modes: title, character select, stage select, deck assignment and the match.
#include "flow/flow_controller.h"

#include "audio/music_manager.h"
#include "flow/character_select_controller.h"
#include "flow/stage_select_controller.h"
#include "flow/story_flow.h"
#include "flow/title_controller.h"
#include "platform/platform.h"
#include "record/replay_record.h"
#include "replay/replay_player.h"

namespace flow {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A count of 0 marks an unused slot, which default_deck passes over, so the card 0 written there
// is not part of the deck.
struct DeckEntry {
    mosaiq::CardId card;
    std::int32_t count;
};

// Per character 1..10 the cards of its default deck; cards 0, 1 and 21 are in none.
constexpr std::array<std::array<DeckEntry, 3>, 10> kDefaultDecks{{
    {{{2, 3}, {3, 3}, {0, 0}}},
    {{{4, 3}, {5, 3}, {0, 0}}},
    {{{6, 3}, {7, 3}, {0, 0}}},
    {{{8, 3}, {9, 3}, {0, 0}}},
    {{{10, 3}, {11, 3}, {0, 0}}},
    {{{12, 3}, {13, 3}, {0, 0}}},
    {{{14, 3}, {15, 3}, {0, 0}}},
    {{{16, 3}, {17, 3}, {0, 0}}},
    {{{18, 2}, {19, 2}, {20, 2}}},
    {{{22, 3}, {23, 3}, {0, 0}}},
}};

}  // namespace

// Clears every count before checking the character, so a refused character leaves an all-zero deck
// and not the previous contents. Each listed deck adds up to six cards: character 1 gets counts[2]
// = 3 and counts[3] = 3, character 9 gets two each of cards 18, 19 and 20.
bool default_deck(int character, std::array<std::int32_t, mosaiq::kCardCount>& counts) {
    counts.fill(0);
    if (character < 1 || character > 10) return false;
    for (const DeckEntry& e : kDefaultDecks[at(character - 1)]) {
        if (e.count > 0) counts[at(e.card)] = e.count;
    }
    return true;
}

FlowController::FlowController(FlowHost* host, match::MatchObserver* observer)
    : host_(host), observer_(observer) {}

FlowController::~FlowController() {
    // The match and the replay go before the screen they draw on.
    match_.reset();
    replay_.reset();
}

bool FlowController::init() { return true; }

// Runs one step and, when it fails, settles the reason in order of precision: a text the step set
// itself, then the match's own, then the platform's last error. Quitting also returns false but
// gets no reason, and quit_chosen_ is what tells the two apart.
bool FlowController::update(const input::FrameInput& input) {
    // Only the update that fails tells why.
    failure_reason_.clear();
    if (step(input)) return true;
    if (!quit_chosen_ && failure_reason_.empty()) {
        if (match_ && !match_->failure_reason().empty()) {
            failure_reason_ = match_->failure_reason();
        } else {
            // The screens and the match load through the platform, which keeps the last thing
            // it could not do, such as "missing file graphic\title_no_cursor.png".
            failure_reason_ = platform::last_error();
        }
    }
    return false;
}

// The track loops from its start; a loaded track that will not play ends the game, named.
bool FlowController::play_music(int track) {
    audio::MusicManager music;
    if (music.play(track)) return true;
    const bool loaded = audio::MusicManager::handle(track) != platform::kInvalidHandle;
    const std::string_view file =
        track >= 0 && track < audio::kMusicTrackCount ? audio::kMusicFiles[at(track)] : "music";
    failure_reason_ = "cannot play " + std::string(file) + (loaded ? "" : ", which did not load");
    return false;
}

// Each screen is built on the first frame its mode runs and dropped by the handler that leaves it,
// so coming back to a mode starts with a fresh screen. Changing mode_ takes effect on the next
// update, since a step handles one mode.
bool FlowController::step(const input::FrameInput& input) {
    switch (mode_) {
        case kModeTitle:
            if (!title_) {
                title_ = std::make_unique<TitleController>();
                if (!title_->init()) return false;
                // Asked when the title is built, so a record kept during the match just played is
                // offered on return.
                offered_record_ = host_ != nullptr ? host_->last_record_path() : std::string();
                title_->set_replay_offered(!offered_record_.empty());
            }
            // Must run before update_title: starting a replay destroys title_, which update_title
            // dereferences. A start that fails returns -1 and ends the flow here.
            if (const int chosen = title_replay_chosen(input); chosen != 0) return chosen > 0;
            return update_title(input);
        case kModeCharacterSelect:
            if (!characters_) {
                characters_ = std::make_unique<CharacterSelectController>();
                if (!characters_->init()) return false;
            }
            return update_character_select(input);
        case kModeStageSelect:
            if (!stage_) {
                stage_ = std::make_unique<StageSelectController>();
                if (!stage_->init()) return false;
                // Seat 1 stands for all three opponents, so the screen opens showing the strength
                // they have now.
                stage_->set_opponents(players_[1]);
            }
            return update_stage_select(input);
        case kModeDeckAssignment:
            return assign_decks();
        case kModeStory:
            // Story mode needs start_story to have built story_; set_mode alone is not enough.
            if (!story_) return false;
            return update_story(input);
        case kModeMatch:
            if (!match_) {
                match::MatchSources sources;
                sources.players = players_;
                // Free battle and story both arrive here, with settings_ already filled in by the
                // mode before. The match draws on battle_screen_, which stays in place between
                // matches.
                match_ = std::make_unique<match::MatchController>(settings_, battle_screen_,
                                                                  observer_, sources);
                if (!match_->reset_hand_state()) return false;
            }
            return update_match(input);
        case kModeReplay:
            return update_replay();
        default:
            return false;
    }
}

// Starts the title track when it is not playing, then acts on the menu's result. Leaving for
// another mode drops title_, so the next visit builds the screen again and asks the host for a
// record again.
bool FlowController::update_title(const input::FrameInput& input) {
    audio::MusicManager music;
    if (!music.is_playing(audio::kMusicTitle) && !play_music(audio::kMusicTitle)) return false;
    const int status = title_->update(input.command, input.mouse);
    if (status == TitleController::kStatusRunning) return true;
    if (status != TitleController::kStatusFinished) return false;
    switch (title_->result()) {
        case TitleController::kFreeBattle:
            title_.reset();
            settings_.battle_kind = match::kFreeBattle;
            mode_ = kModeCharacterSelect;
            return true;
        case TitleController::kStory:
            title_.reset();
            start_story(StoryFlow::kFromTitle);
            return true;
        case TitleController::kWindowToggle:
            // The host builds a new flow after this frame; this one is left as it is.
            if (host_ == nullptr) return false;
            host_->request_window_toggle();
            return true;
        default:
            title_.reset();
            // Set before returning false, so that update reports a chosen end and not a failure.
            quit_chosen_ = true;
            return false;
    }
}

// Puts together the parts that are known, for example "mode 4 (match), match state 3: cannot
// draw". The name table is indexed by the Mode value, so its order has to follow the enum. A match
// state of -1 means no match update has failed and is left out.
std::string FlowController::failure_text() const {
    static constexpr const char* kModeNames[] = {"title", "character select", "stage select",
                                                 "deck assignment", "match", "replay", "story"};
    std::string text = "mode " + std::to_string(mode_);
    if (mode_ >= 0 && mode_ <= kModeStory) text += std::string(" (") + kModeNames[mode_] + ")";
    if (failed_match_state_ >= 0) text += ", match state " + std::to_string(failed_match_state_);
    if (!failure_reason_.empty()) text += ": " + failure_reason_;
    return text;
}

bool FlowController::update_character_select(const input::FrameInput& input) {
    const int status = characters_->update(input.command, input.mouse);
    switch (status) {
        case kSelectRunning:
            return true;
        case kSelectChosen:
            // The choices live in the controller, so they are copied into the seats before it is
            // destroyed.
            for (int seat = 0; seat < 4; ++seat) {
                settings_.seats[at(seat)].character = characters_->result(seat);
            }
            characters_.reset();
            mode_ = kModeStageSelect;
            return true;
        case kSelectBackedOut:
            characters_.reset();
            mode_ = kModeTitle;
            return true;
        default:
            return false;
    }
}

bool FlowController::update_stage_select(const input::FrameInput& input) {
    const int status = stage_->update(input.command, input.mouse);
    switch (status) {
        case StageSelectController::kStatusRunning:
        // A cancel is treated like a running frame: the stage screen stays up and the flow does
        // not go back to the characters.
        case StageSelectController::kStatusCancel:
            return true;
        case StageSelectController::kStatusChosen: {
            settings_.stage = stage_->result();
            // The loop starts at seat 1, leaving seat 0's player as set_players gave it. The host
            // hears of the strength only when it differs from seat 1's.
            if (const std::int32_t kind = stage_->opponents(); kind != players_[1]) {
                for (std::size_t seat = 1; seat < players_.size(); ++seat) players_[seat] = kind;
                if (host_ != nullptr) host_->opponents_chosen(kind);
            }
            stage_.reset();
            mode_ = kModeDeckAssignment;
            // The title track has played through both selection screens; it stops here so that
            // update_match can start the battle track on its own.
            return audio::MusicManager{}.stop(audio::kMusicTitle);
        }
        default:
            return false;
    }
}

// Takes one frame and draws nothing. A seat whose character is outside 1..10, such as 0 for none
// chosen, ends the flow. Story matches skip this mode, because update_story goes straight to the
// match with the story's own settings.
bool FlowController::assign_decks() {
    for (match::SeatSettings& seat : settings_.seats) {
        if (!default_deck(seat.character, seat.card_count)) return false;
        seat.deck_size = match::kDefaultDeckSize;
    }
    mode_ = kModeMatch;
    return true;
}

bool FlowController::update_match(const input::FrameInput& input) {
    const int status = match_->update(input);
    // Status 2 is handled like continue here and below; any value besides these three is a
    // failure, and the match's state is noted for failure_text.
    if (status != match::kUpdateContinue && status != match::kUpdateMatchOver && status != 2) {
        failed_match_state_ = match_->state();
        return false;
    }
    audio::MusicManager music;
    // Stage 3, the last one, has the final battle's track; stages 0 to 2 share the other.
    const int track = settings_.stage == 3 ? audio::kMusicBattleFinal : audio::kMusicBattle;
    if (!music.is_playing(track) && !play_music(track)) return false;
    if (status == match::kUpdateContinue || status == 2) {
        // The hint only draws: a picture it cannot draw leaves the match as it is.
        hint_.update(*match_, battle_screen_);
        return true;
    }
    if (status != match::kUpdateMatchOver) return false;
    hint_.forget();
    // The verdict has to be read before the match is destroyed, because the story needs it
    // afterwards.
    last_quota_met_ = match_->quota_met();
    ++matches_finished_;
    match_.reset();
    mode_ = kModeTitle;
    // A story still held means this match belonged to it, so the verdict goes to the story and its
    // mode resumes in place of the title.
    if (story_) {
        story_->match_over(last_quota_met_);
        mode_ = kModeStory;
    }
    return music.stop_all();
}

void FlowController::start_story(int chapter) {
    title_.reset();
    story_ = std::make_unique<StoryFlow>(run_progress(), chapter);
    mode_ = kModeStory;
}

// Keeps the track the story asks for playing, then runs one frame of it. When the story wants a
// match, story_ is kept alive while mode 4 runs, and update_match hands the result back to it.
bool FlowController::update_story(const input::FrameInput& input) {
    audio::MusicManager music;
    const int track = story_->music_track();
    // A named track replaces whatever is playing, hence the stop first. A negative one means the
    // title track, started only if it is not already running.
    if (track >= 0 && !music.is_playing(track)) {
        if (!music.stop_all() || !play_music(track)) return false;
    } else if (track < 0 && !music.is_playing(audio::kMusicTitle) && !play_music(audio::kMusicTitle)) {
        return false;
    }
    // Read before the update as well as after it, so the ending is counted even if the story's
    // last frame no longer reports it. The count goes up by one per finished story, not per frame.
    const bool ending_before = story_->reached_ending();
    const int status = story_->update(input);
    switch (status) {
        case StoryFlow::kStatusRunning:
            return true;
        case StoryFlow::kStatusPlayMatch:
            settings_ = story_->match_settings();
            mode_ = kModeMatch;
            return music.stop_all();
        case StoryFlow::kStatusDone:
            if (story_->reached_ending() || ending_before) ++endings_reached_;
            story_.reset();
            mode_ = kModeTitle;
            return music.stop_all();
        default:
            return false;
    }
}

}  // namespace flow
