// Story mode's chapter flow with scripted input: from the title, the chapters in order, the
// list of cleared chapters, the ending; and through the real match, the retry offer of a
// missed quota with either answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "../platform/temp_dir.h"
#include "app/input_drivers.h"
#include "audio/music_manager.h"
#include "flow/chapter_list_controller.h"
#include "flow/flow_controller.h"
#include "flow/story_flow.h"
#include "flow/story_script.h"
#include "flow/title_controller.h"
#include "match/match_controller.h"
#include "selfplay/autopilot.h"
#include "story_test_support.h"
#include "view/scene_tables.h"

namespace {

namespace pt = platform::testing;
using flow::StoryFlow;
using input::CommandCode;
using story_test::key;

class StoryFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(story_test::world().ready) << platform::last_error();
        audio::MusicManager{}.stop_all();
    }
    void TearDown() override { audio::MusicManager{}.stop_all(); }

    // Frames until the flow asks for something other than more frames.
    int run(StoryFlow& story, const input::FrameInput& in, int frames = 400) {
        int status = StoryFlow::kStatusRunning;
        for (int f = 0; f < frames && status == StoryFlow::kStatusRunning; ++f) {
            status = story.update(in);
            pt::advance_clock(16);
        }
        return status;
    }

    testutil::TempDir home;
    std::string file = (home.path() / "progress.ini").string();
    int warnings = 0;
    flow::ProgressStore store{file, [this](const std::string&) { ++warnings; }};
};

TEST_F(StoryFlowTest, FromTheTitleTheChaptersRunInOrderToTheEnding) {
    StoryFlow story(store, StoryFlow::kFromTitle);
    // Nothing cleared: straight into chapter 0's scene, with its music.
    EXPECT_EQ(story.step(), StoryFlow::kScene);
    for (int n = 0; n < flow::kChapterCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(story.chapter(), n);
        EXPECT_EQ(story.music_track(), flow::chapter(n).track);
        // Confirm through every page, then the match is asked for.
        ASSERT_EQ(run(story, key(CommandCode::kConfirm)), StoryFlow::kStatusPlayMatch);
        const match::MatchSettings s = story.match_settings();
        EXPECT_EQ(s.battle_kind, n);
        EXPECT_EQ(s.stage, flow::chapter(n).stage);
        EXPECT_EQ(s.seats[0].character, 10);
        for (int seat = 1; seat < 4; ++seat) {
            EXPECT_EQ(s.seats[static_cast<std::size_t>(seat)].character,
                      flow::chapter(n).opponents[static_cast<std::size_t>(seat - 1)]);
            EXPECT_EQ(s.seats[static_cast<std::size_t>(seat)].deck_size, 6);
        }
        // Until the match ends the flow keeps asking for it.
        EXPECT_EQ(story.update({}), StoryFlow::kStatusPlayMatch);
        story.match_over(true);
        EXPECT_EQ(store.progress().cleared_count(), n + 1);
        EXPECT_EQ(flow::read_progress(file).progress.cleared_count(), n + 1) << "saved at once";
    }
    EXPECT_EQ(story.step(), StoryFlow::kEndingScene);
    EXPECT_TRUE(story.reached_ending());
    EXPECT_EQ(story.music_track(), audio::kMusicStaffRoll);
    ASSERT_EQ(run(story, key(CommandCode::kConfirm), flow::ending_scene().size() + 1), StoryFlow::kStatusRunning);
    ASSERT_EQ(story.step(), StoryFlow::kStaffRoll);
    // The roll rises by itself; confirm jumps to its end, a second one closes it.
    EXPECT_EQ(run(story, {}, 30), StoryFlow::kStatusRunning);
    EXPECT_FALSE(story.roll_at_end());
    EXPECT_EQ(story.update(key(CommandCode::kConfirm)), StoryFlow::kStatusRunning);
    EXPECT_TRUE(story.roll_at_end());
    EXPECT_EQ(story.update(key(CommandCode::kConfirm)), StoryFlow::kStatusDone);
    EXPECT_EQ(warnings, 0);
}

TEST_F(StoryFlowTest, AMissedQuotaDeclinedEndsTheStoryWithoutProgress) {
    StoryFlow story(store, 2);
    EXPECT_EQ(story.chapter(), 2);
    ASSERT_EQ(run(story, key(CommandCode::kCancel)), StoryFlow::kStatusPlayMatch) << "skipped";
    story.match_over(false);
    EXPECT_EQ(story.update({}), StoryFlow::kStatusDone);
    EXPECT_EQ(store.progress().cleared_count(), 0);
}

TEST_F(StoryFlowTest, TheChapterListOffersTheClearedChaptersAndTheNextOne) {
    store.mark_cleared(0);
    store.mark_cleared(1);
    StoryFlow story(store, StoryFlow::kFromTitle);
    ASSERT_EQ(story.step(), StoryFlow::kList);
    EXPECT_EQ(story.music_track(), -1) << "the title's music goes on";
    pt::record_draws(true);
    ASSERT_EQ(story.update({}), StoryFlow::kStatusRunning);
    EXPECT_TRUE(story_test::drew_text("第三章"));
    EXPECT_TRUE(story_test::drew_text("クリア"));
    EXPECT_TRUE(story_test::drew_text("？？？"));
    pt::record_draws(false);
    // The cursor starts on the next chapter; up goes to the cleared ones, never to a locked one.
    flow::ChapterListController list(store.progress());
    EXPECT_EQ(list.cursor(), 2);
    EXPECT_TRUE(list.open(0) && list.open(1) && list.open(2));
    EXPECT_FALSE(list.open(3) || list.open(4));
    EXPECT_EQ(story.update(key(CommandCode::kDown)), StoryFlow::kStatusRunning);   // 2 -> 0
    EXPECT_EQ(story.update(key(CommandCode::kDown)), StoryFlow::kStatusRunning);   // 0 -> 1
    EXPECT_EQ(story.update(key(CommandCode::kConfirm)), StoryFlow::kStatusRunning);
    EXPECT_EQ(story.step(), StoryFlow::kScene);
    EXPECT_EQ(story.chapter(), 1);
    // A click on a locked plaque does nothing; one on an open plaque chooses it.
    StoryFlow again(store, StoryFlow::kFromTitle);
    ASSERT_EQ(again.update({}), StoryFlow::kStatusRunning);
    const view::ScreenRect locked = view::chapter_plaque_rect(4);
    EXPECT_EQ(again.update(story_test::click(input::kClickLeft, locked.x + 10, locked.y + 10)),
              StoryFlow::kStatusRunning);
    EXPECT_EQ(again.step(), StoryFlow::kList);
    const view::ScreenRect first = view::chapter_plaque_rect(0);
    EXPECT_EQ(again.update(story_test::click(input::kClickLeft, first.x + 10, first.y + 10)),
              StoryFlow::kStatusRunning);
    EXPECT_EQ(again.step(), StoryFlow::kScene);
    EXPECT_EQ(again.chapter(), 0);
    // Cancel on the list goes back to the title.
    StoryFlow back(store, StoryFlow::kFromTitle);
    ASSERT_EQ(back.update({}), StoryFlow::kStatusRunning);
    EXPECT_EQ(back.update(key(CommandCode::kCancel)), StoryFlow::kStatusDone);
}

// The real flow and match: the title's story item, the scene, and the chapter's match played
// by the seat-0 autopilot; `answer` is the reply to "play again?".
class StoryMatchTest : public StoryFlowTest {
protected:
    void SetUp() override {
        StoryFlowTest::SetUp();
        // The run's own progress store is made once per program: one scratch home for it.
        static testutil::TempDir run_home;
        setenv("XDG_DATA_HOME", run_home.str().c_str(), 1);
        flow_ = std::make_unique<flow::FlowController>();
        ASSERT_TRUE(flow_->init());
    }
    void TearDown() override {
        flow_.reset();
        StoryFlowTest::TearDown();
    }
    bool step(const input::FrameInput& in) {
        const bool ok = flow_->update(in);
        pt::advance_clock(16);
        view::poll_scene_tables();
        return ok;
    }
    // Plays until the match reaches its verdict's end: true at the retry prompt, false when
    // the story moved on (the quota met).
    bool play_match(int& frames) {
        match::Autopilot pilot;
        for (; frames < 200000; ++frames) {
            if (flow_->mode() != flow::kModeMatch) return false;
            const match::MatchController* m = flow_->match();
            if (m == nullptr) {
                // The match is built on the mode's first frame.
                if (!step({})) return false;
                continue;
            }
            if (m->state() == match::kRetryPrompt) return true;
            if (!step(pilot.next(*m))) return false;
        }
        return false;
    }
    std::unique_ptr<flow::FlowController> flow_;
};

TEST_F(StoryMatchTest, AMissedQuotaOffersTheChapterAgainAndEitherAnswerIsKept) {
    // Chapter 4 asks for first place and a yaku: find a seed whose first try misses.
    bool found = false;
    for (std::uint32_t seed = 1; seed < 40 && !found; ++seed) {
        flow_ = std::make_unique<flow::FlowController>();
        platform::seed_random(seed);
        flow_->start_story(4);
        ASSERT_EQ(flow_->mode(), flow::kModeStory);
        for (int i = 0; i < 20 && flow_->mode() == flow::kModeStory; ++i) {
            ASSERT_TRUE(step(key(CommandCode::kCancel))) << flow_->failure_text();
        }
        ASSERT_EQ(flow_->mode(), flow::kModeMatch);
        EXPECT_EQ(flow_->settings().battle_kind, 4);
        int frames = 0;
        found = play_match(frames);
    }
    ASSERT_TRUE(found) << "no seed below 40 missed chapter 4's quota";
    const int finished = flow_->matches_finished();
    // Yes: the same chapter's match is set up again, without the scene.
    {
        match::Autopilot::Options yes;
        yes.retry = true;
        match::Autopilot pilot(yes);
        for (int f = 0; f < 200 && flow_->match()->state() == match::kRetryPrompt; ++f) {
            ASSERT_TRUE(step(pilot.next(*flow_->match())));
        }
        ASSERT_EQ(flow_->mode(), flow::kModeMatch);
        EXPECT_EQ(flow_->match()->battle_kind(), 4);
        EXPECT_EQ(flow_->matches_finished(), finished);
    }
    // Play on until a try misses again, then answer no: back to the title, nothing cleared.
    bool missed = false;
    for (int tries = 0; tries < 30 && !missed; ++tries) {
        int frames = 0;
        missed = play_match(frames);
        if (!missed) break;
    }
    if (!missed) GTEST_SKIP() << "the retried match met its quota: the no answer is not reached";
    match::Autopilot pilot;   // retry false
    for (int f = 0; f < 200 && flow_->mode() == flow::kModeMatch; ++f) {
        ASSERT_TRUE(step(pilot.next(*flow_->match())));
    }
    EXPECT_EQ(flow_->mode(), flow::kModeStory);
    ASSERT_TRUE(step({}));
    EXPECT_EQ(flow_->mode(), flow::kModeTitle);
    EXPECT_EQ(flow_->story(), nullptr);
    EXPECT_FALSE(flow_->last_quota_met());
}

TEST_F(StoryMatchTest, TheTitlesStoryItemStartsTheFirstChapter) {
    flow::TitleController{}.set_cursor(flow::TitleController::kStory);
    ASSERT_TRUE(step({}));   // the title is entered
    ASSERT_TRUE(step(key(CommandCode::kConfirm)));
    ASSERT_EQ(flow_->mode(), flow::kModeStory);
    ASSERT_NE(flow_->story(), nullptr);
    ASSERT_TRUE(step({}));
    // The run's progress decides: the first chapter's scene, or the list over the title's music.
    if (flow_->story()->step() == StoryFlow::kScene) {
        EXPECT_EQ(flow_->story()->chapter(), 0);
        EXPECT_TRUE(audio::MusicManager{}.is_playing(audio::kMusicStorySakakiShrine));
    } else {
        EXPECT_EQ(flow_->story()->step(), StoryFlow::kList);
        EXPECT_TRUE(audio::MusicManager{}.is_playing(audio::kMusicTitle));
    }
    flow::TitleController{}.set_cursor(flow::TitleController::kFreeBattle);
}

}  // namespace

namespace {

// Autoplay through the story: every chapter's match is retried after a missed quota, and a
// chapter that keeps missing ends the run with a line naming it.
class StoryAutoplay : public StoryMatchTest {
protected:
    // Frames of the driver until it gives up or the story is over; the tries it took.
    std::string play(app::AutoplayDriver& driver, int frames = 400000) {
        for (long f = 0; f < frames; ++f) {
            const input::FrameInput in = driver.next(f, *flow_);
            if (!driver.failure().empty()) return driver.failure();
            if (!step(in)) return "flow failed: " + flow_->failure_text();
            if (flow_->endings_reached() > 0) return "";
        }
        return "out of frames";
    }
};

TEST_F(StoryAutoplay, ChaptersAreRetriedAndOneThatKeepsMissingIsNamed) {
    // One try only: find a seed whose chapter-4 match misses, which then gives up at once.
    std::string failure;
    for (std::uint32_t seed = 1; seed < 40 && failure.empty(); ++seed) {
        flow_ = std::make_unique<flow::FlowController>();
        platform::seed_random(seed);
        flow_->start_story(4);
        app::AutoplayDriver driver(1, false, -1, true, 1);
        failure = play(driver);
        if (failure.empty()) {
            EXPECT_EQ(driver.chapter_tries()[4], 1);
        }
    }
    EXPECT_EQ(failure, "autoplay gave up on chapter 4: its quota was not met in 1 tries");
    // With the game's tries, the same chapter is played again until it is met.
    flow_ = std::make_unique<flow::FlowController>();
    platform::seed_random(1);
    flow_->start_story(3);
    app::AutoplayDriver driver(1, false, -1, true);
    EXPECT_EQ(play(driver), "");
    EXPECT_GE(driver.chapter_tries()[3], 1);
    EXPECT_GE(driver.chapter_tries()[4], 1);
    EXPECT_LE(driver.chapter_tries()[4], app::kStoryTriesPerChapter);
}

}  // namespace
