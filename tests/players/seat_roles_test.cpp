// The eight role objects of a seat over one record, and the seats' two outside ports.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "players/com_claim_decider.h"
#include "players/com_discard_chooser.h"
#include "players/human_cursor.h"
#include "players/seat_actions.h"
#include "players/seat_claims.h"
#include "players/seat_claims_spare.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

using RolesTest = SeatTest;

// Built the way a match sets up a seat: the status object from the setup, the others from
// the seat number, then every reset through the base.
std::vector<std::unique_ptr<SeatStatus>> make_roles(int seat) {
    SeatSetup setup;
    setup.seat = seat;
    setup.character = mosaiq::kHonoka;
    std::vector<std::unique_ptr<SeatStatus>> roles;
    roles.push_back(std::make_unique<SeatStatus>(setup));
    roles.push_back(std::make_unique<SeatHand>(seat));
    roles.push_back(std::make_unique<SeatActions>(seat));
    roles.push_back(std::make_unique<HumanCursor>(seat));
    roles.push_back(std::make_unique<ComDiscardChooser>(seat));
    roles.push_back(std::make_unique<SeatClaims>(seat));
    roles.push_back(std::make_unique<SeatClaimsSpare>(seat));
    roles.push_back(std::make_unique<ComClaimDecider>(seat));
    return roles;
}

TEST_F(RolesTest, AllRolesShareOneRecordAndOnlyTheStatusResetTouchesIt) {
    auto roles = make_roles(2);
    for (auto& role : roles) EXPECT_TRUE(role->reset());
    give(2, "1 2 3 4 5 6 7 8 9");

    // A change through any role is seen through every other.
    roles[5]->add_points(25);
    for (auto& role : roles) EXPECT_EQ(role->points(), 325);
    auto& actions = static_cast<SeatActions&>(*roles[2]);
    ASSERT_TRUE(actions.discard(0));
    EXPECT_EQ(static_cast<SeatClaims&>(*roles[5]).river_tile(0), 1);

    const SeatRecord before = rec(2);
    for (std::size_t i = 1; i < roles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(roles[i]->reset());
        EXPECT_EQ(rec(2), before);
    }
    EXPECT_TRUE(roles[0]->reset());
    EXPECT_EQ(rec(2).river_count, 0);
    EXPECT_EQ(rec(2).points, 325);
}

TEST_F(RolesTest, CursorPositionIsTheSubclassesOwn) {
    give(0, "1 2 3 4 5 6 7 8 9");
    seat_record(0)->hand[6].cursor = 1;
    HumanCursor cursor(0);
    ComDiscardChooser chooser(0);
    SeatActions& as_actions = chooser;
    EXPECT_EQ(SeatActions(0).cursor_position(), 6);   // the first lit slot
    EXPECT_EQ(as_actions.cursor_position(), 0);       // the chosen position
    ASSERT_TRUE(cursor.move_cursor(3, 0));
    SeatActions& human = cursor;
    EXPECT_EQ(human.cursor_position(), 3);
    EXPECT_TRUE(human.clear_cursor_and_show());
    EXPECT_EQ(rec(0).hand[3].cursor, 0);
    EXPECT_EQ(rec(0).hand[6].cursor, 1);
}

TEST_F(RolesTest, DetachedPortsFallBackToTheSharedManagerAndAScreenThatDrawsNothing) {
    setup_seat(1, mosaiq::kNina);
    SeatActions a(1);
    give(1, "1 2 3 4 5 6 7 8 9");
    a.set_card_state(mosaiq::card::kSilentTax, 1);
    // Attached, the discard's sound and the card-10 redraw reach the test's recorders.
    ASSERT_TRUE(a.discard(8));
    EXPECT_TRUE(a.after_discard());
    EXPECT_EQ(sounds.played, std::vector<int>{app::kEffectDiscard});
    EXPECT_EQ(screen.points_calls, (std::vector<RecordingBattleScreen::PointsCall>{{1, 295}}));

    set_sound_effect_manager(nullptr);
    set_battle_screen_port(nullptr);
    EXPECT_NE(&battle_screen_port(), static_cast<BattleScreenPort*>(&screen));
    // Unit tests load no sounds: the shared manager answers now, and its play fails.
    EXPECT_FALSE(play_effect(app::kEffectDraw));
    random.push({0, 3});
    EXPECT_TRUE(a.draw_plain()) << "a silent draw still draws";
    EXPECT_EQ(rec(1).hand_count, 9);
    ASSERT_TRUE(a.discard(8));
    EXPECT_TRUE(a.after_discard()) << "the screen without a view answers true";
    EXPECT_EQ(a.points(), 290);
    EXPECT_TRUE(a.declare_reach(1));
    // Nothing reached the detached recorders.
    EXPECT_EQ(sounds.played, std::vector<int>{app::kEffectDiscard});
    EXPECT_EQ(screen.points_calls, (std::vector<RecordingBattleScreen::PointsCall>{{1, 295}}));
    EXPECT_EQ(screen.flashes, 0);
}

}  // namespace
}  // namespace players::test
