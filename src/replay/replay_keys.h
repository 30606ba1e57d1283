// The replay's controls: keys, controller buttons and the mouse as replay commands.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace replay {

enum class ReplayCommand {
    kPause,        // Space, Enter, the controller's A, a left click
    kNextEvent,    // →
    kPrevEvent,    // ←
    kNextHand,     // ↓
    kPrevHand,     // ↑
    kFaster,       // + (= on the main keys), the right shoulder
    kSlower,       // −, the left shoulder
    kHome,         // Home, the controller's Back
    kLeave,        // Escape, Backspace, the controller's B, a right click
    kToggleView,   // V, the controller's X: face up / as seat 0 saw it
};

// Game keys the replay reads (scan-code numbering, as platform::Key).
inline constexpr int kKeyMinus = 12;
inline constexpr int kKeyEquals = 13;
inline constexpr int kKeyV = 47;
inline constexpr int kKeyPadMinus = 74;
inline constexpr int kKeyPadPlus = 78;
inline constexpr int kKeyHome = 199;

// Turns the key states of each frame into commands: a command fires when its key goes down;
// the arrows repeat while held (after kRepeatDelayMs, every kRepeatIntervalMs).
class ReplayKeys {
public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 90;

    // `keys` as platform::key_states fills them; `buttons` as platform::mouse_buttons.
    std::vector<ReplayCommand> read(const std::uint8_t (&keys)[platform::kKeyCount], int buttons,
                                    int now_ms);
    // Reads the platform's keys and mouse.
    std::vector<ReplayCommand> read_platform();
    // Forget what was held: a key already down when the replay opens does not fire.
    void hold_all(const std::uint8_t (&keys)[platform::kKeyCount], int buttons);

private:
    std::array<std::uint8_t, platform::kKeyCount> was_{};
    int was_buttons_ = 0;
    int repeat_key_ = -1;
    int repeat_at_ = 0;
    bool primed_ = false;
};

}  // namespace replay
