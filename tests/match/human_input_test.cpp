// The human's input in a match: the turn (automatic discards, buttons, the card row, reach and
// its withdrawal), card targets, the pre-deal question and the retry prompt.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "audio/sound_effect_manager.h"
#include "data/tile_wall.h"
#include "data/yaku_table.h"
#include "match/hit_areas.h"
#include "match_test_support.h"
#include "players/table.h"

namespace {

using input::CommandCode;
using match::MatchController;
using mosaiq::CardId;
using match_test::click_at;
using match_test::command;
using match_test::mouse_at;
namespace card = mosaiq::card;

// Takes the place of the real sound output and keeps the effect numbers in the order they were
// asked for. The fixture holds one recorder for a whole test, so a test that loops over cases has
// to clear played itself or its counts add up across cases.
class SoundRecorder : public audio::SoundEffectManager {
public:
    // Returning true reports the sound as started, so the match runs on as it would with working
    // audio.
    bool play(int effect) override {
        played.push_back(effect);
        return true;
    }
    // The comparison yields 0 or 1, so the sum is the number of matching entries. Tests use it for
    // exact counts: a refusal heard twice fails as surely as one not heard.
    int count(int effect) const {
        int n = 0;
        for (int e : played) n += e == effect;
        return n;
    }
    std::vector<int> played;
};

// Keeps just who discarded what and who reached. It is handed to the match by address in deal(),
// so a test resets it by assigning to it or clearing its vectors, which leaves that address
// unchanged.
class EventRecorder : public match::MatchObserver {
public:
    // The two unnamed arguments are dropped; the pair is seat first, tile second, which is the
    // order the tests compare against.
    void on_discard(int seat, mosaiq::TileId tile, int, int) override {
        discards.push_back({seat, tile});
    }
    void on_reach(int seat, bool, int) override { reaches.push_back(seat); }
    std::vector<std::pair<int, int>> discards;
    std::vector<int> reaches;
};

// The middle of a rectangle.
input::FrameInput at_centre(const match::TileRect& r, int click = input::kClickLeft) {
    // Integer division rounds the half down, so the point stays inside a rectangle of any positive
    // size.
    return click_at(r.x + r.w / 2, r.y + r.h / 2, click);
}

constexpr int kNowhereX = 700;  // over no hit area
constexpr int kNowhereY = 450;

// The shared ground for these tests: deal() brings a match to seat 0's first decision, the give_
// helpers overwrite what the deal left in the records, and resume_turn() makes the match look at
// the new tiles. That order matters, since a later deal replaces whatever was given.
class HumanInputTest : public match_test::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        sounds_for_match = &sounds;
    }

    // Set-up, hand start and the deal; seat 0 deals, so the match then stands at its draw (or
    // at the pre-deal question when it holds card 3).
    void deal(match::MatchSettings settings = match_test::free_battle()) {
        // The observer goes in with the settings, before the first frame, so no discard or reach
        // of the hand is missed. Tests call this again for each case, which starts a new match on
        // the same recorders.
        start(settings, &events);
        ASSERT_EQ(frame(), match::kUpdateContinue);  // set-up
        ASSERT_EQ(frame(), match::kUpdateContinue);  // hand start
        controller->set_state(match::kDeal);         // no quota panel in a free battle
        ASSERT_EQ(frame(), match::kUpdateContinue);
    }

    players::SeatRecord& seat(int s) { return rec(s); }

    // Seat 0 holds exactly these tiles.
    void give_hand(std::initializer_list<int> tiles) {
        // Writes straight to the seat's record and takes nothing from the wall, so the wall count
        // a test reads is not changed. The tiles keep the order given, which lets tests name them
        // by position: in 1 1 1 2 2 2 4 4 9 the 9 is at position 8.
        players::SeatRecord& r = seat(0);
        r.hand_count = 0;
        for (int t : tiles) {
            auto& slot = r.hand[static_cast<std::size_t>(r.hand_count++)];
            // A fresh slot drops whatever mark or turn the dealt tile had before the new tile goes
            // in.
            slot = players::TileSlot{};
            slot.tile = t;
            slot.face = players::hand_face_default(0);
            slot.orient = players::hand_orient_default(0);
        }
    }
    void give_cards(std::initializer_list<std::pair<CardId, int>> cards) {
        // Replaces the whole deck, so a single card given here is the first in the card row and
        // turn_card_rect(0, 1) finds it: entry 0 of a row of 1. The total is built up with the
        // counts to keep the two in step.
        players::SeatRecord& r = seat(0);
        r.deck.fill(0);
        r.deck_total = 0;
        for (auto [c, n] : cards) {
            r.deck[static_cast<std::size_t>(c)] = n;
            r.deck_total += n;
        }
    }
    // Replaces the river of seat s. Resetting the slot also clears the claimed and cursor marks,
    // so a test that wants a called tile sets claimed after this call.
    void give_river(int s, std::initializer_list<int> tiles) {
        players::SeatRecord& r = seat(s);
        r.river_count = 0;
        for (int t : tiles) {
            auto& slot = r.river[static_cast<std::size_t>(r.river_count++)];
            slot = players::TileSlot{};
            slot.tile = t;
            slot.orient = players::table_orient_default(s);
        }
    }

    // The human's turn again without a draw, as after a cancelled card.
    void resume_turn() {
        // The resumed entry skips the draw, so a hand given with nine tiles stays at nine. The
        // frame then opens the turn, and what is allowed (self-drawn win, reach) is worked out
        // from the tiles now in hand. Call it after the give_ helpers, not before.
        controller->enter(match::kHumanDraw, match::Entry::kResumed);
        ASSERT_EQ(frame(), match::kUpdateContinue);
        ASSERT_EQ(controller->state(), match::kHumanTurn);
    }

    // Hover one frame, click the next, as a person does.
    int click(const match::TileRect& r, int button = input::kClickLeft) {
        // The first frame only moves the pointer. If that frame already ends the update loop its
        // result is returned at once, so the caller sees it rather than the result of a click on a
        // finished match.
        const int first = frame(at_centre(r, input::kClickNone));
        if (first != match::kUpdateContinue) return first;
        return frame(at_centre(r, button));
    }

    // Reach declared and its cut-in over: the human is to make the reach discard.
    void declare_reach() {
        // Without the 9 the hand is 1 1 1 2 2 2 4 4 and waits on a 4, so reach is open. No discard
        // has been made on return: the hand still has nine tiles and the reach is announced but
        // not yet paid for, which is the point where the tests withdraw it or pick the discard.
        give_hand({1, 1, 1, 2, 2, 2, 4, 4, 9});
        resume_turn();
        ASSERT_TRUE(controller->can_reach());
        ASSERT_EQ(click(match::button_rect(3)), match::kUpdateContinue);
        ASSERT_EQ(controller->state(), match::kReach);
        // The clicks are aimed at no hit area, so they can hurry the cut-in along without choosing
        // a tile once the turn opens.
        ASSERT_TRUE(run_until(match::kHumanTurn, click_at(kNowhereX, kNowhereY)));
        ASSERT_EQ(seat(0).reach_state, players::kReachAnnounced);
    }

    // Compared before and after a step to show that no tile was drawn in between.
    int wall_left() { return match_table().tile_wall().remaining(); }

    SoundRecorder sounds;
    EventRecorder events;
};

TEST_F(HumanInputTest, InReachTheDrawnTileGoesAfter150msWithoutInput) {
    deal();
    ASSERT_EQ(controller->state(), match::kHumanDraw);
    // Eight tiles, because the next frame is a real draw that adds the ninth at position 8. The
    // state is changed after the deal, so the draw already finds the seat in reach.
    give_hand({1, 1, 1, 2, 2, 3, 5, 7});
    seat(0).reach_state = players::kReach;
    ASSERT_EQ(frame(), match::kUpdateContinue);  // the draw
    ASSERT_EQ(controller->state(), match::kHumanTurn);
    // A winning draw would put the focus on the win button and wait for the player, so there would
    // be no automatic discard to test.
    ASSERT_FALSE(controller->can_tsumo());
    const int drawn = seat(0).hand[8].tile;
    // Drops the calls made by the draw, so that the first call left belongs to the turn's own
    // frame.
    screen.clear();

    // A click on another tile is not read: the match discards by itself.
    ASSERT_EQ(frame(at_centre(match::hand_tile_rect(0))), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kComCallCheck);
    ASSERT_EQ(events.discards.size(), 1u);
    // The click was on position 0, so the drawn tile going instead shows that the input was
    // ignored.
    EXPECT_EQ(events.discards[0], std::make_pair(0, drawn));
    EXPECT_EQ(seat(0).hand_count, 8);
    const auto pauses = screen.calls_of("pause");
    ASSERT_FALSE(pauses.empty());
    EXPECT_EQ(pauses.front().a, match::kTileStepMs);
    // The order counts here: the pause has to come first, or the player would not see the drawn
    // tile before it goes.
    EXPECT_EQ(screen.calls.front().op, "pause");  // before anything is drawn
}

TEST_F(HumanInputTest, UnderCard12TheRandomTileGoesWithThePoppetMark) {
    deal();
    // Answers 2 whenever the range allows it, and the top of the range when it is smaller. It is
    // set after the deal, so the deal itself runs with the usual numbers.
    platform::testing::script_random([](int n) { return std::min(n, 2); });
    give_hand({1, 3, 5, 7, 9, 2, 4, 6});
    // Marks the card as in force on seat 0 before the draw, which is the step that picks the
    // random position.
    seat(0).card_state[card::kStringDance] = 1;
    ASSERT_EQ(frame(), match::kUpdateContinue);  // the draw picks position 2
    ASSERT_EQ(controller->state(), match::kHumanTurn);
    ASSERT_EQ(frame(), match::kUpdateContinue);

    EXPECT_EQ(controller->state(), match::kComCallCheck);
    const auto marks = screen.calls_of("draw_poppet");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].seat, 0);
    EXPECT_EQ(marks[0].a, 2);
    ASSERT_EQ(events.discards.size(), 1u);
    // Position 2 of 1 3 5 7 9 2 4 6 holds the 5, so the tile that leaves is the one that was
    // marked.
    EXPECT_EQ(events.discards[0].second, 5);
    // The effect lasts for one discard and is gone afterwards.
    EXPECT_EQ(seat(0).card_state[card::kStringDance], 0);
}

// A seat in reach may not choose a tile, but with a win open it must still be asked. The focus
// starts on button 1 (win) and the keys walk the four buttons in a ring: up gives 0, while three
// downs give 2, 3 and then 0.
TEST_F(HumanInputTest, InReachWithASelfDrawnWinTheFocusIsOnTheWinButton) {
    struct Case {
        const char* name;
        std::vector<CommandCode> keys;
        int state;
    };
    const Case cases[] = {
        {"win", {CommandCode::kConfirm}, match::kSelfDrawnWin},
        {"button 0 discards the drawn tile",
         {CommandCode::kUp, CommandCode::kConfirm},
         match::kComCallCheck},
        {"wrap from 3 down to 0",
         {CommandCode::kDown, CommandCode::kDown, CommandCode::kDown, CommandCode::kConfirm},
         match::kComCallCheck},
        {"the hand is out of reach of the keys",
         {CommandCode::kShiftTab, CommandCode::kLeft, CommandCode::kConfirm},
         match::kSelfDrawnWin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning in place empties the lists while the match keeps the same observer, so the
        // check for exactly one discard holds in every case.
        events = {};
        deal();
        give_hand({1, 1, 1, 2, 2, 2, 4, 4, 4});
        seat(0).reach_state = players::kReach;
        resume_turn();
        EXPECT_EQ(controller->human().input_area(), match::kAreaButtons);
        EXPECT_EQ(controller->human().button_cursor(), 1);
        for (CommandCode k : c.keys) ASSERT_EQ(frame(command(k)), match::kUpdateContinue);
        EXPECT_EQ(controller->state(), c.state);
        // A self-drawn win is settled on entering its state: seat 0 is marked as the winner and
        // the three others as payers. The other branch has to leave the results untouched, since
        // passing up the win is no result.
        if (c.state == match::kSelfDrawnWin) {
            EXPECT_EQ(seat(0).hand_result, players::kWonBySelfDraw);
            for (int s = 1; s < 4; ++s) EXPECT_EQ(seat(s).hand_result, players::kPaidForSelfDraw);
        } else {
            ASSERT_EQ(events.discards.size(), 1u);
            // Button 0 lets the last tile of the hand go, here the 4 at position 8, as the
            // automatic discard in reach would.
            EXPECT_EQ(events.discards[0].second, 4);
            EXPECT_EQ(seat(0).hand_result, players::kHandResultNone);
        }
    }
}

TEST_F(HumanInputTest, RightAfterTheOwnPonOnlyADiscardIsPossible) {
    deal();
    give_hand({1, 1, 1, 2, 2, 2, 4, 4, 9});
    give_cards({{card::kBloodSiphon, 1}});
    resume_turn();
    // Shows that this hand would allow a reach on a normal turn, so the refusals below come from
    // the entry after a pon and not from the tiles.
    ASSERT_TRUE(controller->can_reach());
    // Enters the turn directly with the pon's entry; the pon itself need not be played out,
    // because the entry is what closes the buttons and cards.
    controller->enter(match::kHumanTurn, match::Entry::kAfterPon);
    screen.clear();

    ASSERT_EQ(click(match::button_rect(3)), match::kUpdateContinue);
    ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
    ASSERT_EQ(frame(command(CommandCode::kTab)), match::kUpdateContinue);
    ASSERT_EQ(frame(command(CommandCode::kShiftTab)), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kHumanTurn);
    EXPECT_EQ(controller->human().input_area(), match::kAreaHandTiles);
    EXPECT_EQ(seat(0).reach_state, players::kNoReach);
    // The card row is not even drawn, and the click on its place makes no refusal sound: the input
    // is not read at all, which differs from a card that is shown but refused.
    EXPECT_TRUE(screen.calls_of("draw_card_row").empty());
    EXPECT_EQ(sounds.count(audio::kEffectSpellRefused), 0);

    // A discard must still work, or the turn after a pon could not end.
    ASSERT_EQ(click(match::hand_tile_rect(8)), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kComCallCheck);
    ASSERT_EQ(events.discards.size(), 1u);
    EXPECT_EQ(events.discards[0].second, 9);
}

TEST_F(HumanInputTest, AnUnusableCardRefusesWithASoundAndChangesNothing) {
    struct Case {
        const char* name;
        CardId card;
        bool silenced;  // card 20 in force on seat 0
    };
    // The river gets a tile in both cases. For card 11 that earlier discard is itself the reason
    // for the refusal; in the second case the reason is card 20, whatever the card chosen.
    const Case cases[] = {
        {"card 11 after a discard", card::kMasterKey, false},
        {"any card under card 20", card::kBloodSiphon, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.played.clear();
        deal();
        give_hand({1, 3, 5, 7, 9, 2, 4, 6, 8});
        give_cards({{c.card, 1}});
        give_river(0, {5});
        if (c.silenced) seat(0).card_state[card::kNoiseCanon] = 1;
        resume_turn();
        // A copy, not a reference: it has to keep the old values for the comparison after the
        // click.
        const players::SeatRecord before = seat(0);

        ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
        EXPECT_EQ(controller->state(), match::kHumanTurn);
        // Exactly one sound over two frames: the hover is silent and the click is refused once.
        EXPECT_EQ(sounds.count(audio::kEffectSpellRefused), 1);
        EXPECT_EQ(controller->card_in_use(), mosaiq::kEmptyCardSlot);
        EXPECT_EQ(controller->human().input_area(), match::kAreaCards);  // only the hover's light
        EXPECT_EQ(seat(0).deck, before.deck);
        EXPECT_EQ(seat(0).river_count, before.river_count);
        EXPECT_EQ(seat(0).hand_count, before.hand_count);
    }
}

// Going back takes two frames. The first clears the reach and enters the draw state with its own
// entry; the second sees that entry, draws nothing and puts the focus back on the reach button
// (3). No cost is due, as the chip is paid only when the reach discard stands.
TEST_F(HumanInputTest, WithdrawingADeclaredReachResumesWithoutADrawOnTheReachButton) {
    struct Case {
        const char* name;
        input::FrameInput input;
    };
    const Case cases[] = {
        {"right click", click_at(kNowhereX, kNowhereY, input::kClickRight)},
        {"cancel", command(CommandCode::kCancel)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deal();
        declare_reach();
        // Read after the reach is declared, so the comparison covers just the withdrawal.
        const int left = wall_left();

        ASSERT_EQ(frame(c.input), match::kUpdateContinue);
        EXPECT_EQ(seat(0).reach_state, players::kNoReach);
        EXPECT_EQ(controller->state(), match::kHumanDraw);
        EXPECT_EQ(controller->entry(), match::Entry::kReachWithdrawn);
        ASSERT_EQ(frame(), match::kUpdateContinue);
        EXPECT_EQ(controller->state(), match::kHumanTurn);
        EXPECT_EQ(controller->human().input_area(), match::kAreaButtons);
        EXPECT_EQ(controller->human().button_cursor(), 3);
        EXPECT_EQ(seat(0).hand_count, 9);
        // A draw here would show twice: one tile fewer in the wall and a tenth in the hand.
        EXPECT_EQ(wall_left(), left);
        EXPECT_EQ(controller->chip_pot(), 0);
        EXPECT_EQ(seat(0).points, players::kStartingPoints);
    }
}

TEST_F(HumanInputTest, TheReachStandsOnlyWhenItsDiscardLeavesAWait) {
    struct Case {
        const char* name;
        int position;
        int reach_state;
        int pot;
        int points;
    };
    // Letting the 9 go keeps 1 1 1 2 2 2 4 4: one chip enters the pot and seat 0 pays the reach
    // cost. Letting a 1 go leaves 1 1 2 2 2 4 4 9 without a wait, so the reach is undone while the
    // discard still counts.
    const Case cases[] = {
        {"the 9 leaves 1 1 1 2 2 2 4 4 waiting", 8, players::kDoubleReach, 1,
         players::kStartingPoints - players::kReachCost},
        {"a 1 leaves no wait: withdrawn, no chip", 0, players::kNoReach, 0,
         players::kStartingPoints},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events = {};
        deal();
        declare_reach();

        ASSERT_EQ(click(match::hand_tile_rect(c.position)), match::kUpdateContinue);
        EXPECT_EQ(controller->state(), match::kComCallCheck);
        EXPECT_EQ(seat(0).reach_state, c.reach_state);
        EXPECT_EQ(controller->chip_pot(), c.pot);
        EXPECT_EQ(seat(0).points, c.points);
        // The pot doubles as the expected number of reach events: 1 for a reach that stands, 0 for
        // one withdrawn, which must not be announced to observers.
        EXPECT_EQ(events.reaches.size(), static_cast<std::size_t>(c.pot));
        // The tile goes to the river in both cases; a failed reach does not give it back.
        EXPECT_EQ(seat(0).river_count, 1);
    }
}

TEST_F(HumanInputTest, Card9TakesThePickedTileAsTheReachDiscard) {
    deal();
    give_hand({1, 1, 1, 2, 2, 2, 4, 4, 9});
    give_cards({{card::kFateCall, 1}});
    resume_turn();
    screen.clear();
    ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
    ASSERT_EQ(controller->state(), match::kHumanCardTarget);
    EXPECT_EQ(controller->card_in_use(), card::kFateCall);
    // The default instruction first, then the card's, blinked back on.
    const auto shown = screen.calls_of("show_instruction");
    // The second call is the blink between the two texts, so the card's own text is the third.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "牌を選択してください");
    EXPECT_EQ(shown[2].text, "捨牌を\n選択してください");

    // A tile whose discard breaks the wait is refused: the reach could never win.
    ASSERT_EQ(click(match::hand_tile_rect(0)), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kHumanCardTarget);
    EXPECT_EQ(seat(0).reach_state, players::kNoReach);
    EXPECT_EQ(sounds.count(audio::kEffectSpellRefused), 1);

    // The 9 leaves 1 1 1 2 2 2 4 4, waiting on a 4: that one is the reach discard.
    ASSERT_EQ(click(match::hand_tile_rect(8)), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kCardDeclaration);
    EXPECT_EQ(controller->chosen_tile(), 8);
    EXPECT_EQ(controller->discard_tile(), 9);
    EXPECT_EQ(controller->discarder(), 0);
    // The reach is announced as soon as the tile is picked, with the discard tile and discarder
    // already set for the card's effect to use.
    EXPECT_EQ(seat(0).reach_state, players::kReachAnnounced);
    EXPECT_EQ(sounds.count(audio::kEffectSpellRefused), 1);
}

// Cards 9 and 14 declare a reach with the picked discard: only a tile that leaves the hand
// waiting is taken, by mouse or keys, and the reach then pays out on a hand that can win.
TEST_F(HumanInputTest, ReachCardsTakeOnlyADiscardThatKeepsAWait) {
    struct Case {
        const char* name;
        CardId card;
        std::vector<int> hand;
        int picked;
        bool taken;
    };
    // Both cards get a tile that must be refused and one that must be taken, on the same hand, so
    // the outcome depends on the tile picked and not on the card being usable.
    const Case cases[] = {
        {"card 9, a tile of a set", card::kFateCall, {1, 1, 1, 2, 2, 2, 4, 4, 9}, 0, false},
        {"card 9, the stray tile", card::kFateCall, {1, 1, 1, 2, 2, 2, 4, 4, 9}, 8, true},
        {"card 14, a tile of a set", card::kFutaiten, {1, 1, 1, 2, 2, 2, 4, 4, 9}, 3, false},
        {"card 14, the stray tile", card::kFutaiten, {1, 1, 1, 2, 2, 2, 4, 4, 9}, 8, true},
        {"card 14, either end of a pair wait", card::kFutaiten, {3, 3, 3, 5, 5, 5, 7, 7, 8}, 8, true},
        {"card 14, breaking the pair", card::kFutaiten, {3, 3, 3, 5, 5, 5, 7, 7, 8}, 6, false},
    };
    for (const Case& c : cases) {
        // Each case runs twice from a new deal, because mouse and keys reach the same choice by
        // different ways and both have to apply the rule.
        for (const bool by_keys : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (by_keys ? ", keys" : ", mouse"));
            sounds.played.clear();
            deal();
            // give_hand takes only a braced list, not a vector, so it is used to empty the hand
            // and the loop then appends the tiles at hand_count.
            give_hand({});
            for (int tile : c.hand) {
                auto& slot = seat(0).hand[static_cast<std::size_t>(seat(0).hand_count++)];
                slot = players::TileSlot{};
                slot.tile = tile;
            }
            give_cards({{c.card, 1}});
            resume_turn();
            ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
            ASSERT_EQ(controller->state(), match::kHumanCardTarget);
            const int points = seat(0).points;
            if (by_keys) {
                // The choice opens on the last tile; step left to the picked one.
                for (int p = seat(0).hand_count - 1; p > c.picked; --p)
                    ASSERT_EQ(frame(command(CommandCode::kLeft)), match::kUpdateContinue);
                // For position 3 the loop above has pressed left five times, from 8 down to 3; for
                // position 8 it has not pressed at all.
                ASSERT_EQ(frame(command(CommandCode::kConfirm)), match::kUpdateContinue);
            } else {
                ASSERT_EQ(click(match::hand_tile_rect(c.picked)), match::kUpdateContinue);
            }
            EXPECT_EQ(controller->state(),
                      c.taken ? match::kCardDeclaration : match::kHumanCardTarget);
            EXPECT_EQ(sounds.count(audio::kEffectSpellRefused), c.taken ? 0 : 1);
            if (!c.taken) {
                EXPECT_EQ(seat(0).reach_state, players::kNoReach);
                // After a refusal the match still waits for a target, so there is no effect to
                // follow; the next case deals anew.
                continue;
            }
            EXPECT_EQ(controller->chosen_tile(), c.picked);
            // The card's effect: the picked tile goes and the reach stands on a wait.
            ASSERT_TRUE(run_until(match::kComCallCheck, click_at(kNowhereX, kNowhereY)));
            // The events are not cleared between cases, so the last discard is the one that
            // belongs to this case.
            EXPECT_EQ(events.discards.back(), std::make_pair(0, c.hand[static_cast<std::size_t>(c.picked)]));
            EXPECT_TRUE(seat(0).reach_state == players::kReach ||
                        seat(0).reach_state == players::kDoubleReach);
            EXPECT_EQ(seat(0).points, points - 10);
            // analyse_waits is given exactly eight tiles, so the hand must have that many before
            // they are copied.
            ASSERT_EQ(seat(0).hand_count, 8);
            std::array<mosaiq::TileId, 8> eight{};
            for (std::size_t i = 0; i < eight.size(); ++i) eight[i] = seat(0).hand[i].tile;
            EXPECT_EQ(mosaiq::YakuTable{}.analyse_waits(eight).tenpai, 1) << "a hand that can win";
        }
    }
}

TEST_F(HumanInputTest, CancellingACardTargetResumesTheTurnWithTheCardKept) {
    struct Case {
        const char* name;
        CardId card;
        input::FrameInput cancel;
    };
    // The cards ask for different things (a hand tile, a face, a river tile), so leaving is tried
    // from each kind of choice. For card 4, seat 1's river holds a 1 and the hand three of them,
    // which gives the choice a tile to light.
    const Case cases[] = {
        {"card 9, right click", card::kFateCall, click_at(kNowhereX, kNowhereY, input::kClickRight)},
        {"card 7, cancel", card::kSleeveTrick, command(CommandCode::kCancel)},
        {"card 10, cancel", card::kSilentTax, command(CommandCode::kCancel)},
        {"card 6, right click", card::kTimePivot, click_at(kNowhereX, kNowhereY, input::kClickRight)},
        {"card 4 with a river tile lit, cancel", card::kSiltDrift, command(CommandCode::kCancel)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deal();
        give_hand({1, 1, 1, 2, 2, 2, 4, 4, 9});
        give_cards({{c.card, 1}});
        give_river(1, {1});
        resume_turn();
        const int left = wall_left();
        ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
        ASSERT_EQ(controller->state(), match::kHumanCardTarget);

        ASSERT_EQ(frame(c.cancel), match::kUpdateContinue);
        EXPECT_EQ(controller->state(), match::kHumanDraw);
        ASSERT_EQ(frame(), match::kUpdateContinue);
        EXPECT_EQ(controller->state(), match::kHumanTurn);
        EXPECT_EQ(seat(0).hand_count, 9);
        EXPECT_EQ(wall_left(), left);
        EXPECT_EQ(seat(0).deck[static_cast<std::size_t>(c.card)], 1);
        // Choosing a card does not spend it: until a target is given, the deck count stays at 1
        // and nothing is listed as played.
        EXPECT_EQ(controller->played_count(), 0);
        EXPECT_EQ(controller->card_in_use(), mosaiq::kEmptyCardSlot);
        EXPECT_EQ(seat(1).river[0].cursor, 0);  // no river tile left lit
    }
}

TEST_F(HumanInputTest, Card4TakesOnlyARiverTileThatCanBePonned) {
    deal();
    // The pairs of 1 and 3 are there so that each refusal below has one cause. The claimed 3 and
    // the 1 under card 15 would both match a pair; only the 2 fails for want of one.
    give_hand({1, 1, 3, 3, 5, 6, 7, 8, 9});
    give_cards({{card::kSiltDrift, 1}});
    give_river(1, {2, 3, 1});
    seat(1).river[1].claimed = 1;  // already called: lies in somebody's meld
    give_river(2, {1});
    seat(2).card_state[card::kLockdown] = 1;
    give_river(3, {4, 1});
    resume_turn();
    ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
    ASSERT_EQ(controller->state(), match::kHumanCardTarget);

    struct Pick {
        const char* name;
        int seat;
        int index;
        bool taken;
    };
    const Pick picks[] = {
        {"no pair of 2 in hand", 1, 0, false},
        {"a called tile", 1, 1, false},
        {"a river under card 15", 2, 0, false},
        {"a 1 of seat 3", 3, 1, true},
    };
    // A running total, since the picks share one match and the recorder is not cleared between
    // them.
    int refusals = 0;
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(click(match::river_rect(p.seat, seat(p.seat), p.index)), match::kUpdateContinue);
        // The target follows the pointer even to a tile that is then refused, so seat and index
        // are checked for every pick.
        EXPECT_EQ(controller->card_target_seat(), p.seat);
        EXPECT_EQ(controller->card_target_index(), p.index);
        refusals += p.taken ? 0 : 1;
        EXPECT_EQ(sounds.count(audio::kEffectSpellRefused), refusals);
        EXPECT_EQ(controller->state(), p.taken ? match::kCardDeclaration : match::kHumanCardTarget);
    }
}

TEST_F(HumanInputTest, RiverChoiceByKeys) {
    deal();
    give_hand({1, 1, 3, 3, 5, 6, 7, 8, 9});
    give_cards({{card::kTimePivot, 1}});
    give_river(2, {4, 5, 6});
    give_river(3, {7});
    resume_turn();
    ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
    // Card 6 needs two choices: this click fixes the own tile but the match stays in the same
    // state, now asking for a river tile.
    ASSERT_EQ(click(match::hand_tile_rect(4)), match::kUpdateContinue);  // the own tile
    ASSERT_EQ(controller->state(), match::kHumanCardTarget);
    EXPECT_EQ(controller->chosen_tile(), 4);
    // Seat 0's river is empty: the choice starts on seat 3, the first going backwards.
    EXPECT_EQ(controller->card_target_seat(), 3);
    // The cursor mark on the slot is what lights a tile, so it has to agree with the target seat
    // and index.
    EXPECT_EQ(seat(3).river[0].cursor, 1);

    struct Step {
        CommandCode key;
        int seat;
        int index;
    };
    // Each step starts where the one before ended, so the order matters. Tab goes to the next
    // lower seat that has tiles, shift-tab back up, and a change of seat starts at index 0. In
    // seat 2's three tiles left goes from 0 to 2 and right from 2 to 0; up and down stay put.
    const Step steps[] = {
        {CommandCode::kTab, 2, 0},  // seats 0 and 1 have no river tile
        {CommandCode::kShiftTab, 3, 0}, {CommandCode::kTab, 2, 0},
        {CommandCode::kLeft, 2, 2},                                  // wraps to the last tile
        {CommandCode::kRight, 2, 0},    {CommandCode::kDown, 2, 0},  // no ninth tile to jump to
        {CommandCode::kUp, 2, 0},       {CommandCode::kRight, 2, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.key));
        ASSERT_EQ(frame(command(step.key)), match::kUpdateContinue);
        EXPECT_EQ(controller->card_target_seat(), step.seat);
        EXPECT_EQ(controller->card_target_index(), step.index);
    }
    // Moving on has to put out the old light as well: seat 3's tile was lit at the start and after
    // shift-tab.
    EXPECT_EQ(seat(3).river[0].cursor, 0);
    EXPECT_EQ(seat(2).river[1].cursor, 1);
    ASSERT_EQ(frame(command(CommandCode::kConfirm)), match::kUpdateContinue);
    EXPECT_EQ(controller->state(), match::kCardDeclaration);
}

TEST_F(HumanInputTest, TargetFacesByMouseAndKeys) {
    struct Case {
        const char* name;
        std::vector<input::FrameInput> inputs;
        int seat;
    };
    // The choice opens on seat 2. Left leads to seat 3 and right to seat 1. The click case needs
    // its hover frame first, like click().
    const Case cases[] = {
        {"confirm on the first lit face", {command(CommandCode::kConfirm)}, 2},
        {"left then confirm", {command(CommandCode::kLeft), command(CommandCode::kConfirm)}, 3},
        {"right then confirm", {command(CommandCode::kRight), command(CommandCode::kConfirm)}, 1},
        {"a click on seat 1's face",
         {at_centre(match::target_face_rect(1), input::kClickNone),
          at_centre(match::target_face_rect(1))},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deal();
        // No hand is given: this card asks for a seat, so the dealt tiles will do.
        give_cards({{card::kSilentTax, 1}});
        resume_turn();
        ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
        ASSERT_EQ(controller->state(), match::kHumanCardTarget);
        EXPECT_EQ(controller->card_target_seat(), 2);
        for (const auto& in : c.inputs) ASSERT_EQ(frame(in), match::kUpdateContinue);
        EXPECT_EQ(controller->state(), match::kCardDeclaration);
        EXPECT_EQ(controller->card_target_seat(), c.seat);
    }
}

TEST_F(HumanInputTest, PreDealQuestion) {
    struct Case {
        const char* name;
        std::vector<input::FrameInput> inputs;
        int state;
        int refusals;
    };
    // Gives the k-th entry of a row of two, matching the two cards set up below; card 3 is entry
    // 0.
    const auto entry = [](int k, int click) {
        return at_centre(match::pre_deal_card_rect(k, 2), click);
    };
    // Only card 3 can be played before the deal. The other card is refused with a sound, while
    // button 1 is simply not open and stays silent.
    const Case cases[] = {
        {"decline with button 0", {command(CommandCode::kConfirm)}, match::kDeal, 0},
        {"decline with a right click",
         {click_at(kNowhereX, kNowhereY, input::kClickRight)},
         match::kDeal,
         0},
        {"click card 3",
         {entry(0, input::kClickNone), entry(0, input::kClickLeft)},
         match::kCardDeclaration,
         0},
        {"click another card",
         {entry(1, input::kClickNone), entry(1, input::kClickLeft)},
         match::kHumanPreDealCard,
         1},
        {"tab, left, decide",
         {command(CommandCode::kTab), command(CommandCode::kLeft), command(CommandCode::kConfirm)},
         match::kCardDeclaration,
         0},
        {"button 1 does not decline",
         {command(CommandCode::kDown), command(CommandCode::kConfirm)},
         match::kHumanPreDealCard,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.played.clear();
        // The cards go in through the settings because the question comes up inside deal();
        // give_cards would be too late.
        match::MatchSettings s = match_test::free_battle();
        s.seats[0].card_count[card::kKourinShuu] = 1;
        s.seats[0].card_count[card::kTileHarvest] = 1;
        deal(s);
        ASSERT_EQ(controller->state(), match::kHumanPreDealCard);
        EXPECT_EQ(controller->human().button_cursor(), 0);
        // The card cursor starts on the second entry, so the keyboard case needs one step left to
        // reach card 3 at entry 0.
        EXPECT_EQ(controller->human().card_cursor(), 1);
        for (const auto& in : c.inputs) ASSERT_EQ(frame(in), match::kUpdateContinue);
        EXPECT_EQ(controller->state(), c.state);
        EXPECT_EQ(sounds.count(audio::kEffectSpellRefused), c.refusals);
        if (c.state == match::kCardDeclaration) {
            EXPECT_EQ(controller->card_in_use(), card::kKourinShuu);
        }
        if (c.state == match::kDeal) {
            // The question is not asked again: the deal goes on to the dealer's draw.
            ASSERT_EQ(frame(), match::kUpdateContinue);
            EXPECT_EQ(controller->state(), match::kHumanDraw);
        }
    }
}

TEST_F(HumanInputTest, RetryPrompt) {
    struct Case {
        const char* name;
        std::vector<input::FrameInput> inputs;
        int result;  // of the last update
        int state;
        bool yes;
    };
    const auto yes_at = [](int click) { return at_centre(match::retry_rect(true), click); };
    const auto no_at = [](int click) { return at_centre(match::retry_rect(false), click); };
    // The prompt opens on yes, so one toggle gives no and two give yes again. Deciding on yes goes
    // back to set-up and the update continues; deciding on no ends the update loop and leaves the
    // state on the prompt. In the last case the click moves the choice to yes and decides in the
    // same frame.
    const Case cases[] = {
        {"left toggles",
         {command(CommandCode::kLeft)},
         match::kUpdateContinue,
         match::kRetryPrompt,
         false},
        {"right toggles back",
         {command(CommandCode::kRight), command(CommandCode::kRight)},
         match::kUpdateContinue,
         match::kRetryPrompt,
         true},
        {"cancel does nothing",
         {command(CommandCode::kCancel)},
         match::kUpdateContinue,
         match::kRetryPrompt,
         true},
        {"a right click does nothing",
         {click_at(300, 230, input::kClickRight)},
         match::kUpdateContinue,
         match::kRetryPrompt,
         true},
        {"decide on yes plays again",
         {command(CommandCode::kConfirm)},
         match::kUpdateContinue,
         match::kSetup,
         true},
        {"the mouse over no",
         {no_at(input::kClickNone)},
         match::kUpdateContinue,
         match::kRetryPrompt,
         false},
        {"a click on no ends the match",
         {no_at(input::kClickLeft)},
         match::kUpdateMatchOver,
         match::kRetryPrompt,
         false},
        {"decide on no ends the match",
         {command(CommandCode::kRight), command(CommandCode::kConfirm)},
         match::kUpdateMatchOver,
         match::kRetryPrompt,
         false},
        {"a click on yes",
         {no_at(input::kClickNone), yes_at(input::kClickLeft)},
         match::kUpdateContinue,
         match::kSetup,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt needs no dealt hand, so one frame of set-up is enough before jumping to it.
        // Starting anew for each case also puts the choice back to yes.
        start(match_test::free_battle());
        ASSERT_EQ(frame(), match::kUpdateContinue);
        controller->set_state(match::kRetryPrompt);
        int result = match::kUpdateContinue;
        // Only the result of the last input is kept; the earlier ones just lead up to it.
        for (const auto& in : c.inputs) result = frame(in);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(controller->state(), c.state);
        EXPECT_EQ(controller->human().retry_yes(), c.yes);
    }
}

// A pointer resting on an item must not take back what the keyboard moved: the item that acts
// on confirm is the one the keys chose, not the one under the pointer.
TEST_F(HumanInputTest, APointerRestingOnAnItemLeavesTheKeyboardFocusAlone) {
    // The pointer resting where it is, with a key pressed (or none).
    const auto resting = [](const match::TileRect& r, CommandCode key = CommandCode::kNone) {
        // Making the previous position equal to the current one is what tells the input that the
        // mouse did not move in this frame.
        input::FrameInput in = at_centre(r, input::kClickNone);
        in.mouse.prev_x = in.mouse.x;
        in.mouse.prev_y = in.mouse.y;
        in.command = key;
        return in;
    };
    struct Case {
        const char* name;
        std::function<void()> set_up;              // brings the match to the choice
        // A function rather than a rectangle, because river_rect reads the seat's river, which is
        // right only after set_up has run.
        std::function<match::TileRect()> under;    // the item the pointer rests on
        std::vector<CommandCode> keys;
        std::function<void()> check;               // after confirm
    };
    const auto turn = [this] {
        deal();
        give_hand({1, 2, 3, 4, 5, 6, 7, 8, 9});
        resume_turn();
    };
    // Seat 3's river holds a 4 at index 0 and a 1 at index 1. With the pair of 1s in hand, card 4
    // can take index 1 but not index 0, so a focus that slipped back under the pointer would be
    // refused and heard.
    const auto card_choice = [this](CardId c) {
        deal();
        give_hand({1, 1, 3, 3, 5, 6, 7, 8, 9});
        give_cards({{c, 1}});
        give_river(3, {4, 1});
        resume_turn();
        ASSERT_EQ(click(match::turn_card_rect(0, 1)), match::kUpdateContinue);
        ASSERT_EQ(controller->state(), match::kHumanCardTarget);
    };
    const Case cases[] = {
        {"your turn: an arrow moves off the tile under the pointer", turn,
         [] { return match::hand_tile_rect(2); }, {CommandCode::kRight},
         [this] {
             ASSERT_EQ(events.discards.size(), 1u);
             // The pointer rests on position 2, the 3; right moves to position 3, so the 4 has to
             // go.
             EXPECT_EQ(events.discards[0], std::make_pair(0, 4));
         }},
        {"your turn: tab to the buttons", turn, [] { return match::hand_tile_rect(2); },
         {CommandCode::kTab},
         [this] {
             EXPECT_TRUE(events.discards.empty()) << "the tile under the pointer was discarded";
             EXPECT_EQ(controller->human().input_area(), match::kAreaButtons);
         }},
        {"call choice: down from pass to win",
         [this] {
             deal();
             // Seat 0 holds 1 1 1 2 2 2 3 3, and seat 3's chooser is set to position 8, its 3.
             // That discard completes seat 0's third triplet and opens the win, so the call choice
             // comes up.
             give(0, "11122233");
             give(3, "666777883");
             controller->roles(3)->chooser.set_position(8);
             controller->set_state(match::kComTurn + 2);
             ASSERT_TRUE(run_until(match::kHumanCallChoice));
         },
         [] { return match::button_rect(0); }, {CommandCode::kDown},
         [this] { EXPECT_EQ(controller->state(), match::kDiscardWin); }},
        {"retry prompt: left from no to yes",
         [this] {
             start(match_test::free_battle());
             ASSERT_EQ(frame(), match::kUpdateContinue);
             controller->set_state(match::kRetryPrompt);
         },
         [] { return match::retry_rect(false); }, {CommandCode::kLeft},
         [this] { EXPECT_EQ(controller->state(), match::kSetup); }},
        {"card 7's hand tile", [card_choice] { card_choice(card::kSleeveTrick); },
         [] { return match::hand_tile_rect(2); }, {CommandCode::kRight},
         [this] {
             EXPECT_EQ(controller->state(), match::kCardDeclaration);
             EXPECT_EQ(controller->chosen_tile(), 3);
         }},
        {"card 4's river tile", [card_choice] { card_choice(card::kSiltDrift); },
         [this] { return match::river_rect(3, seat(3), 0); }, {CommandCode::kRight},
         [this] {
             EXPECT_EQ(controller->state(), match::kCardDeclaration);
             EXPECT_EQ(controller->card_target_seat(), 3);
             EXPECT_EQ(controller->card_target_index(), 1);
             EXPECT_EQ(sounds.count(audio::kEffectSpellRefused), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.discards.clear();
        sounds.played.clear();
        c.set_up();
        // A failed ASSERT inside set_up leaves just that lambda, so the test has to stop here
        // itself rather than go on from a wrong state.
        if (HasFatalFailure()) return;
        const match::TileRect r = c.under();
        // This frame does move the pointer, so the item under it takes the focus first and the
        // keys have something to move away from.
        ASSERT_EQ(frame(at_centre(r, input::kClickNone)), match::kUpdateContinue);  // moves there
        for (CommandCode key : c.keys) ASSERT_EQ(frame(resting(r, key)), match::kUpdateContinue);
        // Idle frames between the key and the confirm: a focus that drifts back to the resting
        // pointer would do so here and change what the confirm acts on.
        for (int rest = 0; rest < 3; ++rest) {
            ASSERT_EQ(frame(resting(r)), match::kUpdateContinue);
        }
        // The match may leave the choice in this frame, so the outcome is left to check().
        frame(resting(r, CommandCode::kConfirm));
        c.check();
    }
}

TEST_F(HumanInputTest, PlayedCardsShowTheirTextWhenTheMouseMovesOverThem) {
    deal();
    resume_turn();
    // Forgets the descriptions shown while the turn opened, so only those caused by the mouse are
    // counted.
    screen.clear();
    // A mouse that has not moved leaves the description alone.
    input::FrameInput still = mouse_at(300, 200);
    still.mouse.prev_x = 300;
    still.mouse.prev_y = 200;
    ASSERT_EQ(frame(still), match::kUpdateContinue);
    EXPECT_TRUE(screen.calls_of("show_card_info").empty());
    // No card lies on the table: moving over the place shows nothing.
    ASSERT_EQ(frame(mouse_at(300, 200)), match::kUpdateContinue);
    const auto infos = screen.calls_of("show_card_info");
    ASSERT_EQ(infos.size(), 1u);
    // Card numbers run below kCardCount, so this value names no card and stands for an empty
    // description.
    EXPECT_EQ(infos.back().a, mosaiq::kCardCount);
}

}  // namespace
