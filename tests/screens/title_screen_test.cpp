// The title screen headless over the built data set: cursor moves by keys and by the menu's
// quadrilateral mouse areas, what each choice reports, and what is drawn where.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/frame_input.h"
#include "input/hit_test.h"
#include "flow/title_controller.h"
#include "platform/platform.h"
#include "screen_test_support.h"
#include "view/screens/title_view.h"

namespace {

namespace pt = platform::testing;
using input::CommandCode;
using flow::TitleController;

using screen_test::platform_ready;

// at() is what guards the lookup: a negative item becomes a huge index in the cast and throws
// instead of reading outside the table.
std::string item_file(int item) {
    return std::string(view::kTitleItemFiles.at(static_cast<std::size_t>(item)));
}

// Each test starts with an entered screen that waits for input, the cursor on free battle and an
// empty draw log. The cursor is not private to one controller: flow::title_cursor() reads it
// without one, and it survives the controller's destruction. Tests that build a second controller
// therefore share it with the fixture's screen.
class TitleScreen : public ::testing::Test {
protected:
    // The first update is the entering frame, which builds the view and draws the whole screen. It
    // is spent here and its draws are cleared, so a test counts only the draws it causes itself.
    void SetUp() override {
        ASSERT_TRUE(platform_ready()) << platform::last_error();
        pt::record_draws(true);
        screen = std::make_unique<TitleController>();
        ASSERT_TRUE(screen->init());
        // The cursor is set before the first update because the entering frame already draws the
        // highlighted item.
        screen->set_cursor(TitleController::kFreeBattle);
        ASSERT_EQ(screen->update(CommandCode::kNone, {}), TitleController::kStatusRunning);
        ASSERT_EQ(screen->state(), TitleController::kWaitingForInput);
        pt::clear_draws();
    }
    // Destroying the screen does not put the cursor back, so a short-lived controller sets it to
    // free battle again. Without that, a later test outside this fixture would start from wherever
    // the last one left it.
    void TearDown() override {
        screen.reset();
        pt::record_draws(false);
        TitleController restore;
        restore.set_cursor(TitleController::kFreeBattle);
    }

    // Runs one frame with a key and a default mouse record, and returns the status of that frame.
    int key(CommandCode command) { return screen->update(command, {}); }
    // The command has to be kNone, since a frame with a menu key in it does not look at the mouse.
    int mouse(int x, int y, int click = input::kClickNone) {
        return screen->update(CommandCode::kNone, screen_test::mouse_at(x, y, click));
    }
    static const std::vector<pt::DrawCall>& draws() { return pt::draws(); }

    // One menu redraw: only the highlighted item's picture, then the present.
    static void expect_menu_redraw(int item) {
        // A failed ASSERT returns from this helper only, and the calling test runs on. It still
        // keeps the indexes below from reading past a log that is too short.
        ASSERT_EQ(draws().size(), 2u);
        EXPECT_EQ(draws()[0].op, "image");
        EXPECT_EQ(draws()[0].image, item_file(item));
        // The picture goes to the origin for each item, so the place of a highlight is set inside
        // the picture and not by the draw call.
        EXPECT_EQ(draws()[0].x, 0);
        EXPECT_EQ(draws()[0].y, 0);
        EXPECT_EQ(draws()[1].op, "present");
    }

    std::unique_ptr<TitleController> screen;
};

// The log was cleared in SetUp, so the three draws counted here belong to the second controller
// alone, although the fixture's screen is still alive beside it.
TEST_F(TitleScreen, EnteringDrawsTheBackgroundThenTheHighlightedItemAndPresents) {
    TitleController fresh;
    // Quit differs from the fixture's free battle, so the item picture checked below proves that a
    // cursor set before the entry is honoured.
    fresh.set_cursor(TitleController::kQuit);
    EXPECT_EQ(fresh.view(), nullptr);
    ASSERT_EQ(fresh.update(CommandCode::kConfirm, {}), TitleController::kStatusRunning);
    ASSERT_NE(fresh.view(), nullptr);
    // The entering frame takes no input: the confirm above chose nothing.
    EXPECT_EQ(fresh.state(), TitleController::kWaitingForInput);
    // Entering takes one draw more than a menu redraw: the background comes first, or it would
    // cover the item's picture.
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[0].image, std::string(view::kTitleBackgroundFile));
    EXPECT_EQ(draws()[0].x, 0);
    EXPECT_EQ(draws()[0].y, 0);
    EXPECT_EQ(draws()[0].w, platform::kScreenWidth);
    EXPECT_EQ(draws()[0].h, platform::kScreenHeight);
    EXPECT_EQ(draws()[1].image, item_file(TitleController::kQuit));
    EXPECT_EQ(draws()[2].op, "present");
}

// The cases cover single steps, the wrap at both ends (up from story gives quit, down from quit
// gives story) and the jump of cancel to quit from different items.
TEST_F(TitleScreen, KeysMoveTheCursorRoundTheFourItemsInScreenOrder) {
    struct Case {
        int start;
        std::vector<CommandCode> keys;
        int cursor;
    };
    // Top to bottom: story, free battle, window, quit.
    const std::vector<Case> cases{
        {TitleController::kFreeBattle, {CommandCode::kUp}, TitleController::kStory},
        {TitleController::kStory, {CommandCode::kUp}, TitleController::kQuit},
        {TitleController::kQuit, {CommandCode::kDown}, TitleController::kStory},
        {TitleController::kStory, {CommandCode::kDown}, TitleController::kFreeBattle},
        {TitleController::kFreeBattle, {CommandCode::kDown}, TitleController::kWindowToggle},
        {TitleController::kFreeBattle, {CommandCode::kDown, CommandCode::kDown}, TitleController::kQuit},
        {TitleController::kQuit, {CommandCode::kUp, CommandCode::kUp}, TitleController::kFreeBattle},
        {TitleController::kFreeBattle, {CommandCode::kCancel}, TitleController::kQuit},
        {TitleController::kStory, {CommandCode::kCancel}, TitleController::kQuit},
        {TitleController::kWindowToggle, {CommandCode::kCancel, CommandCode::kCancel}, TitleController::kQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + ", " + std::to_string(c.keys.size()) + " keys");
        // Each case sets its own start, so it does not depend on where the case before it ended.
        screen->set_cursor(c.start);
        for (const CommandCode k : c.keys) {
            // Clearing before each key leaves only the last key's redraw in the log. With two
            // downs from free battle, the window item's redraw is dropped and just quit's is
            // checked. The double cancel shows that a key which leaves the cursor on quit still
            // redraws.
            pt::clear_draws();
            EXPECT_EQ(key(k), TitleController::kStatusRunning);
        }
        EXPECT_EQ(flow::title_cursor(), c.cursor);
        // Before anything is chosen, result() already follows the cursor; the status tells whether
        // it is a choice.
        EXPECT_EQ(screen->result(), c.cursor);
        EXPECT_EQ(screen->state(), TitleController::kWaitingForInput);
        expect_menu_redraw(c.cursor);
    }
}

// The log is not cleared between the keys, so a draw in any of these frames fails the check at the
// end. The kNone frame also shows that a default mouse record points at no item, since pointing at
// one would redraw.
TEST_F(TitleScreen, OtherKeysAndIdleFramesDrawNothing) {
    for (const CommandCode k : {CommandCode::kNone, CommandCode::kTab, CommandCode::kShiftTab,
                                CommandCode::kLeft, CommandCode::kRight}) {
        EXPECT_EQ(key(k), TitleController::kStatusRunning);
    }
    EXPECT_EQ(flow::title_cursor(), TitleController::kFreeBattle);
    EXPECT_TRUE(draws().empty());
}

TEST_F(TitleScreen, ConfirmChoosesTheItemUnderTheCursor) {
    struct Case {
        int item;
        int state_after;   // the window item leaves the screen waiting for the restart
    };
    for (const Case c : {Case{TitleController::kFreeBattle, TitleController::kFinished},
                         Case{TitleController::kStory, TitleController::kFinished},
                         Case{TitleController::kWindowToggle, TitleController::kWaitingForInput},
                         Case{TitleController::kQuit, TitleController::kFinished}}) {
        SCOPED_TRACE(c.item);
        // A new controller is needed for each item, because a finished one takes no further input.
        TitleController title;
        title.set_cursor(c.item);
        // This is the entering frame, which ignores input. A confirm sent here would choose
        // nothing.
        ASSERT_EQ(title.update(CommandCode::kNone, {}), TitleController::kStatusRunning);
        pt::clear_draws();
        // The window item returns the finished status too, although its state stays waiting. A
        // caller has to go by the status and not by the state to see that a choice was made.
        EXPECT_EQ(title.update(CommandCode::kConfirm, {}), TitleController::kStatusFinished);
        EXPECT_EQ(title.result(), c.item);
        EXPECT_EQ(title.state(), c.state_after);
        EXPECT_TRUE(draws().empty());
    }
    // A finished screen keeps reporting its choice and takes no more input.
    screen->set_cursor(TitleController::kFreeBattle);
    // The loop left the shared cursor on quit, hence the new set_cursor before this confirm. The
    // down that follows would move to the window item if it were still taken, and result() would
    // show it.
    EXPECT_EQ(key(CommandCode::kConfirm), TitleController::kStatusFinished);
    EXPECT_EQ(key(CommandCode::kDown), TitleController::kStatusFinished);
    EXPECT_EQ(screen->result(), TitleController::kFreeBattle);
}

// Cancel alone changes only the cursor and leaves the screen running; the confirm in the next
// frame then chooses quit.
TEST_F(TitleScreen, EscapeMovesToQuitAndOnlyAConfirmQuits) {
    EXPECT_EQ(key(CommandCode::kCancel), TitleController::kStatusRunning);
    EXPECT_EQ(screen->state(), TitleController::kWaitingForInput);
    EXPECT_EQ(key(CommandCode::kConfirm), TitleController::kStatusFinished);
    EXPECT_EQ(screen->result(), TitleController::kQuit);
}

// The menu's mouse areas where the title picture draws its buttons, corners clockwise from
// the top-left. Corners belong to their area; the pixel straight above a top corner or below
// a bottom corner belongs to none (the buttons are stacked with a gap).
struct MenuArea {
    // Not a unique key: the window item owns two areas.
    int item;
    // Each corner is {x, y}. The order matters to the corner test, which takes the first two as
    // top corners and the last two as bottom ones, and to in_menu_area, which passes them on as
    // they stand.
    std::array<std::array<int, 2>, 4> corners;
};
// The window item has its button at x 190 to 412 and the monitor button right beside it, from x
// 413 to 448. Being constexpr, the table's size can also serve as an array length further down.
constexpr std::array<MenuArea, 5> kMenuAreas{{
    {TitleController::kStory, {{{190, 402}, {412, 380}, {412, 422}, {190, 444}}}},
    {TitleController::kFreeBattle, {{{190, 448}, {412, 424}, {412, 466}, {190, 492}}}},
    {TitleController::kWindowToggle, {{{190, 495}, {412, 470}, {412, 510}, {190, 538}}}},
    {TitleController::kWindowToggle, {{{413, 450}, {448, 446}, {448, 506}, {413, 510}}}},
    {TitleController::kQuit, {{{190, 542}, {412, 516}, {412, 554}, {190, 586}}}},
}};

TEST_F(TitleScreen, MenuCornersBelongToTheirAreaAndThePixelsBeyondToNone) {
    for (const MenuArea& a : kMenuAreas) {
        for (std::size_t i = 0; i < a.corners.size(); ++i) {
            const int x = a.corners[i][0];
            const int y = a.corners[i][1];
            SCOPED_TRACE("item " + std::to_string(a.item) + " corner (" + std::to_string(x) + ", " +
                         std::to_string(y) + ")");
            EXPECT_EQ(flow::title_item_at(x, y), a.item);
            // Top corners are probed one pixel up, bottom corners one pixel down. The gap is
            // narrowest at x 412, where story ends at y 422 and free battle starts at 424: both
            // probes there hit 423, which must belong to no item.
            EXPECT_EQ(flow::title_item_at(x, i < 2 ? y - 1 : y + 1), -1);
        }
    }
}

// Points inside the menu and one or two pixels beside each border.
struct MenuPoint {
    int x, y;
    int item;   // -1: no item
};
// The slanted borders are probed at x 301, halfway between 190 and 412. Story's bottom border runs
// from y 444 to 422, so it passes 433 there: (301, 433) is still story and (301, 434) is not. Two
// tests use these points, one on the hit function alone and one through the controller.
const std::vector<MenuPoint> kMenuPoints{
    {300, 400, TitleController::kStory},              // the story button above free battle
    {190, 402, TitleController::kStory}, {412, 422, TitleController::kStory},
    {301, 433, TitleController::kStory}, {301, 434, -1},   // its slanted bottom border, the gap
    {189, 420, -1}, {413, 400, -1}, {301, 388, -1},
    {300, 458, TitleController::kFreeBattle},
    {190, 448, TitleController::kFreeBattle}, {412, 424, TitleController::kFreeBattle},
    {190, 492, TitleController::kFreeBattle}, {412, 466, TitleController::kFreeBattle},
    {301, 437, TitleController::kFreeBattle}, {301, 478, TitleController::kFreeBattle},
    {191, 470, TitleController::kFreeBattle}, {411, 445, TitleController::kFreeBattle},
    {189, 458, -1}, {189, 470, -1}, {413, 445, -1}, {301, 481, -1},
    // The right border of free battle touches the monitor button's left corner.
    {412, 450, TitleController::kFreeBattle}, {413, 466, TitleController::kWindowToggle},
    {300, 503, TitleController::kWindowToggle},
    {190, 495, TitleController::kWindowToggle}, {412, 510, TitleController::kWindowToggle},
    {301, 483, TitleController::kWindowToggle}, {301, 524, TitleController::kWindowToggle},
    {191, 516, TitleController::kWindowToggle}, {189, 516, -1}, {301, 526, -1},
    {430, 478, TitleController::kWindowToggle},       // the monitor button beside it
    {413, 450, TitleController::kWindowToggle}, {448, 506, TitleController::kWindowToggle},
    {430, 449, TitleController::kWindowToggle}, {430, 508, TitleController::kWindowToggle},
    {447, 478, TitleController::kWindowToggle},
    {430, 447, -1}, {430, 510, -1}, {449, 478, -1},
    {300, 550, TitleController::kQuit},
    {190, 586, TitleController::kQuit}, {412, 516, TitleController::kQuit},
    {301, 530, TitleController::kQuit}, {301, 569, TitleController::kQuit},
    {191, 564, TitleController::kQuit}, {411, 535, TitleController::kQuit},
    {189, 564, -1}, {413, 535, -1}, {301, 572, -1},
    {300, 20, -1}, {300, 590, -1}, {700, 500, -1},
};

// This asks the hit function directly, without a frame. If this test fails together with the
// pointing test below, the fault is in the areas and not in the controller.
TEST_F(TitleScreen, MenuAreasCoverTheirItemsAndNothingElse) {
    for (const MenuPoint& p : kMenuPoints) {
        SCOPED_TRACE("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        EXPECT_EQ(flow::title_item_at(p.x, p.y), p.item);
    }
}

TEST_F(TitleScreen, PointingMovesTheCursorAndALeftClickChooses) {
    for (const MenuPoint& p : kMenuPoints) {
        SCOPED_TRACE("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        // The cursor starts on an item other than the one pointed at, so that a move can be seen:
        // points on quit start from free battle, the others from quit.
        screen->set_cursor(TitleController::kQuit == p.item ? TitleController::kFreeBattle
                                                           : TitleController::kQuit);
        const int before = flow::title_cursor();
        // Neither hovering nor a right click chooses. In the second pass the cursor already rests
        // on the item, and the redraw is expected all the same.
        for (const int button : {input::kClickNone, input::kClickRight}) {
            pt::clear_draws();
            EXPECT_EQ(mouse(p.x, p.y, button), TitleController::kStatusRunning);
            if (p.item < 0) {
                // Off the menu not even the cursor moves.
                EXPECT_EQ(flow::title_cursor(), before);
                EXPECT_TRUE(draws().empty());
            } else {
                EXPECT_EQ(flow::title_cursor(), p.item);
                expect_menu_redraw(p.item);
            }
        }
        pt::clear_draws();
        const int status = mouse(p.x, p.y, input::kClickLeft);
        if (p.item < 0) {
            EXPECT_EQ(status, TitleController::kStatusRunning);
            EXPECT_EQ(screen->state(), TitleController::kWaitingForInput);
        } else {
            EXPECT_EQ(status, TitleController::kStatusFinished);
            EXPECT_EQ(screen->result(), p.item);
            EXPECT_EQ(screen->state(), TitleController::kFinished);
            // A finished screen would answer the next point with its old choice. Setting the state
            // back lets the same controller, with its view already built, go on through the list.
            screen->set_state(TitleController::kWaitingForInput);
        }
    }
}

// The first frame moves the cursor from free battle to quit; the other two find it there already
// and must still redraw and present.
TEST_F(TitleScreen, RestingOnAnItemRedrawsEveryFrame) {
    for (int frame = 0; frame < 3; ++frame) {
        pt::clear_draws();
        EXPECT_EQ(mouse(300, 550), TitleController::kStatusRunning);
        expect_menu_redraw(TitleController::kQuit);
    }
}

// The mouse is on the window item with its left button clicked, which alone would finish the
// screen. Up from free battle must win, giving story and a screen that still waits.
TEST_F(TitleScreen, AKeyFrameIgnoresTheMouse) {
    input::MouseRecord m;
    m.x = 300;
    m.y = 503;
    m.click = input::kClickLeft;
    EXPECT_EQ(screen->update(CommandCode::kUp, m), TitleController::kStatusRunning);
    EXPECT_EQ(flow::title_cursor(), TitleController::kStory);
    EXPECT_EQ(screen->state(), TitleController::kWaitingForInput);
}

TEST_F(TitleScreen, ANewTitleOpensWhereTheLastOneLeftTheCursor) {
    EXPECT_EQ(key(CommandCode::kDown), TitleController::kStatusRunning);
    EXPECT_EQ(key(CommandCode::kConfirm), TitleController::kStatusFinished);
    // The controller goes away before the next one is built, so the cursor can only come from the
    // shared place.
    screen.reset();   // as on a window toggle
    pt::clear_draws();
    TitleController next;
    ASSERT_EQ(next.update(CommandCode::kNone, {}), TitleController::kStatusRunning);
    ASSERT_EQ(draws().size(), 3u);
    // The new controller is given no cursor. Index 1 is the item's picture, right after the
    // background, and it must be the window item chosen above.
    EXPECT_EQ(draws()[1].image, item_file(TitleController::kWindowToggle));
    EXPECT_EQ(next.result(), TitleController::kWindowToggle);
}

TEST_F(TitleScreen, AnItemOutsideTheMenuIsRefusedByTheView) {
    ASSERT_NE(screen->view(), nullptr);
    // Valid items run from 0 to 3, so 4 and -1 are the nearest values outside on either side.
    EXPECT_FALSE(screen->view()->draw_item(4, true));
    EXPECT_FALSE(screen->view()->draw_item(-1, true));
    // With false, a valid item is accepted and yet nothing is logged, so the empty log below
    // covers this call as well as the two refused ones.
    EXPECT_TRUE(screen->view()->draw_item(2, false));
    EXPECT_TRUE(draws().empty());
    for (int item = 0; item < view::kTitleItemCount; ++item) {
        EXPECT_NE(screen->view()->item_image(item), platform::kInvalidHandle) << item;
    }
    for (const int bad : {-1, 4, 1 << 30}) {
        EXPECT_EQ(screen->view()->item_image(bad), platform::kInvalidHandle) << bad;
    }
}

// A data root holding only some of the title pictures.
TEST_F(TitleScreen, AMissingPictureFailsTheEntry) {
    std::vector<std::string> files{std::string(view::kTitleBackgroundFile)};
    for (const auto f : view::kTitleItemFiles) files.emplace_back(f);
    // Each picture is left out once, the background included, so no single one of them is optional
    // for the entry.
    for (const auto& missing : files) {
        SCOPED_TRACE(missing);
        // The root has to be in place before the update, because the view is built in the entering
        // frame and not in the controller's constructor.
        screen_test::PartialDataRoot root(files, missing);
        TitleController title;
        EXPECT_EQ(title.update(CommandCode::kNone, {}), TitleController::kStatusEnterFailed);
        // A failed entry leaves nothing half built: there is no view and the state is still the
        // one from before the entry.
        EXPECT_EQ(title.view(), nullptr);
        EXPECT_EQ(title.state(), TitleController::kNotEntered);
    }
    // A control run: the entry succeeds here, so the failures above come from the picture left out
    // and not from the substitute root itself.
    screen_test::PartialDataRoot complete(files, "");
    TitleController title;
    EXPECT_EQ(title.update(CommandCode::kNone, {}), TitleController::kStatusRunning);
}

// Share of sampled points inside / outside the menu where the item's picture differs from
// the background: the highlight must lie under the item's own mouse area.
TEST_F(TitleScreen, EachHighlightLiesUnderItsOwnMouseArea) {
    ASSERT_NE(screen->view(), nullptr);
    // Draws a picture at the origin and reads back every third pixel in both directions, row by
    // row. The comparison loops below must use the same step and order, since they pair the
    // samples by a running index.
    const auto sample = [](platform::Handle image) {
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // lambda that returns a vector.
        EXPECT_EQ(platform::draw_image(0, 0, image, false), 0);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < platform::kScreenHeight; y += 3) {
            for (int x = 0; x < platform::kScreenWidth; x += 3) out.push_back(pt::pixel(x, y));
        }
        return out;
    };
    const auto background = sample(screen->view()->background());
    for (int item = 0; item < view::kTitleItemCount; ++item) {
        SCOPED_TRACE(item);
        const auto picture = sample(screen->view()->item_image(item));
        int inside = 0, inside_changed = 0, other_items_changed = 0, far_changed = 0;
        std::size_t i = 0;
        for (int y = 0; y < platform::kScreenHeight; y += 3) {
            for (int x = 0; x < platform::kScreenWidth; x += 3, ++i) {
                const bool changed = background[i] != picture[i];
                // For the window item this covers both of its areas, so they are counted together
                // here; the screenshot test tells them apart.
                const int at = flow::title_item_at(x, y);
                if (at == item) {
                    ++inside;
                    inside_changed += changed ? 1 : 0;
                } else if (at >= 0) {
                    // Samples on other items are counted apart, because a highlight reaching onto
                    // a neighbouring button is an error even when its own button is well lit.
                    other_items_changed += changed ? 1 : 0;
                } else if (x < 170 || x > 470 || y < 360) {
                    far_changed += changed ? 1 : 0;
                }
            }
        }
        ASSERT_GT(inside, 0);
        // More than half of the item's own samples must change: of 1000 inside, at least 501.
        EXPECT_GT(inside_changed * 2, inside) << inside_changed << " of " << inside;
        // The allowance for other items is under a twentieth of this item's own samples: with 1000
        // inside, at most 49.
        EXPECT_LT(other_items_changed * 20, inside) << other_items_changed;
        // The menu lies within x 190 to 448 and y 380 to 586. The limits of 170, 470 and 360 leave
        // a margin in which a glow may spill without being counted; beyond them not one sample may
        // differ.
        EXPECT_EQ(far_changed, 0);
    }
}

// title_item_at gives the same answer for both window areas, so telling them apart takes a test
// against one quadrilateral at a time.
bool in_menu_area(int x, int y, const MenuArea& a) {
    const auto& c = a.corners;
    return input::point_in_quad(x, y, c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], c[3][0],
                              c[3][1]);
}

// What is on the screen after pointing at the window item: its button and the monitor button
// are lit, the other buttons and the rest of the picture are the plain background.
TEST_F(TitleScreen, ScreenshotWithTheWindowItemHighlighted) {
    EXPECT_EQ(mouse(300, 503), TitleController::kStatusRunning);
    const auto shot = std::filesystem::path(MOSAIQ_BINARY_DIR) / "screen_title.png";
    ASSERT_TRUE(platform::save_screenshot(shot.string()));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);

    constexpr int kStep = 3;
    // The shown pixels are copied first, because the plain background is then drawn over the same
    // screen and read back for the comparison.
    std::vector<std::uint32_t> shown;
    for (int y = 0; y < platform::kScreenHeight; y += kStep) {
        for (int x = 0; x < platform::kScreenWidth; x += kStep) shown.push_back(pt::pixel(x, y));
    }
    ASSERT_EQ(platform::draw_image(0, 0, screen->view()->background(), false), 0);
    std::array<int, kMenuAreas.size()> inside{}, lit{};
    int far_lit = 0;
    std::size_t i = 0;
    for (int y = 0; y < platform::kScreenHeight; y += kStep) {
        for (int x = 0; x < platform::kScreenWidth; x += kStep, ++i) {
            const bool changed = shown[i] != pt::pixel(x, y);
            bool on_menu = false;
            for (std::size_t a = 0; a < kMenuAreas.size(); ++a) {
                if (!in_menu_area(x, y, kMenuAreas[a])) continue;
                on_menu = true;
                ++inside[a];
                lit[a] += changed ? 1 : 0;
            }
            if (!on_menu && (x < 170 || x > 470 || y < 360)) far_lit += changed ? 1 : 0;
        }
    }
    for (std::size_t a = 0; a < kMenuAreas.size(); ++a) {
        SCOPED_TRACE("area " + std::to_string(a) + ": " + std::to_string(lit[a]) + " of " +
                     std::to_string(inside[a]) + " samples lit");
        ASSERT_GT(inside[a], 0);
        // The two window areas are judged separately, so a lit button cannot make up for a monitor
        // button that stayed dark.
        if (kMenuAreas[a].item == TitleController::kWindowToggle) {
            EXPECT_GT(lit[a] * 2, inside[a]);
        } else {
            // The other buttons are measured against their own size: fewer than one in twenty of
            // their samples may differ from the background.
            EXPECT_LT(lit[a] * 20, inside[a]);
        }
    }
    EXPECT_EQ(far_lit, 0);
}

}  // namespace
