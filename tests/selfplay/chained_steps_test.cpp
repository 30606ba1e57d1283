// Self-play's chained stepping: the states that read no input run on within one step, and the
// match must come out as it does one state a frame, event for event and frame for frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "flow/flow_controller.h"
#include "match/match_screens.h"
#include "match/match_test_support.h"
#include "platform/sources.h"
#include "record/match_record.h"
#include "selfplay/self_play.h"

namespace {

struct Played {
    std::string record;
    match::SelfPlayOutcome outcome;
    std::array<long, 4> decisions{};
};

struct Case {
    std::uint32_t seed;
    int battle_kind;
    match::SeatPlayers players;
    int replays;
    long frame_limit;
};

Played play(const Case& c, match::Stepping stepping) {
    platform::SeededDice dice(c.seed);
    match::SelfPlayChoice choice;
    choice.battle_kind = c.battle_kind;
    match::MatchSettings settings = match::draw_settings(choice, dice);
    for (match::SeatSettings& seat : settings.seats)
        flow::default_deck(seat.character, seat.card_count);
    dice.seed(c.seed);
    match::NullMatchScreen screen;
    std::ostringstream out;
    match::MatchRecordWriter writer(out, c.seed);
    match::Autopilot pilot;
    match::DecisionTimes times;
    Played p;
    p.outcome = match::play_match(settings, screen, pilot, &writer, c.replays, c.frame_limit,
                                  &dice, &times, c.players, stepping);
    writer.flush();
    p.record = out.str();
    p.decisions = times.decisions;
    return p;
}

constexpr match::SeatPlayers kNormal{};
constexpr match::SeatPlayers kMixed{match::kStrongPlayer, match::kNormalPlayer,
                                    match::kStrongPlayer, match::kNormalPlayer};

void expect_same(const Case& c) {
    const Played chained = play(c, match::Stepping::kChained);
    const Played framed = play(c, match::Stepping::kFrameByFrame);
    const std::string where = "seed " + std::to_string(c.seed);
    EXPECT_EQ(chained.outcome.result, framed.outcome.result) << where;
    EXPECT_EQ(chained.outcome.frames, framed.outcome.frames) << where;
    EXPECT_EQ(chained.outcome.state, framed.outcome.state) << where;
    EXPECT_EQ(chained.outcome.prev_state, framed.outcome.prev_state) << where;
    EXPECT_EQ(chained.outcome.replays, framed.outcome.replays) << where;
    EXPECT_EQ(chained.decisions, framed.decisions) << where;
    // The first line where the records part, rather than two whole records.
    std::istringstream a(chained.record), b(framed.record);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(a, la));
        const bool more_b = static_cast<bool>(std::getline(b, lb));
        ASSERT_EQ(more_a, more_b) << where << ": one record ends at line " << line;
        if (!more_a) break;
        ASSERT_EQ(la, lb) << where << ", record line " << line;
    }
}

TEST(ChainedSteps, WholeMatchesComeOutAsOneStateAFrame) {
    ASSERT_TRUE(match_test::platform_ready());
    int ended = 0;
    long frames = 0;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        // Every battle kind, strong seats now and then (seat 0 too), a match played again.
        const Case c{seed * 7919u, static_cast<int>(seed % 6), seed % 3 == 0 ? kMixed : kNormal,
                     seed % 10 == 0 ? 1 : 0, match::kSelfPlayFrameLimit};
        expect_same(c);
        if (HasFatalFailure()) return;
        const match::SelfPlayOutcome o = play(c, match::Stepping::kChained).outcome;
        ended += o.result == match::kUpdateMatchOver ? 1 : 0;
        frames += o.frames;
    }
    EXPECT_EQ(ended, 120);
    EXPECT_GT(frames / 120, 300);   // whole matches of several hands, not early failures
}

// A run cut short by the frame limit stops on the same frame, in the same state, with the same
// events written, wherever the limit falls in a chain of states.
TEST(ChainedSteps, TheFrameLimitCutsAtTheSameFrame) {
    ASSERT_TRUE(match_test::platform_ready());
    Case c{4242u, match::kFreeBattle, kNormal, 0, match::kSelfPlayFrameLimit};
    const long whole = play(c, match::Stepping::kChained).outcome.frames;
    ASSERT_GT(whole, 100);
    for (long limit : {1L, 2L, 3L, 17L, whole / 3, whole / 2, whole - 1}) {
        c.frame_limit = limit;
        const Played chained = play(c, match::Stepping::kChained);
        EXPECT_EQ(chained.outcome.result, match::kUpdateContinue) << "limit " << limit;
        EXPECT_EQ(chained.outcome.frames, limit);
        expect_same(c);
    }
}

}  // namespace
