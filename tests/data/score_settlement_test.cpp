// Score settlement: the worked examples and the payment splits.
#include <gtest/gtest.h>

#include <limits>

#include "data/score_settlement.h"

namespace mosaiq {
namespace {

// Runs score settlement on fixed wins and on a sweep of self-drawn ones, and compares the point
// breakdown and the four seat deltas with expected values. This helper builds a fresh settlement
// object per call, so one case cannot leave state for the next. The input carries seats, win kind,
// hand points, flags, chips and multiplier; the result carries the scaled parts and who gains or
// pays. The table pins exact roundings, the sweep checks that payments balance, and the last two
// tests cover saturation and seat numbers off the table.
SettlementResult settle(SettlementInput in) { return ScoreSettlement().settle(in); }

using Deltas = std::array<std::int32_t, 4>;

// The rows fix the order of scaling: an open hand is halved first, then the multiplier applies,
// then a dealer's 3/2, dropping fractions at each step. So 25 open at 0.5 gives 12, then 6, and a
// dealer's 9 at 0.5 gives 4, then 6. Chips are worth 10 apiece, are never scaled and are credited
// to the winner without being charged to another seat.
TEST(ScoreSettlementTest, WorkedExamples) {
    const struct {
        const char* what;
        // Fields a row leaves out keep their defaults. Rows without a win kind settle as a discard
        // win, where the loser alone pays.
        SettlementInput in;
        // Omitted result fields are compared too, at their default values, so a row also catches
        // points that turn up in a part it does not mention.
        SettlementResult out;
    } cases[] = {
        {"open hand of 1 point, chips only",
         {.winner_seat = 1, .loser_seat = 2, .dealer_seat = 0, .win_kind = kWinOnDiscard,
          .hand_points = 1, .open_hand = 1, .chip_count = 2},
         {.chip_points = 20, .seat_delta = Deltas{0, 20, 0, 0}}},
        {"halved open hand 25 -> 12 -> 6",
         {.winner_seat = 1, .loser_seat = 2, .dealer_seat = 0, .hand_points = 25, .open_hand = 1,
          .multiplier = 0.5},
         {.hand_points = 6, .seat_delta = Deltas{0, 6, -6, 0}}},
        {"dealer double reach on a discard",
         {.winner_seat = 0, .loser_seat = 3, .dealer_seat = 0, .hand_points = 30,
          .double_reach = 1, .chip_count = 1},
         {.hand_points = 45, .chip_points = 10, .double_reach_points = 30,
          .seat_delta = Deltas{85, 0, 0, -75}}},
        {"non-dealer double reach and one shot, halved",
         {.winner_seat = 2, .loser_seat = 1, .dealer_seat = 0, .hand_points = 0, .one_shot = 1,
          .double_reach = 1, .multiplier = 0.5},
         {.double_reach_points = 10, .one_shot_points = 5, .seat_delta = Deltas{0, -15, 15, 0}}},
        {"dealer self-draw, T = 10",
         {.winner_seat = 0, .dealer_seat = 0, .win_kind = kWinSelfDrawn, .hand_points = 7,
          .one_shot = 0},
         {.hand_points = 10, .tsumo_surplus = 2, .seat_delta = Deltas{12, -4, -4, -4}}},
        {"non-dealer self-draw, T = 10",
         {.winner_seat = 1, .dealer_seat = 3, .win_kind = kWinSelfDrawn, .hand_points = 10},
         {.hand_points = 10, .seat_delta = Deltas{-2, 10, -2, -6}}},
        {"non-dealer self-draw, T = 7",
         {.winner_seat = 1, .dealer_seat = 3, .win_kind = kWinSelfDrawn, .hand_points = 7},
         {.hand_points = 7, .seat_delta = Deltas{-2, 7, -2, -3}}},
        {"tenhou doubled adds 300, not 450",
         {.winner_seat = 2, .dealer_seat = 2, .win_kind = kWinSelfDrawn, .hand_points = 0,
          .first_turn_bonus = kTenhou, .multiplier = 2.0},
         {.first_turn_points = 300, .seat_delta = Deltas{-100, -100, 300, -100}}},
        {"multiplier 1.5 scales nothing",
         {.winner_seat = 1, .loser_seat = 0, .dealer_seat = 0, .hand_points = 10,
          .multiplier = 1.5},
         {.hand_points = 10, .seat_delta = Deltas{-10, 10, 0, 0}}},
        {"win kind 2: breakdown only",
         {.winner_seat = 0, .loser_seat = 1, .dealer_seat = 0, .win_kind = 2, .hand_points = 10,
          .one_shot = 1, .chip_count = 3},
         {.hand_points = 15, .chip_points = 30, .one_shot_points = 15}},
        {"flags count only when exactly 1",
         {.winner_seat = 1, .loser_seat = 0, .dealer_seat = 0, .hand_points = 10, .open_hand = 2,
          .one_shot = 255, .double_reach = 3},
         {.hand_points = 10, .seat_delta = Deltas{-10, 10, 0, 0}}},
        {"renhou value",
         {.winner_seat = 1, .loser_seat = 0, .dealer_seat = 0, .hand_points = 0,
          .first_turn_bonus = kRenhou},
         {.first_turn_points = 50, .seat_delta = Deltas{-50, 50, 0, 0}}},
        {"chiihou value",
         {.winner_seat = 3, .dealer_seat = 0, .win_kind = kWinSelfDrawn, .hand_points = 0,
          .first_turn_bonus = kChiihou},
         {.first_turn_points = 100, .seat_delta = Deltas{-44, -28, -28, 100}}},
        {"first-turn bonus halved, without the dealer factor",
         {.winner_seat = 0, .loser_seat = 2, .dealer_seat = 0, .hand_points = 0,
          .first_turn_bonus = kTenhou, .multiplier = 0.5},
         {.first_turn_points = 75, .seat_delta = Deltas{75, 0, -75, 0}}},
        {"unknown first-turn bonus adds nothing",
         {.winner_seat = 1, .loser_seat = 0, .dealer_seat = 0, .hand_points = 10,
          .first_turn_bonus = 4},
         {.hand_points = 10, .seat_delta = Deltas{-10, 10, 0, 0}}},
        {"dealer extras scaled one by one: 0.5 then x3/2",
         {.winner_seat = 2, .loser_seat = 1, .dealer_seat = 2, .hand_points = 9, .one_shot = 1,
          .double_reach = 1, .multiplier = 0.5},
         {.hand_points = 6, .double_reach_points = 15, .one_shot_points = 7,
          .seat_delta = Deltas{0, -28, 28, 0}}},
        {"non-dealer self-draw: chips go to the winner, nobody pays them",
         {.winner_seat = 1, .dealer_seat = 3, .win_kind = kWinSelfDrawn, .hand_points = 10,
          .chip_count = 2},
         {.hand_points = 10, .chip_points = 20, .seat_delta = Deltas{-2, 30, -2, -6}}},
        {"dealer self-draw: chips on top of the rounded payments",
         {.winner_seat = 3, .dealer_seat = 3, .win_kind = kWinSelfDrawn, .hand_points = 4,
          .chip_count = 1},
         {.hand_points = 6, .chip_points = 10, .seat_delta = Deltas{-2, -2, -2, 16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SettlementResult r = settle(c.in);
        EXPECT_EQ(r.hand_points, c.out.hand_points);
        // Only a dealer's self-draw shows a surplus in the table. With T = 10 the other three pay
        // 4 apiece, 12 in all, which is 2 more than T.
        EXPECT_EQ(r.tsumo_surplus, c.out.tsumo_surplus);
        EXPECT_EQ(r.chip_points, c.out.chip_points);
        EXPECT_EQ(r.double_reach_points, c.out.double_reach_points);
        EXPECT_EQ(r.one_shot_points, c.out.one_shot_points);
        EXPECT_EQ(r.first_turn_points, c.out.first_turn_points);
        // For a non-dealer self-draw the two other non-dealers pay equal shares and the dealer
        // pays the rest: T = 10 splits into 2, 2 and 6, and T = 7 into 2, 2 and 3.
        EXPECT_EQ(r.seat_delta, c.out.seat_delta);
    }
}

// The payments of a self-drawn win add up to T, and T is the sum of the breakdown.
TEST(ScoreSettlementTest, SelfDrawnPaymentsBalance) {
    for (int points = 0; points <= 200; ++points) {
        // Seat 1 wins throughout, so dealer == 1 tests the dealer's equal split and the other
        // three values test the split with a heavier dealer share.
        for (int dealer = 0; dealer < 4; ++dealer) {
            for (double m : {0.5, 1.0, 2.0}) {
                // The flags and the bonus are derived from points, which mixes the extras without
                // more loops. For example, points = 9 sets one shot and double reach and picks
                // bonus 1. Chips are left out because nobody pays them, and they would upset the
                // balance checked below.
                SettlementInput in{.winner_seat = 1, .dealer_seat = dealer,
                                   .win_kind = kWinSelfDrawn, .hand_points = points,
                                   .one_shot = static_cast<std::uint8_t>(points % 2),
                                   .double_reach = static_cast<std::uint8_t>(points % 3 == 0),
                                   .first_turn_bonus = points % 4, .multiplier = m};
                const SettlementResult r = settle(in);
                // T is rebuilt from parts that are already scaled, so the test does not have to
                // repeat the multiplier or dealer arithmetic.
                const int total = r.hand_points + r.double_reach_points + r.one_shot_points +
                                  r.first_turn_points;
                int paid = 0;
                for (int s = 0; s < 4; ++s) {
                    // Payers have negative deltas, so subtracting them makes paid a positive sum.
                    if (s != 1) paid -= r.seat_delta[s];
                }
                // Equal shares must cover T in whole points, so a dealer's win may collect
                // slightly more than T. A non-dealer's win must match T exactly, because the
                // dealer's share absorbs the remainder.
                EXPECT_EQ(paid, dealer == 1 ? total + r.tsumo_surplus : total) << points;
                EXPECT_EQ(r.seat_delta[1], paid);
                EXPECT_GE(r.tsumo_surplus, 0);
                // Rounding a total up to a multiple of three adds 0, 1 or 2, never more.
                EXPECT_LE(r.tsumo_surplus, 2);
            }
        }
    }
}

// The hand is already at the 32-bit maximum before the doubling and the dealer's 3/2, so the
// results must saturate instead of wrapping to a negative number.
TEST(ScoreSettlementTest, HugeInputsDoNotOverflow) {
    const SettlementResult r = settle({.winner_seat = 0, .loser_seat = 1, .dealer_seat = 0,
                                       .hand_points = std::numeric_limits<std::int32_t>::max(),
                                       .chip_count = std::numeric_limits<std::int32_t>::max(),
                                       .multiplier = 2.0});
    EXPECT_EQ(r.hand_points, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(r.seat_delta[0], std::numeric_limits<std::int32_t>::max());
    // The loser reaches the true minimum, one below the negated maximum. Negating a total already
    // clamped to the maximum would miss it by one.
    EXPECT_EQ(r.seat_delta[1], std::numeric_limits<std::int32_t>::min());
}

// Seat 7 is past the end of the four deltas and -1 is before the start. Both must be skipped,
// since using either as an index would touch memory outside the array.
TEST(ScoreSettlementTest, SeatsOutsideTheTableAreNotWritten) {
    const SettlementResult r = settle({.winner_seat = 7, .loser_seat = -1, .dealer_seat = 0,
                                       .hand_points = 10});
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(r.seat_delta, (Deltas{0, 0, 0, 0}));
}

}  // namespace
}  // namespace mosaiq
