// Keyboard to command code with arrow repeat, and the per-frame mouse record.
#include "input/frame_input.h"

#include <limits>

#include "input/timer_table.h"

namespace input {

namespace {

// Turns raw key and button states into one command code and one mouse record per frame. Keys are
// counted in frames held, so a count of 1 marks a fresh press. Arrows also pass through an armed
// flag, which firing clears and a callback in the timer table sets again; repeat therefore depends
// on that table being polled. The mouse keeps its last position and button between frames to tell
// a new click from a held button. All this state is process-wide, so the input should be read once
// per frame.
struct MouseState {
    std::int32_t last_x = 0;
    std::int32_t last_y = 0;
    std::int32_t button = kClickNone;
};

MouseState& mouse_state() {
    static MouseState state;
    return state;
}

// Serves both repeat timers, so the key is ignored and the argument names the arrow. The range
// check keeps the flag index within its array.
void rearm(int /*key*/, std::intptr_t code) {
    if (code >= 0 && code < kCommandCodeCount) repeat_armed().set(static_cast<CommandCode>(code));
}

// One arrow's share of read_command; may replace the code chosen so far.
void repeat_step(CommandCode arrow, std::int32_t held, CommandCode& code) {
    auto& armed = repeat_armed();
    auto& timers = timer_table();
    const auto argument = static_cast<std::intptr_t>(arrow);
    // A fresh press of an armed arrow fires at once and starts the 500 ms delay. A second tap
    // before the arrow is armed again fires nothing in this frame: it arms the arrow and drops the
    // delay, and the next frame, with a count of 2, fires.
    if (held == 1) {
        timers.expire_now(kRepeatDelayKey);
        if (armed.is_set(arrow)) {
            code = arrow;
            timers.add(kRepeatDelayMs, kRepeatDelayKey, rearm, argument);
            armed.clear(arrow);
        } else {
            armed.set(arrow);
            timers.cancel(kRepeatDelayKey);
        }
    } else if (held > 1 && armed.is_set(arrow)) {
        // Reached once a timer has armed the held arrow again. Firing disarms it for another 100
        // ms, so a held arrow fires at 0, about 500 and about 600 ms, rounded up to frames.
        code = arrow;
        timers.add(kRepeatIntervalMs, kRepeatKey, rearm, argument);
        armed.clear(arrow);
    }
}

}  // namespace

void KeyHoldCounters::update(const std::uint8_t (&states)[platform::kKeyCount]) {
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        if (states[k] == 0) {
            // Stops at the maximum instead of overflowing, so a key held very long cannot come
            // round to 1 and look freshly pressed.
            counts_[k] = 0;
        } else if (counts_[k] < std::numeric_limits<std::int32_t>::max()) {
            ++counts_[k];
        }
    }
}

std::int32_t KeyHoldCounters::operator[](int key) const {
    // An unknown key reads as up.
    if (key < 0 || key >= platform::kKeyCount) return 0;
    return counts_[static_cast<std::size_t>(key)];
}

KeyHoldCounters& key_hold_counters() {
    static KeyHoldCounters counters;
    return counters;
}

RepeatArmed& repeat_armed() {
    static RepeatArmed armed;
    return armed;
}

// A second call in the same frame would raise a new key's count from 1 to 2 and lose the press for
// its caller.
CommandCode read_command() {
    std::uint8_t states[platform::kKeyCount] = {};
    platform::key_states(states);
    auto& held = key_hold_counters();
    held.update(states);

    // Later tests overwrite earlier ones: Enter and Escape pressed in the same frame give kCancel,
    // and an arrow that fires beats both.
    CommandCode code = CommandCode::kNone;
    if (held[platform::kKeySpace] == 1 || held[platform::kKeyEnter] == 1 ||
        held[platform::kKeyZ] == 1) {
        code = CommandCode::kConfirm;
    }
    if (held[platform::kKeyEscape] == 1 || held[platform::kKeyBackspace] == 1 ||
        held[platform::kKeyX] == 1) {
        code = CommandCode::kCancel;
    }
    if (held[platform::kKeyTab] == 1) {
        const bool shift =
            platform::key_down(platform::kKeyLeftShift) || platform::key_down(platform::kKeyRightShift);
        code = shift ? CommandCode::kShiftTab : CommandCode::kTab;
    }
    repeat_step(CommandCode::kUp, held[platform::kKeyUp], code);
    repeat_step(CommandCode::kDown, held[platform::kKeyDown], code);
    repeat_step(CommandCode::kLeft, held[platform::kKeyLeft], code);
    repeat_step(CommandCode::kRight, held[platform::kKeyRight], code);
    return code;
}

MouseRecord read_mouse() {
    auto& stored = mouse_state();
    MouseRecord m;
    platform::mouse_position(m.x, m.y);
    m.prev_x = stored.last_x;
    m.prev_y = stored.last_y;
    stored.last_x = m.x;
    stored.last_y = m.y;
    // Taken before the button is sampled below, so it holds the previous state even on a frame
    // with a click.
    m.prev_button = stored.button;

    const int mask = platform::mouse_buttons();
    if (mask == 3) {
        // Both buttons: no click, and the stored state stays as it was.
        m.click = kClickNone;
        // With left held, then both, then left alone, the last step still matches the stored left
        // button and gives no second click.
        return m;
    }
    const std::int32_t s = mask == 1 ? kClickLeft : mask == 2 ? kClickRight : kClickNone;
    // A held button clicks once: three frames of left give 1, 0, 0. Release stores kClickNone,
    // which lets the next press click again.
    if (s == stored.button && s != kClickNone) {
        m.click = kClickNone;
    } else {
        m.click = s;
        stored.button = s;
    }
    return m;
}

FrameInput read_frame_input() {
    FrameInput input;
    input.command = read_command();
    input.mouse = read_mouse();
    return input;
}

// A key or button still down afterwards counts as a fresh press on the next read.
void reset_input_state() {
    key_hold_counters().reset();
    repeat_armed().reset();
    mouse_state() = MouseState{};
}

}  // namespace input
