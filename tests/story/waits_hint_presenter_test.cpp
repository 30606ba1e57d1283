// The waits hint through a real match on the battle screen: it shows up when seat 0 waits,
// never draws while a cut-in or panel lies over the table, and H's switch takes it away.
#include <gtest/gtest.h>

#include "flow/story_flow.h"
#include "flow/waits_hint_presenter.h"
#include "match/match_controller.h"
#include "selfplay/autopilot.h"
#include "story_test_support.h"
#include "view/battle/battle_view.h"
#include "view/scene_tables.h"

namespace {

namespace pt = platform::testing;

class WaitsHintPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(story_test::world().ready) << platform::last_error();
        flow::set_waits_hint_enabled(true);
    }
    void TearDown() override {
        pt::record_draws(false);
        flow::set_waits_hint_enabled(true);
    }
};

TEST_F(WaitsHintPresenterTest, ShowsWhileSeatZeroWaitsAndNeverOverACutInOrPanel) {
    // Chapter 1 deals its quota tiles, six of a yaku's seven: the hand often waits at once.
    flow::ProgressStore store("", nullptr);
    const match::MatchSettings settings = flow::StoryFlow(store, 1).match_settings();
    int frames_with_hint = 0;
    int frames_covered = 0;
    bool switched_off = false;
    for (std::uint32_t seed = 1; seed < 6 && !switched_off; ++seed) {
        platform::seed_random(seed);
        view::BattleView screen;
        match::MatchController m(settings, screen);
        ASSERT_TRUE(m.reset_hand_state());
        flow::WaitsHintPresenter hint;
        match::Autopilot pilot;
        pt::record_draws(true);
        for (int f = 0; f < 20000 && m.state() != match::kRetryPrompt && m.state() != match::kFinished; ++f) {
            const int status = m.update(pilot.next(m));
            ASSERT_NE(status, match::kUpdateFailure) << m.failure_reason();
            pt::advance_clock(16);
            view::poll_scene_tables();
            pt::clear_draws();
            const view::WaitsHintPicture before = hint.drawn();
            ASSERT_TRUE(hint.update(m, screen));
            if (screen.saved_count() != 0) {
                ++frames_covered;
                EXPECT_TRUE(pt::draws().empty()) << "drew over something open, state " << m.state();
                EXPECT_EQ(hint.drawn(), before);
            }
            if (hint.drawn().panel) ++frames_with_hint;
            if (hint.drawn().panel && screen.saved_count() == 0 && !switched_off) {
                // H: the hint goes at the next update, and stays away while off.
                flow::set_waits_hint_enabled(false);
                pt::clear_draws();
                ASSERT_TRUE(hint.update(m, screen));
                EXPECT_FALSE(hint.drawn().panel);
                EXPECT_FALSE(pt::draws().empty()) << "the felt goes back";
                pt::clear_draws();
                ASSERT_TRUE(hint.update(m, screen));
                EXPECT_TRUE(pt::draws().empty()) << "nothing more to draw";
                flow::set_waits_hint_enabled(true);
                switched_off = true;
            }
        }
        pt::record_draws(false);
    }
    EXPECT_TRUE(switched_off) << "no seed showed the hint";
    EXPECT_GT(frames_with_hint, 0);
    EXPECT_GT(frames_covered, 0) << "the matches opened no cut-in or panel: nothing was tried";
}

}  // namespace
