// When a seat may play a card, and how a computer seat decides to: the thresholds scaled by
// the cycle, the conditions of each card and the one candidate tried per turn.
#include "match/card_test_support.h"

namespace match_test {
namespace {

using Arrange = void (*)(CardTest&);

// These tests put a match controller in a known position and ask it three questions: whether a
// seat may play a card, whether a computer seat wants to, and which card it picks for its turn.
// Usability depends on the table alone, while the wish to play also depends on scripted random
// answers, compared with a limit after scaling by the cycle. Each round starts with table(), then
// deals hands, rivers and cards in force, then queues the random answers, and only then asks. The
// recorded limits of the random draws show which draws were made and in what order. The last test
// runs whole frames to fill the table with cards.
class CardRulesTest : public CardTest {};

// Asks card_usable directly, with no random answer queued, so each row tests the rule for the card
// and not a computer seat's wish to play it. Most cards have a usable row beside refused ones that
// differ in one condition, which shows that this condition alone causes the refusal.
TEST_F(CardRulesTest, WhenACardIsUsable) {
    // setup is a plain function pointer, so a row's lambda cannot capture anything. It reaches the
    // match through the CardTest argument, and whatever it needs must be open to it there.
    struct Case {
        const char* name;
        int seat;
        CardId card;
        bool usable;
        Arrange setup;
    };
    const auto nothing = [](CardTest&) {};
    const Case cases[] = {
        // The gathering card only while the pre-deal question is asked.
        {"gathering_human_question", 0, card::kKourinShuu, true,
         [](CardTest& t) { t.m().set_state(match::kHumanPreDealCard); }},
        {"gathering_com_question", 1, card::kKourinShuu, true,
         [](CardTest& t) { t.m().set_state(match::kComPreDealCard + 2); }},
        {"gathering_in_the_deal", 1, card::kKourinShuu, false,
         [](CardTest& t) { t.m().set_state(match::kDeal); }},
        {"gathering_in_a_turn", 1, card::kKourinShuu, false,
         [](CardTest& t) { t.m().set_state(match::kComTurn); }},
        // Cards 12 and 20 on the seat block every card; on another seat they do not.
        {"string_dance_blocks", 1, card::kLockdown, false,
         [](CardTest& t) { t.put_in_force(1, card::kStringDance); }},
        {"noise_blocks", 1, card::kCatastrophe, false,
         [](CardTest& t) { t.put_in_force(1, card::kNoiseCanon); }},
        {"noise_elsewhere", 1, card::kCatastrophe, true,
         [](CardTest& t) { t.put_in_force(2, card::kNoiseCanon); }},
        // Card 11 until the seat's first discard.
        {"master_key_fresh", 1, card::kMasterKey, true, nothing},
        {"master_key_after_discard", 1, card::kMasterKey, false,
         [](CardTest& t) { t.give_river(1, "3"); }},
        // Card 5 not while the drawn tile is the joker.
        {"harvest", 1, card::kTileHarvest, true, nothing},
        {"harvest_drew_joker", 1, card::kTileHarvest, false,
         [](CardTest& t) { t.give(1, "1 1 1 7 2 2 2 4 J"); }},
        {"harvest_joker_elsewhere", 1, card::kTileHarvest, true,
         [](CardTest& t) { t.give(1, "J 1 1 7 2 2 2 4 4"); }},
        {"harvest_no_hand", 1, card::kTileHarvest, false,
         [](CardTest& t) { t.give(1, ""); }},
        // Card 4: a pair and the same kind free in another seat's river, and room for the
        // two discards that follow the pon.
        {"silt_drift", 1, card::kSiltDrift, true,
         [](CardTest& t) { t.give_river(2, "9 4"); }},
        {"silt_drift_own_river", 1, card::kSiltDrift, false,
         [](CardTest& t) { t.give_river(1, "4"); }},
        {"silt_drift_claimed", 1, card::kSiltDrift, false,
         [](CardTest& t) {
             // The river holds this one tile, so it lies at index 0, which the next line marks as
             // taken by a call. The pair of 4s is still in hand, so only the claim can turn the
             // answer to false.
             t.give_river(2, "4");
             t.rec(2).river[0].claimed = 1;
         }},
        {"silt_drift_no_pair", 1, card::kSiltDrift, false,
         [](CardTest& t) { t.give_river(2, "7"); }},
        {"silt_drift_six_in_hand", 1, card::kSiltDrift, true,
         [](CardTest& t) {
             // Six tiles in hand beside a finished meld: the pon uses the two 4s and leaves four,
             // enough for the two discards that follow. It guards against a rule that would demand
             // a full hand of nine.
             t.give(1, "4 4 5 6 7 8", "1 1 1");
             t.give_river(3, "4");
         }},
        {"silt_drift_three_in_hand", 1, card::kSiltDrift, false,
         [](CardTest& t) {
             // Three tiles in hand: the pon uses the two 4s and leaves one, which cannot feed two
             // discards. The pair and the river tile are both present, so the refusal comes from
             // the hand size.
             t.give(1, "4 4 5", "1 1 1 2 2 2");
             t.give_river(3, "4");
         }},
        // Card 6: any river tile not taken by a call, the own river included.
        {"time_pivot_no_river", 1, card::kTimePivot, false, nothing},
        {"time_pivot_own_river", 1, card::kTimePivot, true,
         [](CardTest& t) { t.give_river(1, "4"); }},
        {"time_pivot_all_claimed", 1, card::kTimePivot, false,
         [](CardTest& t) {
             // The only tile in the four rivers is this 4, and it is claimed, so there is nothing
             // left to take. A second unclaimed tile in some river would make the card usable
             // again.
             t.give_river(0, "4");
             t.rec(0).river[0].claimed = 1;
         }},
        // Card 7 needs a wall tile; a tile put back counts.
        {"sleeve_trick", 1, card::kSleeveTrick, true, nothing},
        {"sleeve_trick_empty_wall", 1, card::kSleeveTrick, false,
         [](CardTest& t) { t.match_table().tile_wall().set_remaining(0); }},
        {"sleeve_trick_put_back", 1, card::kSleeveTrick, true,
         [](CardTest& t) {
             // The wall is emptied before the tile goes back, so the count alone would say there
             // is nothing to draw. The row expects the returned tile to be enough.
             mosaiq::TileWall wall = t.match_table().tile_wall();
             wall.set_remaining(0);
             wall.put_back(5);
         }},
        // Cards 9 and 14: a reach discard whose kind is not locked, and the points for it.
        {"fate_call", 1, card::kFateCall, true, nothing},
        {"fate_call_not_waiting", 1, card::kFateCall, false,
         [](CardTest& t) { t.give(1, "1 1 3 3 5 5 7 7 9"); }},
        {"fate_call_locked", 1, card::kFateCall, false,
         [](CardTest& t) { t.rec(1).discard_locks[7] = 1; }},
        {"fate_call_poor", 1, card::kFateCall, false,
         [](CardTest& t) { t.rec(1).points = players::kReachCost - 1; }},
        {"futaiten", 1, card::kFutaiten, true, nothing},
        {"futaiten_locked", 1, card::kFutaiten, false,
         [](CardTest& t) { t.rec(1).discard_locks[7] = 1; }},
        // The rest always.
        {"reach_card", 1, card::kReach, true, nothing},
        {"pon_card", 0, card::kPon, true, nothing},
        {"catastrophe", 1, card::kCatastrophe, true, nothing},
        {"snatch_reach", 0, card::kSnatchReach, true, nothing},
        // Nothing outside the seats and the cards.
        {"no_seat", 4, card::kCatastrophe, false, nothing},
        {"seat_none", match::kNoSeat, card::kCatastrophe, false, nothing},
        {"card_24", 1, 24, false, nothing},
        {"card_negative", 1, -1, false, nothing},
    };
    for (const Case& c : cases) {
        table();
        // This base hand meets several conditions at once. Throwing the 7 leaves 1 1 1 2 2 2 4 4,
        // which waits, so 7 is the reach discard that the locked rows name in discard_locks[7].
        // The two 4s are the pair that card 4 needs, and the last 4 stands as the drawn tile, so
        // card 5 sees no joker there.
        give(1, "1 1 1 7 2 2 2 4 4");
        // Runs after the base hand is dealt, so a row can replace that hand, empty it or leave it
        // alone. Calling it earlier would let the base hand overwrite the row's own.
        c.setup(*this);
        EXPECT_EQ(controller->card_usable(c.seat, c.card), c.usable) << c.name;
    }
}

// The list a computer picks its card from: every card of the deck with a copy left that may be
// played now, in id order, whatever part of the 24 the deck's kinds lie in.
TEST_F(CardRulesTest, UsableCardsAreTheHeldOnesInIdOrder) {
    const std::vector<std::vector<std::pair<CardId, int>>> decks = {
        {},
        {{0, 1}},
        {{23, 2}},
        {{3, 1}, {4, 1}},                      // either side of a group of four
        {{7, 3}, {8, 3}, {11, 1}, {12, 2}},
        {{5, 0}, {6, -1}, {9, 2}},             // no copy, or a count gone below zero
        {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {15, 1}, {16, 1}, {19, 1}, {20, 1}, {23, 1}},
    };
    for (std::size_t d = 0; d < decks.size(); ++d) {
        table();
        give(1, "1 1 1 7 2 2 2 4 4");
        give_river(2, "4");
        rec(1).deck.fill(0);
        for (const auto& [card, copies] : decks[d]) rec(1).deck[static_cast<std::size_t>(card)] = copies;
        std::vector<CardId> expected;
        for (CardId c = 0; c < mosaiq::kCardCount; ++c) {
            if (rec(1).deck[static_cast<std::size_t>(c)] >= 1 && controller->card_usable(1, c))
                expected.push_back(c);
        }
        std::array<CardId, mosaiq::kCardCount> out{};
        const int n = controller->usable_cards(1, out);
        ASSERT_GE(n, 0) << "deck " << d;
        EXPECT_EQ(std::vector<CardId>(out.begin(), out.begin() + n), expected) << "deck " << d;
    }
}

// Goes through the card ids from 0 up to the count, so a new card is covered without a new row.
// The two blocking cards are tried one at a time, each on a fresh table.
TEST_F(CardRulesTest, StringDanceOrNoiseCanonOnTheSeatBlocksEveryCard) {
    for (CardId blocker : {card::kStringDance, card::kNoiseCanon}) {
        table();
        give(1, "1 1 1 7 2 2 2 4 4");
        // Gives cards 4 and 6 a river tile to aim at, so their refusal below cannot be put down to
        // a missing target. The state set further down does the same for the gathering card.
        give_river(2, "4");
        put_in_force(1, blocker);
        controller->set_state(match::kComPreDealCard);
        for (CardId c = 0; c < mosaiq::kCardCount; ++c)
            EXPECT_FALSE(controller->card_usable(1, c)) << "blocker " << blocker << " card " << c;
        // The counter-check: in the same state, a seat without the blocker may still play the
        // gathering card. Without it, a controller that refused everything would pass the loop
        // above.
        EXPECT_TRUE(controller->card_usable(2, card::kKourinShuu)) << "blocker " << blocker;
    }
}

// Rows come in pairs on both sides of a limit, and the number in a row's name is the scaled roll.
// With a limit of 20 in the first cycle, a roll of 9 gives 18 and plays, while 10 gives 20 and
// does not, so the comparison is strict. In the second cycle 13 gives 39 / 2 = 19 and plays, and
// 14 gives 21 and does not. Rows with a roll of 0 show a condition that refuses whatever the roll.
TEST_F(CardRulesTest, ComputerThresholdsScaledByTheCycle) {
    struct Case {
        const char* name;
        CardId card;
        int roll;  // x, the first random(99)
        int cycle;
        bool played;
        Arrange setup;
    };
    const auto nothing = [](CardTest&) {};
    const auto question = [](CardTest& t) { t.m().set_state(match::kComPreDealCard); };
    // One other seat in reach lifts card 14's limit from 60 to 70, so a roll of 34 (68) plays and
    // 35 (70) does not. The three river tiles are for that card too: with an empty river it is
    // refused even on a roll of 0.
    const auto one_in_reach = [](CardTest& t) {
        t.rec(2).reach_state = players::kReach;
        t.give_river(1, "5 6 8");
    };
    // Uses both kinds of reach, so a count that looked for only one of them would fall short. Two
    // seats lift card 15's limit from 10 to 30: in the second cycle a roll of 19 gives 28 and
    // plays, and 20 gives 30 and does not.
    const auto two_in_reach = [](CardTest& t) {
        t.rec(2).reach_state = players::kReach;
        t.rec(3).reach_state = players::kDoubleReach;
    };
    // The random seat draws answer 0: seat 0 in reach is found at once.
    const auto all_in_reach = [](CardTest& t) {
        // Seat 1 is left out because it is the seat being asked, and these cards look for a reach
        // among the others.
        for (int s : {0, 2, 3}) t.rec(s).reach_state = players::kReach;
    };
    const Case cases[] = {
        // a = 2x in the first cycle, floor(3x / 2) in the second.
        {"gathering_c1_18", card::kKourinShuu, 9, 1, true, question},
        {"gathering_c1_20", card::kKourinShuu, 10, 1, false, question},
        {"gathering_c2_19", card::kKourinShuu, 13, 2, true, question},
        {"gathering_c2_21", card::kKourinShuu, 14, 2, false, question},
        {"catastrophe_c1_2", card::kCatastrophe, 1, 1, true, nothing},
        {"catastrophe_c1_4", card::kCatastrophe, 2, 1, false, nothing},
        {"catastrophe_c2_3", card::kCatastrophe, 2, 2, true, nothing},
        {"catastrophe_c2_4", card::kCatastrophe, 3, 2, false, nothing},
        {"fate_call_c1_48", card::kFateCall, 24, 1, true, nothing},
        {"fate_call_c1_50", card::kFateCall, 25, 1, false, nothing},
        {"fate_call_c2_49", card::kFateCall, 33, 2, true, nothing},
        {"fate_call_c2_51", card::kFateCall, 34, 2, false, nothing},
        {"harvest_8", card::kTileHarvest, 4, 1, true, nothing},
        {"harvest_10", card::kTileHarvest, 5, 1, false, nothing},
        {"harvest_in_force", card::kTileHarvest, 0, 1, false,
         [](CardTest& t) { t.put_in_force(1, card::kTileHarvest); }},
        {"sleeve_trick_8", card::kSleeveTrick, 4, 1, true, nothing},
        {"sleeve_trick_10", card::kSleeveTrick, 5, 1, false, nothing},
        {"siphon_8", card::kBloodSiphon, 4, 1, true, nothing},
        {"siphon_10", card::kBloodSiphon, 5, 1, false, nothing},
        {"master_key_28", card::kMasterKey, 14, 1, true, nothing},
        {"master_key_30", card::kMasterKey, 15, 1, false, nothing},
        {"double_horn_58", card::kDoubleHorn, 29, 1, true, nothing},
        {"double_horn_60", card::kDoubleHorn, 30, 1, false, nothing},
        {"double_horn_not_waiting", card::kDoubleHorn, 0, 1, false,
         [](CardTest& t) { t.give(1, "1 1 3 3 5 5 7 7 9"); }},
        {"noise_8", card::kNoiseCanon, 4, 1, true, nothing},
        {"noise_10", card::kNoiseCanon, 5, 1, false, nothing},
        {"noise_on_another", card::kNoiseCanon, 0, 1, false,
         [](CardTest& t) { t.put_in_force(3, card::kNoiseCanon); }},
        // Card 10: 10 per river place below three.
        {"tax_river_2_8", card::kSilentTax, 4, 1, true,
         [](CardTest& t) { t.give_river(1, "5 6"); }},
        {"tax_river_2_10", card::kSilentTax, 5, 1, false,
         [](CardTest& t) { t.give_river(1, "5 6"); }},
        {"tax_river_3", card::kSilentTax, 0, 1, false,
         [](CardTest& t) { t.give_river(1, "5 6 7"); }},
        {"tax_on_another", card::kSilentTax, 0, 1, false,
         [](CardTest& t) { t.put_in_force(2, card::kSilentTax); }},
        // Cards 14 and 15: 10 more per other seat in reach.
        {"futaiten_68", card::kFutaiten, 34, 1, true, one_in_reach},
        {"futaiten_70", card::kFutaiten, 35, 1, false, one_in_reach},
        {"futaiten_short_river", card::kFutaiten, 0, 1, false, nothing},
        {"lockdown_c2_28", card::kLockdown, 19, 2, true, two_in_reach},
        {"lockdown_c2_30", card::kLockdown, 20, 2, false, two_in_reach},
        // Card 17 not while card 8 could take it, nor twice.
        {"rainbow_8", card::kRainbowSnap, 4, 1, true, nothing},
        {"rainbow_10", card::kRainbowSnap, 5, 1, false, nothing},
        {"rainbow_siphon", card::kRainbowSnap, 0, 1, false,
         [](CardTest& t) { t.put_in_force(0, card::kBloodSiphon); }},
        {"rainbow_twice", card::kRainbowSnap, 0, 1, false,
         [](CardTest& t) { t.put_in_force(1, card::kRainbowSnap); }},
        // Card 2: against cards 9 and 14 of others, its own burdens, and others' boons.
        {"kourin_san_fate_58", card::kKourinSan, 29, 1, true,
         [](CardTest& t) { t.put_in_force(2, card::kFateCall); }},
        {"kourin_san_fate_60", card::kKourinSan, 30, 1, false,
         [](CardTest& t) { t.put_in_force(2, card::kFateCall); }},
        {"kourin_san_futaiten_38", card::kKourinSan, 19, 1, true,
         [](CardTest& t) { t.put_in_force(3, card::kFutaiten); }},
        {"kourin_san_futaiten_40", card::kKourinSan, 20, 1, false,
         [](CardTest& t) { t.put_in_force(3, card::kFutaiten); }},
        {"kourin_san_own_fate", card::kKourinSan, 0, 1, false,
         [](CardTest& t) { t.put_in_force(1, card::kFateCall); }},
        {"kourin_san_rainbow_38", card::kKourinSan, 19, 1, true,
         [](CardTest& t) { t.put_in_force(1, card::kRainbowSnap); }},
        {"kourin_san_rainbow_40", card::kKourinSan, 20, 1, false,
         [](CardTest& t) { t.put_in_force(1, card::kRainbowSnap); }},
        {"kourin_san_boons_18", card::kKourinSan, 9, 1, true,
         [](CardTest& t) {
             // Two boons lying on other seats open a limit of 20, so a roll of 9 (18) plays. The
             // rows below show that one boon is not enough even on a roll of 0.
             t.put_in_force(2, card::kTileHarvest);
             t.put_in_force(0, card::kBloodSiphon);
         }},
        {"kourin_san_boons_20", card::kKourinSan, 10, 1, false,
         [](CardTest& t) {
             t.put_in_force(2, card::kTileHarvest);
             t.put_in_force(0, card::kBloodSiphon);
         }},
        {"kourin_san_one_boon", card::kKourinSan, 0, 1, false,
         [](CardTest& t) { t.put_in_force(2, card::kTileHarvest); }},
        {"kourin_san_own_boons", card::kKourinSan, 0, 1, false,
         [](CardTest& t) {
             // The same number of boons, but on the asking seat itself, where they give no reason
             // to play the card. Only the seat they lie on differs from the rows that play.
             t.put_in_force(1, card::kTileHarvest);
             t.put_in_force(1, card::kLockdown);
         }},
        {"kourin_san_nothing", card::kKourinSan, 0, 1, false, nothing},
        // Card 12: nobody under it, and a seat not in reach turns up.
        {"string_dance_8", card::kStringDance, 4, 1, true, nothing},
        {"string_dance_10", card::kStringDance, 5, 1, false, nothing},
        {"string_dance_on_another", card::kStringDance, 0, 1, false,
         [](CardTest& t) { t.put_in_force(3, card::kStringDance); }},
        // Card 13: a seat in reach found, or late in the match.
        {"puppet_eye_found_18", card::kPuppetEye, 9, 1, true, all_in_reach},
        {"puppet_eye_found_20", card::kPuppetEye, 10, 1, false, all_in_reach},
        {"puppet_eye_late_8", card::kPuppetEye, 4, 1, true,
         [](CardTest& t) { t.m().set_hand_started(5); }},
        {"puppet_eye_late_10", card::kPuppetEye, 5, 1, false,
         [](CardTest& t) { t.m().set_hand_started(5); }},
        {"puppet_eye_early", card::kPuppetEye, 0, 1, false, nothing},
        {"puppet_eye_fate_call", card::kPuppetEye, 0, 1, false,
         [](CardTest& t) {
             // A seat in reach would normally give card 13 a limit of 20. Card 9 on the asking
             // seat cancels that, even on a roll of 0.
             t.rec(2).reach_state = players::kReach;
             t.put_in_force(1, card::kFateCall);
         }},
        // Card 18: 20 with a seat in reach, 10 without.
        {"melancholia_reach_18", card::kMelancholia, 9, 1, true, all_in_reach},
        {"melancholia_reach_20", card::kMelancholia, 10, 1, false, all_in_reach},
        {"melancholia_8", card::kMelancholia, 4, 1, true, nothing},
        {"melancholia_10", card::kMelancholia, 5, 1, false, nothing},
        // Card 4: below 8, with a river target.
        {"silt_drift_6", card::kSiltDrift, 3, 1, true,
         [](CardTest& t) { t.give_river(2, "4"); }},
        {"silt_drift_8", card::kSiltDrift, 4, 1, false,
         [](CardTest& t) { t.give_river(2, "4"); }},
        {"silt_drift_lockdown", card::kSiltDrift, 0, 1, false,
         [](CardTest& t) {
             // The river target is in place, as in the row that plays, so the refusal comes from
             // card 15 lying on the seat that owns the river.
             t.give_river(2, "4");
             t.put_in_force(2, card::kLockdown);
         }},
        // Card 6 without a reach discard: a pair below 4, nothing from 4 up.
        {"time_pivot_2", card::kTimePivot, 1, 1, true,
         [](CardTest& t) {
             t.give(1, "1 1 3 3 5 5 7 7 9");  // seat 1's own kind is 1
             t.give_river(2, "1");
         }},
        {"time_pivot_4", card::kTimePivot, 2, 1, false,
         [](CardTest& t) {
             // Four pairs and a single tile give no reach discard, so the card falls back on its
             // pair limit. A roll of 2 scales to 4, which is already outside it.
             t.give(1, "1 1 3 3 5 5 7 7 9");
             t.give_river(2, "3");
         }},
        // ... and a kind held five times below 8.
        {"time_pivot_five_6", card::kTimePivot, 3, 1, true,
         [](CardTest& t) {
             // Five tiles of one kind widen the limit from 4 to 8. A roll of 3 scales to 6, which
             // an ordinary pair would refuse, so this row proves that the wider limit is in use.
             t.give(1, "3 3 3 3 3 1 5 8 9");
             t.give_river(2, "3");
         }},
        {"time_pivot_five_8", card::kTimePivot, 4, 1, false,
         [](CardTest& t) {
             t.give(1, "3 3 3 3 3 1 5 8 9");
             t.give_river(2, "3");
         }},
        {"time_pivot_in_force", card::kTimePivot, 0, 1, false,
         [](CardTest& t) {
             // The river tile is there to be taken and the roll is the lowest possible, so only
             // the copy already in force on seat 1 can refuse.
             t.give_river(2, "4");
             t.put_in_force(1, card::kTimePivot);
         }},
        // Never.
        {"reach_card", card::kReach, 0, 1, false, nothing},
        {"pon_card", card::kPon, 0, 1, false, nothing},
        {"trio", card::kTrioFinale, 0, 1, false, nothing},
        {"double_up", card::kDoubleUpReach, 0, 1, false, nothing},
        {"snatch", card::kSnatchReach, 0, 1, false, nothing},
    };
    for (const Case& c : cases) {
        // The cycle is set when the table is made and decides how the roll is scaled, so the same
        // roll can fall on different sides of a limit. Eight scales to 16 in the first cycle and
        // to 12 in the second.
        table(c.cycle);
        give(1, "1 1 1 7 2 2 2 4 4");
        c.setup(*this);
        // Only the first answer is scripted. Later draws, such as those that look for a seat,
        // answer 0.
        random.push({c.roll});
        EXPECT_EQ(controller->com_wants_card(1, c.card), c.played) << c.name;
        // Must stop the test on failure, because front() on an empty vector is undefined. It also
        // holds for the cards that are never played: the roll is drawn before the card is judged,
        // so a change that skips the draw for them fails here.
        ASSERT_FALSE(random.limits.empty()) << c.name;
        EXPECT_EQ(random.limits.front(), 99) << c.name;
    }
}

// Two draws decide a turn: the first picks one of the usable cards in the deck, the second is the
// roll for that card. A refused card ends the attempt, and the other candidate gets no try.
TEST_F(CardRulesTest, OneRandomCandidateIsTriedPerTurn) {
    table();
    give(1, "1 1 1 7 2 2 2 4 4");
    give_card(1, card::kTileHarvest);
    give_card(1, card::kCatastrophe);
    give_card(1, card::kKourinShuu);  // held, but not usable in a turn
    controller->set_state(match::kComTurn);
    // The first draw has a limit of 1, which covers the two candidates 0 and 1. Had the gathering
    // card been counted, the limit would be 2. The roll of 50 scales to 100, far beyond card 16's
    // limit of 4.
    random.push({1, 50});  // the second candidate (16), which a roll of 50 refuses
    EXPECT_EQ(controller->pick_any_card(1), mosaiq::kEmptyCardSlot);
    EXPECT_EQ(random.limits, (std::vector<int>{1, 99}));

    // Drops the recorded limits and any unused answers, so the next two zeros are the first ones
    // read: candidate 0 is card 5, and a roll of 0 is below its limit of 10.
    random.clear();
    random.push({0, 0});
    EXPECT_EQ(controller->pick_any_card(1), card::kTileHarvest);
}

// Checks which river tile the card will take, not just that it is wanted. The target is stored as
// a seat and an index into that seat's river, and playing the card relies on both.
TEST_F(CardRulesTest, SiltDriftAimsAtAKindHeldFiveTimesFirstElseAPairAtRandom) {
    table();
    // Both the 2s and the 3s have a match in a river, but five 3s take precedence. The 3 is the
    // second tile of seat 3's river, hence index 1. Seat 0's 2 would be the answer if rivers were
    // simply searched in seat order.
    give(1, "2 2 3 3 3 3 3 6 7");
    give_river(0, "2");
    give_river(3, "9 3");
    random.push({0, 1});  // a roll that would pick a second candidate is never asked
    ASSERT_TRUE(controller->com_wants_card(1, card::kSiltDrift));
    EXPECT_EQ(controller->card_target_seat(), 3);
    EXPECT_EQ(controller->card_target_index(), 1);
    // One draw means that only the roll was asked for: with a kind held five times there is no
    // choice left to chance.
    EXPECT_EQ(random.limits.size(), 1u);

    table();
    give(1, "2 2 4 4 1 6 7 8 9");
    give_river(0, "2");
    give_river(3, "9 4");
    // The roll of 0 accepts the card, then the answer 1 picks the second of two pair targets. The
    // first is seat 0's 2 at index 0, the second seat 3's 4 at index 1.
    random.push({0, 1});
    ASSERT_TRUE(controller->com_wants_card(1, card::kSiltDrift));
    // Fixes the order of the draws, roll first and target second. Swapping them would hand the
    // scripted answers to the wrong questions.
    EXPECT_EQ(random.limits, (std::vector<int>{99, 1}));
    EXPECT_EQ(controller->card_target_seat(), 3);
    EXPECT_EQ(controller->card_target_index(), 1);
}

TEST_F(CardRulesTest, ATargetNotPlayedForIsForgotten) {
    // Card 13 finds a seat in reach but the roll refuses it; the next card of one target
    // must not inherit that seat.
    table();
    give(1, "1 1 1 7 2 2 2 4 4");
    rec(2).reach_state = players::kReach;
    give_card(1, card::kPuppetEye);
    controller->set_state(match::kComTurn);
    random.push({10, 2});
    EXPECT_EQ(controller->pick_any_card(1), mosaiq::kEmptyCardSlot);
    // An empty choice is not enough: looking for a seat in reach stores it as the target before
    // the roll decides. A refusal has to clear it again.
    EXPECT_EQ(controller->card_target_seat(), match::kNoSeat);

    // Card 18 finds the seat in reach, but the roll refuses it.
    random.clear();
    // The roll of 10 scales to 20, which just misses the limit of 20 for card 18 with a seat in
    // reach. The 2 answers the seat draw and finds seat 2, so there is a target to forget.
    random.push({10, 2});
    EXPECT_FALSE(controller->com_wants_card(1, card::kMelancholia));
    EXPECT_EQ(controller->card_target_seat(), match::kNoSeat);
}

TEST_F(CardRulesTest, TheTableTakesTwentyFourCards) {
    table();
    // One copy more than the table holds, so that the final refusal cannot come from an empty
    // deck.
    give_card(1, card::kKourinShuu, 25);
    for (int n = 0; n < mosaiq::kCardCount; ++n) {
        // Each round returns to the question by hand, since a played card would otherwise carry
        // the match onward. Unscripted draws answer 0, which is low enough for the seat to accept
        // every time.
        controller->set_state(match::kComPreDealCard);
        ASSERT_EQ(frame(), match::kUpdateContinue);
        ASSERT_EQ(controller->state(), match::kCardDeclaration) << n;
        // A fatal assertion inside a helper only leaves the helper, so this wrapper is needed to
        // stop the test as well.
        ASSERT_NO_FATAL_FAILURE(declare());
        ASSERT_EQ(frame(), match::kUpdateContinue);
    }
    EXPECT_EQ(controller->played_count(), mosaiq::kCardCount);
    controller->set_state(match::kComPreDealCard);
    // The state is right and a copy is still in the deck, so a full table is the only reason left
    // to refuse. The frame below then passes on to the deal without a declaration.
    EXPECT_FALSE(controller->card_usable(1, card::kKourinShuu));
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kDeal);
    // 25 copies less 24 played leaves 1, so the refused attempt did not use up a card.
    EXPECT_EQ(rec(1).deck[card::kKourinShuu], 1);
}

}  // namespace
}  // namespace match_test
