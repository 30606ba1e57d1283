// A game controller's buttons become the same commands as the keys, repeat included.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "input/frame_input.h"
#include "input/timer_table.h"
#include "headless_input.h"
#include "platform/platform.h"
#include "replay/replay_keys.h"

namespace {

using input::CommandCode;
namespace pt = platform::testing;

// Feeds a virtual SDL game controller into the platform and checks the result at three places: the
// command read per frame, the replay's commands and the raw key state. set() changes a button and
// pumps messages so the platform has seen it; frame() then reads the command and moves the timers
// on. Each test attaches its own device and removes it afterwards, because the platform and its
// input state outlive the fixture.
class GamepadInput : public ::testing::Test {
protected:
    // The headless start must come first, since it initialises the platform the device is attached
    // to. Its assertions only return from the helper, so the wrapper is what stops set-up here.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(input_test::start_headless_input());
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(device_);
        ASSERT_NE(pad_, nullptr);
        // The pump delivers the device's arrival. A count of exactly one also shows that no
        // controller from an earlier test is still open.
        platform::process_messages();
        ASSERT_EQ(pt::open_controllers(), 1) << "the platform took the controller on its arrival";
    }

    void TearDown() override {
        SDL_JoystickClose(pad_);
        SDL_JoystickDetachVirtual(device_);
        // Lets the platform process the removal before the next test counts its controllers.
        platform::process_messages();
    }

    // One frame: the commands are read, then the messages pumped (16 virtual ms), then timers.
    CommandCode frame() {
        // The read precedes the pump, so a press is returned by this call only if it was pumped
        // earlier, as set() does.
        const CommandCode code = input::read_command();
        platform::process_messages();
        input::timer_table().poll();
        return code;
    }

    void set(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0);
        platform::process_messages();
    }

    int device_ = -1;
    SDL_Joystick* pad_ = nullptr;
};

TEST_F(GamepadInput, ButtonsGiveTheKeyboardsCommands) {
    struct Case {
        SDL_GameControllerButton button;
        CommandCode command;
    };
    const std::vector<Case> cases = {
        {SDL_CONTROLLER_BUTTON_A, CommandCode::kConfirm},
        {SDL_CONTROLLER_BUTTON_B, CommandCode::kCancel},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, CommandCode::kTab},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, CommandCode::kShiftTab},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, CommandCode::kUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, CommandCode::kDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, CommandCode::kLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, CommandCode::kRight},
        {SDL_CONTROLLER_BUTTON_Y, CommandCode::kNone},
    };
    for (const auto& c : cases) {
        set(c.button, true);
        EXPECT_EQ(frame(), c.command) << c.button;
        // The button is still down, but one 16 ms frame is far short of the 500 ms repeat delay.
        EXPECT_EQ(frame(), CommandCode::kNone) << "held is not pressed again: " << c.button;
        set(c.button, false);
        frame();
    }
}

TEST_F(GamepadInput, TheDpadRepeatsLikeTheArrows) {
    set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    int downs = 0;
    // 63 frames of 16 ms: the first press, then repeats after 500 ms every 100 ms.
    for (int i = 0; i < 63; ++i) downs += frame() == CommandCode::kDown ? 1 : 0;
    set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    // 63 frames last 1008 ms: one press plus repeats near 500, 600, up to 1000 ms gives 7 at most.
    // Polling in 16 ms steps can delay repeats, hence a range.
    EXPECT_GE(downs, 5);
    EXPECT_LE(downs, 7);
    // Ten frames are 160 ms, longer than one repeat interval, so a repeat surviving the release
    // would show.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(), CommandCode::kNone);
}

// The replay reads the controller as documented: A pauses, B leaves, the d-pad steps, the
// shoulders change the speed, X turns the view, Back goes home; Y is the title's key for it.
TEST_F(GamepadInput, TheReplaysButtons) {
    using replay::ReplayCommand;
    struct Case {
        SDL_GameControllerButton button;
        ReplayCommand command;
    };
    const std::vector<Case> cases = {
        {SDL_CONTROLLER_BUTTON_A, ReplayCommand::kPause},
        {SDL_CONTROLLER_BUTTON_B, ReplayCommand::kLeave},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ReplayCommand::kNextEvent},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ReplayCommand::kPrevEvent},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ReplayCommand::kNextHand},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, ReplayCommand::kPrevHand},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ReplayCommand::kFaster},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ReplayCommand::kSlower},
        {SDL_CONTROLLER_BUTTON_X, ReplayCommand::kToggleView},
        {SDL_CONTROLLER_BUTTON_BACK, ReplayCommand::kHome},
    };
    replay::ReplayKeys keys;
    // The result is dropped so that nothing found on the first read counts towards the first case.
    keys.read_platform();
    for (const auto& c : cases) {
        set(c.button, true);
        // Comparing the whole list also rules out a second command from the same button.
        EXPECT_EQ(keys.read_platform(), std::vector{c.command}) << c.button;
        set(c.button, false);
        EXPECT_TRUE(keys.read_platform().empty()) << c.button;
    }
    set(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(platform::key_down(19)) << "Y is R, the title's key for the last match";
    set(SDL_CONTROLLER_BUTTON_Y, false);
    EXPECT_FALSE(platform::key_down(19));
}

}  // namespace
