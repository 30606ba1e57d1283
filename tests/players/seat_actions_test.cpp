// The actions role: draws and the draw-bending cards, tenpai search, reach, discard, marks.
#include "players/seat_actions.h"

#include <gtest/gtest.h>

#include "players/seat_claims.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

namespace card = mosaiq::card;

// Wall picks: random(81) = r gives the joker for 0, else kind (r mod 9) + 1.
constexpr int pick_for(TileId kind) { return kind == 0 ? 0 : kind == 1 ? 9 : kind - 1; }

// Every test starts with all the seats set up, each with its own character. The role objects keep
// working on the table's records, so a test can change a record through the table and see the
// effect through a role made earlier.
class ActionsTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        for (int s = 0; s < kSeatCount; ++s) setup_seat(s, mosaiq::kAoi + s);
    }
    // Reads only the first hand_count slots, so a tile left beyond the hand in use does not show
    // up here.
    std::vector<TileId> hand_tiles(int seat) const {
        return tiles_of(rec(seat).hand, rec(seat).hand_count);
    }
    // The SeatHand is a temporary: the card state it writes stays in the table, where the
    // SeatActions under test finds it.
    void in_force(int seat, CardId c) { SeatHand(table, seat).set_card_state(c, 1); }
};

// ---- plain and planned draws ----

TEST_F(ActionsTest, PlainDrawAppendsTheWallsTileWithItsSound) {
    SeatActions a(table, 1);
    give(1, "1 1 1 2 2 2 4 4");
    // A plain draw asks for two numbers: first the roll up to 99 that the cards use, then the wall
    // pick up to 81. The pick for a 6 is 5, as 5 mod 9 + 1 = 6.
    random.push({50, pick_for(6)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(hand_tiles(1), hand("1 1 1 2 2 2 4 4 6"));
    EXPECT_EQ(a.last_added(), 6);
    EXPECT_EQ(table.tile_wall().remaining(), 81);
    EXPECT_EQ(random.limits, (std::vector<int>{99, 81}));
    EXPECT_EQ(sounds.played, std::vector<int>{audio::kEffectDraw});
}

TEST_F(ActionsTest, AHandCompleteInSizeDrawsNothing) {
    SeatActions a(table, 2);
    // Nine tiles is the full size however they are split between hand and melds: 9 + 0, 6 + 3 or 3
    // + 6. The draw then reports success but changes nothing and asks for no random number.
    for (auto [h, m] : {std::pair{"1 2 3 4 5 6 7 8 9", ""}, std::pair{"1 2 3 4 5 6", "7 7 7"},
                        std::pair{"1 2 3", "7 7 7 8 8 8"}}) {
        SCOPED_TRACE(h);
        give(2, h, m);
        const SeatRecord before = rec(2);
        EXPECT_TRUE(a.draw_plain());
        EXPECT_EQ(rec(2), before);
    }
    EXPECT_TRUE(random.limits.empty());
    EXPECT_EQ(table.tile_wall().remaining(), 82);
}

TEST_F(ActionsTest, AnExhaustedWallFailsTheDraw) {
    SeatActions a(table, 0);
    give(0, "1 2 3 4 5 6 7 8");
    // The wall holds 82 tiles, nine of each of nine kinds and one joker. After these 81 the joker
    // is the last one, and taking it leaves nothing to draw.
    use_up_wall(81);
    table.tile_wall().take_tile(mosaiq::kJoker);
    EXPECT_FALSE(a.draw_plain());
    EXPECT_EQ(rec(0).hand_count, 8);
}

TEST_F(ActionsTest, PlannedDrawTakesTheTilePlannedForTheHandSize) {
    SeatActions a(table, 0);
    give(0, "5 5 5");
    // The arguments are the kind and then the hand size at which it is to be drawn, so the 7 comes
    // at three tiles and the 2 at four.
    a.set_planned_draw(7, 3);
    a.set_planned_draw(2, 4);
    EXPECT_TRUE(a.draw(kNoIndex, 1));   // 3 tiles: entry 3
    EXPECT_TRUE(a.draw(kNoIndex, 1));   // 4 tiles: entry 4
    // The first two draws were given no numbers because a planned tile needs no wall pick. From
    // here on the draw goes to the wall and needs both its roll and its pick.
    random.push({0, pick_for(9)});
    EXPECT_TRUE(a.draw(kNoIndex, 1));   // entry 5 is empty: a wall draw
    random.push({0, pick_for(8)});
    a.set_planned_draw(1, 6);
    EXPECT_TRUE(a.draw(kNoIndex, 0));   // not planned
    EXPECT_EQ(hand_tiles(0), hand("5 5 5 7 2 9 8"));
    // A planned tile is still taken out of the wall's stock, so it counts as drawn like any other.
    EXPECT_EQ(table.tile_wall().count_drawn(7), 1);
}

TEST_F(ActionsTest, PlannedKindThatIsUsedUpFallsBackToTheWall) {
    SeatActions a(table, 0);
    // The wall object is a handle: tiles taken through this copy are gone for the seat's draws
    // too, which the fallback below depends on.
    mosaiq::TileWall wall = table.tile_wall();
    for (int n = 0; n < 9; ++n) wall.take_tile(7);
    give(0, "5 5 5");
    a.set_planned_draw(7, 3);
    random.push({0, pick_for(2)});
    EXPECT_TRUE(a.draw(kNoIndex, 1));
    EXPECT_EQ(a.hand_tile(3), 2);
    EXPECT_EQ(wall.count_drawn(7), 9);
}

// ---- winning-tile cards 14 and 9 ----

TEST_F(ActionsTest, Card14ChanceIsSevenPercentPerDiscard) {
    struct Case {
        int roll;
        bool wins;
    };
    // Three discards give a threshold of 3 x 7 = 21. The roll must be below it, so 20 wins and 21
    // does not.
    for (const Case& c : {Case{0, true}, Case{20, true}, Case{21, false}, Case{99, false}}) {
        SCOPED_TRACE(c.roll);
        // Each case needs a fresh table, wall and recorders, since the flashes and sounds below
        // are compared as totals. The TearDown at the end of the loop body pairs with this call.
        SetUp();
        SeatActions a(table, 3);
        give(3, "1 1 1 2 2 2 4 4");
        give_river(3, "5 6 7");
        in_force(3, card::kFutaiten);
        // The wall pick is used only when the roll loses. A win gives the 4 that completes the
        // hand without asking the wall for a random tile.
        random.push({c.roll, pick_for(9)});
        EXPECT_TRUE(a.draw_plain());
        EXPECT_EQ(a.hand_tile(8), c.wins ? 4 : 9);
        EXPECT_EQ(a.card_state(card::kFutaiten), c.wins ? 0 : 1);
        EXPECT_EQ(screen.flashes, c.wins ? 1 : 0);
        EXPECT_EQ(sounds.played, c.wins ? std::vector<int>{audio::kEffectSpellEffect}
                                        : std::vector<int>{audio::kEffectDraw});
        TearDown();
    }
}

TEST_F(ActionsTest, Card14IsSureWithOneToFourTilesLeft) {
    for (int left : {1, 2, 4, 5}) {
        SCOPED_TRACE(left);
        SetUp();
        SeatActions a(table, 1);
        give(1, "1 1 1 2 2 2 4 4");   // river empty: the chance alone is 0 %
        in_force(1, card::kFutaiten);
        // Together with the joker taken next this leaves exactly `left` tiles: for 4 it uses up
        // 77, and the joker makes 78 of 82.
        use_up_wall(82 - left - 1);
        table.tile_wall().take_tile(mosaiq::kJoker);
        // With an empty river the threshold is 0, so a roll of 99 cannot win by chance. The 4 at
        // four tiles or fewer comes from the wall count alone, and at five the normal pick of a 3
        // applies.
        random.push({99, pick_for(3)});
        EXPECT_TRUE(a.draw_plain());
        EXPECT_EQ(a.hand_tile(8), left <= 4 ? 4 : 3);
        TearDown();
    }
}

TEST_F(ActionsTest, Card14OnAHandNotWaitingEndsWithANormalDraw) {
    SeatActions a(table, 2);
    // Three of a kind makes a set here and a run does not, so these eight tiles wait on nothing
    // even though a 9 would complete three runs.
    give(2, "1 2 3 4 5 6 7 8");
    give_river(2, "9 9");
    in_force(2, card::kFutaiten);
    // Two discards make the threshold 14, so the roll of 0 succeeds. The card is then spent
    // although there is no winning tile to give, and the wall pick supplies the 5.
    random.push({0, pick_for(5)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.hand_tile(8), 5);
    EXPECT_EQ(a.card_state(card::kFutaiten), 0);
    EXPECT_EQ(screen.flashes, 0);
}

TEST_F(ActionsTest, Card9GivesTheLowestWinningKindOrEndsAnyway) {
    SeatActions a(table, 0);
    // A set, two pairs and the joker wait on 3 and 6: the lower one is taken.
    give(0, "1 1 1 3 3 6 6 J");
    in_force(0, card::kFateCall);
    // A roll of 99 shows that this card does not depend on chance, and no wall pick is pushed
    // because the winning kind is chosen directly.
    random.push({99});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.hand_tile(8), 3);
    EXPECT_EQ(a.card_state(card::kFateCall), 0);
    EXPECT_EQ(screen.flashes, 1);

    // This hand is not waiting, so the card ends with a normal draw. The flash count is a running
    // total and stays at 1 from the first half.
    give(0, "1 2 3 4 5 6 7 8");
    in_force(0, card::kFateCall);
    random.push({99, pick_for(2)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.hand_tile(8), 2);
    EXPECT_EQ(a.card_state(card::kFateCall), 0);
    EXPECT_EQ(screen.flashes, 1);
}

TEST_F(ActionsTest, WinningDrawCountsTheCalledSets) {
    SeatActions a(table, 1);
    // Five tiles in hand and a called set of three make eight, one short of full. The hand needs
    // only one more set and a third 5, so the search has to take the meld into account.
    give(1, "2 2 2 5 5", "7 7 7");
    in_force(1, card::kFateCall);
    random.push({0});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(hand_tiles(1), hand("2 2 2 5 5 5"));
    EXPECT_TRUE(a.is_complete());
}

TEST_F(ActionsTest, WinningDrawNeverConjuresAUsedUpKind) {
    // Waiting on 3 and 6: with every 3 gone the 6 is given; with both gone, a normal draw.
    SeatActions a(table, 0);
    mosaiq::TileWall wall = table.tile_wall();
    // Tiles handed out by give do not count as drawn, so nine can be taken here although the hand
    // below also holds two 3s.
    for (int n = 0; n < 9; ++n) wall.take_tile(3);
    give(0, "1 1 1 3 3 6 6 J");
    in_force(0, card::kFateCall);
    random.push({99});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.hand_tile(8), 6);
    // Only eight are needed, because the 6 given by the winning draw above was already the first
    // of the nine.
    for (int n = 0; n < 8; ++n) wall.take_tile(6);
    give(0, "1 1 1 3 3 6 6 J");
    in_force(0, card::kFateCall);
    random.push({99, pick_for(2)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.hand_tile(8), 2);
    EXPECT_EQ(a.card_state(card::kFateCall), 0);
    EXPECT_EQ(wall.count_drawn(3), 9);
    EXPECT_EQ(wall.count_drawn(6), 9);
}

TEST_F(ActionsTest, Card14ChanceGrowsWithTheSeatsOwnDiscards) {
    // Threshold 7 x discards: nothing with an empty river, 7 with one, 63 with nine.
    struct Case {
        const char* river;
        int roll;
        bool wins;
    };
    // The comparison is strict: with an empty river even a roll of 0 is not below 0, and nine
    // discards make 63, where 62 wins and 63 does not.
    const Case cases[] = {{"", 0, false},  {"6", 6, true}, {"6", 7, false},
                          {"6 6 6 7 7 7 8 8 8", 62, true}, {"6 6 6 7 7 7 8 8 8", 63, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.river << " / " << c.roll);
        SetUp();
        SeatActions a(table, 2);
        give(2, "1 1 1 2 2 2 4 4");
        give_river(2, c.river);
        in_force(2, card::kFutaiten);
        random.push({c.roll, pick_for(9)});
        EXPECT_TRUE(a.draw_plain());
        EXPECT_EQ(a.hand_tile(8), c.wins ? 4 : 9);
        TearDown();
    }
}

TEST_F(ActionsTest, LaterDrawStepsOverrideEarlierOnes) {
    // Card 14 in force but its roll failing, with card 9 also in force: the winning tile is
    // given for card 9, yet card 14 is the one taken out of force.
    SeatActions a(table, 1);
    give(1, "2 2 2 3 3 3 5 5");
    give_river(1, "6");
    in_force(1, card::kFutaiten);
    in_force(1, card::kFateCall);
    // One discard makes the threshold 7, so 50 fails for card 14. The same single roll serves the
    // whole draw, and card 9 gives its tile without another one.
    random.push({50});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.hand_tile(8), 5);
    EXPECT_EQ(a.card_state(card::kFutaiten), 0);
    EXPECT_EQ(a.card_state(card::kFateCall), 1);

    // Card 9 then card 3: kind 1 replaces the winning tile, which stays drawn from the wall.
    SetUp();
    // A new role on the newly set up table. Seat 3 starts with clean records, and the wall counts
    // below start again from 82.
    SeatActions b(table, 3);
    give(3, "2 2 2 3 3 3 5 5");
    in_force(3, card::kFateCall);
    in_force(3, card::kKourinShuu);
    random.push({99});
    EXPECT_TRUE(b.draw_plain());
    EXPECT_EQ(b.hand_tile(8), 1);
    EXPECT_EQ(b.last_added(), 1);
    EXPECT_EQ(b.card_state(card::kFateCall), 0);
    EXPECT_EQ(b.card_state(card::kKourinShuu), 1);
    mosaiq::TileWall wall = table.tile_wall();
    EXPECT_EQ(wall.count_drawn(5), 1);
    EXPECT_EQ(wall.count_drawn(1), 1);
    // Both the replaced 5 and the 1 left the wall, 82 - 2 = 80, although the hand grew by one tile
    // only.
    EXPECT_EQ(wall.remaining(), 80);
    EXPECT_EQ(random.limits, std::vector<int>{99});
    EXPECT_EQ(sounds.played, (std::vector<int>{audio::kEffectSpellEffect, audio::kEffectDraw}));
}

// ---- card 3 ----

TEST_F(ActionsTest, Card3FeedsKindOneUntilThree) {
    SeatActions a(table, 0);
    // Two 1s are in hand, so the card supplies the third and stays in force. It ends at the next
    // draw, when it finds three of them.
    give(0, "1 1 2 3 4 5 6 7");
    in_force(0, card::kKourinShuu);
    random.push({0});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.hand_tile(8), 1);
    EXPECT_EQ(random.limits, std::vector<int>{99});   // no wall pick
    EXPECT_EQ(a.card_state(card::kKourinShuu), 1);

    // Replacing the hand leaves the card in force. With three 1s already there the draw takes the
    // card out of force and goes on to a normal wall pick.
    give(0, "1 1 1 3 4 5 6 7");
    random.clear();
    random.push({0, pick_for(8)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.hand_tile(8), 8);
    EXPECT_EQ(a.card_state(card::kKourinShuu), 0);
}

TEST_F(ActionsTest, Card3WithEveryKindOneGoneDrawsNormally) {
    SeatActions a(table, 1);
    mosaiq::TileWall wall = table.tile_wall();
    for (int n = 0; n < 9; ++n) wall.take_tile(1);
    give(1, "2 3 4 5 6 7 8 9");
    // All nine 1s are out, so the card has nothing to feed. The draw must fall through to the wall
    // pick, and the count of 1s must stay at nine.
    in_force(1, card::kKourinShuu);
    random.push({0, pick_for(5)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.hand_tile(8), 5);
    EXPECT_EQ(wall.count_drawn(1), 9);
}

// ---- card 5 ----

TEST_F(ActionsTest, Card5RepeatsThePreviousKindTwiceThenEnds) {
    SeatActions a(table, 2);
    give(2, "1 2 3 4 5 7 8 9");
    random.push({0, pick_for(6)});
    ASSERT_TRUE(a.draw_plain());   // the previous draw: a 6
    // Put in force only after the first draw, because the card repeats whatever was added last.
    in_force(2, card::kTileHarvest);
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        // Discarding and closing the gap brings the hand back to eight tiles. With nine the draw
        // would do nothing, and last_added would still read 6 from before.
        ASSERT_TRUE(a.discard(0));
        ASSERT_TRUE(a.after_discard());
        random.push({0});
        EXPECT_TRUE(a.draw_plain());
        EXPECT_EQ(a.last_added(), 6);
    }
    EXPECT_EQ(a.card_state(card::kTileHarvest), 0);
    // The count starts at 1, goes to 2 after the first repeat and returns to 1 when the card ends
    // with the second.
    EXPECT_EQ(a.harvest_count(), 1);
    ASSERT_TRUE(a.discard(0));
    ASSERT_TRUE(a.after_discard());
    random.push({0, pick_for(9)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.last_added(), 9);
    // One 6 from the first draw and two from the card. The three discards took the 1, the 2 and
    // the 3, and the last draw added a 9.
    EXPECT_EQ(a.count_in_hand(6), 3);
}

TEST_F(ActionsTest, Card5EndsAtOnceAfterAJoker) {
    SeatActions a(table, 3);
    // Seven tiles leave room for two draws in a row without a discard between them.
    give(3, "1 2 3 4 5 7 8");
    random.push({0, pick_for(mosaiq::kJoker)});
    ASSERT_TRUE(a.draw_plain());
    ASSERT_EQ(a.last_added(), 0);
    in_force(3, card::kTileHarvest);
    random.push({0, pick_for(4)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.last_added(), 4);
    EXPECT_EQ(a.card_state(card::kTileHarvest), 0);
}

TEST_F(ActionsTest, Card5EndsWhenThePreviousKindIsUsedUp) {
    SeatActions a(table, 0);
    give(0, "1 2 3 4 5 7 8 9");
    random.push({0, pick_for(6)});
    ASSERT_TRUE(a.draw_plain());
    mosaiq::TileWall wall = table.tile_wall();
    // The first draw already took one 6, so eight more bring the count to nine and the card cannot
    // repeat it.
    for (int n = 0; n < 8; ++n) wall.take_tile(6);   // every other 6 is gone
    ASSERT_TRUE(a.discard(0));
    ASSERT_TRUE(a.after_discard());
    in_force(0, card::kTileHarvest);
    random.push({0, pick_for(2)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.last_added(), 2);
    EXPECT_EQ(a.card_state(card::kTileHarvest), 0);
    EXPECT_EQ(a.harvest_count(), 1);
    EXPECT_EQ(wall.count_drawn(6), 9);
}

TEST_F(ActionsTest, Card5WithoutAPreviousDrawEndsWithoutTakingFromTheWall) {
    SeatActions a(table, 1);
    give(1, "1 2 3 4 5 7 8 9");
    // No draw has been made yet, so last_added is still 255 and there is no kind to repeat. The
    // card must end without counting a tile as drawn, which leaves the normal pick as the only
    // one: 82 - 1 = 81.
    in_force(1, card::kTileHarvest);
    random.push({0, pick_for(2)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(a.last_added(), 2);
    EXPECT_EQ(a.card_state(card::kTileHarvest), 0);
    EXPECT_EQ(table.tile_wall().remaining(), 81);
}

// ---- card 7 ----

TEST_F(ActionsTest, Card7PutsTheOldTileBackForTheNextDrawByAnyone) {
    SeatActions a(table, 0);
    // A second role on the same table: the tile put back by seat 0 has to reach seat 1 through the
    // shared wall.
    SeatActions next(table, 1);
    give(0, "1 2 3 4 5 6 7 8 9");
    give(1, "1 1 1 2 2 2 4 4");
    in_force(0, card::kSleeveTrick);
    random.push({pick_for(5)});
    EXPECT_TRUE(a.draw_swapping(2));
    EXPECT_EQ(hand_tiles(0), hand("1 2 5 4 5 6 7 8 9"));   // hand keeps its size
    EXPECT_EQ(random.limits, std::vector<int>{81});       // no roll before a swap
    // One tile came out and the old 3 went in, so the wall is back at 82.
    EXPECT_EQ(table.tile_wall().remaining(), 82);
    // Only the card roll is pushed. The put-back tile is handed out directly, without a random
    // pick.
    random.push({0});
    EXPECT_TRUE(next.draw_plain());
    EXPECT_EQ(next.hand_tile(8), 3);
    EXPECT_EQ(table.tile_wall().remaining(), 81);
}

TEST_F(ActionsTest, ATilePutBackIsPromisedToTheNextDrawAndNotTakenTwice) {
    // Every 1 is out, one of them in seat 0's hand; the swap sends it back for the next draw.
    SeatActions a(table, 0);
    SeatActions next(table, 1);
    mosaiq::TileWall wall = table.tile_wall();
    // All nine 1s are marked as drawn first, so that the swap returns the only one that can still
    // be given and the count drops to 8.
    for (int n = 0; n < 9; ++n) wall.take_tile(1);
    give(0, "1 2 3 4 5 6 7 8 9");
    give(1, "2 2 3 3 4 4 5 5");
    in_force(0, card::kSleeveTrick);
    random.push({pick_for(6)});
    ASSERT_TRUE(a.draw_swapping(0));
    EXPECT_EQ(wall.count_drawn(1), 8);
    // A card that wants a 1 must not take the promised one as well.
    in_force(1, card::kKourinShuu);
    // Card 3 also wants a 1 here. The promised tile already is one, so exactly one must leave the
    // wall and the count goes from 8 to 9, not to 10.
    random.push({0});
    ASSERT_TRUE(next.draw_plain());
    EXPECT_EQ(next.hand_tile(8), 1) << "the put-back tile is the draw";
    EXPECT_EQ(wall.count_drawn(1), 9);
    random.clear();
    // The first pick names the used-up 1, so the wall asks again and takes the 2. That is why two
    // limits are recorded for one draw.
    random.push({pick_for(1), pick_for(2)});
    EXPECT_EQ(wall.draw_next(), 2) << "no tenth 1";
    EXPECT_EQ(random.limits.size(), 2u);
    EXPECT_EQ(wall.count_drawn(1), 9);
}

// Card 7 needs a wall tile for the one it sends back: the match asks before it is played.
TEST_F(ActionsTest, Card7IsPlayableOnlyWhileTheWallHasATileToGive) {
    struct Case {
        const char* name;
        int used;          // wall entries used up by use_up_wall, or 82 for set_remaining(0)
        bool put_back;     // a tile put back for the next draw
        bool playable;
    };
    const Case cases[] = {
        {"fresh wall", 0, false, true},
        {"one joker left", 81, false, true},
        {"all 82 given out", 82, false, false},
        {"all given out but one put back", 82, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mosaiq::TileWall wall = table.tile_wall();
        // The cases share one table, so the wall has to be filled again here or the tiles used up
        // in one case would be missing in the next.
        wall.reset();
        if (c.used == 82) {
            use_up_wall(81);
            wall.take_tile(mosaiq::kJoker);
        } else {
            use_up_wall(c.used);
        }
        // A put-back tile is enough to make the swap possible even when all 82 have been given
        // out.
        if (c.put_back) wall.put_back(3);
        SeatActions a(table, 0);
        give(0, "1 2 3 4 5 6 7 8 9");
        in_force(0, card::kSleeveTrick);
        EXPECT_EQ(a.can_draw_swapping(), c.playable);
        // Copied before the swap, so that a refused one can be shown to have left the whole record
        // alone, not just the hand.
        const SeatRecord before = rec(0);
        random.push({0});
        EXPECT_EQ(a.draw_swapping(4), c.playable) << "the swap agrees with the question";
        if (!c.playable) {
            EXPECT_EQ(rec(0), before) << "a refused swap changes nothing";
        }
    }
    give(0, "");
    EXPECT_FALSE(SeatActions(table, 0).can_draw_swapping()) << "no hand tile to swap";
    EXPECT_FALSE(SeatActions(table, 4).can_draw_swapping());
}

TEST_F(ActionsTest, Card7WithoutASlotIsANormalDraw) {
    SeatActions a(table, 0);
    give(0, "1 2 3 4 5 6 7 8");
    in_force(0, card::kSleeveTrick);
    // The card is in force, but draw_plain names no hand slot to swap. The draw therefore takes
    // the usual roll and pick and adds a ninth tile.
    random.push({0, pick_for(4)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(hand_tiles(0), hand("1 2 3 4 5 6 7 8 4"));
    const SeatRecord full = rec(0);
    EXPECT_TRUE(a.draw_swapping(9));   // no slot 9: not a swap, and a full hand draws nothing
    EXPECT_EQ(rec(0), full);
}

TEST_F(ActionsTest, SoundsThatFailDoNotFailTheDraw) {
    // The sound player reports failure from here on. The draw must still return true and add its
    // tile, since a sound is not part of its result.
    sounds.succeed = false;
    SeatActions a(table, 2);
    give(2, "1 2 3 4 5 6 7 8");
    random.push({0, pick_for(1)});
    EXPECT_TRUE(a.draw_plain());
    EXPECT_EQ(rec(2).hand_count, 9);
}

// ---- tenpai search ----

TEST_F(ActionsTest, TenpaiSearchFindsTheOddTile) {
    SeatActions a(table, 0);
    // Removing the 7 at index 3 leaves two sets and a pair of 4s, which waits for a third 4. The
    // search returns the index of the tile to throw, not its kind.
    give(0, "1 1 1 7 2 2 2 4 4");
    TileMask waits = 0;
    EXPECT_EQ(a.find_tenpai_discard(waits, 1, kNoIndex), 3);
    // Kind k is bit k - 1 of the mask, so kind 4 is 0x0008. The joker bit is set as well because a
    // joker can complete the wait.
    EXPECT_EQ(waits, 0x0008 | mosaiq::kJokerMask);
    EXPECT_EQ(a.first_tenpai_discard(), 3);
    EXPECT_EQ(a.tenpai_discard_mask(waits, 0), 3);   // seat 0 always accepts
    EXPECT_EQ(a.tenpai_discard_from(5), 3);

    give(0, "2 2 2 7 5 5", "4 4 4");
    EXPECT_EQ(a.first_tenpai_discard(), 3);
    give(0, "1 2 3 4 5 6 7 8 9");
    // Filled with stray bits so that the check below shows the mask is cleared when no discard
    // leads to a waiting hand; 255 is the answer for that case.
    waits = 0x7777;
    EXPECT_EQ(a.find_tenpai_discard(waits, 1, kNoIndex), 255);
    EXPECT_EQ(waits, 0);
}

TEST_F(ActionsTest, TenpaiSearchCandidateOrder) {
    // Every discard of this hand leaves it waiting; a computer seat accepts by roll.
    struct Case {
        const char* name;
        std::uint8_t first_only;
        int preferred;
        std::initializer_list<int> rolls;
        int expected;
        std::size_t rolls_asked;
    };
    // Rolls are used up in the order the candidates are tried. In the third row tile 8 is refused
    // with 90, tile 0 with 90, and tile 1 is accepted with 10, below KURUMI's 20: the answer is 1
    // after three rolls. With first_only set nothing is rolled at all.
    const Case cases[] = {
        {"first only: last tile first", 1, kNoIndex, {}, 8, 0},
        {"first only: preferred first, no roll", 1, 5, {}, 5, 0},
        {"last, then from the first on", 0, kNoIndex, {90, 90, 10}, 1, 3},
        {"preferred is never offered to the roll itself", 0, 5, {90, 10}, 0, 2},
        {"preferred is tried again in order", 0, 1, {90, 90, 10}, 1, 3},
        {"all refused", 0, kNoIndex, {90, 90, 90, 90, 90, 90, 90, 90, 90}, 255, 9},
    };
    SeatActions a(table, 1);   // KURUMI: accepts below 20
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        random.clear();
        random.push(c.rolls);
        give(1, "1 1 1 2 2 2 4 4 4");
        TileMask waits = 0;
        EXPECT_EQ(a.find_tenpai_discard(waits, c.first_only, c.preferred), c.expected);
        EXPECT_EQ(random.limits.size(), c.rolls_asked);
        if (c.expected == 255) {
            EXPECT_EQ(waits, 0);
        }
    }
}

TEST_F(ActionsTest, TenpaiSearchOrsTheWaitsOfTheCandidatesSeen) {
    SeatActions a(table, 1);
    give(1, "1 1 1 2 2 2 4 4 4");
    // Throwing the last tile, a 4, waits on 4 and throwing the first, a 1, waits on 1. The refused
    // candidate still adds its 0x0008 to the accepted one's 0x0001, so the mask can be wider than
    // the wait of the returned discard.
    random.push({90, 10});   // the last tile refused, the first accepted
    TileMask waits = 0;
    EXPECT_EQ(a.find_tenpai_discard(waits, 0, kNoIndex), 0);
    EXPECT_EQ(waits, 0x0001 | 0x0008 | mosaiq::kJokerMask);
}

TEST_F(ActionsTest, TenpaiSearchBeforeTheDraw) {
    SeatActions a(table, 2);   // TSUBAKI: accepts below 10
    // With eight tiles the hand already waits, and the answer 8 is the index of the tile still to
    // be drawn: throwing it keeps the wait.
    give(2, "1 1 1 2 2 2 4 4");
    TileMask waits = 0;
    EXPECT_EQ(a.find_tenpai_discard(waits, 1, kNoIndex), 8);
    EXPECT_EQ(waits, 0x0008 | mosaiq::kJokerMask);
    // The acceptance roll is strict too: at 10 TSUBAKI refuses, which also clears the mask, and at
    // 9 the same hand is accepted.
    random.push({10});
    EXPECT_EQ(a.find_tenpai_discard(waits, 0, kNoIndex), 255);
    EXPECT_EQ(waits, 0);
    random.push({9});
    EXPECT_EQ(a.find_tenpai_discard(waits, 0, kNoIndex), 8);
}

TEST_F(ActionsTest, TenpaiSearchNeedsTenPoints) {
    setup_seat(0, mosaiq::kAoi, 9);
    SeatActions a(table, 0);
    give(0, "1 1 1 7 2 2 2 4 4");
    // Below ten points, the price of a reach, the search stops before it starts. The mask
    // therefore keeps its old value, unlike after a search that finds nothing.
    TileMask waits = 0x0123;
    EXPECT_EQ(a.find_tenpai_discard(waits, 1, kNoIndex), 255);
    EXPECT_EQ(waits, 0x0123);
    a.add_points(1);
    EXPECT_EQ(a.find_tenpai_discard(waits, 1, kNoIndex), 3);
}

TEST_F(ActionsTest, IsCompleteJudgesHandThenMelds) {
    SeatActions a(table, 3);
    give(3, "1 1 1 2 2 2 4 4 4");
    EXPECT_TRUE(a.is_complete());
    give(3, "1 1 1 2 2 2 4 4 5");
    EXPECT_FALSE(a.is_complete());
    // The joker stands for the third 4, and the two called sets supply the rest.
    give(3, "4 4 J", "1 1 1 2 2 2");
    EXPECT_TRUE(a.is_complete());
    give(3, "4 4 4 1 1 1 2 2 2");
    // The tiles still form three sets, but a count of ten is more than a hand can hold, so the
    // judgement must be false.
    table.seat(3)->hand_count = 10;
    EXPECT_FALSE(a.is_complete());
}

// ---- reach ----

TEST_F(ActionsTest, DeclareReachDoubleOnlyWithTheFirstDiscard) {
    struct Case {
        int seat;
        const char* river;
        bool first_claimed;
        int index;
        int state;
        std::uint8_t orient;
    };
    // A double reach needs at most one tile in the river and that tile unclaimed; an empty river
    // counts as well. The second river tile in the last row already makes it a plain reach, and so
    // does the claim in the third.
    const Case cases[] = {
        {0, "5", false, 0, kDoubleReach, 0x22}, {1, "", false, 0, kDoubleReach, 0x44},
        {2, "5", true, 0, kReach, 0x88},        {3, "5 6 7", false, 2, kReach, 0x14},
        {0, "5 6", false, 0, kReach, 0x22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        sounds.played.clear();
        SeatActions a(table, c.seat);
        give_river(c.seat, c.river);
        table.seat(c.seat)->river[0].claimed = c.first_claimed ? 1 : 0;
        // Read afresh for each case, since seat 0 comes up twice and has already paid ten points
        // the second time.
        const int points = a.points();
        EXPECT_TRUE(a.declare_reach(c.index));
        EXPECT_EQ(a.reach_state(), c.state);
        EXPECT_EQ(rec(c.seat).reach_discard_index, c.index);
        EXPECT_EQ(rec(c.seat).river[static_cast<std::size_t>(c.index)].orient, c.orient);
        EXPECT_EQ(a.points(), points - 10);
        EXPECT_EQ(sounds.played, std::vector<int>{audio::kEffectReachChip});
    }
    SeatActions a(table, 0);
    const SeatRecord before = rec(0);
    // The river has sixteen places, 0 to 15. An index outside them must be refused before any
    // points are taken or the reach state is set.
    EXPECT_FALSE(a.declare_reach(16));
    EXPECT_FALSE(a.declare_reach(-1));
    EXPECT_EQ(rec(0), before);
}

// ---- discard ----

TEST_F(ActionsTest, DiscardThenAfterDiscardClosesTheGap) {
    SeatActions a(table, 1);
    give(1, "1 3 5 7 9 2 4 6 8");
    give_river(1, "2");
    // The 7 leaves a 255 in its slot and hand_count stays at 9. Only after_discard closes the gap,
    // lowers the count and sorts the hand, so the two calls belong together.
    EXPECT_TRUE(a.discard(3));
    EXPECT_EQ(rec(1).hand[3].tile, 255);
    EXPECT_EQ(rec(1).hand_count, 9);
    EXPECT_EQ(river_of(rec(1)), hand("2 7"));
    EXPECT_TRUE(a.after_discard());
    EXPECT_EQ(hand_tiles(1), hand("1 2 3 4 5 6 8 9"));
    EXPECT_EQ(rec(1).hand[8].tile, 255);
    EXPECT_EQ(sounds.played, std::vector<int>{audio::kEffectDiscard});
    // The points panel is redrawn after a discard only when a charge is due, and no such card is
    // in force here.
    EXPECT_TRUE(screen.points_calls.empty());
}

TEST_F(ActionsTest, DiscardRefusesOutsideTheHand) {
    SeatActions a(table, 2);
    give(2, "1 2 3 4 5 6 7 8 9");
    const SeatRecord before = rec(2);
    EXPECT_FALSE(a.discard(9));
    EXPECT_FALSE(a.discard(-1));
    EXPECT_EQ(rec(2), before);
    // Seats run from 0 to 3. For any other the discard is refused and the next index reads as 255.
    EXPECT_FALSE(SeatActions(table, 4).discard(0));
    EXPECT_EQ(SeatActions(table, 4).next_discard_index(), 255);
}

// Pons, card 4 and put-back tiles can take a hand past sixteen discards: the discard still
// happens, and the newest tile takes the river's last place.
TEST_F(ActionsTest, AFullRiverGivesItsLastPlaceToEachFurtherDiscard) {
    SeatActions a(table, 2);
    SeatClaims claims(table, 2);
    give(2, "1 2 3 4 5 6 7 8 9");
    // Fifteen tiles leave one free place, index 15, for the first discard below. After that the
    // river is full and the same index is reused.
    give_river(2, "1 1 1 1 2 2 2 2 3 3 3 3 4 4 4");
    EXPECT_EQ(a.next_discard_index(), 15);
    ASSERT_TRUE(a.discard(0));   // the sixteenth
    EXPECT_EQ(rec(2).river_count, 16);
    EXPECT_EQ(a.river_tile(15), 1);
    ASSERT_TRUE(a.after_discard());
    // The sixteenth is called, turned for reach and highlighted; then come two more discards.
    ASSERT_TRUE(claims.mark_called(15));
    // The slot gets an orientation and a cursor that the next discard must not inherit, along with
    // the call made above.
    table.seat(2)->river[15].orient = kOrientSeat3;
    table.seat(2)->river[15].cursor = 1;
    const SeatRecord full = rec(2);
    for (const TileId expected : {2, 3}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(a.next_discard_index(), 15);
        ASSERT_TRUE(a.discard(0));
        EXPECT_EQ(rec(2).river_count, 16);
        // The slot is written anew as a whole: face up, with the seat's own orientation and
        // neither call nor cursor mark left from the tile it replaces.
        EXPECT_EQ(rec(2).river[15], (TileSlot{expected, kFaceUp, kOrientSeat2, 0, 0}));
        EXPECT_EQ(rec(2).hand[0].tile, 255) << "the tile left the hand";
        ASSERT_TRUE(a.after_discard());
    }
    // Three discards were made from nine tiles, so six remain although the river grew by one only.
    EXPECT_EQ(rec(2).hand_count, 6);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(rec(2).river[static_cast<std::size_t>(i)], full.river[static_cast<std::size_t>(i)]);
    // Its place takes calls and marks like any other.
    EXPECT_TRUE(claims.mark_called(a.next_discard_index()));
    EXPECT_TRUE(a.declare_reach(a.next_discard_index()));
}

TEST_F(ActionsTest, Card10ChargesFivePointsPerDiscardAndRedrawsThePanel) {
    SeatActions a(table, 3);
    // Put in force before the hand is given, and the charge below shows that giving a hand does
    // not end a card.
    in_force(3, card::kSilentTax);
    give(3, "1 2 3 4 5 6 7 8 9");
    ASSERT_TRUE(a.discard(0));
    EXPECT_TRUE(a.after_discard());
    EXPECT_EQ(a.points(), 295);
    EXPECT_EQ(screen.points_calls,
              (std::vector<RecordingBattleScreen::PointsCall>{{3, 295}}));
    // A failing panel makes after_discard return false, but that does not undo the work: the
    // second charge is taken, 295 - 5 = 290, and the hand is down to seven. A caller must not
    // repeat the call on false.
    screen.succeed = false;
    ASSERT_TRUE(a.discard(0));
    EXPECT_FALSE(a.after_discard());   // the panel failed; the record has changed already
    EXPECT_EQ(a.points(), 290);
    EXPECT_EQ(rec(3).hand_count, 7);
}

TEST_F(ActionsTest, JokerWrites) {
    SeatActions a(table, 0);
    give(0, "1 2 3");
    EXPECT_TRUE(a.last_to_joker());
    EXPECT_TRUE(a.hand_to_joker(0));
    // Three tiles occupy slots 0 to 2, so index 3 is refused even though the hand array has room
    // for it.
    EXPECT_FALSE(a.hand_to_joker(3));
    EXPECT_EQ(hand_tiles(0), hand("J 2 J"));
    give(0, "");
    EXPECT_FALSE(a.last_to_joker());
}

// ---- selection marks ----

TEST_F(ActionsTest, HandCursorMarks) {
    SeatActions a(table, 0);
    give(0, "1 2 3 4 5 6 7 8");
    EXPECT_EQ(a.cursor_position(), 255);
    EXPECT_TRUE(a.set_hand_cursor(8, 1));   // hand_count itself is allowed
    EXPECT_FALSE(a.set_hand_cursor(9, 1));
    EXPECT_FALSE(a.set_hand_cursor(-1, 1));
    EXPECT_EQ(a.cursor_position(), 8);
    // Setting one mark does not clear another: slots 2 and 8 are now both lit, and cursor_position
    // reports the lower one.
    EXPECT_TRUE(a.set_hand_cursor(2, 1));
    EXPECT_EQ(a.cursor_position(), 2);
    a.hide_hand();
    // Clears only the mark at the reported position, so slot 8 stays lit, and turns the hidden
    // hand face up again.
    EXPECT_TRUE(a.clear_cursor_and_show());
    EXPECT_EQ(rec(0).hand[2].cursor, 0);
    EXPECT_EQ(rec(0).hand[8].cursor, 1);
    EXPECT_EQ(rec(0).hand[0].face, kFaceUp);
    // With nine tiles the index equal to hand_count would point past the last slot, so the
    // allowance made above for eight tiles does not apply.
    give(0, "1 2 3 4 5 6 7 8 9");
    EXPECT_FALSE(a.set_hand_cursor(9, 1));   // no tenth slot
}

TEST_F(ActionsTest, RiverCursorMarks) {
    SeatActions a(table, 1);
    give_river(1, "1 2 3");
    EXPECT_EQ(a.river_cursor_position(), 255);
    EXPECT_TRUE(a.select_river_tile(1));
    // select_river_tile moves the mark, clearing the one on tile 1, whereas set_river_cursor below
    // adds a mark and leaves the others.
    EXPECT_TRUE(a.select_river_tile(2));
    EXPECT_EQ(a.river_cursor_position(), 2);
    EXPECT_EQ(rec(1).river[1].cursor, 0);
    EXPECT_TRUE(a.select_river_tile(3));   // river_count itself is allowed
    EXPECT_FALSE(a.select_river_tile(4));
    EXPECT_TRUE(a.set_river_cursor(0, 1));
    EXPECT_FALSE(a.set_river_cursor(4, 1));
    EXPECT_EQ(a.river_cursor_position(), 0);
    // Only the three river tiles in use are cleared. Tile 0 loses its mark, and the one on place 3
    // becomes the lowest left.
    EXPECT_TRUE(a.clear_river_cursors());
    EXPECT_EQ(a.river_cursor_position(), 3);   // beyond the river in use: kept
    // A full river of sixteen has no place after its last tile, so index 16 is refused by both
    // calls although it equals river_count.
    give_river(1, "1 1 1 1 2 2 2 2 3 3 3 3 4 4 4 4");
    EXPECT_FALSE(a.select_river_tile(16));
    EXPECT_FALSE(a.set_river_cursor(16, 1));
}

TEST_F(ActionsTest, AcceptChanceByCharacter) {
    struct Case {
        CharacterId character;
        int threshold;
    };
    // The last row is a character id without a threshold of its own, which gets 50 just as the
    // protagonist does.
    const Case cases[] = {{mosaiq::kAoi, 80},    {mosaiq::kKurumi, 20},  {mosaiq::kTsubaki, 10},
                          {mosaiq::kRosalie, 40}, {mosaiq::kShiori, 60},  {mosaiq::kNina, 20},
                          {mosaiq::kHonoka, 30},  {mosaiq::kElise, 40},   {mosaiq::kOrchid, 90},
                          {mosaiq::kProtagonist, 50}, {0, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        setup_seat(2, c.character);
        SeatActions a(table, 2);
        // One roll just below the threshold and one exactly at it: for Aoi 79 accepts and 80
        // refuses.
        random.push({c.threshold - 1, c.threshold});
        EXPECT_TRUE(a.accept_chance());
        EXPECT_FALSE(a.accept_chance());
    }
    // The recorded limits are emptied so that the last check can show that neither seat 0, which
    // accepts, nor the invalid seat 5, which refuses, asks for a roll.
    random.clear();
    EXPECT_TRUE(SeatActions(table, 0).accept_chance());
    EXPECT_FALSE(SeatActions(table, 5).accept_chance());
    EXPECT_TRUE(random.limits.empty());
}

TEST_F(ActionsTest, TheDrawStateIsTheHandResetsNotTheRoles) {
    SeatActions a(table, 2);
    // Seven tiles leave room for both draws. The first makes 6 the last kind added, and the second
    // repeats it through the card, which raises the harvest count from 1 to 2.
    give(2, "1 2 3 4 5 7 8");
    random.push({0, pick_for(6)});
    a.draw_plain();
    in_force(2, card::kTileHarvest);
    random.push({0});
    a.draw_plain();
    ASSERT_EQ(a.harvest_count(), 2);
    const SeatRecord before = rec(2);
    EXPECT_TRUE(a.reset());
    EXPECT_EQ(rec(2), before) << "the role's reset leaves the record alone";
    EXPECT_EQ(a.harvest_count(), 2);
    // Only the reset of the hand itself starts the draw state again: the count goes back to 1 and
    // last_added to 255, so a new hand cannot repeat a kind drawn in the old one.
    EXPECT_TRUE(hand_reset(2));
    EXPECT_EQ(a.harvest_count(), 1);
    EXPECT_EQ(a.last_added(), 255);
}

}  // namespace
}  // namespace players::test
