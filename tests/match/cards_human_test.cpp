// Each card played by the human: chosen (with its target) as the card row and the target
// step leave it, then declared and applied; the effect and the state the turn goes on in.
#include "match/card_test_support.h"
#include "match/hit_areas.h"

namespace match_test {
namespace {

using match::MatchTestAccess;
using match::RiverPlace;
using match::SwapSource;

// Plays cards from seat 0 and checks the state the turn goes on in, the seat records and the
// logged events. Most tests skip the menus: human_plays() writes the card and its choices into the
// controller, runs the declaration and applies the effect with one more frame. HumanCardRowTest
// reaches the same declaration by clicking, and a parameterised suite covers cards that are simply
// put in force. table() comes first in each test because it empties the decks and clears the logs;
// hands, rivers and cards are set after it.
class HumanCardTest : public CardTest {
protected:
    // The human's card, as the row and the target step leave it, up to the effect's next
    // state.
    void human_plays(CardId c, int target_seat = match::kNoSeat, int target_index = 0,
                     int chosen = 0) {
        // A declaration fails for a card that is not in the deck, so one copy is handed over for
        // each play.
        give_card(0, c);
        ASSERT_TRUE(controller->set_active_seat(0));
        // target_index is a place in the target seat's river, while chosen is a position in the
        // human's hand; a card that needs neither keeps the defaults.
        MatchTestAccess::set_card(*controller, c, target_seat, target_index, chosen);
        controller->set_state(match::kCardDeclaration);
        // An assertion inside declare() returns only from declare(). Without the wrapper, the next
        // frame would run in whatever state the failure left.
        ASSERT_NO_FATAL_FAILURE(declare());
        ASSERT_EQ(frame(), match::kUpdateContinue);  // the effect
    }
    // The hand tile under the cursor before the card row took the focus.
    void cursor_on(int position) {
        ASSERT_TRUE(controller->roles(0)->cursor.move_cursor_to(position));
        // Clearing after the move removes the highlight, so a highlight seen later must have been
        // put back by the card's effect.
        ASSERT_TRUE(controller->roles(0)->cursor.clear_cursors());
    }
    std::vector<int> highlighted() {
        std::vector<int> out;
        for (int i = 0; i < rec(0).hand_count; ++i)
            if (rec(0).hand[static_cast<std::size_t>(i)].cursor == 1) out.push_back(i);
        return out;
    }
};

// ---- through the card row and the target step, as the player does it

class HumanCardRowTest : public HumanCardTest {
protected:
    // The human's turn, resumed without a draw.
    void human_turn() {
        // Entering the draw state as resumed takes no tile, so a hand of nine stays at nine, and
        // one frame leads on to the turn.
        controller->enter(match::kHumanDraw, match::Entry::kResumed);
        ASSERT_EQ(frame(), match::kUpdateContinue);
        ASSERT_EQ(controller->state(), match::kHumanTurn);
    }
    // Hover one frame, click the next.
    int click(const match::TileRect& r) {
        // The pointer first rests on the centre of the area without a click. If that frame ends
        // the update, its result is returned at once, so the caller's check reports it instead of
        // clicking on.
        const int first = frame(click_at(r.x + r.w / 2, r.y + r.h / 2, input::kClickNone));
        if (first != match::kUpdateContinue) return first;
        return frame(click_at(r.x + r.w / 2, r.y + r.h / 2));
    }
};

TEST_F(HumanCardRowTest, SilentTaxChosenInTheRowLandsOnTheChosenFace) {
    table();
    give(0, "1 1 3 3 5 5 7 7 9");
    give_card(0, card::kTileHarvest);
    give_card(0, card::kSilentTax);
    ASSERT_NO_FATAL_FAILURE(human_turn());
    // Two cards are held, so the row is laid out for two, with the tax at index 1 after the
    // harvest at index 0.
    ASSERT_EQ(click(match::turn_card_rect(1, 2)), match::kUpdateContinue);
    ASSERT_EQ(controller->state(), match::kHumanCardTarget);
    ASSERT_EQ(click(match::target_face_rect(3)), match::kUpdateContinue);
    ASSERT_NO_FATAL_FAILURE(declare());
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kHumanTurn);
    EXPECT_TRUE(is_in_force(3, card::kSilentTax));
    // Only the played card leaves the deck; the other one in the row must keep its copy.
    EXPECT_EQ(rec(0).deck[card::kSilentTax], 0);
    EXPECT_EQ(rec(0).deck[card::kTileHarvest], 1);
    EXPECT_EQ(events.cards.at(0).targets, std::vector<int>{3});
}

TEST_F(HumanCardRowTest, TimePivotChosenInTheRowSwapsThePickedTiles) {
    table();
    give(0, "1 1 3 3 5 5 7 7 9");
    give_river(2, "4 6");
    give_card(0, card::kTimePivot);
    ASSERT_NO_FATAL_FAILURE(human_turn());
    ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
    ASSERT_EQ(controller->state(), match::kHumanCardTarget);
    // The hand tile is picked first, then the river tile. Position 8 is the 9 and place 1 in seat
    // 2's river is the 6, so the hand ends in 6 and the river becomes 4 9.
    ASSERT_EQ(click(match::hand_tile_rect(8)), match::kUpdateContinue);
    ASSERT_EQ(click(match::river_rect(2, rec(2), 1)), match::kUpdateContinue);
    ASSERT_NO_FATAL_FAILURE(declare());
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kHumanDraw);
    EXPECT_EQ(hand_of(0), tiles("1 1 3 3 5 5 7 7 6"));
    EXPECT_EQ(river_of(2), tiles("4 9"));
    EXPECT_EQ(events.swaps.at(0).river, (RiverPlace{2, 1}));
}

TEST_F(HumanCardTest, DeclarationClearsTheRowHighlightAndTheDescription) {
    table();
    give(0, "1 1 1 7 2 2 2 4 4");
    give_card(0, card::kLockdown);  // a second card stays in the row
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kTileHarvest));
    // The first row drawn already has one card, the lockdown, because the harvest has been spent;
    // -1 means that no card in it is highlighted.
    const auto row = screen.calls_of("draw_card_row");
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row.front().a, 1);
    EXPECT_EQ(row.front().b, -1);
    // An id of kCardCount or above belongs to no card, which is how the description is emptied.
    EXPECT_GE(screen.calls_of("show_card_info").at(0).a, mosaiq::kCardCount);
    EXPECT_EQ(controller->human().input_area(), match::kAreaHandTiles);
    EXPECT_EQ(controller->human().card_cursor(), 0);
    EXPECT_EQ(screen.calls_of("show_card_cutin").at(0).a, rec(0).character);
}

struct HumanInForceCase {
    const char* name;
    CardId card;
    int target;  // the seat the target step chose; 5 none
    // Serves two checks: the seats that must have the card in force, and the target list the event
    // must report, in the same order.
    std::vector<int> holders;
};

class HumanInForceCards : public HumanCardTest,
                          public ::testing::WithParamInterface<HumanInForceCase> {};

TEST_P(HumanInForceCards, PutInForceAndTheTurnResumesOnTheTileUnderTheCursor) {
    const HumanInForceCase& c = GetParam();
    table();
    give(0, "1 1 1 7 2 2 2 4 4");
    // Position 4 is neither the first nor the last of the nine tiles, so finding the highlight
    // there again shows that the cursor's position was kept.
    cursor_on(4);
    ASSERT_NO_FATAL_FAILURE(human_plays(c.card, c.target));
    EXPECT_EQ(controller->state(), match::kHumanTurn);
    EXPECT_EQ(controller->prev_state(), match::kCardEffect);
    // All four seats are checked, so a flag set on a seat outside the list fails as well.
    for (int s = 0; s < 4; ++s) {
        const bool holder = std::find(c.holders.begin(), c.holders.end(), s) != c.holders.end();
        EXPECT_EQ(is_in_force(s, c.card), holder) << "seat " << s;
    }
    EXPECT_EQ(highlighted(), std::vector<int>{4});
    ASSERT_EQ(events.cards.size(), 1u);
    EXPECT_EQ(events.cards[0].seat, 0);
    EXPECT_EQ(events.cards[0].targets, c.holders);
    EXPECT_EQ(controller->played_count(), 1);
    // The target is reset after the effect, so the next card does not start with this one's seat.
    EXPECT_EQ(controller->card_target_seat(), match::kNoSeat);
    EXPECT_EQ(rec(0).deck_total, 0);
}

// Holders depend on the card: the player's own seat for the harvest, the chosen seat for the tax,
// the three opponents for the rainbow and no seat for the pon card.
INSTANTIATE_TEST_SUITE_P(
    Cards, HumanInForceCards,
    ::testing::Values(HumanInForceCase{"harvest", card::kTileHarvest, match::kNoSeat, {0}},
                      HumanInForceCase{"siphon", card::kBloodSiphon, match::kNoSeat, {0}},
                      HumanInForceCase{"tax", card::kSilentTax, 2, {2}},
                      HumanInForceCase{"string_dance", card::kStringDance, 3, {3}},
                      HumanInForceCase{"lockdown", card::kLockdown, match::kNoSeat, {0}},
                      HumanInForceCase{"rainbow", card::kRainbowSnap, match::kNoSeat, {1, 2, 3}},
                      HumanInForceCase{"melancholia", card::kMelancholia, 1, {1}},
                      HumanInForceCase{"double_horn", card::kDoubleHorn, match::kNoSeat, {0}},
                      HumanInForceCase{"noise", card::kNoiseCanon, 2, {2}},
                      HumanInForceCase{"double_up", card::kDoubleUpReach, match::kNoSeat, {0}},
                      HumanInForceCase{"snatch", card::kSnatchReach, match::kNoSeat, {0}},
                      // No target step exists for card 1: it acts on nobody.
                      HumanInForceCase{"pon_card", card::kPon, match::kNoSeat, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanCardTest, PonCardLeftWithATargetFromAnEarlierCardStillActsOnNobody) {
    table();
    give(0, "1 1 3 3 5 5 7 7 9");
    give_river(2, "1");
    // The pivot runs first because it needs a target: it swaps the 9 at hand position 8 with the 1
    // in seat 2's river.
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kTimePivot, 2, 0, 8));
    ASSERT_EQ(frame(), match::kUpdateContinue);  // back in the turn
    // Passes on whatever target seat the controller holds after the pivot, rather than a fixed
    // value, so a leftover seat would reach the pon card.
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kPon, controller->card_target_seat()));
    EXPECT_EQ(controller->state(), match::kHumanTurn);
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(is_in_force(s, card::kPon)) << "seat " << s;
    ASSERT_EQ(events.cards.size(), 2u);
    EXPECT_TRUE(events.cards[1].targets.empty());
    EXPECT_EQ(controller->played_count(), 2);
}

TEST_F(HumanCardTest, GatheringAtThePreDealQuestionGoesBackToTheDeal) {
    table();
    // Set before human_plays() moves to the declaration, so the card is played from the pre-deal
    // question. That origin is why the effect leads to the deal and not to a turn.
    controller->set_state(match::kHumanPreDealCard);
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kKourinShuu));
    EXPECT_EQ(controller->state(), match::kDeal);
    EXPECT_TRUE(is_in_force(0, card::kKourinShuu));
}

TEST_F(HumanCardTest, KourinSanClearsEverySeatTheHumansOwnIncluded) {
    table();
    give(0, "1 1 1 7 2 2 2 4 4");
    // These flags are set directly, without playing the cards, so each seat's deck stays empty and
    // the deck check below can detect a card being taken.
    put_in_force(0, card::kSilentTax);
    put_in_force(1, card::kBloodSiphon);
    put_in_force(2, card::kNoiseCanon);
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kKourinSan));
    EXPECT_EQ(controller->state(), match::kHumanTurn);
    // The whole array is compared, so the card just played must not leave its own flag behind
    // either.
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(rec(s).card_state, (std::array<std::uint8_t, mosaiq::kCardCount>{}))
            << "seat " << s;
    EXPECT_EQ(rec(1).deck_total, 0);  // the siphon had no chance
    // The cards are removed without expiry events; a record of this play holds no expiry for them.
    EXPECT_TRUE(events.expired.empty());
}

TEST_F(HumanCardTest, SiltDriftPonsTheChosenRiverTileAndHighlightsTheLastHandTile) {
    table();
    give(0, "2 2 3 3 3 5 6 7 8");
    give_river(3, "9 2");
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kSiltDrift, 3, 1));
    EXPECT_EQ(controller->state(), match::kHumanTurn);
    // The claimed tile is the 2 at river place 1. Both 2s leave the hand for the pon, so seven
    // tiles remain and the last one is at position 6.
    EXPECT_EQ(hand_of(0), tiles("3 3 3 5 6 7 8"));
    EXPECT_EQ(rec(0).meld_count, 3);
    // The river tile is marked as claimed and keeps its place.
    EXPECT_EQ(rec(3).river[1].claimed, 1);
    EXPECT_EQ(highlighted(), std::vector<int>{6});
    EXPECT_TRUE(is_in_force(0, card::kSiltDrift));
    EXPECT_FALSE(is_in_force(3, card::kSiltDrift));
    // The card acts on the player's own seat; seat 3, which supplied the tile, appears only in the
    // river place and in the pon event.
    EXPECT_EQ(events.cards.at(0).targets, std::vector<int>{0});
    EXPECT_EQ(events.cards.at(0).river, (RiverPlace{3, 1}));
    EXPECT_EQ(events.pons, (std::vector<std::array<int, 4>>{{0, 3, 2, 1}}));
    for (int b = 0; b < 4; ++b)
        EXPECT_FALSE(controller->human().button_enabled(b)) << "button " << b;
    EXPECT_EQ(controller->human().input_area(), match::kAreaHandTiles);
}

TEST_F(HumanCardTest, TimePivotSwapsTheChosenHandTileWithTheChosenRiverTile) {
    table();
    give(0, "1 1 3 3 5 5 7 7 9");
    give_river(2, "4 1");
    rec(2).river[1].cursor = 1;  // the target step highlighted it
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kTimePivot, 2, 1, 8));
    EXPECT_EQ(controller->state(), match::kHumanDraw);
    EXPECT_EQ(hand_of(0), tiles("1 1 3 3 5 5 7 7 1"));
    EXPECT_EQ(river_of(2), tiles("4 9"));
    // The highlight belongs to the place and not to the tile, so the swap has to clear it or the 9
    // now lying there would stay marked.
    EXPECT_EQ(rec(2).river[1].cursor, 0);
    ASSERT_EQ(events.swaps.size(), 1u);
    EXPECT_EQ(events.swaps[0].index, 8);
    EXPECT_EQ(events.swaps[0].river, (RiverPlace{2, 1}));
    EXPECT_EQ(controller->card_target_index(), 0);
    // The human's draw state resumes without drawing and highlights the swapped tile.
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kHumanTurn);
    EXPECT_EQ(rec(0).hand_count, 9);
    EXPECT_EQ(highlighted(), std::vector<int>{8});
}

TEST_F(HumanCardTest, SleeveTrickSwapsTheChosenTileWithTheWall) {
    table();
    give(0, "1 1 3 3 5 5 7 7 9");
    // Position 2 holds the first 3, so a 3 must be the tile going out. The tile coming in depends
    // on the wall and is therefore compared with the event instead of a fixed value.
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kSleeveTrick, match::kNoSeat, 0, 2));
    EXPECT_EQ(controller->state(), match::kHumanDraw);
    ASSERT_EQ(events.swaps.size(), 1u);
    EXPECT_EQ(events.swaps[0].index, 2);
    EXPECT_EQ(events.swaps[0].out, 3);
    EXPECT_EQ(rec(0).hand[2].tile, events.swaps[0].in);
    // The 3 given up is left as the wall's pending tile.
    EXPECT_EQ(match_table().tile_wall().state().pending, 3);
    EXPECT_EQ(controller->chosen_tile(), 2);  // the draw state highlights it again
}

TEST_F(HumanCardTest, FateCallConfirmsTheReachWithTheChosenDiscard) {
    table();
    give(0, "1 1 1 7 2 2 2 4 4");
    rec(0).reach_state = players::kReachAnnounced;  // as the target step leaves it
    rec(0).hand[3].cursor = 1;
    // Position 3 is the 7. Seat 0's river is empty, so this is its first discard and the reach
    // becomes a double one; the next test starts with a tile in the river and gets a plain reach.
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kFateCall, match::kNoSeat, 0, 3));
    EXPECT_EQ(controller->state(), match::kComCallCheck);
    EXPECT_EQ(river_of(0), tiles("7"));
    EXPECT_EQ(rec(0).reach_state, players::kDoubleReach);
    EXPECT_EQ(controller->chip_pot(), 1);
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(events.discards, (std::vector<std::array<int, 3>>{{0, 7, 0}}));
    EXPECT_EQ(events.reaches, std::vector<int>{0});
}

TEST_F(HumanCardTest, FutaitenShowsTheHandLocksTheWaitsAndReaches) {
    table();
    give(0, "1 1 1 7 2 2 2 4 4");
    give_river(0, "9");
    rec(0).reach_state = players::kReachAnnounced;
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kFutaiten, match::kNoSeat, 0, 3));
    EXPECT_EQ(controller->state(), match::kComCallCheck);
    EXPECT_EQ(rec(0).reach_state, players::kReach);
    // Without the 7 the hand is 1 1 1 2 2 2 4 4, which a third 4 completes, so discard lock 4 is
    // set for each opponent.
    for (int s : {1, 2, 3}) EXPECT_EQ(rec(s).discard_locks[4], 1) << "seat " << s;
    EXPECT_EQ(river_of(0), tiles("9 7"));
}

TEST_F(HumanCardTest, MasterKeyTurnsTheDrawnTileIntoTheJoker) {
    table();
    give(0, "1 1 3 3 5 5 7 7 9");
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kMasterKey));
    EXPECT_EQ(controller->state(), match::kHumanDraw);
    // Nothing was drawn in this test; the ninth tile, the 9 at position 8, counts as the drawn one
    // and becomes the joker.
    EXPECT_EQ(hand_of(0), tiles("1 1 3 3 5 5 7 7 J"));
}

TEST_F(HumanCardTest, PuppetEyeMarksTheDangerousTilesAndWaitsBeforeTheTurnGoesOn) {
    table();
    give(0, "6 6 1 1 1 2 2 4 9");
    // Seat 2 has two triplets and a pair of 6s, so a 6 completes its hand. That makes 6 the locked
    // tile and marks the human's own 6s at positions 0 and 1.
    give(2, "3 3 3 5 5 5 6 6");
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kPuppetEye));
    EXPECT_EQ(controller->state(), match::kWaitTimer);
    EXPECT_EQ(rec(0).discard_locks[6], 1);
    EXPECT_EQ(highlighted(), (std::vector<int>{0, 1}));
    EXPECT_EQ(screen.calls_of("show_instruction").back().text, "捨てるな危険！");
    for (int s : {1, 2, 3}) EXPECT_TRUE(is_in_force(s, card::kPuppetEye)) << "seat " << s;

    // The warning stays up during the wait state and is cleared by the time the draw state is
    // reached.
    ASSERT_TRUE(run_until(match::kHumanDraw, command(input::CommandCode::kConfirm)));
    EXPECT_TRUE(screen.called("clear_instruction"));
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kHumanTurn);
    EXPECT_EQ(rec(0).hand_count, 9);  // resumed without a tenth tile
}

TEST_F(HumanCardTest, CatastropheEndsTheHand) {
    table();
    give(0, "1 1 3 3 5 5 7 7 9");
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kCatastrophe));
    EXPECT_EQ(controller->state(), match::kExhaustiveDraw);
    // The count is back at 0 even though a card was just played; a card put in force leaves it at
    // 1.
    EXPECT_EQ(controller->played_count(), 0);
    EXPECT_EQ(controller->chip_pot(), 0);
}

TEST_F(HumanCardTest, AHumanTargetUnderTheSiphonTakesTheCard) {
    table();
    give(0, "1 1 3 3 5 5 7 7 9");
    // Seat 2 is one of the rainbow's three targets, so its siphon takes the card into its own
    // deck. The effect still lands on all three, seat 2 included, but the play is not counted.
    put_in_force(2, card::kBloodSiphon);
    ASSERT_NO_FATAL_FAILURE(human_plays(card::kRainbowSnap));
    EXPECT_EQ(rec(2).deck[card::kRainbowSnap], 1);
    EXPECT_EQ(rec(0).deck[card::kRainbowSnap], 0);
    EXPECT_EQ(controller->played_count(), 0);
    for (int s : {1, 2, 3}) EXPECT_TRUE(is_in_force(s, card::kRainbowSnap)) << "seat " << s;
    EXPECT_EQ(events.cards.at(0).absorbed_by, std::vector<int>{2});
}

TEST_F(HumanCardTest, AnUnheldOrUnknownCardFailsTheDeclaration) {
    table();
    ASSERT_TRUE(controller->set_active_seat(0));
    // Writes the card straight into the controller without giving a copy, which the card row would
    // not offer. The declaration must fail in its first frame and leave the deck count at 0, not
    // below.
    MatchTestAccess::set_card(*controller, card::kLockdown, match::kNoSeat, 0, 0);
    controller->set_state(match::kCardDeclaration);
    EXPECT_EQ(frame(), match::kUpdateFailure);
    EXPECT_EQ(rec(0).deck[card::kLockdown], 0);

    // Starts a new match, because the failure has ended the previous one's updates.
    table();
    ASSERT_TRUE(controller->set_active_seat(0));
    // kCardCount is one past the last valid id, so it has no slot in the deck and must be refused.
    MatchTestAccess::set_card(*controller, mosaiq::kCardCount, match::kNoSeat, 0, 0);
    controller->set_state(match::kCardDeclaration);
    EXPECT_EQ(frame(), match::kUpdateFailure);
}

}  // namespace
}  // namespace match_test
