// Calls on discards: ron and pon, the called-tile marks, and the computer's pon decision.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "players/com_claim_decider.h"
#include "players/seat_claims.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

class ClaimsTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        for (int s = 0; s < kSeatCount; ++s) setup_seat(s, mosaiq::kAoi + s);
    }
    std::vector<TileId> hand_tiles(int seat) const {
        return tiles_of(rec(seat).hand, rec(seat).hand_count);
    }
};

TEST_F(ClaimsTest, CanRonOnTheWinningTileButNeverTheJoker) {
    struct Case {
        const char* hand;
        const char* melds;
        TileId tile;
        bool ron;
    };
    const Case cases[] = {
        {"1 1 1 2 2 2 4 4", "", 4, true},
        {"1 1 1 2 2 2 4 4", "", 0, false},     // the joker would complete it, but is refused
        {"1 1 1 2 2 2 4 4", "", 255, false},
        {"1 1 1 2 2 2 4 4", "", 5, false},
        {"2 2 2 4 4", "1 1 1", 4, true},
        {"1 1 1 2 2 2 4 4 9", "", 4, true},    // only the first eight tiles count
        {"1 1 1 2 2 J 4 4", "", 4, true},
    };
    SeatClaims claims(table, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hand << " + " << c.tile);
        give(2, c.hand, c.melds);
        EXPECT_EQ(claims.can_ron(c.tile), c.ron);
    }
}

// The same eight tiles are asked about every discard; the answer must still follow the
// rules tables when they are loaded again.
TEST_F(ClaimsTest, CanRonFollowsTheYakuTable) {
    SeatClaims claims(table, 3);
    give(3, "1 2 3 4 5 6 7 8");
    EXPECT_FALSE(claims.can_ron(9));   // no three sets
    mosaiq::YakuTable yaku;
    ASSERT_TRUE(yaku.load_bytes(platform::utf8_to_cp932("全部,9,-,-,-,-,-,-,-,-,-") + "\r\n").ok);
    EXPECT_TRUE(claims.can_ron(9));   // any nine tiles
    yaku.clear();
    EXPECT_FALSE(claims.can_ron(9));
}

TEST_F(ClaimsTest, CanPonNeedsAPairInHand) {
    SeatClaims claims(table, 1);
    give(1, "3 3 4 5 6 7 8 9");
    EXPECT_TRUE(claims.can_pon(3));
    EXPECT_FALSE(claims.can_pon(4));
    EXPECT_FALSE(claims.can_pon(255));
    give(1, "3 4 5 6 7 8 9 3", "");
    table.seat(1)->hand_count = 7;   // the second 3 is beyond the hand in use
    EXPECT_FALSE(claims.can_pon(3));
}

// A pon leaves the seat something to discard: once after a call on a discard (hand and
// sets hold 8), twice after card 4's pon in the seat's own turn (they hold 9).
TEST_F(ClaimsTest, PonNeedsAPairRoomForTheSetAndATileForEachDiscardAfter) {
    struct Case {
        const char* hand;
        const char* melds;
        TileId tile;
        bool allowed;
    };
    const Case cases[] = {
        {"3 3 4 5 6 7 8 9", "", 3, true},           // first call
        {"1 1 4 5 6", "2 2 2", 1, true},            // second call leaves three
        {"1 1", "2 2 2 3 3 3", 1, false},           // a third call would empty the hand
        {"1 1 4", "2 2 2 3 3 3", 1, false},         // card 4: one tile for two discards
        {"1 1 4 5 6 7", "2 2 2", 1, true},          // card 4: four tiles for two discards
        {"1 1 4 5 6 7 8 9 9", "", 9, true},         // card 4 on a full hand
        {"1 1 1", "2 2 2 3 3 3", 1, false},         // card 4 with three of the kind: still one
        {"1 1", "2 2 2 3 3 3 4 4 4", 1, false},     // no room for a fourth set
        {"1 3 5 6 7 8 9 2", "", 3, false},          // no pair
        {"3 3 4 5 6 7 8 9", "", 255, false},
    };
    SeatClaims claims(table, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hand << " / " << c.melds << " + " << c.tile);
        give(2, c.hand, c.melds);
        EXPECT_EQ(claims.can_pon(c.tile), c.allowed);
        const SeatRecord before = rec(2);
        EXPECT_EQ(claims.pon(c.tile), c.allowed) << "pon refuses what can_pon refuses";
        if (c.allowed) {
            EXPECT_GE(rec(2).hand_count, 1);
        } else {
            EXPECT_EQ(rec(2), before);
        }
    }
}

TEST_F(ClaimsTest, PonMovesThePairIntoANewSet) {
    SeatClaims claims(table, 3);
    give(3, "1 1 1 3 3 5 6 7");
    ASSERT_TRUE(claims.pon(3));
    EXPECT_EQ(hand_tiles(3), hand("1 1 1 5 6 7"));
    EXPECT_EQ(rec(3).hand[6].tile, 255);
    EXPECT_EQ(rec(3).hand[7].tile, 255);
    EXPECT_EQ(rec(3).meld_count, 3);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(rec(3).melds[static_cast<std::size_t>(m)], (TileSlot{3, 0, 0x88, 0, 0}));
    }
    EXPECT_EQ(sounds.played, std::vector<int>{audio::kEffectTileOpen});

    // A second set goes behind the first.
    give(3, "1 1 1 5 6 7", "3 3 3");
    ASSERT_TRUE(claims.pon(1));
    EXPECT_EQ(hand_tiles(3), hand("1 5 6 7"));
    EXPECT_EQ(tiles_of(rec(3).melds, rec(3).meld_count), hand("3 3 3 1 1 1"));
}

TEST_F(ClaimsTest, PonIsRefusedWithoutAPairOrRoomForTheSet) {
    SeatClaims claims(table, 0);
    give(0, "1 3 5 6 7 8 9 2");
    const SeatRecord before = rec(0);
    EXPECT_FALSE(claims.pon(3));
    EXPECT_FALSE(claims.pon(4));
    EXPECT_EQ(rec(0), before);
    give(0, "1 1", "2 2 2 3 3 3 4 4 4");
    const SeatRecord full = rec(0);
    EXPECT_FALSE(claims.pon(1));
    EXPECT_EQ(rec(0), full);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(ClaimsTest, CalledTilesStayInTheRiver) {
    SeatClaims claims(table, 1);
    give_river(1, "4 7 2");
    table.seat(1)->river[1].cursor = 1;
    EXPECT_TRUE(claims.mark_called(0));
    EXPECT_EQ(claims.river_tile(0), 4);
    EXPECT_EQ(rec(1).river[0].claimed, 1);
    EXPECT_TRUE(claims.unmark_and_mark_called(1));
    EXPECT_EQ(rec(1).river[1].cursor, 0);
    EXPECT_EQ(rec(1).river[1].claimed, 1);
    EXPECT_EQ(claims.river_tile(1), 7);
    EXPECT_EQ(rec(1).river_count, 3);

    EXPECT_TRUE(claims.mark_called(3));   // river_count itself is allowed
    EXPECT_FALSE(claims.mark_called(4));
    EXPECT_FALSE(claims.unmark_and_mark_called(4));
    EXPECT_FALSE(claims.mark_called(-1));
    EXPECT_TRUE(claims.set_river_cursor(2, 1));
    EXPECT_EQ(rec(1).river[2].cursor, 1);
    EXPECT_FALSE(claims.set_river_cursor(4, 1));
    give_river(1, "1 1 1 1 2 2 2 2 3 3 3 3 4 4 4 4");
    EXPECT_FALSE(claims.mark_called(16));
    EXPECT_FALSE(claims.unmark_and_mark_called(16));
    EXPECT_FALSE(claims.set_river_cursor(16, 1));
}

TEST_F(ClaimsTest, WinningOnADiscard) {
    sounds.succeed = false;
    SeatClaims claims(table, 2);
    give(2, "1 1 1 2 2 2 4 4");
    table.seat(2)->hand[0].face = kFaceDown;
    EXPECT_TRUE(claims.show_hand_for_call());
    EXPECT_EQ(rec(2).hand[0].face, kFaceUp);
    EXPECT_TRUE(claims.add_won_tile(4));
    EXPECT_EQ(hand_tiles(2), hand("1 1 1 2 2 2 4 4 4"));
    EXPECT_EQ(claims.last_added(), 4);
    EXPECT_FALSE(claims.add_won_tile(5));   // no tenth slot
}

TEST_F(ClaimsTest, ResetsTouchNothing) {
    give(1, "1 2 3");
    const SeatRecord before = rec(1);
    SeatClaims claims(table, 1);
    ComClaimDecider decider(table, 1);
    EXPECT_TRUE(claims.reset());
    EXPECT_TRUE(decider.reset());
    EXPECT_EQ(rec(1), before);
    EXPECT_TRUE(random.limits.empty());
}

TEST_F(ClaimsTest, WantsPonByCharacter) {
    struct Case {
        CharacterId character;
        int threshold;
    };
    const Case cases[] = {{mosaiq::kAoi, 3},     {mosaiq::kKurumi, 20}, {mosaiq::kTsubaki, 3},
                          {mosaiq::kRosalie, 5},  {mosaiq::kShiori, 5},  {mosaiq::kNina, 10},
                          {mosaiq::kHonoka, 5},   {mosaiq::kElise, 5},   {mosaiq::kOrchid, 10},
                          {mosaiq::kProtagonist, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        setup_seat(3, c.character);
        ComClaimDecider decider(table, 3);
        random.push({0, c.threshold - 1, c.threshold, 99});
        EXPECT_TRUE(decider.wants_pon());
        EXPECT_TRUE(decider.wants_pon());
        EXPECT_FALSE(decider.wants_pon());
        EXPECT_FALSE(decider.wants_pon());
    }
}

TEST_F(ClaimsTest, NoPonWhileCard5IsInForce) {
    setup_seat(3, mosaiq::kNina);
    ComClaimDecider decider(table, 3);
    decider.set_card_state(mosaiq::card::kTileHarvest, 1);
    random.push({0});
    EXPECT_FALSE(decider.wants_pon());
    EXPECT_TRUE(random.limits.empty());
    decider.set_card_state(mosaiq::card::kTileHarvest, 0);
    EXPECT_TRUE(decider.wants_pon());
}

}  // namespace
}  // namespace players::test
