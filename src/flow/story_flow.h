// Story mode: the chapters in order, each a scene and then its match with the quota; a met
// quota goes on to the next chapter, the last one to the ending and its staff roll.
#pragma once

#include <memory>

#include "flow/story_progress.h"
#include "input/frame_input.h"
#include "match/match_settings.h"

namespace flow {

class StorySceneController;
class ChapterListController;
class StaffRollController;

class StoryFlow {
public:
    enum Status : int {
        kStatusRunning = 0,
        kStatusPlayMatch = 1,   // match_settings() is the chapter's match; then match_over
        kStatusDone = 2,        // back to the title
        kStatusFailed = 3,
    };
    enum Step : int { kList = 0, kScene = 1, kMatch = 2, kEndingScene = 3, kStaffRoll = 4, kDone = 5 };
    // From the title: the chapter list once a chapter is cleared, else the first chapter.
    static constexpr int kFromTitle = -1;

    // `first` is a chapter 0..4 to begin with, or kFromTitle. `store` outlives the flow.
    StoryFlow(ProgressStore& store, int first);
    ~StoryFlow();
    StoryFlow(const StoryFlow&) = delete;
    StoryFlow& operator=(const StoryFlow&) = delete;

    int update(const input::FrameInput& input);
    // The chapter's match: the protagonist in seat 0, the chapter's opponents, decks and stage.
    match::MatchSettings match_settings() const;
    // The chapter's match ended: met goes on, missed (the retry declined) ends the story.
    void match_over(bool quota_met);

    int step() const { return step_; }
    int chapter() const { return chapter_; }
    // The music of the step: -1 where the title's music goes on (the chapter list).
    int music_track() const;
    bool reached_ending() const { return reached_ending_; }
    // The staff roll has come to its last line.
    bool roll_at_end() const;

private:
    void begin_scene();

    ProgressStore& store_;
    int step_ = kList;
    int chapter_ = 0;
    bool reached_ending_ = false;
    std::unique_ptr<ChapterListController> list_;
    std::unique_ptr<StorySceneController> scene_;
    std::unique_ptr<StaffRollController> roll_;
};

}  // namespace flow
