// The seven role objects of a seat over one record, and the seats' two outside ports.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "players/com_claim_decider.h"
#include "players/com_discard_chooser.h"
#include "players/human_cursor.h"
#include "players/seat_actions.h"
#include "players/seat_claims.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

using RolesTest = SeatTest;

// Built the way a match sets up a seat: the status object from the setup, the others from
// the seat number, then every reset through the base.
std::vector<std::unique_ptr<SeatStatus>> make_roles(Table& table, int seat) {
    SeatSetup setup;
    setup.seat = seat;
    setup.character = mosaiq::kHonoka;
    std::vector<std::unique_ptr<SeatStatus>> roles;
    roles.push_back(std::make_unique<SeatStatus>(table, setup));
    roles.push_back(std::make_unique<SeatHand>(table, seat));
    roles.push_back(std::make_unique<SeatActions>(table, seat));
    roles.push_back(std::make_unique<HumanCursor>(table, seat));
    roles.push_back(std::make_unique<ComDiscardChooser>(table, seat));
    roles.push_back(std::make_unique<SeatClaims>(table, seat));
    roles.push_back(std::make_unique<ComClaimDecider>(table, seat));
    return roles;
}

TEST_F(RolesTest, AllRolesShareOneRecordAndOnlyTheStatusResetTouchesIt) {
    auto roles = make_roles(table, 2);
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

// Wall picks: random(81) = r gives kind (r mod 9) + 1 for r from 1 on.
constexpr int pick_for(TileId kind) { return kind == 1 ? 9 : kind - 1; }

// Each match acts on its own table: roles over one table never reach another's seats or wall,
// and a copy of a table goes its own way from the moment it is made.
TEST_F(RolesTest, TablesKeepTheirSeatsAndWallsApart) {
    Table other;
    other.sounds = &sounds;
    other.screen = &screen;
    setup_seat(1, mosaiq::kNina);
    SeatStatus(other, SeatSetup{1, mosaiq::kAoi, 0, {}, 0}).reset();
    give(1, "1 2 3 4 5 6 7 8");

    SeatActions here(table, 1);
    SeatActions there(other, 1);
    random.push({0, pick_for(6)});
    ASSERT_TRUE(here.draw_plain());
    EXPECT_EQ(rec(1).hand_count, 9);
    EXPECT_EQ(other.seat(1)->hand_count, 0) << "the other table's seat drew nothing";
    EXPECT_EQ(table.tile_wall().remaining(), mosaiq::kWallSize - 1);
    EXPECT_EQ(other.tile_wall().remaining(), mosaiq::kWallSize);
    EXPECT_EQ(there.character(), mosaiq::kAoi);
    EXPECT_EQ(here.character(), mosaiq::kNina);

    // A look-ahead on a copy leaves the table it came from as it was.
    Table trial = table;
    const SeatRecord before = rec(1);
    SeatActions tried(trial, 1);
    ASSERT_TRUE(tried.discard(0));
    ASSERT_TRUE(tried.after_discard());
    EXPECT_EQ(trial.seat(1)->river_count, 1);
    EXPECT_EQ(rec(1), before);
    EXPECT_EQ(table.wall, trial.wall) << "a discard takes nothing from the wall";
}

TEST_F(RolesTest, CursorPositionIsTheSubclassesOwn) {
    give(0, "1 2 3 4 5 6 7 8 9");
    table.seat(0)->hand[6].cursor = 1;
    HumanCursor cursor(table, 0);
    ComDiscardChooser chooser(table, 0);
    SeatActions& as_actions = chooser;
    EXPECT_EQ(SeatActions(table, 0).cursor_position(), 6);   // the first lit slot
    EXPECT_EQ(as_actions.cursor_position(), 0);       // the chosen position
    ASSERT_TRUE(cursor.move_cursor(3, 0));
    SeatActions& human = cursor;
    EXPECT_EQ(human.cursor_position(), 3);
    EXPECT_TRUE(human.clear_cursor_and_show());
    EXPECT_EQ(rec(0).hand[3].cursor, 0);
    EXPECT_EQ(rec(0).hand[6].cursor, 1);
}


// Card 5 repeats the seat's previous draw. That state belongs to the seat, whichever role
// draws, and starts afresh with every hand.
TEST_F(RolesTest, Card5StateIsTheSeatsAndEndsWithTheHand) {
    using Maker = std::unique_ptr<SeatActions> (*)(Table&, int);
    struct Role {
        const char* name;
        Maker make;
    };
    const Role roles[] = {
        {"actions", [](Table& t, int s) -> std::unique_ptr<SeatActions> { return std::make_unique<SeatActions>(t, s); }},
        {"human cursor", [](Table& t, int s) -> std::unique_ptr<SeatActions> { return std::make_unique<HumanCursor>(t, s); }},
        {"discard chooser",
         [](Table& t, int s) -> std::unique_ptr<SeatActions> { return std::make_unique<ComDiscardChooser>(t, s); }},
    };
    constexpr int kSeat = 3;
    const auto discard_high = [this](SeatActions& a) {
        // The sorted hand ends in its highest kind just before the tile drawn.
        ASSERT_TRUE(a.discard(rec(kSeat).hand_count - 2));
        ASSERT_TRUE(a.after_discard());
    };
    for (const Role& role : roles) {
        SCOPED_TRACE(role.name);
        mosaiq::TileWall wall = table.tile_wall();
        wall.reset();
        setup_seat(kSeat, mosaiq::kKurumi);
        std::unique_ptr<SeatActions> drawer = role.make(table, kSeat);
        ASSERT_TRUE(drawer->reset());
        SeatActions other(table, kSeat);

        // First hand: a 6, then card 5 repeats it once before the hand ends.
        give(kSeat, "1 3 4 5 7 8 9 9");
        random.push({0, pick_for(6)});
        ASSERT_TRUE(drawer->draw_plain());
        discard_high(*drawer);
        drawer->set_card_state(mosaiq::card::kTileHarvest, 1);
        random.push({0});
        ASSERT_TRUE(drawer->draw_plain());
        ASSERT_EQ(drawer->count_in_hand(6), 2);
        EXPECT_EQ(other.harvest_count(), 2) << "another role sees the same count";
        EXPECT_EQ(other.last_added(), 6);

        // The next hand starts as a match starts it: the hand reset, then each role's own.
        ASSERT_TRUE(hand_reset(kSeat));
        ASSERT_TRUE(drawer->reset());
        ASSERT_TRUE(other.reset());
        EXPECT_EQ(drawer->last_added(), 255);
        EXPECT_EQ(drawer->harvest_count(), 1);

        // Card 5 before any draw of this hand has no kind to repeat: the old 6 is not it.
        give(kSeat, "1 3 4 5 7 8 9 9");
        drawer->set_card_state(mosaiq::card::kTileHarvest, 1);
        random.push({0, pick_for(2)});
        ASSERT_TRUE(drawer->draw_plain());
        EXPECT_EQ(drawer->last_added(), 2);
        EXPECT_EQ(drawer->card_state(mosaiq::card::kTileHarvest), 0);
        EXPECT_EQ(wall.count_drawn(6), 2) << "no 6 taken in this hand";

        // Played again, it gives its full two repeats.
        drawer->set_card_state(mosaiq::card::kTileHarvest, 1);
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(n);
            discard_high(*drawer);
            random.push({0});
            ASSERT_TRUE(n == 0 ? drawer->draw_plain() : other.draw_plain());
            EXPECT_EQ(drawer->last_added(), 2);
        }
        EXPECT_EQ(drawer->count_in_hand(2), 3);
        EXPECT_EQ(drawer->card_state(mosaiq::card::kTileHarvest), 0);
        EXPECT_EQ(drawer->harvest_count(), 1);
    }
}

TEST_F(RolesTest, ATableWithoutPortsFallsBackToTheSharedManagerAndAScreenThatDrawsNothing) {
    setup_seat(1, mosaiq::kNina);
    SeatActions a(table, 1);
    give(1, "1 2 3 4 5 6 7 8 9");
    a.set_card_state(mosaiq::card::kSilentTax, 1);
    // Attached, the discard's sound and the card-10 redraw reach the test's recorders.
    ASSERT_TRUE(a.discard(8));
    EXPECT_TRUE(a.after_discard());
    EXPECT_EQ(sounds.played, std::vector<int>{audio::kEffectDiscard});
    EXPECT_EQ(screen.points_calls, (std::vector<RecordingBattleScreen::PointsCall>{{1, 295}}));

    table.sounds = nullptr;
    table.screen = nullptr;
    EXPECT_NE(&table.screen_port(), static_cast<BattleScreenPort*>(&screen));
    // Unit tests load no sounds: the shared manager answers now, and its play fails.
    EXPECT_FALSE(table.play_effect(audio::kEffectDraw));
    random.push({0, 3});
    EXPECT_TRUE(a.draw_plain()) << "a silent draw still draws";
    EXPECT_EQ(rec(1).hand_count, 9);
    ASSERT_TRUE(a.discard(8));
    EXPECT_TRUE(a.after_discard()) << "the screen without a view answers true";
    EXPECT_EQ(a.points(), 290);
    EXPECT_TRUE(a.declare_reach(1));
    // Nothing reached the detached recorders.
    EXPECT_EQ(sounds.played, std::vector<int>{audio::kEffectDiscard});
    EXPECT_EQ(screen.points_calls, (std::vector<RecordingBattleScreen::PointsCall>{{1, 295}}));
    EXPECT_EQ(screen.flashes, 0);
}

}  // namespace
}  // namespace players::test
