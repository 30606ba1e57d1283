// The decision timer: every decision counted, one in kTimedEvery timed, the rest estimated.
#include <gtest/gtest.h>

#include "match/decision_times.h"

namespace match {
namespace {

TEST(DecisionTimes, CountsEveryDecisionAndTimesOneInSixteenFromTheFirst) {
    DecisionTimes times;
    // Two full rounds of kTimedEvery and one more: at sixteen that is 33 decisions, so the last,
    // number 32, opens a third round and is timed too.
    constexpr long kMade = 2 * DecisionTimes::kTimedEvery + 1;
    for (long i = 0; i < kMade; ++i) {
        const DecisionTimer timer(&times, 2);
    }
    // Still alive when the checks below run, so a decision has to be counted when the timer is
    // built, not when it ends.
    const DecisionTimer other(&times, 0);
    EXPECT_EQ(times.decisions[2], kMade);
    EXPECT_EQ(times.timed[2], 3) << "decisions 0, 16 and 32 of the seat";
    EXPECT_EQ(times.decisions[0], 1);
    EXPECT_EQ(times.decisions[1], 0);
    EXPECT_EQ(times.timed[1], 0);
}

TEST(DecisionTimes, EstimatesTheWholeFromTheTimedShare) {
    DecisionTimes times;
    // Seat 0: 600 ns over 2 timed decisions is 300 each, and 32 made gives 9600. Seat 1: 40 times
    // 5 gives 200.
    times.decisions = {32, 5, 0, 7};
    times.timed = {2, 1, 0, 0};
    times.nanoseconds = {600, 40, 0, 0};
    EXPECT_EQ(times.estimated_ns(0), 9600);
    EXPECT_EQ(times.estimated_ns(1), 200);
    EXPECT_EQ(times.estimated_ns(2), 0);
    EXPECT_EQ(times.estimated_ns(3), 0) << "nothing timed: nothing known";
    EXPECT_EQ(times.estimated_ns(4), 0);
}

TEST(DecisionTimes, WithoutTimesNothingIsCountedAndABadSeatIsIgnored) {
    DecisionTimes times;
    {
        const DecisionTimer none(nullptr, 1);
        // Seats run from 0 to 3, so 4 and -1 fall just outside on either side.
        const DecisionTimer bad(&times, 4);
        const DecisionTimer negative(&times, -1);
    }
    EXPECT_EQ(times.decisions, (std::array<long, 4>{}));
    EXPECT_EQ(times.timed, (std::array<long, 4>{}));
}

}  // namespace
}  // namespace match
