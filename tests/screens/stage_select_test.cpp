// The stage screen headless over the built data set: the cursor by keys and by the map's
// mouse areas, choice and cancel, the stage picture with its fitted name, the pictures'
// highlights under the areas, and the opponents' strength by keys and by its two buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/frame_input.h"
#include "flow/stage_select_controller.h"
#include "platform/platform.h"
#include "screen_test_support.h"
#include "view/screens/stage_select_view.h"

namespace {

namespace pt = platform::testing;
using input::CommandCode;
using flow::StageSelectController;

using screen_test::platform_ready;

// Expected values come from the view's own tables, so these tests check which file or name is used
// for a stage, not its spelling. A negative stage turns into a huge index, and at() throws for
// that as for one past the end.
std::string stage_file(int stage) {
    return std::string(view::kStageSelectFiles.at(static_cast<std::size_t>(stage)));
}
std::string stage_name(int stage) {
    return std::string(view::kStageNames.at(static_cast<std::size_t>(stage)));
}

// Both far borders belong to the area: x + w and y + h still count as inside, so a width of 122
// covers 123 columns. The strength buttons' view::ScreenRect is read differently, with its far
// edges outside.
struct Area {
    int x, y, w, h;
};
// Indexed by stage number, so the order must match the stages. The numbers are written out here
// rather than taken from the game code, which lets the tests check flow::stage_at against
// something independent.
const std::vector<Area> kAreas{
    {613, 244, 122, 122}, {460, 150, 159, 33}, {494, 48, 147, 96}, {460, 436, 65, 74}};
// The light panel on the left of the map where the stage's name is written.
constexpr Area kNameBox{32, 180, 320, 80};

// Bounding box of the black ink on the left panel above the stage's preview picture.
struct Ink {
    // The box starts inside out, so the first ink pixel sets all four sides through min and max.
    // With no ink it stays that way, which is why callers must look at count before they use the
    // sides.
    int count = 0;
    int left = platform::kScreenWidth, top = platform::kScreenHeight, right = -1, bottom = -1;
};
// Scans x 0 to 419 and y 120 to 289, a wider field than the name box (x 32 to 352, y 180 to 260).
// Ink that spills over the box is therefore found and stretches the result instead of going
// unseen.
Ink name_ink() {
    Ink ink;
    for (int y = 120; y < 290; ++y) {
        for (int x = 0; x < 420; ++x) {
            const std::uint32_t p = pt::pixel(x, y);
            // Pixels are 0xRRGGBB. One counts as ink only if red, green and blue are all below 64,
            // so the grey rims of smoothed letters and strongly coloured pixels are left out.
            if (((p >> 16) & 0xFF) >= 64 || ((p >> 8) & 0xFF) >= 64 || (p & 0xFF) >= 64) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// The name's ink lies in the name box, centred on it within a few pixels.
void expect_name_inked_in_box() {
    const Ink ink = name_ink();
    SCOPED_TRACE("ink x " + std::to_string(ink.left) + ".." + std::to_string(ink.right) + ", y " +
                 std::to_string(ink.top) + ".." + std::to_string(ink.bottom));
    // Stops here when there is too little ink, since the sides of an empty Ink would only give
    // misleading failures below. The assertion leaves this helper alone; the calling test goes on.
    ASSERT_GT(ink.count, 500);
    EXPECT_GE(ink.left, kNameBox.x);
    EXPECT_LE(ink.right, kNameBox.x + kNameBox.w);
    EXPECT_GE(ink.top, kNameBox.y);
    EXPECT_LE(ink.bottom, kNameBox.y + kNameBox.h);
    // Compares doubled centres to avoid halves: left + right against 2 * 32 + 320 = 384. Ink from
    // 40 to 340 gives 380, a difference of 4, and passes. The limit of 8 thus allows the centre to
    // be 4 pixels off.
    EXPECT_LE(std::abs(ink.left + ink.right - (2 * kNameBox.x + kNameBox.w)), 8);
    EXPECT_LE(std::abs(ink.top + ink.bottom - (2 * kNameBox.y + kNameBox.h)), 8);
}

// Gives each test a screen that has already been entered, with stage 0 under the cursor, strength
// 0 chosen and an empty draw record. The platform, its font size and the record are shared by the
// whole program, so they are set again for every test.
class StageScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform_ready()) << platform::last_error();
        // The font size outlives a test, and the name fitting test changes it, so each test begins
        // from the default.
        platform::set_font_size(view::kDefaultFontSize);
        pt::record_draws(true);
        screen = std::make_unique<StageSelectController>();
        ASSERT_TRUE(screen->init());
        // The first update enters the screen and draws it instead of handling input. It is spent
        // here so that a test's first key or mouse frame is really acted on.
        ASSERT_EQ(screen->update(CommandCode::kNone, {}), StageSelectController::kStatusRunning);
        ASSERT_EQ(screen->state(), StageSelectController::kWaitingForInput);
        // Drops what entering drew; from here the record holds only what the test itself causes.
        pt::clear_draws();
    }
    void TearDown() override {
        screen.reset();
        pt::record_draws(false);
    }

    int key(CommandCode command) { return screen->update(command, {}); }
    int mouse(int x, int y, int click = input::kClickNone) {
        return screen->update(CommandCode::kNone, screen_test::mouse_at(x, y, click));
    }
    static const std::vector<pt::DrawCall>& draws() { return pt::draws(); }

    // One redraw: the stage's picture over the screen, its name in black, the two strength
    // buttons in their places (the chosen one lit), the present.
    static void expect_stage_drawn(int stage, int opponents = 0) {
        // Expects exactly one redraw in the record, so clear it before the action under test. The
        // size is asserted first because the lines below index up to 4 without a check.
        ASSERT_EQ(draws().size(), 5u);
        EXPECT_EQ(draws()[0].op, "image");
        EXPECT_EQ(draws()[0].image, stage_file(stage));
        EXPECT_EQ(draws()[0].x, 0);
        EXPECT_EQ(draws()[0].y, 0);
        EXPECT_EQ(draws()[1].op, "text");
        EXPECT_EQ(draws()[1].text, stage_name(stage));
        // A sum of 0 means black, as no colour channel is negative.
        EXPECT_EQ(draws()[1].r + draws()[1].g + draws()[1].b, 0);
        for (std::size_t k = 0; k < 2; ++k) {
            const pt::DrawCall& b = draws()[2 + k];
            SCOPED_TRACE("button " + std::to_string(k));
            EXPECT_EQ(b.op, "image");
            // The buttons are drawn in index order, whichever is chosen. With opponents = 1,
            // draws()[2] must be the plain picture of button 0 and draws()[3] the lit picture of
            // button 1.
            EXPECT_EQ(b.image, std::string(static_cast<int>(k) == opponents
                                               ? view::kOpponentLitFiles[k]
                                               : view::kOpponentFiles[k]));
            EXPECT_EQ(b.x, view::kOpponentButtons[k].x);
            EXPECT_EQ(b.y, view::kOpponentButtons[k].y);
        }
        EXPECT_EQ(draws()[4].op, "present");
    }

    std::unique_ptr<StageSelectController> screen;
};

TEST_F(StageScreen, EnteringBlacksTheScreenAndShowsTheFirstStage) {
    StageSelectController fresh;
    EXPECT_EQ(fresh.view(), nullptr);
    // The confirm arrives on the entering frame and is not taken as a choice: the screen only
    // loads its view, draws and starts waiting. A key still held from the screen before cannot
    // pick a stage this way.
    ASSERT_EQ(fresh.update(CommandCode::kConfirm, {}), StageSelectController::kStatusRunning);
    ASSERT_NE(fresh.view(), nullptr);
    EXPECT_EQ(fresh.state(), StageSelectController::kWaitingForInput);
    // Six calls: the black box over the whole screen, then the five of a normal redraw. The redraw
    // is repeated below on a cleared record because expect_stage_drawn counts from index 0.
    ASSERT_EQ(draws().size(), 6u);
    EXPECT_EQ(draws()[0].op, "box");
    EXPECT_TRUE(draws()[0].filled);
    EXPECT_EQ(draws()[0].x, 0);
    EXPECT_EQ(draws()[0].y, 0);
    EXPECT_EQ(draws()[0].w, 800);
    EXPECT_EQ(draws()[0].h, 600);
    EXPECT_EQ(draws()[0].r + draws()[0].g + draws()[0].b, 0);
    pt::clear_draws();
    pt::record_draws(true);
    ASSERT_TRUE(fresh.redraw(0));
    expect_stage_drawn(0);
}

TEST_F(StageScreen, UpAndDownWalkTheStagesRound) {
    struct Case {
        int start;
        CommandCode key;
        int cursor;
    };
    // Up adds one and Down takes one away, and both wrap at the ends: 3 goes up to 0 and 0 goes
    // down to 3.
    for (const Case c : {Case{0, CommandCode::kUp, 1}, Case{2, CommandCode::kUp, 3},
                         Case{3, CommandCode::kUp, 0}, Case{0, CommandCode::kDown, 3},
                         Case{3, CommandCode::kDown, 2}, Case{1, CommandCode::kDown, 0}}) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.cursor));
        screen->set_cursor(c.start);
        pt::clear_draws();
        EXPECT_EQ(key(c.key), StageSelectController::kStatusRunning);
        EXPECT_EQ(screen->cursor(), c.cursor);
        expect_stage_drawn(c.cursor);
    }
}

// Down from stage 0 wraps to 3, so the result differs from the starting value and cannot pass by
// default. Confirming draws nothing, and the later Up changes neither result nor cursor.
TEST_F(StageScreen, ConfirmChoosesTheCursorsStage) {
    EXPECT_EQ(key(CommandCode::kDown), StageSelectController::kStatusRunning);
    pt::clear_draws();
    EXPECT_EQ(key(CommandCode::kConfirm), StageSelectController::kStatusChosen);
    EXPECT_EQ(screen->result(), 3);
    EXPECT_TRUE(draws().empty());
    // A finished screen keeps its choice whatever comes next.
    EXPECT_EQ(key(CommandCode::kUp), StageSelectController::kStatusChosen);
    EXPECT_EQ(screen->result(), 3);
    EXPECT_EQ(screen->cursor(), 3);
}

// Cancel is only a return status and does not finish the screen, unlike a choice. The same
// controller can be updated again, and here it still confirms stage 2.
TEST_F(StageScreen, CancelIsReportedAndTheScreenStaysAsItWas) {
    screen->set_cursor(2);
    EXPECT_EQ(key(CommandCode::kCancel), StageSelectController::kStatusCancel);
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(screen->state(), StageSelectController::kWaitingForInput);
    EXPECT_EQ(screen->cursor(), 2);
    EXPECT_EQ(key(CommandCode::kConfirm), StageSelectController::kStatusChosen);
    EXPECT_EQ(screen->result(), 2);
}

TEST_F(StageScreen, OtherKeysAndIdleFramesDrawNothing) {
    // Left is the strength already chosen.
    for (const CommandCode k : {CommandCode::kNone, CommandCode::kTab, CommandCode::kShiftTab,
                                CommandCode::kLeft}) {
        EXPECT_EQ(key(k), StageSelectController::kStatusRunning);
    }
    EXPECT_EQ(screen->cursor(), 0);
    EXPECT_EQ(screen->opponents(), 0);
    EXPECT_TRUE(draws().empty());
}

// Left is "ふつう", right "つよい", as the buttons lie; the stage cursor stays where it was.
TEST_F(StageScreen, LeftAndRightChooseTheOpponentsStrength) {
    struct Case {
        int start;
        CommandCode key;
        int chosen;
        bool redrawn;
    };
    // A key that picks the strength already chosen must not redraw. The last case moves the stage
    // instead: it redraws because the cursor goes from 2 to 3 while the strength stays 1, so the
    // expected stage is read from the screen.
    for (const Case c : {Case{0, CommandCode::kRight, 1, true}, Case{1, CommandCode::kRight, 1, false},
                         Case{1, CommandCode::kLeft, 0, true}, Case{0, CommandCode::kLeft, 0, false},
                         Case{1, CommandCode::kUp, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.chosen));
        screen->set_cursor(2);
        screen->set_opponents(c.start);
        pt::clear_draws();
        EXPECT_EQ(key(c.key), StageSelectController::kStatusRunning);
        EXPECT_EQ(screen->opponents(), c.chosen);
        if (c.redrawn) {
            expect_stage_drawn(screen->cursor(), c.chosen);
        } else {
            EXPECT_TRUE(draws().empty());
        }
    }
    // The choice stands when the stage is chosen.
    screen->set_opponents(0);
    EXPECT_EQ(key(CommandCode::kRight), StageSelectController::kStatusRunning);
    EXPECT_EQ(key(CommandCode::kConfirm), StageSelectController::kStatusChosen);
    EXPECT_EQ(screen->opponents(), 1);
    // The stage is 3 because the last case above went up from 2, and neither the strength keys nor
    // set_opponents moved it since.
    EXPECT_EQ(screen->result(), 3);
    // Anything but the two kinds counts as the game's own players.
    for (const int odd : {-1, 2, 1 << 20}) {
        // Values other than 0 and 1 fall back to 0 rather than being clamped to the nearer end, so
        // 2 gives 0 and not 1. The setter works on a finished screen too.
        screen->set_opponents(odd);
        EXPECT_EQ(screen->opponents(), 0) << odd;
    }
}

TEST_F(StageScreen, AClickOnAStrengthButtonChoosesItAndTheRightButtonStillCancels) {
    for (std::size_t k = 0; k < view::kOpponentButtons.size(); ++k) {
        const view::ScreenRect& b = view::kOpponentButtons[k];
        SCOPED_TRACE(k);
        // The picture is the click area: its corners count, the pixel beyond does not.
        EXPECT_EQ(flow::opponents_at(b.x, b.y), static_cast<int>(k));
        // The far edges are exclusive here: x + w - 1 is the last column inside. The stage areas,
        // in contrast, include x + w and y + h.
        EXPECT_EQ(flow::opponents_at(b.x + b.w - 1, b.y + b.h - 1), static_cast<int>(k));
        EXPECT_EQ(flow::opponents_at(b.x - 1, b.y), -1);
        EXPECT_EQ(flow::opponents_at(b.x, b.y + b.h), -1);
        EXPECT_EQ(flow::opponents_at(b.x + b.w, b.y + b.h - 1), -1);
        for (int y = b.y; y < b.y + b.h; ++y) {
            // No pixel of a button may belong to a stage, or one click could mean both. It
            // asserts, so an overlap stops at its first pixel instead of reporting thousands.
            for (int x = b.x; x < b.x + b.w; ++x) ASSERT_EQ(flow::stage_at(x, y), -1) << x << "," << y;
        }
    }
    const view::ScreenRect& strong = view::kOpponentButtons[1];
    const view::ScreenRect& normal = view::kOpponentButtons[0];
    // A cursor other than the initial 0 shows that clicking a button leaves the stage alone and
    // that the redraw uses the current stage.
    screen->set_cursor(1);
    // Resting on a button chooses nothing; a click does, and redraws.
    EXPECT_EQ(mouse(strong.x + 10, strong.y + 10), StageSelectController::kStatusRunning);
    EXPECT_EQ(screen->opponents(), 0);
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(mouse(strong.x + 10, strong.y + 10, input::kClickLeft), StageSelectController::kStatusRunning);
    EXPECT_EQ(screen->opponents(), 1);
    EXPECT_EQ(screen->cursor(), 1);
    expect_stage_drawn(1, 1);
    pt::clear_draws();
    EXPECT_EQ(mouse(strong.x + 10, strong.y + 10, input::kClickLeft), StageSelectController::kStatusRunning);
    EXPECT_TRUE(draws().empty()) << "the chosen one again changes nothing";
    // The record needs no clearing here, because the repeated click just before drew nothing; the
    // five calls checked below all come from this click.
    EXPECT_EQ(mouse(normal.x + 90, normal.y + 30, input::kClickLeft), StageSelectController::kStatusRunning);
    EXPECT_EQ(screen->opponents(), 0);
    expect_stage_drawn(1, 0);
    // The right button cancels even over a strength button and does not choose it: the strength
    // stays 0 although the pointer is on button 1.
    EXPECT_EQ(mouse(strong.x + 10, strong.y + 10, input::kClickRight), StageSelectController::kStatusCancel);
    EXPECT_EQ(screen->opponents(), 0);
    EXPECT_EQ(screen->state(), StageSelectController::kWaitingForInput);
}

// The buttons show over the map's light panel beside its label: the lit one in its colour,
// the plain one light, and neither touches the name box.
TEST_F(StageScreen, TheLitStrengthButtonStandsOutOnTheMap) {
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        screen->set_opponents(kind);
        ASSERT_TRUE(screen->redraw(0));
        // Samples the same spot in both buttons, 12 pixels from the left and 8 above the bottom
        // edge, so that lit and plain are compared like with like.
        const auto at = [](const view::ScreenRect& b) { return pt::pixel(b.x + 12, b.y + b.h - 8); };
        const std::uint32_t lit = at(view::kOpponentButtons[static_cast<std::size_t>(kind)]);
        const std::uint32_t plain = at(view::kOpponentButtons[static_cast<std::size_t>(1 - kind)]);
        const auto sum = [](std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
        // The sums run from 0 to 765. The lit button must be more than 200 darker than the plain
        // one, and the plain one must be above 690, an average of 230 per channel.
        EXPECT_LT(sum(lit) + 200, sum(plain)) << std::hex << lit << " " << plain;
        EXPECT_GT(sum(plain), 3 * 230u) << "the plain one is as light as the panel";
        if (kind == 1) {
            EXPECT_GT((lit >> 16) & 0xFF, 2 * (lit & 0xFF)) << "つよい is lit red";
        }
        // The keyed corners show the panel, not the key colour.
        const view::ScreenRect& b = view::kOpponentButtons[static_cast<std::size_t>(kind)];
        // The mask keeps only the green byte, which must not be full. The next check compares the
        // corner with the pixel 4 to its left, outside the button, so the panel has to be the same
        // colour at both points.
        EXPECT_NE(pt::pixel(b.x, b.y) & 0x00FF00, 0x00FF00u);
        EXPECT_EQ(pt::pixel(b.x, b.y), pt::pixel(b.x - 4, b.y));
    }
    for (const view::ScreenRect& b : view::kOpponentButtons) {
        // The buttons must end at or above y 180, where the name box begins, and stay between x 32
        // and 352.
        EXPECT_LE(b.y + b.h, kNameBox.y);
        EXPECT_GE(b.x, kNameBox.x);
        EXPECT_LE(b.x + b.w, kNameBox.x + kNameBox.w);
    }
    // The loop ended with button 1 lit, so this state is checked and saved. The ink scan starts at
    // y 120, above the name box, and would also count black pixels of a button that reaches into
    // it.
    expect_name_inked_in_box();
    const auto shot = std::filesystem::path(MOSAIQ_BINARY_DIR) / "screen_stage_strong.png";
    ASSERT_TRUE(platform::save_screenshot(shot.string()));
}

TEST_F(StageScreen, MouseAreasIncludeTheirBordersOnly) {
    for (int s = 0; s < view::kStageCount; ++s) {
        const Area& a = kAreas[static_cast<std::size_t>(s)];
        SCOPED_TRACE(s);
        EXPECT_EQ(flow::stage_at(a.x, a.y), s);
        // Both far borders are inside. For stage 1 the corner (460 + 159, 150 + 33) = (619, 183)
        // still hits, while x 620 or y 184 gives -1.
        EXPECT_EQ(flow::stage_at(a.x + a.w, a.y + a.h), s);
        EXPECT_EQ(flow::stage_at(a.x + a.w / 2, a.y + a.h / 2), s);
        EXPECT_EQ(flow::stage_at(a.x + a.w, a.y), s);
        EXPECT_EQ(flow::stage_at(a.x, a.y + a.h), s);
        EXPECT_EQ(flow::stage_at(a.x - 1, a.y), -1);
        EXPECT_EQ(flow::stage_at(a.x, a.y - 1), -1);
        EXPECT_EQ(flow::stage_at(a.x + a.w + 1, a.y + a.h), -1);
        EXPECT_EQ(flow::stage_at(a.x, a.y + a.h + 1), -1);
    }
}

TEST_F(StageScreen, PointingMovesTheCursorAndTheButtonsChooseOrCancel) {
    for (int s = 0; s < view::kStageCount; ++s) {
        const Area& a = kAreas[static_cast<std::size_t>(s)];
        SCOPED_TRACE(s);
        const int x = a.x + a.w / 2;
        const int y = a.y + a.h / 2;
        // Puts the cursor on another stage first, wrapping from the last to 0, so that only the
        // pointing can bring it to s.
        screen->set_cursor((s + 1) % view::kStageCount);
        pt::clear_draws();
        EXPECT_EQ(mouse(x, y), StageSelectController::kStatusRunning);
        EXPECT_EQ(screen->cursor(), s);
        expect_stage_drawn(s);

        // A right click on a stage moves the cursor there and reports a cancel.
        screen->set_cursor((s + 1) % view::kStageCount);
        pt::clear_draws();
        EXPECT_EQ(mouse(x, y, input::kClickRight), StageSelectController::kStatusCancel);
        EXPECT_EQ(screen->cursor(), s);
        expect_stage_drawn(s);
        EXPECT_EQ(screen->state(), StageSelectController::kWaitingForInput);

        // A left click finishes a screen for good, so each round clicks on a controller of its
        // own. Its first update only enters; the click counts from the second.
        StageSelectController clicked;
        ASSERT_EQ(clicked.update(CommandCode::kNone, {}), StageSelectController::kStatusRunning);
        input::MouseRecord m;
        m.x = x;
        m.y = y;
        m.click = input::kClickLeft;
        EXPECT_EQ(clicked.update(CommandCode::kNone, m), StageSelectController::kStatusChosen);
        EXPECT_EQ(clicked.result(), s);
    }
}

// The point (100, 100) is in no stage area and on no strength button. Even the cancel draws
// nothing here, whereas a right click on a stage redraws first.
TEST_F(StageScreen, OffTheStagesOnlyTheRightButtonCounts) {
    EXPECT_EQ(mouse(100, 100), StageSelectController::kStatusRunning);
    EXPECT_EQ(mouse(100, 100, input::kClickLeft), StageSelectController::kStatusRunning);
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(mouse(100, 100, input::kClickRight), StageSelectController::kStatusCancel);
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(screen->cursor(), 0);
}

// The point lies in stage 3's area (x 460 to 525, y 436 to 510). From the second frame on the
// cursor is already there, yet each frame redraws: pointing at a stage does not test for a change.
TEST_F(StageScreen, RestingOnAStageRedrawsEveryFrame) {
    for (int frame = 0; frame < 3; ++frame) {
        pt::clear_draws();
        EXPECT_EQ(mouse(490, 470), StageSelectController::kStatusRunning);
        expect_stage_drawn(3);
    }
}

// The click alone would choose stage 3. With a key in the same frame only the key is handled, so
// the cursor goes from 0 to 1 and the screen keeps running.
TEST_F(StageScreen, AKeyFrameIgnoresTheMouse) {
    input::MouseRecord m;
    m.x = 490;
    m.y = 470;
    m.click = input::kClickLeft;
    EXPECT_EQ(screen->update(CommandCode::kUp, m), StageSelectController::kStatusRunning);
    EXPECT_EQ(screen->cursor(), 1);
}

// Each name takes the largest size that fits the 320 x 80 box and is centred in it.
TEST_F(StageScreen, NamesAreFittedAndCentredInTheNameBox) {
    for (int s = 0; s < view::kStageCount; ++s) {
        SCOPED_TRACE(stage_name(s));
        pt::clear_draws();
        ASSERT_TRUE(screen->redraw(s));
        ASSERT_EQ(draws().size(), 5u);
        const pt::DrawCall& t = draws()[1];
        const int bytes = static_cast<int>(platform::cp932_length(stage_name(s)));
        // Two CP932 bytes make one full-width character, about as wide as the font is high, so
        // bytes / 2 characters share 320 pixels. Twelve bytes give 320 / 6 = 53, and short names
        // are capped at the box height of 80. A name needs at least two bytes, or the division is
        // by zero.
        const int start = std::min(kNameBox.h, kNameBox.w / (bytes / 2));
        EXPECT_LE(t.h, start);
        EXPECT_LE(t.w, kNameBox.w);
        // A name drawn smaller than the starting size must have been shrunk for its width. One
        // size larger therefore has to overflow the box, which proves that the largest fitting
        // size was taken.
        if (t.h < start) {
            ASSERT_EQ(platform::set_font_size(t.h + 1), 0);
            EXPECT_GT(platform::text_width(stage_name(s)), kNameBox.w);
        }
        EXPECT_EQ(t.x, kNameBox.x + (kNameBox.w - t.w) / 2);
        EXPECT_EQ(t.y, kNameBox.y + (kNameBox.h - t.h) / 2);
        expect_name_inked_in_box();
        // The probe above may have changed the shared font size, so it is put back before the next
        // name.
        EXPECT_EQ(platform::set_font_size(view::kDefaultFontSize), 0);
        EXPECT_EQ(platform::font_size(), view::kDefaultFontSize);
    }
    // "黒鷺館 門" is nine bytes: 320 / 4 = 80 allows the full height.
    pt::clear_draws();
    ASSERT_TRUE(screen->redraw(1));
    EXPECT_LE(draws()[1].h, 80);
    EXPECT_GT(draws()[1].h, 40);
}

TEST_F(StageScreen, AStageOutsideTheMapFailsAndAFailedRedrawIsAnError) {
    ASSERT_NE(screen->view(), nullptr);
    EXPECT_FALSE(screen->view()->draw_stage(4));
    EXPECT_FALSE(screen->view()->draw_stage(-1));
    EXPECT_TRUE(draws().empty());
    for (int s = 0; s < view::kStageCount; ++s) {
        EXPECT_NE(screen->view()->stage_image(s), platform::kInvalidHandle) << s;
        EXPECT_FALSE(screen->view()->stage_name(s).empty()) << s;
    }
    // The lookups answer a bad stage with an invalid handle or an empty name; they neither wrap it
    // nor take the nearest stage.
    for (const int bad : {-1, 4, 1 << 30}) {
        EXPECT_EQ(screen->view()->stage_image(bad), platform::kInvalidHandle) << bad;
        EXPECT_TRUE(screen->view()->stage_name(bad).empty()) << bad;
    }
    // A cursor that was set out of range makes the next move's redraw fail.
    screen->set_cursor(7);
    EXPECT_EQ(key(CommandCode::kDown), StageSelectController::kStatusError);
}

TEST_F(StageScreen, AMissingPictureIsAnError) {
    const std::vector<std::string> stage_files(view::kStageSelectFiles.begin(),
                                               view::kStageSelectFiles.end());
    for (const auto missing : view::kStageSelectFiles) {
        SCOPED_TRACE(std::string(missing));
        // Declared before the controller and so destroyed after it: the reduced data root stays
        // mounted for the controller's whole life, and the full set is back before the next round.
        screen_test::PartialDataRoot root(stage_files, std::string(missing));
        StageSelectController stage;
        EXPECT_EQ(stage.update(CommandCode::kNone, {}), StageSelectController::kStatusError);
        // A failed entry leaves nothing half built: the view is dropped and the state is still the
        // one before entering.
        EXPECT_EQ(stage.view(), nullptr);
        EXPECT_EQ(stage.state(), StageSelectController::kNotEntered);
    }
}

// Where a stage's picture differs from the others' pictures on the map side, the difference
// must lie inside (or hug) that stage's own mouse area.
TEST_F(StageScreen, EachHighlightLiesUnderItsOwnMouseArea) {
    ASSERT_NE(screen->view(), nullptr);
    constexpr int kMapLeft = 420;   // left of it the preview panel changes with the stage
    constexpr int kMargin = 12;     // the highlight's glow
    // Draws the picture over the screen and reads back every second pixel right of the preview
    // panel, row by row. All pictures are sampled before any comparison because each one
    // overwrites the last.
    const auto sample = [](platform::Handle image) {
        EXPECT_EQ(platform::draw_image(0, 0, image, false), 0);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < platform::kScreenHeight; y += 2) {
            for (int x = kMapLeft; x < platform::kScreenWidth; x += 2) out.push_back(pt::pixel(x, y));
        }
        return out;
    };
    std::vector<std::vector<std::uint32_t>> pictures;
    for (int s = 0; s < view::kStageCount; ++s) pictures.push_back(sample(screen->view()->stage_image(s)));
    const auto near_area = [&](int x, int y, int s) {
        const Area& a = kAreas[static_cast<std::size_t>(s)];
        return x >= a.x - kMargin && x <= a.x + a.w + kMargin && y >= a.y - kMargin &&
               y <= a.y + a.h + kMargin;
    };
    for (int s = 0; s < view::kStageCount; ++s) {
        SCOPED_TRACE(s);
        // Each stage is compared with the next, the last with stage 0. Both pictures carry a
        // highlight of their own, so a difference near either area is expected and only one far
        // from both is stray.
        const int other = (s + 1) % view::kStageCount;
        int inside = 0, inside_changed = 0, stray = 0;
        std::size_t i = 0;
        for (int y = 0; y < platform::kScreenHeight; y += 2) {
            // The index i advances with every sampled pixel, so these loops must keep the same
            // start, step and order as those in sample.
            for (int x = kMapLeft; x < platform::kScreenWidth; x += 2, ++i) {
                const bool changed = pictures[static_cast<std::size_t>(s)][i] !=
                                     pictures[static_cast<std::size_t>(other)][i];
                if (flow::stage_at(x, y) == s) {
                    ++inside;
                    inside_changed += changed ? 1 : 0;
                } else if (changed && !near_area(x, y, s) && !near_area(x, y, other)) {
                    ++stray;
                }
            }
        }
        ASSERT_GT(inside, 0);
        // More than a fifth of the samples inside the area must differ. It guards against a
        // highlight that is absent or lies elsewhere, without asking for the whole area to change.
        EXPECT_GT(inside_changed * 5, inside) << inside_changed << " of " << inside;
        EXPECT_EQ(stray, 0);
    }
}

TEST_F(StageScreen, ScreenshotOfTheGateStage) {
    EXPECT_EQ(mouse(540, 166), StageSelectController::kStatusRunning);
    EXPECT_EQ(screen->cursor(), 1);
    const auto shot = std::filesystem::path(MOSAIQ_BINARY_DIR) / "screen_stage.png";
    ASSERT_TRUE(platform::save_screenshot(shot.string()));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // The name box stays light behind the black name.
    const std::uint32_t corner = pt::pixel(kNameBox.x + 6, kNameBox.y + 6);
    EXPECT_GT((corner >> 16) & 0xFF, 200u);
    expect_name_inked_in_box();

    // The gate is lit: a good part of its area differs from the map with the shrine lit.
    const Area& gate = kAreas[1];
    // The shown pixels are copied first because drawing the other picture below overwrites them.
    // The gate's area starts at x 460, right of the name box and the buttons, so only the map
    // pictures are compared.
    std::vector<std::uint32_t> shown;
    // The loops include the far borders, as the mouse area does: 160 by 34 pixels, 5440 in all.
    // More than a quarter, over 1360, must differ for the gate to count as lit.
    for (int y = gate.y; y <= gate.y + gate.h; ++y) {
        for (int x = gate.x; x <= gate.x + gate.w; ++x) shown.push_back(pt::pixel(x, y));
    }
    ASSERT_EQ(platform::draw_image(0, 0, screen->view()->stage_image(0), false), 0);
    int lit = 0;
    std::size_t i = 0;
    for (int y = gate.y; y <= gate.y + gate.h; ++y) {
        for (int x = gate.x; x <= gate.x + gate.w; ++x, ++i) {
            lit += shown[i] != pt::pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(lit * 4, static_cast<int>(shown.size())) << lit << " of " << shown.size();
}

}  // namespace
