// The strong computer player: what it counts as unseen, and the choices that follow from it.
#include <gtest/gtest.h>

#include "players/strong_player.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

class StrongTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        for (int s = 0; s < kSeatCount; ++s) setup_seat(s, mosaiq::kProtagonist);
        // The deal: four hands of eight have left the wall.
        use_up_wall(32);
    }
    // Seat 2 declares reach on its first river tile; the rest of `river` came after.
    void reach(int seat, std::string_view river) {
        give_river(seat, river);
        table.seat(seat)->reach_state = kReach;
        table.seat(seat)->reach_discard_index = 0;
    }
    TileId discard_of(int seat) {
        const int p = StrongPlayer(table, seat).choose_discard();
        EXPECT_NE(p, kNoIndex);
        return p == kNoIndex ? mosaiq::kNoTile : rec(seat).hand[static_cast<std::size_t>(p)].tile;
    }
};

TEST_F(StrongTest, UnseenCountsOnlyWhatTheSeatCannotSee) {
    give(1, "1 1 2 3 4 5 6 J 9", "7 7 7");
    give_river(1, "8");
    give(2, "9 9 9 9 9 9 9 9");
    give(3, "2 2 2 3 3 3", "4 4 4");
    give_river(3, "5 6");
    // Seat 3 took a 6 from seat 0's river: the tile lies in its meld and counts once.
    give_river(0, "6 1");
    table.seat(0)->river[0].claimed = 1;
    table.seat(3)->melds[3].tile = 6;   // a second called set, of the 6 taken
    table.seat(3)->melds[4].tile = 6;
    table.seat(3)->melds[5].tile = 6;
    table.seat(3)->meld_count = 6;

    const TileCounts unseen = unseen_counts(table, 1);
    //                 J  1  2  3  4  5  6  7  8  9
    const TileCounts want{0, 6, 8, 8, 5, 7, 4, 6, 8, 8};
    EXPECT_EQ(unseen, want);

    // Another seat's hand and the wall's drawn tiles are none of the seat's business.
    Table other = table;
    other.seat(2)->hand.fill({});
    other.seat(2)->hand_count = 0;
    other.seat(3)->hand[0].tile = 9;
    other.wall = mosaiq::WallState{};
    EXPECT_EQ(unseen_counts(other, 1), want);
    EXPECT_NE(unseen_counts(table, 2), want) << "seat 2 sees its own hand";
}

TEST_F(StrongTest, KeepsTheWaitWithMoreLiveTiles) {
    // Either single leaves a wait: throw the 5 and wait on the 3, or the 3 and wait on the 5.
    struct Case {
        const char* name;
        const char* seen;   // in seat 3's river
        TileId thrown;
    };
    const Case cases[] = {
        {"the 3s are nearly gone", "3 3 3 3 3 3 3", 3},
        {"the 5s are nearly gone", "5 5 5 5 5 5 5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        give(1, "1 1 1 2 2 2 3 5 J");
        give_river(3, c.seen);
        EXPECT_EQ(discard_of(1), c.thrown);
        const int reach_at = StrongPlayer(table, 1).reach_discard();
        ASSERT_NE(reach_at, kNoIndex);
        EXPECT_EQ(rec(1).hand[static_cast<std::size_t>(reach_at)].tile, c.thrown);
    }
}

TEST_F(StrongTest, AWeakHandThrowsOnlyWhatTheReachingSeatCannotWinOn) {
    // Pairs and a lone 9: alone at the table the 9 goes first.
    give(1, "1 1 2 2 3 3 4 4 9");
    EXPECT_EQ(discard_of(1), 9);

    // Seat 2 is in reach and has since thrown the 1 to 4 and the 6 to 8 itself, so it cannot
    // wait on them; only the 9 (and the 5) could still win it the hand.
    reach(2, "5 1 2 3 4 6 7 8");
    const TileId thrown = discard_of(1);
    EXPECT_GE(thrown, 1);
    EXPECT_LE(thrown, 4);
    const StrongPlayer me(table, 1);
    EXPECT_EQ(me.reach_risk(1), 0.0);
    EXPECT_EQ(me.deal_in_risk(mosaiq::kJoker), 0.0) << "nobody wins on a thrown joker";
    EXPECT_GT(me.reach_risk(9), 0.0);
    // The 5 went out before the reach, as a lone tile: a far less likely wait than the 9.
    EXPECT_LT(me.reach_risk(5), me.reach_risk(9) / 2);

    // A tile another seat threw after the reach would have been won on: safe as well.
    give_river(3, "- 9");
    EXPECT_EQ(StrongPlayer(table, 1).reach_risk(9), 0.0);
}

TEST_F(StrongTest, FoldsAgainstAReachWithAPoorHandButNotWithAWinningWait) {
    // Seat 1's hand is far from winning. Alone at the table it keeps its middle kinds...
    give(1, "1 2 3 4 5 6 7 8 8");
    give_river(2, "1 4");
    ASSERT_NE(discard_of(1), 4);
    // ...but once seat 2 has reached and thrown a 4 since, it throws the 4, the only kind
    // that cannot deal in.
    reach(2, "1 4");
    EXPECT_EQ(discard_of(1), 4);
    // One tile from winning on a live wait, it keeps the wait and throws the stray tile.
    give(1, "2 2 2 3 3 3 5 6 6");
    EXPECT_EQ(discard_of(1), 5);
}

TEST_F(StrongTest, ReachWhenTheWaitHasTimeAndTilesLeft) {
    struct Case {
        const char* name;
        int wall_drawn;   // tiles gone from the wall
        int points;
        const char* melds;
        bool reach;
    };
    // Seats 2 and 3 reached, and between them threw every kind since: their chips lie on the
    // table for whoever wins next in reach, and no discard of a reach can deal in to them.
    reach(2, "9 1 2 3 4 5 6 7 8");
    reach(3, "1 9 2 3 4 5 6 7 8");
    const Case cases[] = {
        {"early, a live wait, two chips to take", 32, kStartingPoints, "", true},
        {"no own draw left", 79, kStartingPoints, "", false},
        {"cannot pay the chip", 32, kReachCost - 1, "", false},
        {"an open hand cannot reach", 32, kStartingPoints, "1 1 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.wall = mosaiq::WallState{};
        use_up_wall(c.wall_drawn);
        table.seat(1)->points = c.points;
        if (c.melds[0] != '\0')
            give(1, "2 2 2 3 5 J", c.melds);
        else
            give(1, "1 1 1 2 2 2 3 5 J", c.melds);
        EXPECT_EQ(StrongPlayer(table, 1).wants_reach(), c.reach);
    }
    // Seat 3's reach is fresh, nothing thrown since: a reach would throw every later tile
    // blind into it, so the seat stays silent and free to fold.
    table.wall = mosaiq::WallState{};
    use_up_wall(32);
    give(1, "1 1 1 2 2 2 3 5 J");
    reach(3, "1");
    EXPECT_FALSE(StrongPlayer(table, 1).wants_reach());
    // No wait, no reach.
    give(1, "1 1 2 2 3 3 4 4 9");
    EXPECT_FALSE(StrongPlayer(table, 1).wants_reach());
}

TEST_F(StrongTest, PonOnlyWhenItBringsTheWinCloser) {
    struct Case {
        const char* name;
        const char* hand;   // eight tiles, waiting for another seat's discard
        TileId offered;
        bool pon;
    };
    const Case cases[] = {
        {"the set makes the hand one from winning", "1 1 2 2 2 3 3 9", 1, true},
        {"a closed wait is worth more than an open one", "1 1 2 2 2 3 3 3", 1, false},
        {"one of the kind is not enough", "1 2 2 2 3 3 4 9", 1, false},
        {"never on a joker", "J J 2 2 2 3 3 9", mosaiq::kJoker, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        give(1, c.hand);
        EXPECT_EQ(StrongPlayer(table, 1).wants_pon(c.offered), c.pon);
    }
}

TEST_F(StrongTest, DecidesTheSameWithoutAnyChance) {
    give(1, "1 1 2 3 4 5 6 7 9");
    random.push({5, 5, 5});
    const int first = StrongPlayer(table, 1).choose_discard();
    EXPECT_EQ(StrongPlayer(table, 1).choose_discard(), first);
    EXPECT_TRUE(random.limits.empty()) << "the strong player draws nothing from the dice";
}

}  // namespace
}  // namespace players::test
