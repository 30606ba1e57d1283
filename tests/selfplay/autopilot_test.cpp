// The seat-0 autopilot: it plays through the human's input paths only, like a person (hover,
// then click), never touches the match, and plays whole matches to their end.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "selfplay/autopilot.h"
#include "match/hit_areas.h"
#include "match/match_test_support.h"
#include "players/strong_player.h"

namespace {

using match::Autopilot;
using mosaiq::CardId;
namespace card = mosaiq::card;

// Adds to the match fixture a way to compare the match before and after the pilot is asked for
// input.
class AutopilotTest : public match_test::MatchTest {
protected:
    // Everything of the match the pilot may look at but must not change.
    struct Snapshot {
        std::array<players::SeatRecord, 4> seats;
        int state = 0;
        int prev_state = 0;
        int input_area = 0;
        int button_cursor = 0;
        int card_cursor = 0;
        int card_target_seat = 0;
        int card_target_index = 0;
        bool retry_yes = false;
        // The defaulted comparison takes in new fields by itself, but snapshot() must fill them
        // too. A field left at its default would be equal in both snapshots and hide a change.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const {
        Snapshot s;
        // The seat records are copied, so later changes in the controller do not reach a snapshot
        // already taken.
        for (int i = 0; i < 4; ++i) s.seats[static_cast<std::size_t>(i)] = controller->record(i);
        s.state = controller->state();
        s.prev_state = controller->prev_state();
        s.input_area = controller->input_area();
        s.button_cursor = controller->button_cursor();
        s.card_cursor = controller->card_cursor();
        s.card_target_seat = controller->card_target_seat();
        s.card_target_index = controller->card_target_index();
        s.retry_yes = controller->retry_yes();
        return s;
    }
};

TEST_F(AutopilotTest, AnswersTheRetryPromptAsToldWithMouseOrKeys) {
    struct Case {
        bool retry;
        int keyboard_percent;
    };
    // The shares of 0 and 100 take chance out of the choice of device: the first two cases must
    // use the mouse, the last two the keys.
    const Case cases[] = {{true, 0}, {false, 0}, {true, 100}, {false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "retry " << c.retry << ", keys " << c.keyboard_percent);
        start(match_test::free_battle());
        ASSERT_EQ(frame(), match::kUpdateContinue);
        // The prompt is forced after one ordinary frame, which saves playing a match to reach it.
        controller->set_state(match::kRetryPrompt);

        Autopilot::Options options;
        options.retry = c.retry;
        options.keyboard_percent = c.keyboard_percent;
        Autopilot pilot(options);
        std::vector<input::FrameInput> inputs;
        int result = match::kUpdateContinue;
        // An answer ends the loop in one of two ways: yes leaves the prompt state, no ends the
        // match. The limit of 20 frames stops a pilot that never answers.
        for (int i = 0; i < 20 && result == match::kUpdateContinue &&
                        controller->state() == match::kRetryPrompt;
             ++i) {
            inputs.push_back(pilot.next(*controller));
            result = frame(inputs.back());
        }
        if (c.retry) {
            EXPECT_EQ(result, match::kUpdateContinue);
            EXPECT_EQ(controller->state(), match::kSetup);
        } else {
            EXPECT_EQ(result, match::kUpdateMatchOver);
        }
        if (c.keyboard_percent == 0) {
            // The two inputs are needed because the last but one is read below.
            ASSERT_GE(inputs.size(), 2u);
            // The mouse comes over the answer first, and clicks there the next frame.
            const auto& hover = inputs[inputs.size() - 2].mouse;
            const auto& press = inputs.back().mouse;
            EXPECT_EQ(hover.click, input::kClickNone);
            EXPECT_EQ(press.click, input::kClickLeft);
            EXPECT_EQ(press.x, hover.x);
            EXPECT_EQ(press.y, hover.y);
            EXPECT_EQ(match::retry_answer_at(press.x, press.y), c.retry ? 1 : 0);
        } else {
            // No: one key to move off yes first.
            EXPECT_EQ(inputs.size(), c.retry ? 1u : 2u);
            EXPECT_EQ(inputs.back().command, input::CommandCode::kConfirm);
            for (const auto& in : inputs) EXPECT_EQ(in.mouse.click, input::kClickNone);
        }
    }
}

TEST_F(AutopilotTest, PlaysWholeFreeBattlesToTheRetryPromptAndEnds) {
    match::MatchSettings settings = match_test::free_battle(10, 1, 2, 3);
    // Every seat brings cards, so the card row, targets and the pre-deal question come up.
    for (auto& seat : settings.seats) {
        // All four seats get one of each of these eight cards.
        for (CardId c : {card::kKourinShuu, card::kSiltDrift, card::kTimePivot, card::kSleeveTrick,
                         card::kFateCall, card::kSilentTax, card::kStringDance, card::kMelancholia})
            seat.card_count[static_cast<std::size_t>(c)] = 1;
    }
    screen.record = false;
    start(settings);

    Autopilot::Options options;
    options.retry = true;  // one replay, then no
    options.withdraw_reach_percent = 30;
    options.card_percent = 400;
    options.keyboard_percent = 30;
    Autopilot pilot(options);

    std::set<int> states;
    int retries = 0;
    int human_discards = 0;
    int result = match::kUpdateContinue;
    // The limit keeps a stuck match from hanging the test; the result would then still be
    // kUpdateContinue and fail the check after the loop.
    for (int i = 0; i < 400000 && result == match::kUpdateContinue; ++i) {
        // The snapshots enclose only the call to next(). The match may change in frame(), and
        // there only through the input that the pilot returned.
        const Snapshot before = snapshot();
        const input::FrameInput in = pilot.next(*controller);
        ASSERT_TRUE(snapshot() == before)
            << "the pilot changed the match in state " << before.state;
        const int river_before = controller->record(0).river_count;
        result = frame(in);
        // A discard shows as a longer river after the frame. A river that shrinks or is emptied is
        // not counted.
        if (controller->record(0).river_count > river_before) ++human_discards;
        states.insert(controller->state());
        // Going from the prompt to setup means that yes was answered. The pilot is then told to
        // say no, so the second match ends the run and exactly one retry is counted.
        if (before.state == match::kRetryPrompt && controller->state() == match::kSetup) {
            ++retries;
            pilot.set_retry(false);
        }
    }
    EXPECT_EQ(result, match::kUpdateMatchOver);
    EXPECT_EQ(controller->state(), match::kRetryPrompt);
    EXPECT_EQ(retries, 1);
    EXPECT_GT(human_discards, 0);
    for (int s :
         {match::kHumanTurn, match::kHumanCallCheck, match::kFinalStandings, match::kRetryPrompt})
        EXPECT_TRUE(states.count(s)) << "never in state " << s;
}

// Records the discards of all seats in order, so that two matches can be compared move by move.
class DiscardLog : public match::MatchObserver {
public:
    void on_discard(int seat, mosaiq::TileId tile, int index, int) override {
        // Seat, tile and index are packed into one number: seat 2, tile 15, index 3 gives 20000 +
        // 1500 + 3 = 21503. The parts stay apart as long as tile and index are below 100.
        log.push_back(seat * 10000 + tile * 100 + index);
    }
    std::vector<int> log;
};

TEST_F(AutopilotTest, TheSameSeedPlaysTheSameMatch) {
    std::array<DiscardLog, 2> runs;
    std::array<std::array<int, 4>, 2> points{};
    for (std::size_t run = 0; run < 2; ++run) {
        // Seeding again before each start gives both runs the same random sequence.
        platform::seed_random(7);
        screen.record = false;
        start(match_test::free_battle(4, 5, 6, 7), &runs[run]);
        Autopilot pilot;
        int result = match::kUpdateContinue;
        for (int i = 0; i < 400000 && result == match::kUpdateContinue; ++i)
            result = frame(pilot.next(*controller));
        ASSERT_EQ(result, match::kUpdateMatchOver);
        for (int s = 0; s < 4; ++s)
            points[run][static_cast<std::size_t>(s)] = controller->record(s).points;
        // The match is destroyed after its points are copied, and before the log it reports to
        // goes out of scope.
        controller.reset();
    }
    // Two empty logs would also be equal, so the comparison needs this check to mean something.
    EXPECT_FALSE(runs[0].log.empty());
    EXPECT_EQ(runs[0].log, runs[1].log);
    EXPECT_EQ(points[0], points[1]);
}

// Played as strong (seat 0's player says so), the pilot throws what the strong player names,
// against either kind of opponent, through the same hover-and-click or keys, to the end.
TEST_F(AutopilotTest, PlayedStrongItDiscardsAsTheStrongPlayerAndPlaysMatchesToTheEnd) {
    struct Case {
        std::uint32_t seed;
        std::int32_t opponents;
    };
    // Counts the compared discards over all four matches.
    long checked = 0;
    std::set<int> states;
    for (const Case c : {Case{3, match::kNormalPlayer}, Case{4, match::kStrongPlayer},
                         Case{5, match::kNormalPlayer}, Case{6, match::kStrongPlayer}}) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", opponents " << c.opponents);
        platform::seed_random(c.seed);
        screen.record = false;
        match::MatchSettings settings = match_test::free_battle(8, 2, 6, 7);
        for (auto& seat : settings.seats) {
            for (CardId k : {card::kKourinShuu, card::kFateCall, card::kDoubleHorn,
                             card::kMelancholia, card::kSilentTax})
                seat.card_count[static_cast<std::size_t>(k)] = 1;
        }
        start(settings, nullptr, {match::kStrongPlayer, c.opponents, c.opponents, c.opponents});
        ASSERT_TRUE(controller->strong(0));
        Autopilot::Options options;
        options.keyboard_percent = 30;
        Autopilot pilot(options);
        int result = match::kUpdateContinue;
        // Kept outside the frame loop, because a turn can last several frames: the mouse hovers in
        // one and clicks in the next.
        mosaiq::TileId expected = mosaiq::kNoTile;   // the strong player's discard of this turn
        int discards = 0;
        for (int i = 0; i < 400000 && result == match::kUpdateContinue; ++i) {
            const Snapshot before = snapshot();
            const players::SeatRecord& me = controller->record(0);
            // A fresh strong player is asked on the table as it stands before the pilot's input.
            // While reach, a possible tsumo or the string dance card gets in the way, no new
            // expectation is computed.
            if (before.state == match::kHumanTurn && me.reach_state == players::kNoReach &&
                !controller->can_tsumo() && !controller->in_force(0, card::kStringDance)) {
                const int p = players::StrongPlayer(controller->table(), 0).choose_discard();
                // choose_discard() gives a position in the hand. One outside the hand becomes
                // kNoTile, and the discard is then not compared.
                expected = p >= 0 && p < me.hand_count ? me.hand[static_cast<std::size_t>(p)].tile
                                                       : mosaiq::kNoTile;
            } else if (before.state != match::kHumanTurn) {
                // Outside the human turn the expectation is dropped, so that it cannot be held
                // against a discard of a later turn.
                expected = mosaiq::kNoTile;
            }
            const input::FrameInput in = pilot.next(*controller);
            ASSERT_TRUE(snapshot() == before) << "the pilot changed the match in state " << before.state;
            // me refers to the live record, so the count has to be copied before the frame changes
            // it.
            const int river_before = me.river_count;
            result = frame(in);
            states.insert(controller->state());
            // The reach state is read again after the frame, so a discard that declares reach is
            // left out of the comparison.
            if (me.river_count > river_before && expected != mosaiq::kNoTile &&
                me.reach_state == players::kNoReach && before.state == match::kHumanTurn) {
                ++discards;
                EXPECT_EQ(me.river[static_cast<std::size_t>(me.river_count - 1)].tile, expected)
                    << "discard " << discards;
            }
        }
        EXPECT_EQ(result, match::kUpdateMatchOver);
        EXPECT_GT(discards, 0);
        checked += discards;
        controller.reset();
    }
    // Guards against a run in which nearly all discards were skipped and the comparison proved
    // little.
    EXPECT_GT(checked, 20);
    for (int s : {match::kHumanTurn, match::kHumanCallCheck, match::kFinalStandings})
        EXPECT_TRUE(states.count(s)) << "never in state " << s;
}

// The same seed played by the normal and the strong pilot: the strong one chooses otherwise.
TEST_F(AutopilotTest, TheStrongPilotPlaysAnotherGameThanTheNormalOne) {
    std::array<DiscardLog, 2> runs;
    for (std::size_t run = 0; run < 2; ++run) {
        platform::seed_random(7);
        screen.record = false;
        // Only seat 0's player differs between the runs. As the same seed repeats the same match
        // with equal players, a difference in the logs comes from that seat's choices.
        start(match_test::free_battle(4, 5, 6, 7), &runs[run],
              {run == 0 ? match::kNormalPlayer : match::kStrongPlayer, 0, 0, 0});
        Autopilot pilot;
        int result = match::kUpdateContinue;
        for (int i = 0; i < 400000 && result == match::kUpdateContinue; ++i)
            result = frame(pilot.next(*controller));
        ASSERT_EQ(result, match::kUpdateMatchOver);
        controller.reset();
    }
    EXPECT_NE(runs[0].log, runs[1].log);
}

}  // namespace
