// A story scene with scripted input: pages advance on confirm or a click, cancel or a right
// click skips, and each page shows its speaker among the cast.
#include <gtest/gtest.h>

#include <array>

#include "flow/story_scene_controller.h"
#include "flow/story_script.h"
#include "story_test_support.h"

namespace {

namespace pt = platform::testing;
using input::CommandCode;
using story_test::click;
using story_test::key;

// Drives StorySceneController one frame at a time with made-up commands and clicks, and judges it
// by its status, its page number and the recorded draws. These four pages are its script:
// narration, speaker 1, the protagonist as speaker 10, and speaker 9 with a name of her own. The
// draw record gathers what was drawn since it was last cleared, so a test clears it where it wants
// to see one frame alone. The last test checks the chapter table by itself.
constexpr std::array kPages{
    view::StoryLine{view::kNarration, "", "夜だった。"},
    view::StoryLine{1, "", "アオイの台詞"},
    view::StoryLine{10, "", "主人公の台詞"},
    view::StoryLine{9, "ミユ", "ミユの台詞"},
};

class StoryScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(story_test::world().ready) << platform::last_error();
        // Recording starts only once the shared world is ready; a failed assertion above returns
        // first, and the test body is skipped.
        pt::record_draws(true);
    }
    void TearDown() override { pt::record_draws(false); }
    flow::StorySceneController scene{0, "第一章　テスト", kPages, "決定：対局へ"};
};

TEST_F(StoryScene, ConfirmAndALeftClickTurnThePagesToTheEnd) {
    ASSERT_EQ(scene.update(CommandCode::kNone, {}), flow::StorySceneController::kStatusRunning);
    EXPECT_TRUE(story_test::drew_text("夜だった。"));
    EXPECT_TRUE(story_test::drew_text("第一章　テスト"));
    EXPECT_TRUE(story_test::drew_image("graphic\\frame_story_sakakijinja.png"));
    // An idle frame draws nothing.
    pt::clear_draws();
    EXPECT_EQ(scene.update(CommandCode::kNone, {}), flow::StorySceneController::kStatusRunning);
    EXPECT_TRUE(pt::draws().empty());
    // Four pages need three turns; the confirm after the loop is the one that finishes the scene.
    // Turn i leads to page i + 1.
    const std::array<input::FrameInput, 3> turns{key(CommandCode::kConfirm), click(input::kClickLeft),
                                                 key(CommandCode::kConfirm)};
    const std::array<const char*, 3> shown{"アオイの台詞", "主人公の台詞", "ミユの台詞"};
    for (std::size_t i = 0; i < turns.size(); ++i) {
        pt::clear_draws();
        ASSERT_EQ(scene.update(turns[i].command, turns[i].mouse), flow::StorySceneController::kStatusRunning);
        EXPECT_EQ(scene.page(), static_cast<int>(i) + 1);
        EXPECT_TRUE(story_test::drew_text(shown[i]));
        EXPECT_FALSE(story_test::drew_text("第一章")) << "the title shows on the first page only";
    }
    // The record still holds the draws of the last turn alone, because the loop cleared it before
    // each update.
    EXPECT_TRUE(story_test::drew_text("ミユ")) << "a group's member speaks under her own name";
    EXPECT_TRUE(story_test::drew_text("決定：対局へ")) << "the last page says where confirm leads";
    EXPECT_EQ(scene.update(CommandCode::kConfirm, {}), flow::StorySceneController::kStatusFinished);
    EXPECT_FALSE(scene.skipped());
}

TEST_F(StoryScene, CancelOrARightClickSkipsTheRest) {
    for (const input::FrameInput skip : {key(CommandCode::kCancel), click(input::kClickRight)}) {
        flow::StorySceneController s{1, "", kPages, ""};
        ASSERT_EQ(s.update(CommandCode::kNone, {}), flow::StorySceneController::kStatusRunning);
        // Turning one page first shows that a skip works from the middle and not just from page 0.
        ASSERT_EQ(s.update(CommandCode::kConfirm, {}), flow::StorySceneController::kStatusRunning);
        EXPECT_EQ(s.update(skip.command, skip.mouse), flow::StorySceneController::kStatusFinished);
        EXPECT_TRUE(s.skipped());
    }
}

TEST_F(StoryScene, TheCastIsTheProtagonistAndTheLastOtherSpeaker) {
    // Narration: nobody stands; then the protagonist on the left and whoever spoke last.
    EXPECT_EQ(scene.cast_of(0).left, 0);
    EXPECT_EQ(scene.cast_of(0).right, 0);
    EXPECT_EQ(scene.cast_of(1).left, 10);
    EXPECT_EQ(scene.cast_of(1).right, 1);
    EXPECT_EQ(scene.cast_of(2).right, 1) << "the protagonist answering keeps Aoi on stage";
    EXPECT_EQ(scene.cast_of(3).right, 9);
    // The speaker is drawn lit, the other dimmed.
    ASSERT_EQ(scene.update(CommandCode::kNone, {}), flow::StorySceneController::kStatusRunning);
    pt::clear_draws();
    ASSERT_EQ(scene.update(CommandCode::kConfirm, {}), flow::StorySceneController::kStatusRunning);
    bool aoi_lit = false;
    bool protagonist_dim = false;
    for (const auto& d : pt::draws()) {
        // Each match overwrites the flag, so the last draw of a picture in this frame decides. Red
        // at 255 counts as lit, anything lower as dimmed.
        if (d.image == "graphic\\stand_aoi.png") aoi_lit = d.r == 255;
        if (d.image == "graphic\\stand_player.png") protagonist_dim = d.r < 255;
    }
    EXPECT_TRUE(aoi_lit);
    EXPECT_TRUE(protagonist_dim);
}

TEST(StoryScript, EveryChapterHasItsStageMusicOpponentsAndScene) {
    // Chapters 0 and 3 play on the same stage, so five chapters need only four stages.
    const std::array<int, 5> stages{0, 1, 2, 0, 3};
    for (int n = 0; n < flow::kChapterCount; ++n) {
        SCOPED_TRACE(n);
        const flow::Chapter& c = flow::chapter(n);
        EXPECT_EQ(c.stage, stages[static_cast<std::size_t>(n)]);
        EXPECT_GE(c.track, 3);
        EXPECT_LE(c.track, 6);
        EXPECT_FALSE(c.scene.empty());
        EXPECT_FALSE(c.title.empty());
        for (int o : c.opponents) {
            EXPECT_GE(o, 1);
            EXPECT_LE(o, 9);
        }
        // Three opponents give three pairs, and all three are compared, so nobody sits at the
        // table twice.
        EXPECT_NE(c.opponents[0], c.opponents[1]);
        EXPECT_NE(c.opponents[1], c.opponents[2]);
        EXPECT_NE(c.opponents[0], c.opponents[2]);
    }
    EXPECT_FALSE(flow::ending_scene().empty());
    EXPECT_EQ(flow::staff_roll().back(), "おしまい");
}

}  // namespace
