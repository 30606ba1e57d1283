// The replay's controls read from the frame's keys.
#include "replay/replay_keys.h"

namespace replay {
namespace {

// Compares each frame's keys and mouse buttons with those of the frame before and turns the
// changes into replay commands. A binding table maps keys to commands and marks those that repeat;
// one remembered key and its due time drive the repeating. The first read only takes a snapshot,
// and each later one ends by storing the state for the next, so it should be called once a frame.
struct Binding {
    int key;
    ReplayCommand command;
    bool repeats;
};

constexpr std::array<Binding, 14> kBindings{{
    {platform::kKeySpace, ReplayCommand::kPause, false},
    {platform::kKeyEnter, ReplayCommand::kPause, false},
    {platform::kKeyRight, ReplayCommand::kNextEvent, true},
    {platform::kKeyLeft, ReplayCommand::kPrevEvent, true},
    {platform::kKeyDown, ReplayCommand::kNextHand, true},
    {platform::kKeyUp, ReplayCommand::kPrevHand, true},
    {kKeyEquals, ReplayCommand::kFaster, false},
    {kKeyPadPlus, ReplayCommand::kFaster, false},
    {kKeyMinus, ReplayCommand::kSlower, false},
    {kKeyPadMinus, ReplayCommand::kSlower, false},
    {kKeyHome, ReplayCommand::kHome, false},
    {platform::kKeyEscape, ReplayCommand::kLeave, false},
    {platform::kKeyBackspace, ReplayCommand::kLeave, false},
    {kKeyV, ReplayCommand::kToggleView, false},
}};

// Bit masks within the buttons value, not button numbers.
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;

}  // namespace

void ReplayKeys::hold_all(const std::uint8_t (&keys)[platform::kKeyCount], int buttons) {
    for (int k = 0; k < platform::kKeyCount; ++k) was_[static_cast<std::size_t>(k)] = keys[k];
    was_buttons_ = buttons;
    repeat_key_ = -1;
    primed_ = true;
}

std::vector<ReplayCommand> ReplayKeys::read(const std::uint8_t (&keys)[platform::kKeyCount],
                                            int buttons, int now_ms) {
    std::vector<ReplayCommand> out;
    // Without an earlier frame, a key already held would look newly pressed, so this call returns
    // no commands.
    if (!primed_) {
        hold_all(keys, buttons);
        return out;
    }
    const auto down = [&](int k) { return keys[k] != 0; };
    const auto pressed = [&](int k) { return keys[k] != 0 && was_[static_cast<std::size_t>(k)] == 0; };
    const bool shift = down(platform::kKeyLeftShift) || down(platform::kKeyRightShift);
    for (const Binding& b : kBindings) {
        if (pressed(b.key)) {
            out.push_back(b.command);
            if (b.repeats) {
                // The latest arrow pressed takes over the repeat. Pressed at 1000 ms, it fires at
                // once, again from 1400 ms, then from 1490 ms if frames keep pace.
                repeat_key_ = b.key;
                repeat_at_ = now_ms + kRepeatDelayMs;
            }
        }
    }
    // The controller's shoulders arrive as Tab and Shift-Tab.
    if (pressed(platform::kKeyTab)) out.push_back(shift ? ReplayCommand::kSlower : ReplayCommand::kFaster);
    if (repeat_key_ >= 0) {
        if (!down(repeat_key_)) {
            repeat_key_ = -1;
        } else if (now_ms - repeat_at_ >= 0) {
            for (const Binding& b : kBindings) {
                if (b.key == repeat_key_) out.push_back(b.command);
            }
            // Counting from now rather than from the old due time means a slow frame yields one
            // repeat, not a burst of missed ones.
            repeat_at_ = now_ms + kRepeatIntervalMs;
        }
    }
    // Keeps the bits set now but not last frame, so a held button fires once: 3 after 1 leaves 2,
    // the right button.
    const int clicked = buttons & ~was_buttons_;
    if ((clicked & kMouseLeft) != 0) out.push_back(ReplayCommand::kPause);
    if ((clicked & kMouseRight) != 0) out.push_back(ReplayCommand::kLeave);
    for (int k = 0; k < platform::kKeyCount; ++k) was_[static_cast<std::size_t>(k)] = keys[k];
    was_buttons_ = buttons;
    return out;
}

std::vector<ReplayCommand> ReplayKeys::read_platform() {
    std::uint8_t keys[platform::kKeyCount] = {};
    platform::key_states(keys);
    return read(keys, platform::mouse_buttons(), platform::now_ms());
}

}  // namespace replay
