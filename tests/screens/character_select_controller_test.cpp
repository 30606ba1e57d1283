// The character screen's state machine driven by scripted frame input, random draws and clock:
// cursor moves, refused characters, the random cell, cancels, the final wait and the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "character_select_test_support.h"

namespace character_select_test {
namespace {

using flow::kSelectBackedOut;
using flow::kSelectChosen;
using flow::kSelectRunning;

// The cursor may rest on a character that cannot be chosen; the refusal comes at confirm, which
// leaves the seat's turn open and its result at 0, the value for no choice.
TEST_F(CharacterSelectTest, StartsOnAnUnavailableCharacterWhereConfirmDoesNothing) {
    EXPECT_EQ(screen->cursor(), 1);
    EXPECT_TRUE(screen->view()->is_taken(1));
    EXPECT_EQ(key(CommandCode::kConfirm), kSelectRunning);
    EXPECT_EQ(screen->state(), flow::kSelectSeat0);
    EXPECT_EQ(screen->result(0), 0);
}

struct ArrowCase {
    mosaiq::CharacterId from;
    CommandCode arrow;
    mosaiq::CharacterId to;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ArrowCase. The cast is needed because a scoped enum has no stream output.
void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.from << " by command " << static_cast<int>(c.arrow) << " -> " << c.to;
}

class CharacterSelectArrows : public CharacterSelectTest,
                              public ::testing::WithParamInterface<ArrowCase> {};

// The rows are 1 3 4 6, then 2 5 8 9, then empty 7 11 empty. Right from 11 meets the empty last
// cell, wraps to the empty first one and lands on 7; down from 2 passes the empty cell below and
// wraps to 1. Unavailable characters are not skipped: right from 1 stops on 3.
TEST_P(CharacterSelectArrows, MoveWrapsAndSkipsEmptyCells) {
    const ArrowCase& c = GetParam();
    screen->set_cursor(c.from);
    EXPECT_EQ(key(c.arrow), kSelectRunning);
    EXPECT_EQ(screen->cursor(), c.to);
    EXPECT_EQ(screen->state(), flow::kSelectSeat0);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, CharacterSelectArrows,
    ::testing::Values(ArrowCase{1, CommandCode::kRight, 3}, ArrowCase{7, CommandCode::kRight, 11},
                      ArrowCase{11, CommandCode::kRight, 7}, ArrowCase{7, CommandCode::kLeft, 11},
                      ArrowCase{1, CommandCode::kLeft, 6}, ArrowCase{6, CommandCode::kRight, 1},
                      ArrowCase{2, CommandCode::kDown, 1}, ArrowCase{1, CommandCode::kUp, 2},
                      ArrowCase{9, CommandCode::kDown, 6}, ArrowCase{6, CommandCode::kUp, 9},
                      ArrowCase{5, CommandCode::kDown, 7}, ArrowCase{8, CommandCode::kDown, 11},
                      ArrowCase{11, CommandCode::kDown, 4}, ArrowCase{3, CommandCode::kUp, 7},
                      // The protagonist has no cell: moves start from the top-left cell.
                      ArrowCase{10, CommandCode::kRight, 3}, ArrowCase{10, CommandCode::kDown, 2},
                      ArrowCase{10, CommandCode::kUp, 2}));

TEST_F(CharacterSelectTest, OtherCommandsLeaveTheCursor) {
    EXPECT_EQ(key(CommandCode::kTab), kSelectRunning);
    EXPECT_EQ(key(CommandCode::kShiftTab), kSelectRunning);
    EXPECT_EQ(screen->cursor(), 1);
    EXPECT_EQ(screen->state(), flow::kSelectSeat0);
}

TEST_F(CharacterSelectTest, MouseMovesTheCursorOnlyInsideACell) {
    int x = 0, y = 0;
    // The cursor starts on 1, so a move to 8 shows that the hover took effect before the points
    // that must change nothing are tried.
    cell_of(8, x, y);
    EXPECT_EQ(hover(x + view::kCellSpan, y + view::kCellSpan), kSelectRunning);   // border
    EXPECT_EQ(screen->cursor(), 8);
    // The gap between cells, an empty cell and a point off the grid change nothing.
    hover(x + view::kCellSpan + 1, y);
    EXPECT_EQ(screen->cursor(), 8);
    // Column 0 of row 2 is the empty bottom-left cell; the offset of 5 puts the point well inside
    // its square.
    hover(view::cell_x(0) + 5, view::cell_y(2) + 5);
    EXPECT_EQ(screen->cursor(), 8);
    hover(10, 10);
    EXPECT_EQ(screen->cursor(), 8);

    cell_of(2, x, y);
    // The exact top-left pixel, the border opposite to the one tried on 8.
    hover(x, y);
    EXPECT_EQ(screen->cursor(), 2);
    EXPECT_EQ(screen->state(), flow::kSelectSeat0);
}

TEST_F(CharacterSelectTest, HoveringTheSameCharacterDoesNotRedraw) {
    int x = 0, y = 0;
    cell_of(6, x, y);
    hover(x + 1, y + 1);
    // Entering the screen and the first hover have drawn already; clearing here leaves just what
    // the second hover adds, at a point still inside the square of 6.
    pt::clear_draws();
    hover(x + 20, y + 20);
    EXPECT_TRUE(pt::draws().empty());
}

TEST_F(CharacterSelectTest, TakenAndUnavailableCharactersAreRefused) {
    // A refused click keeps the first seat's turn, so all five can be tried in one run without a
    // reset.
    for (const mosaiq::CharacterId unavailable : {1, 3, 4, 5, 9}) {
        EXPECT_EQ(click_on(unavailable), kSelectRunning) << unavailable;
        EXPECT_EQ(screen->state(), flow::kSelectSeat0) << unavailable;
    }
    EXPECT_EQ(click_on(2), kSelectRunning);
    // The turn has passed to the second seat: state 2 belongs to seat 1, one more than a seat's
    // index would suggest.
    EXPECT_EQ(screen->state(), 2);
    EXPECT_EQ(screen->result(0), 2);
    EXPECT_TRUE(screen->view()->is_taken(2));
    // Seat 1 cannot take 2 either way; the cursor still rests on it.
    EXPECT_EQ(click_on(2), kSelectRunning);
    EXPECT_EQ(key(CommandCode::kConfirm), kSelectRunning);
    EXPECT_EQ(screen->state(), 2);
    EXPECT_EQ(screen->result(1), 0);
    EXPECT_EQ(screen->cursor(), 2);
}

// A draw v stands for character v + 1, so 0, 2 and 8 are refused as 1, 3 and 9, and 5 gives 6. The
// bound is 9 on each draw, which leaves out character 10.
TEST_F(CharacterSelectTest, RandomCellDrawsUntilAFreeCharacter) {
    std::vector<int> asked;
    // There are four answers and no fallback, so drawing must stop at the fourth.
    std::vector<int> answers{0, 2, 8, 5};   // 1, 3, 9 taken; 6 free
    // The script holds references to this test's locals; TearDown removes it before another test
    // can draw.
    pt::script_random([&](int n) {
        asked.push_back(n);
        const int v = answers.front();
        answers.erase(answers.begin());
        return v;
    });
    EXPECT_EQ(choose(view::kRandomCell), kSelectRunning);
    EXPECT_EQ(screen->result(0), 6);
    EXPECT_TRUE(screen->view()->is_taken(6));
    EXPECT_EQ(asked, (std::vector<int>{9, 9, 9, 9}));
    EXPECT_EQ(screen->cursor(), view::kRandomCell);   // stays on the random cell
    EXPECT_EQ(screen->state(), 2);
}

// Of the nine characters on the grid five are unavailable, so four seats use up the remaining
// four, and the last seat has a single character left to find.
TEST_F(CharacterSelectTest, AllSeatsOnRandomGetTheFourFreeCharacters) {
    platform::seed_random(7);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(choose(view::kRandomCell), kSelectRunning) << seat;
    }
    EXPECT_EQ(screen->state(), flow::kSelectWaiting);
    std::array<mosaiq::CharacterId, 4> got{};
    for (int seat = 0; seat < 4; ++seat) got[static_cast<std::size_t>(seat)] = screen->result(seat);
    // Which seat gets which character depends on the generator, so the results are sorted and
    // compared as a set.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::array<mosaiq::CharacterId, 4>{2, 6, 7, 8}));
}

TEST_F(CharacterSelectTest, RandomWithNothingFreeIsRefusedInsteadOfDrawingForEver) {
    // Character 10 is marked as well, although it has no cell, because a random draw can give it
    // when it is free.
    for (mosaiq::CharacterId c = 1; c <= 10; ++c) screen->view()->set_taken(c, true);
    int draws = 0;
    // The comma counts the call and then returns 0, that is character 1, which is taken. No draw
    // is expected at all: the check for a free character has to come before the first one.
    pt::script_random([&](int) { return ++draws, 0; });
    EXPECT_EQ(click_on(view::kRandomCell), kSelectRunning);
    EXPECT_EQ(screen->state(), flow::kSelectSeat0);
    EXPECT_EQ(draws, 0);
}

TEST_F(CharacterSelectTest, CancelInTheFirstSeatBacksOut) {
    EXPECT_EQ(key(CommandCode::kCancel), kSelectBackedOut);
    EXPECT_EQ(screen->state(), flow::kSelectDone);
}

TEST_F(CharacterSelectTest, RightClickInTheFirstSeatBacksOutAfterASeatWasReopened) {
    ASSERT_EQ(click_on(2), kSelectRunning);
    ASSERT_EQ(screen->state(), 2);
    // The same record is passed in two frames, and each counts as a new right click: the first
    // reopens seat 0, the second finds no earlier seat and leaves the screen.
    input::MouseRecord right;
    right.click = input::kClickRight;
    EXPECT_EQ(step(CommandCode::kNone, right), kSelectRunning);   // back to seat 0
    EXPECT_EQ(screen->state(), flow::kSelectSeat0);
    EXPECT_FALSE(screen->view()->is_taken(2));
    EXPECT_EQ(screen->cursor(), 2);
    EXPECT_EQ(step(CommandCode::kNone, right), kSelectBackedOut);
    EXPECT_EQ(screen->state(), flow::kSelectDone);
}

// Cancel undoes one seat. With 7 and 8 chosen it frees 8 and puts the cursor back on it, so
// confirm alone can take it again, while seat 0 keeps 7.
TEST_F(CharacterSelectTest, CancelReopensThePreviousSeatWithItsCharacterFreed) {
    ASSERT_EQ(choose(7), kSelectRunning);
    ASSERT_EQ(choose(8), kSelectRunning);
    ASSERT_EQ(screen->state(), 3);
    EXPECT_EQ(key(CommandCode::kCancel), kSelectRunning);
    EXPECT_EQ(screen->state(), 2);
    EXPECT_EQ(screen->cursor(), 8);
    EXPECT_FALSE(screen->view()->is_taken(8));
    EXPECT_TRUE(screen->view()->is_taken(7));
    EXPECT_EQ(screen->result(1), 8);   // kept until chosen again
    // Seat 1 may now take 8 again.
    EXPECT_EQ(key(CommandCode::kConfirm), kSelectRunning);
    EXPECT_EQ(screen->state(), 3);
    EXPECT_EQ(screen->result(1), 8);
}

// Character 10 must be freed first or the draw would be refused; the scripted 9 then gives 9 + 1 =
// 10. Reopening the seat puts the cursor on a character without a cell, and the right arrow must
// still lead back onto the grid, to 3.
TEST_F(CharacterSelectTest, CancelAfterTheProtagonistWasDrawnPutsTheCursorOnHim) {
    screen->view()->set_taken(view::kProtagonistId, false);
    pt::script_random([](int) { return 9; });   // 10
    ASSERT_EQ(choose(view::kRandomCell), kSelectRunning);
    ASSERT_EQ(screen->result(0), view::kProtagonistId);
    EXPECT_EQ(key(CommandCode::kCancel), kSelectRunning);
    EXPECT_EQ(screen->cursor(), view::kProtagonistId);
    EXPECT_EQ(key(CommandCode::kRight), kSelectRunning);
    EXPECT_EQ(screen->cursor(), 3);
}

class CharacterSelectFinal : public CharacterSelectTest {
protected:
    // The order matters to the tests below: 6 comes last, so it is the one that reopening the
    // fourth seat frees. A failed ASSERT leaves this helper only, and the calling test goes on.
    void choose_all() {
        for (const mosaiq::CharacterId c : {8, 2, 7, 6}) ASSERT_EQ(choose(c), kSelectRunning);
        ASSERT_EQ(screen->state(), flow::kSelectWaiting);
    }
    void expect_results() {
        EXPECT_EQ(screen->result(0), 8);
        EXPECT_EQ(screen->result(1), 2);
        EXPECT_EQ(screen->result(2), 7);
        EXPECT_EQ(screen->result(3), 6);
        // Seats outside 0 to 3 are answered with 0, the same as a seat without a choice.
        EXPECT_EQ(screen->result(4), 0);
        EXPECT_EQ(screen->result(-1), 0);
    }
};

TEST_F(CharacterSelectFinal, ContinuesOnItsOwnAfterOneSecond) {
    choose_all();
    // One millisecond short of the wait, so neither the poll nor the next frame may end it.
    pass(999);
    EXPECT_EQ(step(), kSelectRunning);
    EXPECT_EQ(screen->state(), flow::kSelectWaiting);
    // The poll inside pass() reaches the end state by itself, before any update; the next update
    // then reports the choice, and so does a further one.
    pass(1);
    EXPECT_EQ(screen->state(), flow::kSelectDone);
    EXPECT_EQ(step(), kSelectChosen);
    EXPECT_EQ(step(), kSelectChosen);
    expect_results();
}

TEST_F(CharacterSelectFinal, ConfirmOrLeftClickEndsTheWaitAtOnce) {
    choose_all();
    EXPECT_EQ(key(CommandCode::kConfirm), kSelectChosen);
    // The pending finish must go when the wait is cut short, or it would still come due later.
    EXPECT_FALSE(screen->delayed_actions()->has_key(flow::kFinishKey));
    expect_results();

    // A new controller starts with no choices, so the same four characters are free again; its
    // first step enters the screen, as in SetUp.
    screen = std::make_unique<CharacterSelectController>();
    ASSERT_EQ(step(), kSelectRunning);
    choose_all();
    input::MouseRecord left;
    // The point lies off the grid, so the click ends the wait without pointing at a character.
    left.x = 5;
    left.y = 5;
    left.click = input::kClickLeft;
    EXPECT_EQ(step(CommandCode::kNone, left), kSelectChosen);
    expect_results();
}

TEST_F(CharacterSelectFinal, CancelInTheWaitReopensTheFourthSeat) {
    choose_all();
    EXPECT_EQ(key(CommandCode::kCancel), kSelectRunning);
    EXPECT_EQ(screen->state(), flow::kSelectSeat3);
    EXPECT_EQ(screen->cursor(), 6);
    EXPECT_FALSE(screen->view()->is_taken(6));
    // Twice the length of the wait: a finish left pending from before the cancel would have ended
    // the screen here.
    pass(2000);
    EXPECT_EQ(screen->state(), flow::kSelectSeat3);
    EXPECT_EQ(step(), kSelectRunning);
    // Choosing again starts a fresh one-second wait.
    EXPECT_EQ(key(CommandCode::kConfirm), kSelectRunning);
    EXPECT_EQ(screen->state(), flow::kSelectWaiting);
    // The full second counts from the new confirm; the 2000 ms that passed in the reopened seat do
    // not shorten it.
    pass(1000);
    EXPECT_EQ(step(), kSelectChosen);
    expect_results();
}

TEST_F(CharacterSelectFinal, RightClickInTheWaitReopensTheFourthSeat) {
    choose_all();
    input::MouseRecord right;
    right.click = input::kClickRight;
    EXPECT_EQ(step(CommandCode::kNone, right), kSelectRunning);
    EXPECT_EQ(screen->state(), flow::kSelectSeat3);
    // Looks at the pending action directly, where the cancel test lets time pass to show the same.
    EXPECT_FALSE(screen->delayed_actions()->has_key(flow::kFinishKey));
}

// Both actions belong to the view, apart from the controller's own finish action, and must have
// stopped by the time the wait begins.
TEST_F(CharacterSelectFinal, LastChoiceStopsTheViewAnimations) {
    choose_all();
    EXPECT_FALSE(screen->view()->delayed_actions()->has_key(view::kCursorAnimationKey));
    EXPECT_FALSE(screen->view()->delayed_actions()->has_key(view::kRouletteKey));
}

}  // namespace
}  // namespace character_select_test
