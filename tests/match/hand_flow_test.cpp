// The hand's flow: set-up, dealer rotation and match length, the call chain, draws, pon and
// the end of a hand, driven state by state on a recording screen.
#include <gtest/gtest.h>

#include <thread>

#include "audio/sound_effect_manager.h"
#include "match_test_support.h"
#include "players/strong_outlook.h"
#include "players/table.h"

namespace {

using match::MatchTestAccess;
using namespace match_test;
namespace card = mosaiq::card;

// Plays hands of a four-seat match one frame at a time and checks the state reached, the seat
// records, the recorded screen calls and the event log. A typical test starts a match, overwrites
// hands, roles or counters, sets a state by hand, and then steps with frame() or runs to a named
// state. The start comes first because the later changes are made to the match it builds. Computer
// states are numbered from seat 1, so a state plus 2 belongs to seat 3, while seat 0, the human,
// has states of its own. Event logs are handed over at the start and must outlive the play they
// record.
class HandFlowTest : public MatchTest {};

// One frame takes the match from set-up to hand start. The hand counter is still 0 here, because
// it is the following hand-start frame that raises it to 1.
TEST_F(HandFlowTest, SetupBuildsSeatsFromTheSettingsWithSeatZeroDealing) {
    start(free_battle(10, 4, 5, 6));
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(m().state(), match::kHandStart);
    const int expected[4] = {10, 4, 5, 6};
    for (int s = 0; s < 4; ++s) {
        const players::SeatRecord r = m().record(s);
        EXPECT_EQ(r.character, expected[s]) << "seat " << s;
        EXPECT_EQ(r.points, players::kStartingPoints);
        EXPECT_EQ(r.is_dealer, s == 0 ? 1 : 0);
    }
    EXPECT_EQ(m().cycle(), 1);
    EXPECT_EQ(m().hand_in_cycle(), 0);
    EXPECT_TRUE(screen.called("prepare"));
}

// The strong seats' outlook takes milliseconds to work out: the set-up does it, so that no
// decision in play waits for it. Each case runs on a thread of its own, which starts
// without one; a table of the game's own players never needs it.
TEST_F(HandFlowTest, SetupWorksOutTheOutlookOnlyWhenASeatIsStrong) {
    struct Case {
        match::SeatPlayers players;
        bool ready;
    };
    for (const Case& c : {Case{{0, 0, 0, 0}, false}, Case{{0, 0, match::kStrongPlayer, 0}, true},
                          Case{{match::kStrongPlayer, 0, 0, 0}, true}}) {
        SCOPED_TRACE(testing::Message() << "seat 2 " << c.players[2] << ", seat 0 " << c.players[0]);
        // The starting values of before and state are ones the checks below reject, so a case
        // whose thread stops early cannot pass by accident.
        bool before = true;
        bool after = false;
        int state = -1;
        // The lambda writes to locals by reference, so the checks wait until join() has returned.
        // The match is also destroyed on the thread that built it, after readiness has been read.
        std::thread([&] {
            before = players::HandOutlook::ready();
            start(free_battle(10, 4, 5, 6), nullptr, c.players);
            if (frame() == match::kUpdateContinue) state = m().state();
            after = players::HandOutlook::ready();
            controller.reset();
        }).join();
        EXPECT_FALSE(before);
        EXPECT_EQ(state, match::kHandStart);
        EXPECT_EQ(after, c.ready);
    }
}

// The settings give 4, 5 and 6 to seats 1 to 3. Under the order (2, 3, 1) seat 1 takes entry 2,
// which is 5, seat 2 takes entry 3, which is 6, and seat 3 takes entry 1, which is 4. Seat 0 keeps
// its 10 because it stands outside the shuffle.
TEST_F(HandFlowTest, StoryChaptersPermuteOnlyTheComputerSeats) {
    match::MatchSettings s = free_battle(10, 4, 5, 6);
    s.battle_kind = 2;
    platform::testing::script_random([](int n) { return n == 5 ? 3 : 0; });   // order (2, 3, 1)
    start(s);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(m().record(0).character, 10);
    EXPECT_EQ(m().record(1).character, 5);
    EXPECT_EQ(m().record(2).character, 6);
    EXPECT_EQ(m().record(3).character, 4);
}

// One hand-start step: the counters before the frame, then the state and counters expected after
// it. A last_winner of 5 lies outside seats 0 to 3, so it matches no dealer and stands for a hand
// nobody won.
struct RotationCase {
    const char* name;
    int cycle, hand_in_cycle, dealer, last_winner, low_points;
    // The three new_ values are read only when the match goes on; cases that end in the final
    // standings leave them at 0.
    int state, new_cycle, new_hand, new_dealer;
};

class DealerRotation : public MatchTest, public ::testing::WithParamInterface<RotationCase> {};

// The whole decision is made in a single hand-start frame, so each case sets the counters, steps
// once and reads the result.
TEST_P(DealerRotation, HandStartMovesTheDealAndEndsTheMatchOnTime) {
    const RotationCase& c = GetParam();
    start_at_hand_start();
    m().set_cycle(c.cycle);
    m().set_hand_in_cycle(c.hand_in_cycle);
    m().set_dealer_seat(c.dealer);
    m().set_last_winner_seat(c.last_winner);
    // Takes seat 2 down from the starting points to low_points. For -20 it subtracts the starting
    // points plus 20, which leaves the seat below zero. One seat at such a score is enough to end
    // the match.
    m().roles(2)->status.sub_points(players::kStartingPoints - c.low_points);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(m().state(), c.state);
    if (c.state == match::kFinalStandings) return;
    EXPECT_EQ(m().cycle(), c.new_cycle);
    EXPECT_EQ(m().hand_in_cycle(), c.new_hand);
    EXPECT_EQ(m().dealer_seat(), c.new_dealer);
    // Hand start uses up the last winner. If it stayed, a hand that ends without a winner could be
    // taken for another dealer win.
    EXPECT_EQ(m().last_winner_seat(), match::kNoSeat);
}

// A winning dealer keeps the deal and the hand number; otherwise both move on by one, so hand 2
// with dealer 1 becomes hand 3 with dealer 2. Passing on from seat 3 opens cycle 2 at hand 1 with
// dealer 0, or ends the match if cycle 2 was already running. Hand number 0 marks the first hand,
// which becomes 1 with the dealer unchanged. The points limit lies between 0, which ends the
// match, and 1, which plays on.
INSTANTIATE_TEST_SUITE_P(
    Cases, DealerRotation,
    ::testing::Values(
        RotationCase{"FirstHandShowsTheQuotaPanelStep", 1, 0, 0, 5, 300, match::kQuotaPanel, 1, 1, 0},
        RotationCase{"DealerWinKeepsTheDeal", 1, 1, 0, 0, 300, match::kDeal, 1, 1, 0},
        RotationCase{"DealerWinKeepsItAgain", 1, 1, 2, 2, 300, match::kDeal, 1, 1, 2},
        RotationCase{"OtherWinnerPassesTheDeal", 1, 1, 0, 3, 300, match::kDeal, 1, 2, 1},
        RotationCase{"ExhaustiveDrawPassesTheDeal", 1, 2, 1, 5, 300, match::kDeal, 1, 3, 2},
        RotationCase{"SeatThreeStartsTheSecondCycle", 1, 4, 3, 5, 300, match::kCycleBanner, 2, 1, 0},
        RotationCase{"SeatThreeInCycleTwoEndsTheMatch", 2, 4, 3, 1, 300, match::kFinalStandings, 0, 0, 0},
        RotationCase{"SeatThreeKeepingTheDealInCycleTwoGoesOn", 2, 4, 3, 3, 300, match::kDeal, 2, 4, 3},
        RotationCase{"ZeroPointsEndsTheMatch", 1, 1, 0, 5, 0, match::kFinalStandings, 0, 0, 0},
        RotationCase{"NegativePointsEndsTheMatch", 1, 1, 0, 5, -20, match::kFinalStandings, 0, 0, 0},
        RotationCase{"OnePointPlaysOn", 1, 1, 0, 5, 1, match::kDeal, 1, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The seat discards `tile` from its turn state; the chain runs until someone acts or draws.
class CallChainTest : public MatchTest {
protected:
    // Works for seats 1 to 3. Entering at the turn state skips the draw, so the hand must already
    // hold its ninth tile and the chooser its position. Positions count from 0: in "666777883"
    // position 8 is the final 3.
    void discard_from(int seat, std::string_view hand_with_tile, int position) {
        give(seat, hand_with_tile);
        m().roles(seat)->chooser.set_position(position);
        m().set_state(match::kComTurn + seat - 1);
    }
    EventLog log;
};

// The discarded 3 completes three triplets for seat 2 (111 222 333) and for seat 3 (444 555 333).
// Seat 2 comes first after the discarder, so it takes the win and seat 3 is left without a result.
TEST_F(CallChainTest, OnlyTheFirstSeatInTurnOrderWinsOnADiscard) {
    start_at_hand_start(&log);
    give(2, "11122233");
    give(3, "44455533");
    discard_from(1, "666777883", 8);
    ASSERT_TRUE(run_until(match::kDiscardWin));
    EXPECT_EQ(m().winner(), 2);
    EXPECT_EQ(m().loser(), 1);
    EXPECT_EQ(m().record(3).hand_result, players::kHandResultNone);
}

// Both kinds of call would be open on the 3: it completes seat 2's hand, and seat 3 holds a pair
// of 3s for a pon. The card on the discarder is what stops them, and the tile stays unclaimed in
// the river.
TEST_F(CallChainTest, LockdownOnTheDiscarderBlocksEveryCall) {
    start_at_hand_start(&log);
    give(2, "11122233");
    give(3, "33455566");
    m().roles(1)->status.set_card_state(card::kLockdown, 1);
    discard_from(1, "666777883", 8);
    ASSERT_TRUE(run_until(match::kComDraw + 1));   // seat 2 draws: nobody took the tile
    EXPECT_EQ(m().winner(), match::kNoSeat);
    EXPECT_EQ(m().record(1).river_count, 1);
    EXPECT_EQ(m().record(1).river[0].claimed, 0);
}

TEST_F(CallChainTest, ASeatInReachMayWinButIsNeverOfferedAPon) {
    start_at_hand_start(&log);
    // The pair of 3s would allow a pon, but 1 2 3 3 3 4 5 7 8 does not split into three sets, so a
    // win cannot hide the result of the pon check.
    give(2, "33124578");
    m().roles(2)->status.set_reach_state(players::kReach);
    platform::testing::script_random([](int) { return 0; });   // every pon roll says yes
    discard_from(1, "666777883", 8);
    ASSERT_TRUE(run_until(match::kComDraw + 1));
    EXPECT_EQ(m().record(2).meld_count, 0);

    // Seat 2 is still in reach from above. With a hand that the 3 completes it now wins, which
    // shows that reach bars the pon and not the win.
    give(2, "11122233");
    discard_from(1, "666777893", 8);
    ASSERT_TRUE(run_until(match::kDiscardWin));
    EXPECT_EQ(m().winner(), 2);
}

// Seat 3 holds two 5s and seat 2 discards a third, while seat 0 has no 5 to compete with. The
// scripted zero makes seat 3 accept the pon.
TEST_F(CallChainTest, APonDiscardsWithoutADrawAndTheChainGoesOnFromTheCaller) {
    start_at_hand_start(&log);
    give(3, "55124678");
    give(0, "11223344");
    platform::testing::script_random([](int) { return 0; });
    discard_from(2, "666777895", 8);
    ASSERT_TRUE(run_until(match::kComTurn + 2));
    // The meld count is in tiles, not sets: one pon gives 3. Two of the eight tiles in hand went
    // into it, which leaves 6.
    EXPECT_EQ(m().record(3).meld_count, 3);
    EXPECT_EQ(m().record(3).hand_count, 6);
    EXPECT_EQ(m().record(2).river[0].claimed, 1);
    EXPECT_TRUE(log.has("pon 3 5 from 2"));
    // Seat 3 discards straight from its turn: no draw between the pon and the discard.
    ASSERT_TRUE(run_until(match::kHumanCallCheck));
    // Guards the index below: the size is unsigned, so size() - 2 would wrap round on a shorter
    // log.
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[log.lines.size() - 2], "pon 3 5 from 2");
    // rfind with start position 0 tests for a prefix. The tile itself is left open, since the test
    // does not fix which one seat 3 chooses.
    EXPECT_EQ(log.lines.back().rfind("discard 3 ", 0), 0u) << log.lines.back();
    EXPECT_EQ(m().record(3).hand_count, 5);
}

// The discard is a 9 and no other seat holds one, so a pon is impossible, and it completes none of
// their hands. The turn goes from seat 3 round to seat 0, which draws.
TEST_F(CallChainTest, NobodyCallingPassesTheTurnToTheSeatAfterTheDiscarder) {
    start_at_hand_start(&log);
    give(0, "11335577");
    give(1, "11335577");
    give(2, "22446688");
    discard_from(3, "111222339", 8);
    const bool reached = run_until(match::kHumanDraw);
    ASSERT_TRUE(reached) << "state " << m().state() << " prev " << m().prev_state();
    EXPECT_EQ(m().discarder(), 3);
}

// The 3 completes 111 222 333, and the two 3s in hand also allow a pon, so both choices are open
// at once.
TEST_F(CallChainTest, TheHumanIsOfferedTheWinAndPonButtons) {
    start_at_hand_start(&log);
    give(0, "11122233");
    discard_from(3, "666777883", 8);
    ASSERT_TRUE(run_until(match::kHumanCallChoice));
    EXPECT_TRUE(m().can_ron());
    EXPECT_TRUE(m().can_pon());
    EXPECT_TRUE(m().human().button_enabled(1));
    EXPECT_TRUE(m().human().button_enabled(2));
    EXPECT_FALSE(m().human().button_enabled(3));
    EXPECT_EQ(m().human().button_cursor(), 1);
    const auto blinks = screen.calls_of("show_instruction");
    ASSERT_FALSE(blinks.empty());
    EXPECT_EQ(blinks.back().text, "アクションボタンを\n選択してください");
    // The blink ends with the text up, so the player can read it while choosing.
    std::string last;
    // Keeps the last of the two instruction calls and passes over all other screen calls, so the
    // check depends on how the blink ended and not on how often it ran.
    for (const auto& c : screen.calls) {
        if (c.op == "show_instruction" || c.op == "clear_instruction") last = c.op;
    }
    EXPECT_EQ(last, "show_instruction");
}

// A seat of -1 means that no card is placed; reach is the can_reach() value expected after the
// draw.
struct ReachBanCase {
    const char* name;
    int seat_with_card;
    mosaiq::CardId card;
    bool reach;
};

class ComputerReachBan : public MatchTest, public ::testing::WithParamInterface<ReachBanCase> {};

// All cases share the hand and the scripted random numbers, so a different answer can come only
// from the card. The two banning cards count for the whole table: Futaiten on seat 3 or Fate Call
// on seat 0 stops seat 1 as well.
TEST_P(ComputerReachBan, NoComputerReachWhileFateCallOrFutaitenIsInForce) {
    const ReachBanCase& c = GetParam();
    start_at_hand_start();
    give(1, "11122234");
    if (c.seat_with_card >= 0) m().roles(c.seat_with_card)->status.set_card_state(c.card, 1);
    platform::testing::script_random([](int) { return 0; });
    m().set_state(match::kComDraw);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(m().state(), match::kComTurn);
    EXPECT_EQ(m().can_reach(), c.reach);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputerReachBan,
                         ::testing::Values(ReachBanCase{"NoCard", -1, 0, true},
                                           ReachBanCase{"FutaitenOnItself", 1, card::kFutaiten, false},
                                           ReachBanCase{"FateCallElsewhere", 0, card::kFateCall, false},
                                           ReachBanCase{"FutaitenElsewhere", 3, card::kFutaiten, false},
                                           ReachBanCase{"OtherCard", 2, card::kLockdown, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandFlowTest, AnEmptyWallEndsTheHandWithoutPaymentsAndPassesTheDeal) {
    EventLog log;
    start_at_hand_start(&log);
    // The hand number must not be 0. Hand start would take that for the first hand and leave the
    // deal with seat 0, and the dealer check below would fail.
    m().set_hand_in_cycle(1);
    MatchTestAccess::set_chip_pot(m(), 1);
    give(1, "12345678");
    match_table().tile_wall().set_remaining(0);
    m().set_state(match::kComDraw);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(m().state(), match::kExhaustiveDraw);
    // Two frames without input: the panel must neither close by itself nor save the centre a
    // second time.
    frame();
    frame();
    EXPECT_EQ(m().state(), match::kExhaustiveDraw) << "waits for the player";
    EXPECT_EQ(screen.calls_of("save_centre").size(), 1u) << "the panel is saved once";
    frame(command(input::CommandCode::kConfirm));
    EXPECT_EQ(m().state(), match::kHandStart);
    EXPECT_EQ(screen.calls_of("restore_centre").size(), 1u);
    // Confirming only leads to hand start; the deal passes in the frame after it. Nobody won, so
    // it goes from seat 0 to seat 1.
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(m().dealer_seat(), 1);
    EXPECT_EQ(m().chip_pot(), 1) << "the chip stays on the table";
    for (int s = 0; s < 4; ++s) EXPECT_EQ(m().record(s).points, players::kStartingPoints);
    EXPECT_TRUE(log.has("exhaustive pot 1"));
}

// The drawn hand stays up until the player goes on: the hands turn face up once, with one
// reveal sound, however many frames the panel is up; a hand destroyed by card 16 stays hidden.
TEST_F(HandFlowTest, TheDrawnHandRevealsTheHandsWithOneSoundWhileThePanelIsUp) {
    // Counts the tile-open effect and lets all other effects pass uncounted, so unrelated sounds
    // cannot upset the result.
    class Sounds : public audio::SoundEffectManager {
    public:
        bool play(int effect) override {
            reveals += effect == audio::kEffectTileOpen ? 1 : 0;
            return true;
        }
        int reveals = 0;
    };
    for (const bool destroyed : {false, true}) {
        // One frame shows that the reveal comes at once; 2 and 120 show that it is not repeated
        // while the panel stays up.
        for (const int frames : {1, 2, 120}) {
            SCOPED_TRACE(testing::Message() << frames << " frames, destroyed " << destroyed);
            Sounds sounds;
            // Set before the start, so that the match built there plays into this round's counter.
            sounds_for_match = &sounds;
            start_at_hand_start();
            for (int s = 0; s < 4; ++s) {
                give(s, "12345678");
                // Puts each tile back to its seat's default face, so a face-up tile found later
                // was turned by the drawn-hand state.
                for (auto& slot : match_table().seat(s)->hand) slot.face = players::hand_face_default(s);
            }
            // The card lies on seat 2 alone, yet the checks below expect the hands of all four
            // seats to stay hidden and no reveal sound.
            if (destroyed) m().roles(2)->status.set_card_state(card::kCatastrophe, 1);
            m().set_state(match::kExhaustiveDraw);
            for (int f = 0; f < frames; ++f) ASSERT_EQ(frame(), match::kUpdateContinue);
            EXPECT_EQ(m().state(), match::kExhaustiveDraw);
            m().table().sounds = nullptr;   // `sounds` ends with this round
            sounds_for_match = nullptr;
            EXPECT_EQ(sounds.reveals, destroyed ? 0 : 1);
            for (int s = 0; s < 4; ++s) {
                for (int i = 0; i < m().record(s).hand_count; ++i) {
                    EXPECT_EQ(m().record(s).hand[static_cast<std::size_t>(i)].face,
                              destroyed ? players::hand_face_default(s) : players::kFaceUp)
                        << "seat " << s << " tile " << i;
                }
            }
        }
    }
}

// One shot is a win within one go-around of the reach. A river past sixteen discards gives its
// last place to each new discard, so the reach tile's place alone cannot tell how long ago the
// reach was.
TEST_F(HandFlowTest, OneShotOnlyWithinOneGoAroundOfTheReachEvenOnAFullRiver) {
    struct Case {
        const char* name;
        int before;   // discards before the reach discard
        int after;    // discards after it
        bool one_shot;
    };
    // Places count from 0, so the sixteenth and the seventeenth discard both land on place 15.
    // With 16 before and 1 after, the reach tile takes place 15 and the eighteenth discard takes
    // it over: the place looks the same as for a win at once, but one shot must be false.
    const Case cases[] = {
        {"reach at place 3, won at once", 3, 0, true},
        {"reach at place 3, a discard later", 3, 1, false},
        {"reach as the sixteenth discard, won at once", 15, 0, true},
        {"reach as the sixteenth, then a seventeenth", 15, 1, false},
        {"reach as the seventeenth (the last place afresh), won at once", 16, 0, true},
        {"reach as the seventeenth, then an eighteenth", 16, 1, false},
        {"reach as the seventeenth, then two more", 16, 3, false},
    };
    for (const bool self_drawn : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (self_drawn ? ", self-drawn" : ", on a discard"));
            start_at_hand_start();
            constexpr int w = 2;
            players::SeatActions& a = m().roles(w)->actions;
            // Gives a fresh nine-tile hand each time, so the seat can discard as often as a case
            // needs. The place is read before the discard, because the discard uses it up, and is
            // returned for the reach declaration.
            const auto discard = [&] {
                give(w, "123456789");
                const int place = a.next_discard_index();
                EXPECT_TRUE(a.discard(0));
                return place;
            };
            for (int i = 0; i < c.before; ++i) discard();
            ASSERT_TRUE(a.declare_reach(discard()));
            for (int i = 0; i < c.after; ++i) discard();
            for (int s = 0; s < 4; ++s) {
                // Writes the results of a finished hand directly instead of playing it out. On a
                // self-draw the other three seats pay; on a discard seat 1 dealt in and seats 0
                // and 3 have no result. The match must find the winner from these before
                // one_shot() means anything.
                const int result = s == w ? (self_drawn ? players::kWonBySelfDraw : players::kWonOnDiscard)
                                   : self_drawn ? players::kPaidForSelfDraw
                                   : s == 1     ? players::kDealtIn
                                                : players::kHandResultNone;
                ASSERT_TRUE(m().roles(s)->status.set_hand_result(result));
            }
            ASSERT_EQ(m().winner(), w);
            EXPECT_EQ(m().one_shot(), c.one_shot);
        }
    }
}

// A seat wins on a discard of seat 1 and the settlement is applied.
class SettlementFlowTest : public MatchTest {
protected:
    // The winner must not be seat 1, whose hand is overwritten as the discarder's. Chips and cards
    // have to be set before the call, since it runs through to the applied settlement. Confirm is
    // sent along the way so that screens waiting for the player do not hold up the run; one more
    // frame settles and then waits for a click.
    void win_on_discard(int winner, int reach_state) {
        give(winner, "11122233");
        m().roles(winner)->status.set_reach_state(reach_state);
        give(1, "666777883");
        m().roles(1)->chooser.set_position(8);
        m().set_state(match::kComTurn);
        ASSERT_TRUE(run_until(match::kSettlement, command(input::CommandCode::kConfirm)));
        ASSERT_EQ(frame(), match::kUpdateContinue);
        ASSERT_EQ(m().state(), match::kWaitClick);
    }
    EventLog log;
};

TEST_F(SettlementFlowTest, ChipsGoToAWinnerInReach) {
    start_at_hand_start(&log);
    MatchTestAccess::set_chip_pot(m(), 2);
    win_on_discard(2, players::kReach);
    // A failed ASSERT inside win_on_discard leaves only that helper, so the count is checked here
    // before the first entry is read.
    ASSERT_EQ(log.settles.size(), 1u);
    EXPECT_EQ(log.settles[0].input.chip_count, 2);
    EXPECT_EQ(m().chip_pot(), 0);
    const auto& e = log.settles[0];
    EXPECT_EQ(e.input.winner_seat, 2);
    EXPECT_EQ(e.input.loser_seat, 1);
    EXPECT_EQ(e.input.win_kind, mosaiq::kWinOnDiscard);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(m().record(s).points, players::kStartingPoints + e.delta[static_cast<std::size_t>(s)]);
    }
    // The loser pays the hand; the two chips come from the table.
    EXPECT_EQ(e.delta[2], -e.delta[1] + 2 * mosaiq::kReachChipPoints);
}

// Same win as in the test above but without reach: the settlement counts no chips, and both stay
// in the pot.
TEST_F(SettlementFlowTest, ChipsStayForAWinnerNotInReach) {
    start_at_hand_start(&log);
    MatchTestAccess::set_chip_pot(m(), 2);
    win_on_discard(2, players::kNoReach);
    ASSERT_EQ(log.settles.size(), 1u);
    EXPECT_EQ(log.settles[0].input.chip_count, 0);
    EXPECT_EQ(m().chip_pot(), 2);
}

// Both cards lie on the winner and their factors multiply: 0.5 times 2 gives 1.0. These values are
// exact in binary, so comparing the doubles for equality is sound.
TEST_F(SettlementFlowTest, MultiplierFollowsMelancholiaAndDoubleHorn) {
    struct Case {
        bool half, twice;
        double multiplier;
    };
    for (const Case c : {Case{false, false, 1.0}, Case{true, false, 0.5}, Case{false, true, 2.0},
                         Case{true, true, 1.0}}) {
        // Empties the log for each round; otherwise the check for exactly one settlement would
        // count the earlier rounds too.
        log = EventLog{};
        start_at_hand_start(&log);
        m().roles(2)->status.set_card_state(card::kMelancholia, c.half ? 1 : 0);
        m().roles(2)->status.set_card_state(card::kDoubleHorn, c.twice ? 1 : 0);
        win_on_discard(2, players::kNoReach);
        ASSERT_EQ(log.settles.size(), 1u);
        EXPECT_EQ(log.settles[0].input.multiplier, c.multiplier) << c.half << c.twice;
    }
}

// Seat 2's completed hand is broken by the card it carries, and the same 3 is then put to seat 3.
// That seat could win as well (345 456 456), but the run stops on reaching its call check, so no
// winner is set yet.
TEST_F(SettlementFlowTest, RainbowSnapBreaksAWinAndTheChainGoesOn) {
    start_at_hand_start(&log);
    give(2, "11122233");
    m().roles(2)->status.set_card_state(card::kRainbowSnap, 1);
    give(3, "44455566");
    give(0, "12457899");
    give(1, "666777883");
    m().roles(1)->chooser.set_position(8);
    m().set_state(match::kComTurn);
    ASSERT_TRUE(run_until(match::kComCallCheck + 2, command(input::CommandCode::kConfirm)));
    EXPECT_TRUE(log.has("broken win 2"));
    EXPECT_EQ(m().winner(), match::kNoSeat);
    EXPECT_EQ(m().record(1).hand_result, players::kHandResultNone);
    EXPECT_EQ(m().record(2).hand_count, 8) << "the tile never joined the hand";
}

// Hand 4 with seat 3 dealing and no winner makes hand start leave cycle 1 and show the banner,
// which then starts the timed wait. A frame without input stays in the wait; the click ends it,
// hides the banner and goes on to the deal.
TEST_F(HandFlowTest, ATimedWaitEndsOnAClickAtTheNextFrameEnd) {
    start_at_hand_start();
    m().set_hand_in_cycle(4);
    m().set_dealer_seat(3);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    ASSERT_EQ(m().state(), match::kCycleBanner);
    frame();
    ASSERT_EQ(m().state(), match::kWaitTimer);
    frame();
    EXPECT_EQ(m().state(), match::kWaitTimer);
    frame(click_at(10, 10));
    EXPECT_EQ(m().state(), match::kDeal);
    EXPECT_EQ(screen.calls_of("restore_centre").size(), 1u) << "the banner is hidden";
}

// A wait carries the state that started it: what it closes and where the match goes next come
// from the wait itself, whatever was entered while it ran.
TEST_F(HandFlowTest, AWaitEndsAsTheStateThatStartedItSays) {
    start_at_hand_start();
    m().set_hand_in_cycle(4);
    m().set_dealer_seat(3);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    ASSERT_EQ(m().state(), match::kCycleBanner);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    ASSERT_EQ(m().state(), match::kWaitTimer);
    // A wait that looked up the previous state would now find itself there, and could neither hide
    // the banner nor know that the deal comes next.
    m().set_state(match::kWaitTimer);   // entered again: the state before is now the wait itself
    ASSERT_TRUE(run_until(match::kDeal));
    EXPECT_EQ(screen.calls_of("restore_centre").size(), 1u) << "the banner is hidden";
}

// Starts afresh for each number, so a failure from one state cannot be what the next one reports.
TEST_F(HandFlowTest, UpdateInAStateWithoutAHandlerFails) {
    for (int s : {31, 37, 51, -1}) {
        start_at_hand_start();
        m().set_state(s);
        EXPECT_EQ(frame(), match::kUpdateFailure) << s;
    }
}

// The two frames lead through hand start and the banner into the wait, so a timer is pending when
// the match is destroyed. m() must not be used after the reset.
TEST_F(HandFlowTest, DestroyingTheMatchDuringAWaitDropsTheCallback) {
    start_at_hand_start();
    m().set_hand_in_cycle(4);
    m().set_dealer_seat(3);
    frame();
    frame();
    ASSERT_EQ(m().state(), match::kWaitTimer);
    controller.reset();
    // Moves the clock on before polling, so that a timer left behind could come due and call into
    // the destroyed match. Getting through the poll is the whole check.
    platform::testing::advance_clock(5000);
    view::poll_scene_tables();   // nothing left to call
    SUCCEED();
}

}  // namespace
