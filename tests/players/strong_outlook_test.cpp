// The strong player's outlook over every hand, and the card moves and hidden-information
// guarantees built on it.
#include <gtest/gtest.h>

#include <set>

#include "data/spell_card_catalogue.h"
#include "players/strong_outlook.h"
#include "players/strong_player.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

using mosaiq::TileCounts;

TileCounts counts(std::string_view text) {
    TileCounts c{};
    for (const TileId t : hand(text)) ++c[static_cast<std::size_t>(t)];
    return c;
}

class OutlookTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        for (int s = 0; s < kSeatCount; ++s) setup_seat(s, mosaiq::kProtagonist);
        use_up_wall(32);
    }
    const HandOutlook& outlook() { return HandOutlook::current(); }
};

TEST_F(OutlookTest, NumbersEveryHandOnceAndFollowsDrawsAndDiscards) {
    const HandOutlook& o = outlook();
    // Every eight-tile hand and each draw to it: the draw undone gives the hand back.
    std::set<int> nines;
    for (int e = 0; e < HandOutlook::kEight; ++e) {
        for (int k = 0; k < mosaiq::kTileKindCount; ++k) {
            const std::uint16_t n = o.with(e, k);
            ASSERT_LT(n, HandOutlook::kNine);
            ASSERT_EQ(o.without(n, k), e);
            nines.insert(n);
        }
    }
    EXPECT_EQ(nines.size(), static_cast<std::size_t>(HandOutlook::kNine)) << "every nine follows some eight";
    // Counts in, numbers out: the order of the tiles is no part of a hand.
    EXPECT_EQ(HandOutlook::rank(counts("1 1 2 3 4 5 6 7")), HandOutlook::rank(counts("7 6 5 4 3 2 1 1")));
    EXPECT_NE(HandOutlook::rank(counts("1 1 2 3 4 5 6 7")), HandOutlook::rank(counts("1 2 2 3 4 5 6 7")));
    EXPECT_EQ(o.without(HandOutlook::rank(counts("1 1 1 2 2 2 3 3 3")), 9), HandOutlook::kNone);
    // Not eight or nine tiles, or a count no hand can hold: no number.
    EXPECT_EQ(HandOutlook::rank(counts("1 2 3")), HandOutlook::kNone);
    TileCounts negative = counts("1 1 2 3 4 5 6 7 8");
    negative[1] = -1;
    negative[9] += 2;
    EXPECT_EQ(HandOutlook::rank(negative), HandOutlook::kNone);
}

TEST_F(OutlookTest, AWinIsTakenAndMoreDrawsNeverLowerAHand) {
    const HandOutlook& o = outlook();
    const int won = HandOutlook::rank(counts("1 1 1 2 2 2 3 3 3"));
    ASSERT_TRUE(o.wins(won));
    // Kinds worth 1 to 3: the plain hand's 6 points, and the win's weight besides.
    EXPECT_FLOAT_EQ(o.worth(won), 6.0f + HandOutlook::kWinBonus);
    for (int d = 0; d <= HandOutlook::kMaxDraws; ++d) EXPECT_FLOAT_EQ(o.after_draw(won, d), o.worth(won));

    const int far = HandOutlook::rank(counts("1 2 3 4 5 6 7 8 9"));
    ASSERT_FALSE(o.wins(far));
    EXPECT_LT(o.worth(far), 0.0f);
    const char* hands[] = {"1 2 3 4 5 6 7 8", "1 1 1 2 2 2 3 5", "1 1 2 2 4 4 7 7", "J 9 9 9 8 8 7 6"};
    for (const char* h : hands) {
        SCOPED_TRACE(h);
        const int e = HandOutlook::rank(counts(h));
        for (int d = 1; d <= HandOutlook::kMaxDraws; ++d) EXPECT_GE(o.after_discard(e, d), o.after_discard(e, d - 1));
        EXPECT_GT(o.after_discard(e, HandOutlook::kMaxDraws), o.after_discard(e, 0));
    }
    // One tile from a set of three short is further from a win than one tile from winning.
    EXPECT_GT(o.after_discard(HandOutlook::rank(counts("1 1 1 2 2 2 9 9")), 6),
              o.after_discard(HandOutlook::rank(counts("1 1 1 2 4 6 8 9")), 6));
}

TEST_F(OutlookTest, ANamedPatternOutweighsAPlainHandOfTheSameShape) {
    // With a rich pattern on kinds 7, 8, 9 the same shape is worth far more there.
    const int e = HandOutlook::rank(counts("7 7 7 8 8 8 9 9"));
    const int plain = HandOutlook::rank(counts("1 1 1 2 2 2 3 3"));
    const float before = outlook().after_discard(e, 6) - outlook().after_discard(plain, 6);
    ASSERT_TRUE(mosaiq::YakuTable{}.load_bytes("RICH,150,HONOKA,HONOKA,HONOKA,ELISE,ELISE,ELISE,ORCHID,ORCHID,ORCHID\r\n").ok);
    const HandOutlook& o = HandOutlook::current();   // built again for the new table
    EXPECT_FLOAT_EQ(o.worth(o.with(e, 9)), 150.0f + HandOutlook::kWinBonus);
    EXPECT_GT(o.after_discard(e, 6) - o.after_discard(plain, 6), before + 50.0f);
}

// The card moves: each aims at what it says and gains only where the hand does.
TEST_F(OutlookTest, ASwapTakesTheRiverTileThatWinsAndLeavesALockedRiver) {
    give(1, "1 1 1 2 2 2 3 3 9");
    give_river(2, "5 3");
    const StrongPlayer::Move m = StrongPlayer(table, 1).best_swap();
    EXPECT_GT(m.gain, 0.0);
    EXPECT_EQ(m.seat, 2);
    EXPECT_EQ(m.river, 1);
    ASSERT_NE(m.hand, kNoIndex);
    EXPECT_EQ(rec(1).hand[static_cast<std::size_t>(m.hand)].tile, 9) << "the stray tile goes";

    // The same tile in a river nobody may take from, or already called: no such move.
    table.seat(2)->card_state[mosaiq::card::kLockdown] = 1;
    EXPECT_NE(StrongPlayer(table, 1).best_swap().seat, 2);
    table.seat(2)->card_state[mosaiq::card::kLockdown] = 0;
    table.seat(2)->river[1].claimed = 1;
    EXPECT_NE(StrongPlayer(table, 1).best_swap().river, 1);
}

TEST_F(OutlookTest, AStolenPonNeedsAPairAndTheKindsFirstRiverTileFree) {
    give(1, "1 1 1 2 2 5 6 7 9");
    struct Case {
        const char* name;
        const char* river;    // seat 3's
        bool first_claimed;   // the first tile of the river taken by a call
        bool steal;
    };
    const Case cases[] = {
        {"a free 2 in a river", "5 2", false, true},
        {"only a kind held once", "5 6", false, false},
        {"the first 2 already called", "2 2", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        give_river(3, c.river);
        table.seat(3)->river[0].claimed = c.first_claimed ? 1 : 0;
        const StrongPlayer::Move m = StrongPlayer(table, 1).best_steal();
        EXPECT_EQ(m.seat == 3, c.steal);
        if (c.steal) {
            EXPECT_EQ(m.river, 1);
            EXPECT_GT(m.gain, 0.0);
        }
    }
}

TEST_F(OutlookTest, AHarvestPaysOnlyForAKindTheHandWants) {
    // The 3 just drawn: two more make the third set and the win.
    give(1, "1 1 1 2 2 2 8 9 3");
    EXPECT_GT(StrongPlayer(table, 1).harvest().gain, 0.0);
    // The joker just drawn: the card has nothing to repeat.
    give(1, "1 1 1 2 2 2 8 9 J");
    EXPECT_LE(StrongPlayer(table, 1).harvest().gain, 0.0);
}

TEST_F(OutlookTest, ARedrawGivesUpTheTileThatHelpsLeast) {
    give(1, "1 1 1 2 2 2 3 3 9");
    const StrongPlayer::Move m = StrongPlayer(table, 1).best_redraw();
    ASSERT_NE(m.hand, kNoIndex);
    EXPECT_EQ(rec(1).hand[static_cast<std::size_t>(m.hand)].tile, 9);
    // A hand that already wins gains nothing from a fresh tile.
    give(1, "1 1 1 2 2 2 3 3 3");
    EXPECT_LE(StrongPlayer(table, 1).best_redraw().gain, 0.0);
}

TEST_F(OutlookTest, TenTilesAfterACardsPonThrowTheStrayTile) {
    // Seven in hand and a called set: two discards follow without a draw.
    give(1, "2 2 2 3 3 6 9", "1 1 1");
    const int p = StrongPlayer(table, 1).choose_discard();
    ASSERT_NE(p, kNoIndex);
    ASSERT_LT(p, 7);
    const TileId thrown = rec(1).hand[static_cast<std::size_t>(p)].tile;
    EXPECT_TRUE(thrown == 6 || thrown == 9) << thrown;
}

// Nothing a seat cannot see changes what it does: another seat's hand, the wall's order.
TEST_F(OutlookTest, TablesThatDifferOnlyInHiddenTilesGiveTheSameDecisions) {
    give(1, "1 1 2 3 4 4 5 7 J");
    give(2, "6 6 7 8 8 9 9 3");
    give(3, "2 3 5 5 6 7 8 9");
    give_river(0, "9 8 6");
    give_river(2, "1 7");
    give_river(3, "3 5");
    table.seat(2)->reach_state = kReach;
    table.seat(2)->reach_discard_index = 0;
    table.seat(1)->deck[mosaiq::card::kTimePivot] = 1;

    Table other = table;
    other.seat(2)->hand = table.seat(3)->hand;   // another hidden hand of the same size
    other.seat(3)->hand[0].tile = 9;
    std::reverse(other.wall.drawn.begin(), other.wall.drawn.begin() + other.wall.drawn_count);
    other.wall.kind_counts.fill(0);

    const StrongPlayer a(table, 1);
    const StrongPlayer b(other, 1);
    EXPECT_EQ(a.choose_discard(), b.choose_discard());
    EXPECT_EQ(a.reach_discard(), b.reach_discard());
    EXPECT_EQ(a.wants_reach(), b.wants_reach());
    for (TileId k = 0; k < mosaiq::kTileKindCount; ++k) {
        EXPECT_EQ(a.deal_in_risk(k), b.deal_in_risk(k)) << k;
    }
    const StrongPlayer::Move sa = a.best_swap();
    const StrongPlayer::Move sb = b.best_swap();
    EXPECT_EQ(sa.gain, sb.gain);
    EXPECT_EQ(sa.hand, sb.hand);
    EXPECT_EQ(sa.seat, sb.seat);
    EXPECT_EQ(sa.river, sb.river);
    EXPECT_EQ(a.best_redraw().gain, b.best_redraw().gain);
    EXPECT_EQ(a.harvest().gain, b.harvest().gain);
    // A pon check, with eight tiles held.
    give(1, "1 1 2 3 4 4 5 7");
    other.seat(1)->hand = table.seat(1)->hand;
    other.seat(1)->hand_count = 8;
    EXPECT_EQ(StrongPlayer(table, 1).wants_pon(4), StrongPlayer(other, 1).wants_pon(4));
}

}  // namespace
}  // namespace players::test
