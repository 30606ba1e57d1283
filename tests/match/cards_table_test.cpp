// The cards lying on the table: taken into a deck by card 8, collected by the next winner,
// carried over a drawn hand; and card 17 breaking the calls of the seats it lies on.
#include "match/card_test_support.h"

namespace match_test {
namespace {

class CardTableTest : public CardTest {};

TEST_F(CardTableTest, SiphonTakesTheCardIntoItsDeckAndTheCardStillActs) {
    table();
    give(1, "1 1 1 2 2 2 4 4 9");
    put_in_force(3, card::kBloodSiphon);
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kSilentTax, {0, 3}));

    EXPECT_EQ(controller->state(), match::kComTurn);
    EXPECT_TRUE(is_in_force(3, card::kSilentTax));
    EXPECT_FALSE(is_in_force(3, card::kBloodSiphon));
    EXPECT_EQ(rec(3).deck[card::kSilentTax], 1);
    EXPECT_EQ(rec(3).deck_total, 1);
    EXPECT_EQ(controller->played_count(), 0);
    ASSERT_EQ(events.cards.size(), 1u);
    EXPECT_EQ(events.cards[0].targets, std::vector<int>{3});
    EXPECT_EQ(events.cards[0].absorbed_by, std::vector<int>{3});
    EXPECT_EQ(events.expired, (std::vector<CardEvents::Pair>{{3, card::kBloodSiphon}}));
    EXPECT_EQ(sounds.count(audio::kEffectSiphon), 1);
    ASSERT_EQ(screen.calls_of("effect_absorb").size(), 1u);
    EXPECT_EQ(screen.calls_of("effect_absorb")[0].seat, 3);
    // The table is wiped once the last card has left it, and seat 3's count is shown.
    EXPECT_EQ(screen.calls_of("draw_cards_in_play").back().a, 0);
    EXPECT_EQ(screen.calls_of("draw_card_count").back().seat, 3);
    EXPECT_EQ(screen.calls_of("draw_card_count").back().a, 1);
}

TEST_F(CardTableTest, OneCopyIsTakenOnceWhenSeveralTargetsHoldTheSiphon) {
    table();
    give(1, "1 1 1 2 2 2 4 4 9");
    controller->set_hand_started(5);  // card 13 without a seat in reach
    put_in_force(2, card::kBloodSiphon);
    put_in_force(3, card::kBloodSiphon);
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kPuppetEye));
    EXPECT_EQ(controller->played_count(), 0);
    EXPECT_EQ(rec(2).deck[card::kPuppetEye], 1);
    EXPECT_EQ(rec(3).deck[card::kPuppetEye], 0);
    EXPECT_FALSE(is_in_force(2, card::kBloodSiphon));
    EXPECT_TRUE(is_in_force(3, card::kBloodSiphon));  // nothing left for it to take
    EXPECT_EQ(events.cards.at(0).absorbed_by, std::vector<int>{2});
    for (int s : {2, 3, 0}) EXPECT_TRUE(is_in_force(s, card::kPuppetEye)) << "seat " << s;
}

TEST_F(CardTableTest, TheHumanSiphonRedrawsTheCardRow) {
    table();
    give(1, "1 1 1 2 2 2 4 4 9");
    put_in_force(0, card::kBloodSiphon);
    // Card 12: the random seat draws answer 0, seat 0, not in reach.
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kStringDance));
    EXPECT_TRUE(is_in_force(0, card::kStringDance));
    EXPECT_EQ(rec(0).deck[card::kStringDance], 1);
    ASSERT_TRUE(screen.called("draw_card_row"));
    EXPECT_EQ(screen.calls_of("draw_card_row").back().a, 1);
    EXPECT_EQ(screen.calls_of("draw_card_row").back().b, -1);
}

TEST_F(CardTableTest, TheWinnerCollectsEveryCardOnTheTable) {
    table();
    give(1, "1 1 1 2 2 2 4 4 9");
    give(2, "3 3 3 5 5 5 6 6 9");
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kTileHarvest));
    ASSERT_NO_FATAL_FAILURE(com_plays(2, card::kLockdown));
    ASSERT_EQ(controller->played_count(), 2);
    controller->roles(3)->status.set_hand_result(players::kWonOnDiscard);
    screen.clear();
    sounds.played.clear();
    controller->set_state(match::kCollectCards);
    ASSERT_EQ(frame(), match::kUpdateContinue);

    EXPECT_EQ(controller->state(), match::kWaitClick);
    EXPECT_EQ(rec(3).deck[card::kTileHarvest], 1);
    EXPECT_EQ(rec(3).deck[card::kLockdown], 1);
    EXPECT_EQ(controller->played_count(), 0);
    EXPECT_EQ(events.collected_by, 3);
    EXPECT_EQ(events.collected, (std::vector<CardId>{card::kTileHarvest, card::kLockdown}));
    const auto panel = screen.calls_of("show_card_acquisition");
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].a, rec(3).character);
    EXPECT_EQ(panel[0].b, 2);
    EXPECT_EQ(sounds.count(audio::kEffectSpellGet), 1);
    EXPECT_FALSE(screen.called("draw_card_row"));  // only for the human

    ASSERT_EQ(frame(command(input::CommandCode::kConfirm)), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kHandStart);
    EXPECT_EQ(screen.calls_of("save_centre").size(), screen.calls_of("restore_centre").size());
}

TEST_F(CardTableTest, NothingToCollectGoesStraightToTheNextHand) {
    table();
    controller->roles(0)->status.set_hand_result(players::kWonBySelfDraw);
    controller->set_state(match::kCollectCards);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kHandStart);
    EXPECT_EQ(events.collected_by, -1);
    EXPECT_FALSE(screen.called("show_card_acquisition"));
}

TEST_F(CardTableTest, CardsStayOnTheTableThroughADrawnHandForTheNextWinner) {
    table();
    give(1, "1 1 1 2 2 2 4 4 9");
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kBloodSiphon));
    controller->set_state(match::kExhaustiveDraw);
    ASSERT_EQ(frame(command(input::CommandCode::kConfirm)), match::kUpdateContinue);
    ASSERT_EQ(controller->state(), match::kHandStart);
    ASSERT_EQ(frame(), match::kUpdateContinue);  // the next hand: seat 1 deals
    EXPECT_EQ(controller->played_count(), 1);
    EXPECT_FALSE(is_in_force(1, card::kBloodSiphon));  // a new hand clears every card

    controller->roles(0)->status.set_hand_result(players::kWonBySelfDraw);
    controller->set_state(match::kCollectCards);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(rec(0).deck[card::kBloodSiphon], 1);
    EXPECT_EQ(events.collected, std::vector<CardId>{card::kBloodSiphon});
    EXPECT_EQ(screen.calls_of("draw_card_row").back().b, -1);  // the human's row redrawn
}

// Card 17 played by seat 1 lies on seat 2; seat 1 then discards what seat 2 calls.
class RainbowTest : public CardTableTest {
protected:
    void discard_into_rainbow(std::string_view caller_hand) {
        table();
        give(1, "6 3 1 1 2 2 2 4 4");
        give(2, caller_hand);
        ASSERT_TRUE(controller->roles(1)->chooser.set_position(discard_position));
        ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kRainbowSnap));
        ASSERT_TRUE(is_in_force(2, card::kRainbowSnap));
        ASSERT_EQ(frame(), match::kUpdateContinue);  // the turn resumes: the discard
        ASSERT_EQ(controller->state(), match::kComCallCheck + 1);
        ASSERT_EQ(frame(), match::kUpdateContinue);
    }
    int discard_position = 0;
};

TEST_F(RainbowTest, BreaksAPon) {
    discard_position = 1;  // a 3
    ASSERT_NO_FATAL_FAILURE(discard_into_rainbow("3 3 5 5 7 7 8 9"));
    ASSERT_EQ(controller->state(), match::kComCall + 1);
    ASSERT_TRUE(run_until(match::kPon + 2, command(input::CommandCode::kConfirm)));
    // Card 17 lies on seat 3 too, so the chain skips to the draw after the discarder.
    ASSERT_TRUE(run_until(match::kComDraw + 1, command(input::CommandCode::kConfirm)));
    EXPECT_EQ(events.broken, (std::vector<std::array<int, 3>>{{2, 0, 1}}));
    EXPECT_EQ(rec(2).meld_count, 0);
    EXPECT_EQ(hand_of(2), tiles("3 3 5 5 7 7 8 9"));
    EXPECT_EQ(rec(1).river[0].claimed, 0);
    EXPECT_TRUE(events.pons.empty());
    EXPECT_EQ(sounds.count(audio::kEffectRainbow), 1);
    EXPECT_EQ(screen.calls_of("effect_rainbow").at(0).seat, 2);
}

TEST_F(RainbowTest, BreaksAWinOnADiscard) {
    discard_position = 0;  // a 6
    ASSERT_NO_FATAL_FAILURE(discard_into_rainbow("3 3 3 5 5 5 6 6"));
    ASSERT_EQ(controller->state(), match::kComCall + 1);
    ASSERT_TRUE(run_until(match::kWinCheck, command(input::CommandCode::kConfirm)));
    // Card 17 lies on seat 3 too, so the chain skips to the draw after the discarder.
    ASSERT_TRUE(run_until(match::kComDraw + 1, command(input::CommandCode::kConfirm)));
    EXPECT_EQ(events.broken, (std::vector<std::array<int, 3>>{{2, 1, 1}}));
    EXPECT_EQ(rec(2).hand_result, players::kHandResultNone);
    EXPECT_EQ(rec(1).hand_result, players::kHandResultNone);
    EXPECT_EQ(controller->winner(), match::kNoSeat);
    EXPECT_EQ(hand_of(2), tiles("3 3 3 5 5 5 6 6"));
}

}  // namespace
}  // namespace match_test
