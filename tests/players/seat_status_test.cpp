// The seat record and the status role: construction, hand reset, copies and plain fields.
#include "players/seat_status.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "seat_test_support.h"

namespace players::test {
namespace {

using StatusTest = SeatTest;

// Seat 0 is the one dealer. Deck and extra keep what SeatSetup starts with, so a test sets just
// the entries it cares about.
SeatSetup setup_for(int seat, CharacterId character) {
    SeatSetup s;
    s.seat = seat;
    s.character = character;
    s.is_dealer = seat == 0 ? 1 : 0;
    return s;
}

TEST_F(StatusTest, ConstructionWritesSetupAndSkipsNegativeCounts) {
    SeatRecord* r = table.seat(2);
    r->deck[7] = 4;   // left over from before; a count of -1 keeps it
    // Set beforehand so that the 0 expected below shows the constructor clearing the flag, rather
    // than finding it clear.
    r->is_last_winner = 1;
    SeatSetup s = setup_for(2, mosaiq::kNina);
    s.deck[0] = 2;
    s.deck[5] = 3;
    s.deck[7] = -1;
    s.extra = 99;
    SeatStatus status(table, s);
    EXPECT_EQ(r->character, mosaiq::kNina);
    EXPECT_EQ(r->is_dealer, 0);
    EXPECT_EQ(r->is_last_winner, 0);
    EXPECT_EQ(r->points, 300);
    EXPECT_EQ(r->deck[0], 2);
    EXPECT_EQ(r->deck[5], 3);
    EXPECT_EQ(r->deck[7], 4);
    // The constructor stores 2 + 3 = 5, while deck_size() adds up the entries as they stand, 2 + 3
    // + 4 = 9. The two agree only when no count was skipped.
    EXPECT_EQ(r->deck_total, 5);   // without the skipped card
    EXPECT_EQ(status.deck_size(), 9);   // the sum of the entries, recounted
    EXPECT_EQ(status.seat(), 2);
}

TEST_F(StatusTest, ResetWritesPerSeatSlotDefaults) {
    struct Case {
        int seat;
        std::int32_t hand_face;
        std::uint8_t hand_orient;
        // Shared by the called sets and the river. It differs from the hand's value for seat 0
        // alone, 0x11 against 0x14.
        std::uint8_t table_orient;
    };
    for (const Case& c : {Case{0, 0, 0x11, 0x14}, Case{1, 3, 0x22, 0x22}, Case{2, 1, 0x44, 0x44},
                          Case{3, 2, 0x88, 0x88}}) {
        SCOPED_TRACE(c.seat);
        SeatStatus status(table, setup_for(c.seat, mosaiq::kAoi));
        // Tile 3 and orientation 0x99 are no case's default, so the loop over the hand passes only
        // if the reset rewrites a used slot.
        table.seat(c.seat)->hand[4] = TileSlot{3, 1, 0x99, 1, 1};
        ASSERT_TRUE(status.reset());
        const SeatRecord& r = rec(c.seat);
        for (const TileSlot& s : r.hand) {
            EXPECT_EQ(s, (TileSlot{255, c.hand_face, c.hand_orient, 0, 0}));
        }
        for (const TileSlot& s : r.melds) EXPECT_EQ(s, (TileSlot{255, 0, c.table_orient, 0, 0}));
        for (const TileSlot& s : r.river) EXPECT_EQ(s, (TileSlot{255, 0, c.table_orient, 0, 0}));
    }
}

TEST_F(StatusTest, ResetClearsOnlyPerHandFields) {
    SeatSetup s = setup_for(1, mosaiq::kTsubaki);
    s.deck[3] = 2;
    // Construction and one reset give the baseline. Whatever the second reset brings back to it is
    // per-hand state.
    SeatStatus status(table, s);
    ASSERT_TRUE(status.reset());
    SeatRecord before;
    // The answer is the address of the caller's own buffer; a seat outside the table gets nullptr
    // instead.
    ASSERT_EQ(status.copy_record(before), &before);

    // Play a hand's worth of changes.
    give(1, "1 2 3 4 5 6 7 8 9", "4 4 4");
    give_river(1, "5 6");
    status.set_card_state(5, 1);
    status.set_card_state(12, 1);
    status.set_deal_offer_done(1);
    status.set_reach_state(kReach);
    table.seat(1)->reach_discard_index = 1;
    status.set_discard_lock(4, 1);
    status.set_hand_result(kWonBySelfDraw);
    status.set_planned_draw(7, 3);
    // Carried over from hand to hand:
    status.add_points(40);
    // Raises deck[9] from 0 to 1 and the stored total from 2 to 3, both expected to outlast the
    // reset.
    status.add_card(9);
    status.set_dealer(1);
    status.set_last_winner(1);
    ASSERT_EQ(status.active_cards(), 2);

    ASSERT_TRUE(status.reset());
    SeatRecord after;
    status.copy_record(after);
    EXPECT_EQ(status.active_cards(), 0);
    EXPECT_EQ(status.card_state(5), 0);
    // Only the carried fields differ from the earlier copy.
    SeatRecord expected = before;
    // 300 starting points and the 40 added. The dealer flag is a real change too, since setup_for
    // leaves seat 1 at 0.
    expected.points = 340;
    expected.deck[9] = 1;
    expected.deck_total = 3;
    expected.is_dealer = 1;
    expected.is_last_winner = 1;
    // Comparing whole records catches both kinds of mistake: a per-hand field the reset leaves
    // behind and a carried field it wipes.
    EXPECT_EQ(after, expected);
}

TEST_F(StatusTest, CopyRecordIsASnapshot) {
    SeatStatus status(table, setup_for(0, mosaiq::kAoi));
    status.reset();
    SeatRecord copy;
    status.copy_record(copy);
    status.add_points(7);
    // Written straight into the table's record, so the copy would show two tiles if it shared
    // storage with the seat.
    give(0, "1 1");
    EXPECT_EQ(copy.points, 300);
    EXPECT_EQ(copy.hand_count, 0);
    EXPECT_EQ(status.points(), 307);
}

TEST_F(StatusTest, CardCountsAndStates) {
    SeatStatus status(table, setup_for(3, mosaiq::kElise));
    status.reset();
    EXPECT_TRUE(status.add_card(5));
    EXPECT_TRUE(status.add_card(5));
    EXPECT_TRUE(status.remove_card(5));
    // Two added and one removed leave one. No entry was skipped at setup, so the recount and the
    // stored total match here.
    EXPECT_EQ(status.deck_size(), 1);
    EXPECT_EQ(rec(3).deck_total, 1);
    EXPECT_EQ(rec(3).deck[5], 1);

    // Card numbers run from 0 to 23. Outside that range a change answers false and leaves the
    // record as it was, and a read answers 0.
    for (CardId bad : {-1, 24, 25, 26}) {
        SCOPED_TRACE(bad);
        const SeatRecord before = rec(3);
        EXPECT_FALSE(status.add_card(bad));
        EXPECT_FALSE(status.remove_card(bad));
        EXPECT_FALSE(status.set_card_state(bad, 1));
        EXPECT_EQ(status.card_state(bad), 0);
        EXPECT_EQ(rec(3), before);
    }

    EXPECT_TRUE(status.set_card_state(0, 1));
    EXPECT_TRUE(status.set_card_state(23, 1));
    EXPECT_TRUE(status.set_card_state(10, 2));   // stored, but only 1 counts as in force
    EXPECT_EQ(status.card_state(10), 2);
    // Cards 0 and 23 count; card 10 holds 2 and does not. Clearing card 0 then leaves only card
    // 23.
    EXPECT_EQ(status.active_cards(), 2);
    EXPECT_TRUE(status.set_card_state(0, 0));
    EXPECT_EQ(status.active_cards(), 1);
}

// The count of cards in force after each change, against counting the states one by one,
// with states that are neither 0 nor 1 (2, 0x81, 0xFF, 0xFE) among them.
TEST_F(StatusTest, CardsInForceCountOnlyStatesOfOne) {
    SeatStatus status(table, setup_for(2, mosaiq::kNina));
    // The fixed seed makes each run take the same steps, so the step number in a failure can be
    // reproduced.
    std::mt19937 rng(5);
    // 1 is listed twice to come up more often. Repeated picks of a card also cover 1 over 1 and
    // moves between 1 and the odd values, where a running count could drift.
    const std::array<std::uint8_t, 7> states{0, 1, 1, 2, 0x81, 0xFF, 0xFE};
    for (int step = 0; step < 3000; ++step) {
        const auto card = static_cast<CardId>(rng() % kCardKinds);
        ASSERT_TRUE(status.set_card_state(card, states[rng() % states.size()]));
        int expected = 0;
        for (std::uint8_t s : rec(2).card_state) expected += s == 1 ? 1 : 0;
        ASSERT_EQ(status.active_cards(), expected) << "step " << step;
    }
}

TEST_F(StatusTest, FlagsPointsAndRanges) {
    SeatStatus status(table, setup_for(1, mosaiq::kRosalie));
    status.reset();
    EXPECT_EQ(status.character(), mosaiq::kRosalie);
    EXPECT_STREQ(status.character_name(), "ロザリー");
    EXPECT_EQ(status.dealer(), 0);
    EXPECT_TRUE(status.set_dealer(1));
    EXPECT_EQ(status.dealer(), 1);
    EXPECT_TRUE(status.set_last_winner(1));
    EXPECT_EQ(status.last_winner(), 1);
    // Points have no floor at zero: 300 - 310 gives -10.
    EXPECT_TRUE(status.sub_points(310));
    EXPECT_EQ(status.points(), -10);
    EXPECT_TRUE(status.set_deal_offer_done(1));
    EXPECT_EQ(status.deal_offer_done(), 1);
    EXPECT_TRUE(status.set_reach_state(kDoubleReach));
    EXPECT_EQ(status.reach_state(), kDoubleReach);
    EXPECT_TRUE(status.set_hand_result(kDealtIn));
    EXPECT_EQ(status.hand_result(), kDealtIn);

    EXPECT_TRUE(status.set_discard_lock(0, 1));
    EXPECT_TRUE(status.set_discard_lock(9, 1));
    EXPECT_EQ(status.discard_lock(9), 1);
    EXPECT_FALSE(status.set_discard_lock(10, 1));
    EXPECT_FALSE(status.set_discard_lock(-1, 1));
    EXPECT_EQ(status.discard_lock(10), 0);
    // 255 marks an empty slot, so asking about the tile of such a slot reads as not locked.
    EXPECT_EQ(status.discard_lock(255), 0);

    // The kind comes first, then its position from 0 to 8: (4, 0) puts kind 4 in planned_draws[0].
    // Positions 9 and -1 are refused, so the 6 stored at position 8 stays.
    EXPECT_TRUE(status.set_planned_draw(4, 0));
    EXPECT_TRUE(status.set_planned_draw(6, 8));
    EXPECT_FALSE(status.set_planned_draw(6, 9));
    EXPECT_FALSE(status.set_planned_draw(6, -1));
    EXPECT_EQ(rec(1).planned_draws[0], 4);
    EXPECT_EQ(rec(1).planned_draws[8], 6);
}

TEST_F(StatusTest, CharacterWithoutNameGivesNoText) {
    SeatStatus status(table, setup_for(0, mosaiq::kNoCharacter));
    // Callers have to check for nullptr before using the name as text.
    EXPECT_EQ(status.character_name(), nullptr);
}

TEST_F(StatusTest, SeatOutsideTheTableIsRefusedEverywhere) {
    const auto records_before = std::array<SeatRecord, 4>{rec(0), rec(1), rec(2), rec(3)};
    for (int bad : {-1, 4, 5}) {
        SCOPED_TRACE(bad);
        // Construction has no result to test, so a bad seat shows only in the refusals that follow
        // and in the unchanged records.
        SeatStatus status(table, setup_for(bad, mosaiq::kAoi));
        SeatRecord buffer;
        EXPECT_FALSE(status.reset());
        EXPECT_EQ(status.copy_record(buffer), nullptr);
        EXPECT_FALSE(status.add_points(5));
        EXPECT_FALSE(status.add_card(1));
        EXPECT_FALSE(status.set_card_state(1, 1));
        EXPECT_FALSE(status.set_planned_draw(1, 0));
        EXPECT_EQ(status.points(), 0);
        EXPECT_EQ(status.deck_size(), 0);
    }
    // Seats 0 and 3 are where -1, 4 and 5 would land if a bad number were clamped into range
    // instead of refused.
    EXPECT_EQ(rec(0), records_before[0]);
    EXPECT_EQ(rec(3), records_before[3]);
}

}  // namespace
}  // namespace players::test
