// Each card played by a computer seat through its turn: the declaration, the effect on the
// table and the state the turn goes on in.
#include "match/card_test_support.h"

namespace match_test {
namespace {

using match::RiverPlace;
using match::SwapSource;

// A computer seat chooses its card itself, so a test steers it through the hand it is given, the
// cards in force and the queued rolls. The choice, the declaration and the effect take separate
// frames, and the checks read the records, the recorded screen calls and the events once the
// effect has run. Where a state resumes the turn, further frames show that no extra tile is drawn.
class ComCardTest : public CardTest {};

TEST_F(ComCardTest, DeclarationSpendsTheCardLaysItOnTheTableAndShowsTheCutIn) {
    table();
    give(1, "1 1 1 2 2 2 4 4 9");
    // A fatal assertion inside a helper leaves just the helper. The wrapper stops the test as
    // well, so the checks below never read a table on which the card was not played.
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kTileHarvest));
    EXPECT_EQ(rec(1).deck[card::kTileHarvest], 0);
    EXPECT_EQ(controller->played_count(), 1);
    EXPECT_EQ(controller->played_cards()[0], card::kTileHarvest);
    const auto cutins = screen.calls_of("show_card_cutin");
    // The size is asserted fatally because the next lines index the first entry.
    ASSERT_EQ(cutins.size(), 1u);
    EXPECT_EQ(cutins[0].a, rec(1).character);
    EXPECT_EQ(cutins[0].b, card::kTileHarvest);
    // The first count drawn is already 0, so the card leaves the deck before the count is drawn
    // again.
    EXPECT_EQ(screen.calls_of("draw_card_count").front().a, 0);
    EXPECT_EQ(sounds.count(audio::kEffectSpell), 1);
    // The card's picture covers the whole table: the stage is saved before it is shown and
    // put back once after the wait, or the picture stays under the tiles drawn later.
    std::vector<std::string> order;
    for (const auto& c : screen.calls) {
        // Four operations are collected but three are expected: a save_cutin_area call anywhere in
        // the sequence would make the comparison fail.
        if (c.op == "save_stage_area" || c.op == "show_card_cutin" ||
            c.op == "restore_stage_area" || c.op == "save_cutin_area") {
            order.push_back(c.op);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"save_stage_area", "show_card_cutin",
                                               "restore_stage_area"}));
    // Once the effect has run the slot is empty again, so the resumed turn does not see this card
    // as still being played.
    EXPECT_EQ(controller->card_in_use(), mosaiq::kEmptyCardSlot);
}

// Cards whose only action is to be in force: who carries them, and the turn goes on.
struct InForceCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of
    // letters, digits and underscores.
    const char* name;
    CardId card;
    // Answers of the random source, taken in order. Where a target is drawn, the draws follow a
    // leading 0: in {0, 3, 1, 2} the seats 3 and 1 are refused and 2 is kept.
    std::vector<int> rolls;
    // The order counts, because the list is also compared with the targets in the event. For a
    // card on the three others played by seat 1 it runs in turn order from the next seat: 2, 3, 0.
    std::vector<int> holders;
    bool icons;  // a lasting card shows its icon on the holders
};

class InForceCards : public CardTest, public ::testing::WithParamInterface<InForceCase> {};

TEST_P(InForceCards, PutInForceOnItsTargetsAndTheTurnGoesOn) {
    const InForceCase& c = GetParam();
    table();
    give(1, "1 1 1 7 2 2 2 4 4");  // one from winning: cards 19 may be played
    give(2, "3 3 3 5 5 5 6 6");
    rec(3).reach_state = players::kReach;  // a target in reach for card 18
    // Cleared first, so that the case's own rolls are the next ones taken.
    random.clear();
    random.queue.assign(c.rolls.begin(), c.rolls.end());
    give_card(1, c.card);
    ASSERT_TRUE(controller->set_active_seat(1));
    controller->set_state(match::kComTurn);
    // The first frame makes the choice, declare() runs the declaration, and the frame after it
    // applies the effect. The card in use is checked in between, so a seat that chose nothing
    // fails here and not in the effect's checks.
    ASSERT_EQ(frame(), match::kUpdateContinue);
    ASSERT_EQ(controller->card_in_use(), c.card);
    ASSERT_NO_FATAL_FAILURE(declare());
    ASSERT_EQ(frame(), match::kUpdateContinue);

    EXPECT_EQ(controller->state(), match::kComTurn);
    // The state and the one before it are checked together: the turn must have been entered from
    // the effect, not simply never left.
    EXPECT_EQ(controller->prev_state(), match::kCardEffect);
    for (int s = 0; s < 4; ++s) {
        const bool holder = std::find(c.holders.begin(), c.holders.end(), s) != c.holders.end();
        // Seats outside the list are checked too, so a card that lands on one seat too many fails
        // like one that misses its target.
        EXPECT_EQ(is_in_force(s, c.card), holder) << "seat " << s;
        if (c.icons && holder) {
            EXPECT_FALSE(screen.calls_of("show_card_icons").empty());
            bool shown = false;
            // The icons may be drawn for several seats in any order, so one call for this seat
            // anywhere among them is enough.
            for (const auto& call : screen.calls_of("show_card_icons")) shown |= call.seat == s;
            EXPECT_TRUE(shown) << "seat " << s;
        }
    }
    ASSERT_EQ(events.cards.size(), 1u);
    EXPECT_EQ(events.cards[0].seat, 1);
    EXPECT_EQ(events.cards[0].card, c.card);
    // Compared as a sequence: the same seats in another order would fail.
    EXPECT_EQ(events.cards[0].targets, c.holders);
    EXPECT_TRUE(events.cards[0].absorbed_by.empty());
    EXPECT_FALSE(events.cards[0].river.has_value());
    // The target is reset after the effect, so that a following card does not start with this
    // one's seat.
    EXPECT_EQ(controller->card_target_seat(), match::kNoSeat);

    // The turn resumes without another card: the seat discards.
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(events.discards.size(), 1u);
    // The one card given was spent and did not come back to the deck.
    EXPECT_EQ(rec(1).deck_total, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, InForceCards,
    ::testing::Values(InForceCase{"harvest", card::kTileHarvest, {}, {1}, true},
                      InForceCase{"siphon", card::kBloodSiphon, {}, {1}, true},
                      // A one-seat card without a rule of its own: random(3) picks the target.
                      InForceCase{"tax", card::kSilentTax, {0, 3}, {3}, true},
                      // Card 12: up to five draws for a seat not in reach (3 is, 1 is the player).
                      InForceCase{"string_dance", card::kStringDance, {0, 3, 1, 2}, {2}, true},
                      InForceCase{"lockdown", card::kLockdown, {}, {1}, true},
                      InForceCase{"rainbow", card::kRainbowSnap, {}, {2, 3, 0}, true},
                      // Card 18: the seat in reach is found.
                      InForceCase{"melancholia", card::kMelancholia, {0, 3}, {3}, true},
                      InForceCase{"double_horn", card::kDoubleHorn, {}, {1}, true},
                      InForceCase{"noise", card::kNoiseCanon, {0, 2}, {2}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComCardTest, GatheringCardAtThePreDealQuestionFeedsKindOneAndAsksNobodyElse) {
    table();
    give_card(2, card::kKourinShuu);
    ASSERT_TRUE(controller->set_active_seat(1));
    give_card(1, card::kKourinShuu);
    controller->set_state(match::kComPreDealCard);  // seat 1 is asked
    ASSERT_EQ(frame(), match::kUpdateContinue);
    // The question and the choice take a single frame; no other seat is asked in between.
    ASSERT_EQ(controller->state(), match::kCardDeclaration);
    ASSERT_NO_FATAL_FAILURE(declare());
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kDeal);
    EXPECT_TRUE(is_in_force(1, card::kKourinShuu));

    // The deal goes on at once; seat 2, holding the card too, is not asked.
    random.spread = true;
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kHumanDraw);
    // Seat 2 still has its copy, which shows that the first card played ended the questions.
    EXPECT_EQ(rec(2).deck[card::kKourinShuu], 1);
    int ones = 0;
    for (TileId t : hand_of(1)) ones += t == 1;
    // At least three, not exactly three: the deal may bring a further tile of kind 1 by chance.
    EXPECT_GE(ones, 3);
}

TEST_F(ComCardTest, ThePreDealQuestionDeclinedGoesBackToTheDeal) {
    table();
    give_card(1, card::kKourinShuu);
    // The limit itself already declines, because the comparison is strict.
    random.push({10});  // a = 20: not below 20
    ASSERT_TRUE(controller->set_active_seat(1));
    controller->set_state(match::kComPreDealCard);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kDeal);
    // A declined card is not spent.
    EXPECT_EQ(rec(1).deck[card::kKourinShuu], 1);
}

TEST_F(ComCardTest, SiltDriftPonsARiverTileAndTheTurnGoesOnForASecondDiscard) {
    table();
    give(1, "2 2 3 3 3 5 6 7 8");
    give_river(2, "4 2 9");
    give_river(3, "2");
    put_in_force(3, card::kLockdown);  // its river is skipped
    // Seats 2 and 3 both have a 2 in their rivers. The lockdown rules out seat 3, so the tile at
    // index 1 of seat 2's river is taken.
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kSiltDrift));

    EXPECT_EQ(controller->state(), match::kComTurn);
    EXPECT_EQ(rec(1).meld_count, 3);
    EXPECT_EQ(rec(1).melds[0].tile, 2);
    // Two 2s leave the hand of nine for the meld, which makes seven; the third tile of the meld
    // comes from the river.
    EXPECT_EQ(rec(1).hand_count, 7);
    // The river tile keeps its place and is just marked as claimed, so the indexes of the tiles
    // after it do not shift.
    EXPECT_EQ(rec(2).river[1].claimed, 1);
    EXPECT_EQ(rec(3).river[0].claimed, 0);
    EXPECT_TRUE(is_in_force(1, card::kSiltDrift));
    ASSERT_EQ(events.cards.size(), 1u);
    // The card acts on the seat that plays it. The river it took from is reported separately and
    // is not a target.
    EXPECT_EQ(events.cards[0].targets, std::vector<int>{1});
    // The parentheses are needed: the preprocessor would otherwise split the macro's arguments at
    // the comma inside the braces.
    EXPECT_EQ(events.cards[0].river, (RiverPlace{2, 1}));
    ASSERT_EQ(events.pons.size(), 1u);
    // In order: the calling seat, the seat whose river it was, the tile and its index in that
    // river.
    EXPECT_EQ(events.pons[0], (std::array<int, 4>{1, 2, 2, 1}));

    // Discard, then the turn goes on without a draw and without the call chain.
    ASSERT_EQ(frame(), match::kUpdateContinue);
    // An ordinary discard by seat 1 would lead to the call check; this one leads straight back to
    // its own draw state.
    EXPECT_EQ(controller->state(), match::kComDraw);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kComTurn);
    // The card lasts until the second turn begins and then expires with an event, unlike cards
    // cleared by kKourinSan.
    EXPECT_FALSE(is_in_force(1, card::kSiltDrift));
    EXPECT_EQ(events.expired, (std::vector<CardEvents::Pair>{{1, card::kSiltDrift}}));
    // Seven tiles less the first discard. A draw on the way would make it seven again.
    EXPECT_EQ(rec(1).hand_count, 6);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kComCallCheck + 1);
    // The second discard leaves five in hand, and with the meld of three that is eight, the size
    // of a hand between turns.
    EXPECT_EQ(rec(1).hand_count + rec(1).meld_count, 8);
}

TEST_F(ComCardTest, TimePivotTakesAPairKindFromTheFirstRiverHoldingItUnclaimed) {
    table();
    // Seat 1 is AOI: kind 1 is its own, one of four pairs. Not one from winning.
    give(1, "1 1 3 3 5 5 7 7 9");
    give_river(0, "1");
    rec(0).river[0].claimed = 1;  // called away already: it lies in a meld
    give_river(3, "8 1");
    // Two rivers hold a 1. The one in seat 0's is claimed and is passed over, so the search ends
    // at index 1 of seat 3's river.
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kTimePivot));

    EXPECT_EQ(controller->state(), match::kComDraw);
    ASSERT_EQ(events.swaps.size(), 1u);
    const auto& swap = events.swaps[0];
    EXPECT_EQ(swap.source, SwapSource::kRiver);
    EXPECT_EQ(swap.river, (RiverPlace{3, 1}));
    EXPECT_EQ(swap.in, 1);
    // The tile given away is read from the event and not fixed in the test; what must hold is that
    // both tiles changed places without moving any other.
    EXPECT_EQ(rec(1).hand[static_cast<std::size_t>(swap.index)].tile, 1);
    EXPECT_EQ(rec(3).river[1].tile, swap.out);
    EXPECT_EQ(rec(0).river[0].tile, 1);
    EXPECT_EQ(events.cards[0].river, (RiverPlace{3, 1}));
    // The choice is back at 0, so the draw state does not start from the position that was
    // swapped.
    EXPECT_EQ(controller->chosen_tile(), 0);
    EXPECT_EQ(sounds.count(audio::kEffectSpellEffect), 1);
    EXPECT_EQ(screen.calls_of("effect_swap").size(), 1u);
}

TEST_F(ComCardTest, TimePivotOnAHandOneFromWinningTakesTheWinningTileAndWins) {
    table();
    give(1, "1 1 1 2 2 2 4 4 9");
    give_river(2, "6 4");
    random.push({99});  // no threshold here: even the highest roll plays it
    // The 9 is the one tile outside 1 1 1, 2 2 2 and 4 4, and the river's 4 completes the third
    // set, so these two change places.
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kTimePivot));
    EXPECT_EQ(controller->state(), match::kComDraw);
    EXPECT_EQ(hand_of(1), tiles("1 1 1 2 2 2 4 4 4"));
    EXPECT_EQ(river_of(2), tiles("6 9"));
    // The draw state resumes the turn without drawing, and the hand is complete.
    ASSERT_EQ(frame(), match::kUpdateContinue);
    // Still nine tiles: a resumed draw state that drew would show ten here.
    EXPECT_EQ(hand_of(1).size(), 9u);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kSelfDrawnWin);
}

TEST_F(ComCardTest, SleeveTrickSwapsTheDiscardChoiceWithAWallTileThatGoesBack) {
    table();
    give(1, "1 1 1 2 2 2 4 5 9");
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kSleeveTrick));
    EXPECT_EQ(controller->state(), match::kComDraw);
    ASSERT_EQ(events.swaps.size(), 1u);
    const auto& swap = events.swaps[0];
    EXPECT_EQ(swap.source, SwapSource::kWall);
    // A swap with the wall has no river place, so the field is empty and not a place with made-up
    // numbers.
    EXPECT_FALSE(swap.river.has_value());
    // The tile from the wall is not fixed by the test, so it is checked against the event.
    EXPECT_EQ(rec(1).hand[static_cast<std::size_t>(swap.index)].tile, swap.in);
    EXPECT_EQ(match_table().tile_wall().state().pending, swap.out);  // the next draw, whoever makes it
    EXPECT_EQ(hand_of(1).size(), 9u);
    EXPECT_EQ(controller->chosen_tile(), 0);
}

TEST_F(ComCardTest, FateCallMakesTheReachDiscardAndThePassGoesToTheNextSeat) {
    table();
    give(1, "1 1 1 7 2 2 2 4 4");
    give_river(1, "9");
    // Discarding the 7 leaves 1 1 1 2 2 2 4 4, which waits on a 4. The effect makes this discard
    // itself, without another frame of the turn.
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kFateCall));
    EXPECT_EQ(controller->state(), match::kComCallCheck + 1);
    EXPECT_EQ(river_of(1), tiles("9 7"));
    EXPECT_EQ(hand_of(1), tiles("1 1 1 2 2 2 4 4"));
    // The 9 already in the river makes this a plain reach; with an empty river the same card gives
    // kDoubleReach.
    EXPECT_EQ(rec(1).reach_state, players::kReach);
    EXPECT_EQ(rec(1).reach_discard_index, 1);
    EXPECT_EQ(rec(1).points, players::kStartingPoints - players::kReachCost);
    // The cost taken from the points lies on the table as one chip.
    EXPECT_EQ(controller->chip_pot(), 1);
    EXPECT_TRUE(is_in_force(1, card::kFateCall));
    EXPECT_EQ(events.reaches, std::vector<int>{1});
    // The call check works on these three values, so they must describe the discard made by the
    // card: seat 1, tile 7, index 1 after the 9.
    EXPECT_EQ(controller->discarder(), 1);
    EXPECT_EQ(controller->discard_tile(), 7);
    EXPECT_EQ(controller->discard_index(), 1);
}

TEST_F(ComCardTest, FutaitenLocksTheWaitsOnTheOthersShowsTheHandAndReaches) {
    table();
    give(1, "1 1 1 7 2 2 2 4 4");
    give_river(1, "5 6 8");
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kFutaiten));
    EXPECT_EQ(controller->state(), match::kComCallCheck + 1);
    // The locks are indexed by tile kind. After the 7 is discarded the hand waits on 4, so that
    // kind is locked for the others and stays free for the player.
    for (int s : {0, 2, 3}) EXPECT_EQ(rec(s).discard_locks[4], 1) << "seat " << s;
    EXPECT_EQ(rec(1).discard_locks[4], 0);
    EXPECT_EQ(rec(1).hand[0].face, players::kFaceUp);
    EXPECT_EQ(rec(1).reach_state, players::kReach);
    EXPECT_EQ(river_of(1), tiles("5 6 8 7"));
    EXPECT_TRUE(is_in_force(1, card::kFutaiten));
}

TEST_F(ComCardTest, MasterKeyTurnsTheDrawnTileIntoTheJoker) {
    table();
    give(1, "1 1 1 2 2 2 4 5 9");
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kMasterKey));
    EXPECT_EQ(controller->state(), match::kComDraw);
    EXPECT_EQ(hand_of(1), tiles("1 1 1 2 2 2 4 5 J"));
    ASSERT_EQ(events.swaps.size(), 1u);
    // Position 8 is the last of nine tiles, where the drawn tile lies.
    EXPECT_EQ(events.swaps[0].index, 8);
    EXPECT_EQ(events.swaps[0].out, 9);
    EXPECT_EQ(events.swaps[0].in, mosaiq::kJoker);
    EXPECT_EQ(events.swaps[0].source, SwapSource::kJoker);
}

TEST_F(ComCardTest, PuppetEyeLocksTheKindsAnotherSeatWaitsOnAndRechoosesTheDiscard) {
    table();
    give(1, "6 1 1 1 2 2 2 4 5");
    give(2, "3 3 3 5 5 5 6 6");  // waits on 3 and 6
    rec(2).reach_state = players::kReach;
    give(3, "1 1 3 3 5 5 7 7");  // waits on nothing
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kPuppetEye, {0, 2}));
    EXPECT_EQ(controller->state(), match::kComDraw);
    // Seat 1 holds a 6 but no 3, so of the two waits just the 6 is locked.
    EXPECT_EQ(rec(1).discard_locks[6], 1);
    int locked = 0;
    // The flags are 0 or 1, so their sum is the number of locked kinds and reveals a lock on a
    // wrong kind.
    for (auto l : rec(1).discard_locks) locked += l;
    EXPECT_EQ(locked, 1);
    for (int s : {0, 2, 3}) EXPECT_TRUE(is_in_force(s, card::kPuppetEye)) << "seat " << s;
    // The draw state chooses again without drawing; the locked kind is kept.
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kComTurn);
    EXPECT_EQ(hand_of(1).size(), 9u);
    // The chooser's cursor is a position in the hand. The 6 lies first in it, so a cursor left at
    // 0 would fail here.
    EXPECT_NE(
        rec(1).hand[static_cast<std::size_t>(controller->roles(1)->chooser.cursor_position())].tile,
        6);
}

TEST_F(ComCardTest, PuppetEyeWithNothingToLockResumesTheTurn) {
    table();
    give(1, "1 1 1 2 2 2 4 5 9");
    give(2, "3 3 3 5 5 5 6 6");
    rec(2).reach_state = players::kReach;  // waits on 6, which seat 1 does not hold
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kPuppetEye, {0, 2}));
    // No lock changes which tiles may go, so the turn resumes directly instead of passing through
    // the draw state to choose again.
    EXPECT_EQ(controller->state(), match::kComTurn);
    int locked = 0;
    for (auto l : rec(1).discard_locks) locked += l;
    EXPECT_EQ(locked, 0);
}

TEST_F(ComCardTest, CatastropheDestroysTheChipsAndThePlayedCardsAndEndsTheHand) {
    table();
    give(1, "1 1 1 7 2 2 2 4 4");
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kFateCall));  // a chip on the table
    ASSERT_EQ(controller->chip_pot(), 1);
    give(2, "3 3 3 5 5 5 6 6 9");
    // The first card's calls are dropped, so that at(0) and back() below read what the second card
    // drew.
    screen.clear();
    ASSERT_NO_FATAL_FAILURE(com_plays(2, card::kCatastrophe));
    EXPECT_EQ(controller->state(), match::kExhaustiveDraw);
    EXPECT_EQ(controller->chip_pot(), 0);
    // Two cards were played by two seats; both leave the table, this one included.
    EXPECT_EQ(controller->played_count(), 0);
    for (CardId c : controller->played_cards()) EXPECT_EQ(c, mosaiq::kEmptyCardSlot);
    EXPECT_EQ(screen.calls_of("effect_destruction").at(0).a, 1000);
    // The last call counts: whatever was drawn on the way, the picture must end without chips.
    EXPECT_EQ(screen.calls_of("draw_reach_chips").back().a, 0);
    EXPECT_EQ(screen.calls_of("draw_cards_in_play").back().a, 0);
    EXPECT_EQ(sounds.count(audio::kEffectCatastrophe), 1);
    // The drawn hand keeps the hands hidden.
    screen.clear();
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_TRUE(screen.called("show_exhaustive_draw"));
    EXPECT_NE(rec(2).hand[0].face, players::kFaceUp);
}

TEST_F(ComCardTest, KourinSanClearsEveryCardInForceAndEveryIconWithoutExpiring) {
    table();
    give(1, "1 1 1 2 2 2 4 5 9");
    put_in_force(1, card::kSilentTax);  // makes the seat want card 2
    put_in_force(2, card::kBloodSiphon);
    put_in_force(3, card::kRainbowSnap);
    put_in_force(0, card::kTileHarvest);
    put_in_force(0, card::kDoubleHorn);
    ASSERT_NO_FATAL_FAILURE(com_plays(1, card::kKourinSan));
    EXPECT_EQ(controller->state(), match::kComTurn);
    for (int s = 0; s < 4; ++s) {
        // Every card id on every seat is checked, including the seat that played the card.
        for (CardId c = 0; c < mosaiq::kCardCount; ++c)
            EXPECT_FALSE(is_in_force(s, c)) << "seat " << s << " card " << c;
        bool cleared = false;
        // A call with 0 icons is looked for on each seat, because calls made when the cards came
        // into force may be among the recorded ones.
        for (const auto& call : screen.calls_of("show_card_icons"))
            cleared |= call.seat == s && call.a == 0;
        EXPECT_TRUE(cleared) << "seat " << s;
    }
    // Clearing is not expiry, so no event is sent for the five cards that were removed.
    EXPECT_TRUE(events.expired.empty());
    // Card 8 on another seat had no chance to take it.
    EXPECT_TRUE(events.cards.at(0).absorbed_by.empty());
    // The siphon's holder gained no card, and the played card stays on the table.
    EXPECT_EQ(rec(2).deck_total, 0);
    EXPECT_EQ(controller->played_count(), 1);
}

TEST_F(ComCardTest, ComputerSeatsNeverPlayTheProtagonistsCards) {
    for (CardId c : {card::kDoubleUpReach, card::kSnatchReach, card::kTrioFinale}) {
        // Set up anew for each card, so that seat 1 is tried with one card at a time.
        table();
        // The hand is one from winning, so the refusal does not come from a hand too poor for a
        // reach card.
        give(1, "1 1 1 7 2 2 2 4 4");
        give_card(1, c);
        EXPECT_EQ(controller->pick_any_card(1), mosaiq::kEmptyCardSlot) << "card " << c;
    }
}

}  // namespace
}  // namespace match_test
