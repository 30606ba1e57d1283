// One frame's input: the keyboard as a command code (with arrow repeat) and the mouse record.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace input {

enum class CommandCode : std::int32_t {
    kNone = 0,
    kConfirm = 1,
    kCancel = 2,
    kTab = 3,
    kShiftTab = 4,
    kUp = 5,
    kDown = 6,
    kLeft = 7,
    kRight = 8,
};
inline constexpr int kCommandCodeCount = 9;

// Values of MouseRecord::click and of the stored button state.
inline constexpr std::int32_t kClickNone = 0;
inline constexpr std::int32_t kClickLeft = 1;
inline constexpr std::int32_t kClickRight = 2;

struct MouseRecord {
    std::int32_t x = 0;            // back-buffer pixels
    std::int32_t y = 0;
    std::int32_t click = kClickNone;
    std::int32_t prev_x = 0;       // position sampled on the previous frame
    std::int32_t prev_y = 0;
    std::int32_t prev_button = kClickNone;   // stored button state before this frame's sample

    friend bool operator==(const MouseRecord&, const MouseRecord&) = default;
};

struct FrameInput {
    CommandCode command = CommandCode::kNone;
    MouseRecord mouse;
};

// What the pointer is over lights only when the pointer moves or clicks: a pointer resting
// on an item must not take back the focus the keyboard has just moved.
inline bool pointer_acts(const MouseRecord& m) {
    return m.x != m.prev_x || m.y != m.prev_y || m.click != kClickNone;
}

// Consecutive frames each key has been down; 0 while up.
class KeyHoldCounters {
public:
    void update(const std::uint8_t (&states)[platform::kKeyCount]);
    std::int32_t operator[](int key) const;
    void reset() { counts_.fill(0); }

private:
    std::array<std::int32_t, platform::kKeyCount> counts_{};
};

// Per command code: whether the next press or repeat of that arrow may fire.
class RepeatArmed {
public:
    bool is_set(CommandCode code) const { return flags_[index(code)]; }
    void set(CommandCode code) { flags_[index(code)] = true; }
    void clear(CommandCode code) { flags_[index(code)] = false; }
    void reset() { flags_.fill(true); }

private:
    static std::size_t index(CommandCode code) { return static_cast<std::size_t>(code); }
    std::array<bool, kCommandCodeCount> flags_{true, true, true, true, true, true, true, true, true};
};

// Timer keys of the arrow repeat: the initial 500 ms delay and the 100 ms repeat.
inline constexpr int kRepeatDelayKey = -1;
inline constexpr int kRepeatKey = -2;
inline constexpr int kRepeatDelayMs = 500;
inline constexpr int kRepeatIntervalMs = 100;

// The process-wide input state.
KeyHoldCounters& key_hold_counters();
RepeatArmed& repeat_armed();

// Updates the hold counters and returns this frame's command; arrows repeat through the
// process-wide TimerTable.
CommandCode read_command();
MouseRecord read_mouse();
FrameInput read_frame_input();

// Hold counters to 0, every arrow armed, stored mouse position and button to 0. The timer
// table is separate (the shell resets it on every initialisation).
void reset_input_state();

}  // namespace input
