// Key repeat and mouse record driven by scripted keys, buttons and the virtual clock.
#include "input/frame_input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "input/timer_table.h"
#include "headless_input.h"
#include "platform/platform.h"

namespace {

using input::CommandCode;
namespace pt = platform::testing;

// Drives the input layer through whole frames on a virtual clock and checks which command code a
// read gives. The keyboard tests set key states, then step time with frame() or run(), so a repeat
// shows up as a code at a known clock value. The parameterised suite puts one or more keys down
// before a single read to pin which rule wins. The mouse tests need no timers: they feed positions
// and button masks to read_mouse(), whose result also depends on the state left by the read
// before. Input state outlives a test, so SetUp resets it first.
class FrameInputTest : public ::testing::Test {
protected:
    // A failed ASSERT in the helper only returns from the helper; the wrapper ends SetUp too, and
    // gtest then skips the test body. The clock starts at 1000, the base of the absolute times
    // below.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(input_test::start_headless_input());
    }

    // One pass of the frame loop as far as input goes: read the keys, let the frame take
    // `frame_ms`, then run the due timers.
    CommandCode frame(int frame_ms = 16) {
        // The read comes before the poll, so a timer that runs in this frame can affect the next
        // read at the earliest.
        const CommandCode code = input::read_command();
        pt::advance_clock(frame_ms);
        input::timer_table().poll();
        return code;
    }

    // Runs frames until `duration_ms` has passed; returns the codes other than none, with the
    // clock value of the frame that produced them.
    struct Fired {
        int at;
        CommandCode code;
        bool operator==(const Fired&) const = default;
    };
    std::vector<Fired> run(int duration_ms, int frame_ms) {
        std::vector<Fired> fired;
        // The end is checked only between frames, so a run can overshoot: 1000 ms in steps of 16
        // takes 63 frames, or 1008 ms.
        const int end = platform::now_ms() + duration_ms;
        while (platform::now_ms() < end) {
            const int at = platform::now_ms();
            const CommandCode code = frame(frame_ms);
            if (code != CommandCode::kNone) fired.push_back({at, code});
        }
        return fired;
    }

    // Keys are sampled by the next read, so a test needs a frame() between a release and a new
    // press for the release to be seen.
    static void press(int key) { pt::set_key(key, true); }
    static void release(int key) { pt::set_key(key, false); }
};

TEST_F(FrameInputTest, HeldArrowFiresOnPressThenAfter500msThenEvery100ms) {
    press(platform::kKeyUp);
    const auto fired = run(800, 50);
    // The 500 ms timer fires at the end of the frame that reaches 1500; the code comes from
    // the next frame's read, and each repeat likewise.
    const std::vector<Fired> expected{{1000, CommandCode::kUp},
                                      {1500, CommandCode::kUp},
                                      {1600, CommandCode::kUp},
                                      {1700, CommandCode::kUp}};
    EXPECT_EQ(fired, expected);
}

TEST_F(FrameInputTest, SecondPressBeforeTheDelayOnlyRearms) {
    press(platform::kKeyDown);
    EXPECT_EQ(frame(), CommandCode::kDown);
    release(platform::kKeyDown);
    EXPECT_EQ(frame(), CommandCode::kNone);
    press(platform::kKeyDown);
    // The clock is at 1032 and the first press's 500 ms delay is still running, so this press
    // gives no code and only readies the key for the next one.
    EXPECT_EQ(frame(), CommandCode::kNone);
    EXPECT_EQ(input::timer_table().count(), 0) << "the pending initial-delay timer is dropped";
    release(platform::kKeyDown);
    EXPECT_EQ(frame(), CommandCode::kNone);
    press(platform::kKeyDown);
    EXPECT_EQ(frame(), CommandCode::kDown);
}

TEST_F(FrameInputTest, SecondArrowWithinTheFirstOnesDelayFiresOnceAndDoesNotRepeat) {
    press(platform::kKeyUp);
    EXPECT_EQ(frame(), CommandCode::kUp);
    press(platform::kKeyLeft);
    EXPECT_EQ(frame(), CommandCode::kLeft);
    // The press made Up's timer due; it re-armed Up at the end of that frame.
    EXPECT_TRUE(input::repeat_armed().is_set(CommandCode::kUp));
    // Up is armed again, so it has to be released before the run or its own code would spoil the
    // empty result.
    release(platform::kKeyUp);
    EXPECT_EQ(run(1000, 16), std::vector<Fired>{}) << "Left's own delay timer was refused";
    release(platform::kKeyLeft);
    EXPECT_EQ(frame(), CommandCode::kNone);
    press(platform::kKeyLeft);
    EXPECT_EQ(frame(), CommandCode::kNone);
    release(platform::kKeyLeft);
    EXPECT_EQ(frame(), CommandCode::kNone);
    press(platform::kKeyLeft);
    EXPECT_EQ(frame(), CommandCode::kLeft);
}

TEST_F(FrameInputTest, OnlyOneRepeatTimerSoTheLaterArrowStopsRepeating) {
    press(platform::kKeyUp);
    run(550, 50);                       // Up has started repeating
    press(platform::kKeyRight);
    const auto fired = run(1000, 50);   // 1550 .. 2500
    std::vector<int> right_frames;
    int up_count = 0;
    for (const auto& f : fired) {
        if (f.code == CommandCode::kRight) right_frames.push_back(f.at);
        if (f.code == CommandCode::kUp) ++up_count;
    }
    // Right fires on its press and once after its own 500 ms delay; its repeat add is then
    // refused because Up's repeat timer is pending, and it never fires again.
    EXPECT_EQ(right_frames, (std::vector<int>{1550, 2050}));
    // Repeats fall at 1600, 1700 and so on to 2500, ten in all, so the bound tolerates two missing
    // ones.
    EXPECT_GE(up_count, 8) << "Up keeps repeating every 100 ms";

    release(platform::kKeyUp);
    release(platform::kKeyRight);
    frame();
    press(platform::kKeyRight);
    EXPECT_EQ(frame(), CommandCode::kNone) << "the press after a refused repeat only re-arms";
    release(platform::kKeyRight);
    frame();
    press(platform::kKeyRight);
    EXPECT_EQ(frame(), CommandCode::kRight);
}

TEST_F(FrameInputTest, TimerResetWhileHeldStopsTheRepeat) {
    press(platform::kKeyUp);
    EXPECT_EQ(frame(), CommandCode::kUp);
    // Drops Up's pending delay timer without running it, so nothing is left to arm Up again while
    // it stays held.
    input::timer_table().reset();   // what a window toggle does
    EXPECT_EQ(run(1000, 16), std::vector<Fired>{});
    release(platform::kKeyUp);
    frame();
    press(platform::kKeyUp);
    EXPECT_EQ(frame(), CommandCode::kNone);
    release(platform::kKeyUp);
    frame();
    press(platform::kKeyUp);
    EXPECT_EQ(frame(), CommandCode::kUp);
}

struct SameFrameCase {
    // Becomes the suffix of the generated test name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    std::vector<int> keys;
    CommandCode expected;
};

class SameFrameKeys : public FrameInputTest,
                      public ::testing::WithParamInterface<SameFrameCase> {};

TEST_P(SameFrameKeys, LaterRuleWins) {
    for (const int key : GetParam().keys) press(key);
    EXPECT_EQ(frame(), GetParam().expected);
}

// The cases rank the commands: cancel beats confirm (Enter with X gives kCancel), Tab beats
// confirm, and an arrow beats Tab. Among the arrows, Right beats the other three and Down beats
// Up. Either Shift key turns Tab into kShiftTab.
INSTANTIATE_TEST_SUITE_P(
    Rules, SameFrameKeys,
    ::testing::Values(
        SameFrameCase{"Space", {platform::kKeySpace}, CommandCode::kConfirm},
        SameFrameCase{"Z", {platform::kKeyZ}, CommandCode::kConfirm},
        SameFrameCase{"Backspace", {platform::kKeyBackspace}, CommandCode::kCancel},
        SameFrameCase{"EnterAndX", {platform::kKeyEnter, platform::kKeyX}, CommandCode::kCancel},
        SameFrameCase{"TabAndEnter", {platform::kKeyTab, platform::kKeyEnter}, CommandCode::kTab},
        SameFrameCase{"ShiftTabAndEnter",
                      {platform::kKeyTab, platform::kKeyEnter, platform::kKeyLeftShift},
                      CommandCode::kShiftTab},
        SameFrameCase{"RightShiftTabAndEscape",
                      {platform::kKeyTab, platform::kKeyEscape, platform::kKeyRightShift},
                      CommandCode::kShiftTab},
        SameFrameCase{"ArrowOverTab", {platform::kKeyTab, platform::kKeyDown}, CommandCode::kDown},
        SameFrameCase{"RightOverLeftOverDownOverUp",
                      {platform::kKeyUp, platform::kKeyDown, platform::kKeyLeft, platform::kKeyRight},
                      CommandCode::kRight},
        SameFrameCase{"DownOverUp", {platform::kKeyUp, platform::kKeyDown}, CommandCode::kDown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameInputTest, ConfirmFiresOnTheFirstFrameOnly) {
    press(platform::kKeyEnter);
    EXPECT_EQ(frame(), CommandCode::kConfirm);
    EXPECT_EQ(frame(), CommandCode::kNone);
    // The hold counter stands at 2 after two reads with Enter down; the first read that finds the
    // key up puts it back to 0.
    EXPECT_EQ(input::key_hold_counters()[platform::kKeyEnter], 2);
    release(platform::kKeyEnter);
    EXPECT_EQ(frame(), CommandCode::kNone);
    EXPECT_EQ(input::key_hold_counters()[platform::kKeyEnter], 0);
}

TEST_F(FrameInputTest, ShiftAloneAndHeldTabGiveNothing) {
    press(platform::kKeyLeftShift);
    EXPECT_EQ(frame(), CommandCode::kNone);
    press(platform::kKeyTab);
    EXPECT_EQ(frame(), CommandCode::kShiftTab);
    EXPECT_EQ(frame(), CommandCode::kNone);
}

// ---- mouse ----

struct MouseStep {
    // What the step feeds in. The buttons value is a bit mask with 1 for left, 2 for right and 4
    // for middle, so 3 is left and right together.
    int x, y, buttons;
    int click, prev_button;
};

// Steps build on each other, since the stored button state carries over between reads. The checks
// are non-fatal, so the steps after a wrong one still run.
void run_mouse(const std::vector<MouseStep>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        pt::set_mouse(s.x, s.y, s.buttons);
        const auto m = input::read_mouse();
        EXPECT_EQ(m.click, s.click) << "step " << i;
        EXPECT_EQ(m.prev_button, s.prev_button) << "step " << i;
    }
}

TEST_F(FrameInputTest, LeftPressedWhileRightHeldClicksWhenRightIsReleased) {
    // A click comes from comparing the buttons with the stored state: at the third step 1 differs
    // from the kept 2, so Left clicks although it went down a step earlier.
    run_mouse({{5, 5, 2, input::kClickRight, 0},
               {5, 5, 3, input::kClickNone, 2},    // both: no click, stored state kept
               {5, 5, 1, input::kClickLeft, 2},    // right released, left still down
               {5, 5, 1, input::kClickNone, 1}});
}

TEST_F(FrameInputTest, HeldLeftClicksOnceAndMiddleClearsTheState) {
    run_mouse({{0, 0, 1, input::kClickLeft, 0},
               {0, 0, 1, input::kClickNone, 1},
               {0, 0, 1, input::kClickNone, 1},
               {0, 0, 4, input::kClickNone, 1},    // middle alone: no click, state becomes 0
               {0, 0, 4, input::kClickNone, 0},
               {0, 0, 1, input::kClickLeft, 0},
               {0, 0, 0, input::kClickNone, 1}});
}

TEST_F(FrameInputTest, MouseRecordCarriesThePreviousPosition) {
    pt::set_mouse(120, 340, 0);
    const auto first = input::read_mouse();
    // The fields run x, y, click, then the previous x, y and button. After the reset the previous
    // part is all zero; the later records repeat the position and button of the read before.
    EXPECT_EQ(first, (input::MouseRecord{120, 340, 0, 0, 0, 0}));
    pt::set_mouse(130, 300, 2);
    const auto second = input::read_mouse();
    EXPECT_EQ(second, (input::MouseRecord{130, 300, input::kClickRight, 120, 340, 0}));
    pt::set_mouse(131, 301, 0);
    const auto third = input::read_mouse();
    EXPECT_EQ(third, (input::MouseRecord{131, 301, input::kClickNone, 130, 300, input::kClickRight}));
}

}  // namespace
