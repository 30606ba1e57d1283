// Story mode's chapter flow.
#include "flow/story_flow.h"

#include "audio/music_manager.h"
#include "flow/chapter_list_controller.h"
#include "flow/flow_controller.h"
#include "flow/staff_roll_controller.h"
#include "flow/story_scene_controller.h"
#include "flow/story_script.h"

namespace flow {
namespace {
// Story mode runs here as a step machine: the chapter list or a chapter's scene, then its match,
// and after the last chapter the ending scene and the staff roll. update passes each frame to the
// controller of the current step and turns that controller's status into the flow's own. The match
// is played by the caller, who gets kStatusPlayMatch, takes match_settings and must report through
// match_over before the step can change. Cleared chapters go into the ProgressStore, which the
// list is also built from.
constexpr int kProtagonist = 10;
constexpr std::string_view kToMatch = "決定：対局へ　　キャンセル：とばす";
constexpr std::string_view kToRoll = "決定：つづく　　キャンセル：とばす";
}  // namespace

// A valid `first` wins over the saved progress: 2 starts the third chapter's scene even when
// nothing is cleared. Any other number, kFromTitle (-1) included, lets the store decide.
StoryFlow::StoryFlow(ProgressStore& store, int first) : store_(store) {
    if (valid_chapter(first)) {
        chapter_ = first;
        begin_scene();
    } else if (store_.progress().cleared_count() == 0) {
        chapter_ = 0;
        begin_scene();
    } else {
        step_ = kList;
    }
}

StoryFlow::~StoryFlow() = default;

// The chapter table is static, so the title and pages passed by view outlive the scene.
void StoryFlow::begin_scene() {
    const Chapter& c = flow::chapter(chapter_);
    step_ = kScene;
    scene_ = std::make_unique<StorySceneController>(c.stage, c.title, c.scene, kToMatch);
}

bool StoryFlow::roll_at_end() const { return roll_ && roll_->at_end(); }

int StoryFlow::music_track() const {
    switch (step_) {
        case kScene:
            return flow::chapter(chapter_).track;
        case kEndingScene:
        case kStaffRoll:
            return audio::kMusicStaffRoll;
        default:
            return -1;
    }
}

match::MatchSettings StoryFlow::match_settings() const {
    const Chapter& c = flow::chapter(chapter_);
    match::MatchSettings s{};
    s.seats[0].character = kProtagonist;
    // Opponents 0..2 go to seats 1..3. The characters must be set before the next loop, which
    // picks each deck by its seat's character.
    for (int i = 0; i < 3; ++i) s.seats[static_cast<std::size_t>(i + 1)].character = c.opponents[static_cast<std::size_t>(i)];
    for (match::SeatSettings& seat : s.seats) {
        default_deck(seat.character, seat.card_count);
        seat.deck_size = match::kDefaultDeckSize;
    }
    s.battle_kind = chapter_;
    s.stage = c.stage;
    return s;
}

// Reports outside kMatch are dropped, so a second report for one match cannot clear the following
// chapter.
void StoryFlow::match_over(bool quota_met) {
    if (step_ != kMatch) return;
    if (!quota_met) {
        step_ = kDone;
        return;
    }
    // Must come before the increment below, or the wrong chapter would be saved.
    store_.mark_cleared(chapter_);
    // With five chapters, clearing chapter 3 gives 4 < 5 and the next scene; clearing 4 gives 5
    // and the ending.
    if (chapter_ + 1 < kChapterCount) {
        ++chapter_;
        begin_scene();
        return;
    }
    reached_ending_ = true;
    step_ = kEndingScene;
    scene_ = std::make_unique<StorySceneController>(kEndingStage, kEndingTitle, ending_scene(), kToRoll);
}

int StoryFlow::update(const input::FrameInput& input) {
    switch (step_) {
        case kList: {
            if (!list_) list_ = std::make_unique<ChapterListController>(store_.progress());
            const int status = list_->update(input.command, input.mouse);
            if (status == ChapterListController::kStatusRunning) return kStatusRunning;
            if (status == ChapterListController::kStatusCancel) {
                list_.reset();
                step_ = kDone;
                return kStatusDone;
            }
            if (status != ChapterListController::kStatusChosen) return kStatusFailed;
            // The result is read before the list that holds it is destroyed.
            chapter_ = list_->result();
            list_.reset();
            begin_scene();
            return kStatusRunning;
        }
        case kScene:
        case kEndingScene: {
            // scene_ is set here, because both places that choose these steps also create the
            // scene.
            const int status = scene_->update(input.command, input.mouse);
            if (status == StorySceneController::kStatusRunning) return kStatusRunning;
            if (status != StorySceneController::kStatusFinished) return kStatusFailed;
            scene_.reset();
            if (step_ == kScene) {
                step_ = kMatch;
                return kStatusPlayMatch;
            }
            step_ = kStaffRoll;
            roll_ = std::make_unique<StaffRollController>(staff_roll());
            return kStatusRunning;
        }
        case kMatch:
            return kStatusPlayMatch;
        case kStaffRoll: {
            const int status = roll_->update(input.command, input.mouse);
            if (status == StaffRollController::kStatusRunning) return kStatusRunning;
            if (status != StaffRollController::kStatusFinished) return kStatusFailed;
            roll_.reset();
            step_ = kDone;
            return kStatusDone;
        }
        default:
            return kStatusDone;
    }
}

}  // namespace flow
