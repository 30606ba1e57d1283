// Keyboard, mouse and game controllers over SDL2, and their test stand-ins.
#include <algorithm>

#include "platform/platform_internal.h"

namespace platform {

// SDL scan codes to the game's scan-code set 1 numbering (extended keys at code + 128).
int game_key_of(SDL_Scancode sc) {
    // Both numberings run without gaps over these two ranges, so an offset is enough:
    // SDL_SCANCODE_3 gives 2 + 2 = 4 and F10 gives 59 + 9 = 68. The 0 key, F11 and F12 don't
    // continue their runs in the same way and have cases of their own below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 2 + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return 59 + (sc - SDL_SCANCODE_F1);
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: return 1;
        case SDL_SCANCODE_0: return 11;
        case SDL_SCANCODE_MINUS: return 12;
        case SDL_SCANCODE_EQUALS: return 13;
        case SDL_SCANCODE_BACKSPACE: return 14;
        case SDL_SCANCODE_TAB: return 15;
        case SDL_SCANCODE_Q: return 16;
        case SDL_SCANCODE_W: return 17;
        case SDL_SCANCODE_E: return 18;
        case SDL_SCANCODE_R: return 19;
        case SDL_SCANCODE_T: return 20;
        case SDL_SCANCODE_Y: return 21;
        case SDL_SCANCODE_U: return 22;
        case SDL_SCANCODE_I: return 23;
        case SDL_SCANCODE_O: return 24;
        case SDL_SCANCODE_P: return 25;
        case SDL_SCANCODE_LEFTBRACKET: return 26;
        case SDL_SCANCODE_RIGHTBRACKET: return 27;
        case SDL_SCANCODE_RETURN: return 28;
        case SDL_SCANCODE_LCTRL: return 29;
        case SDL_SCANCODE_A: return 30;
        case SDL_SCANCODE_S: return 31;
        case SDL_SCANCODE_D: return 32;
        case SDL_SCANCODE_F: return 33;
        case SDL_SCANCODE_G: return 34;
        case SDL_SCANCODE_H: return 35;
        case SDL_SCANCODE_J: return 36;
        case SDL_SCANCODE_K: return 37;
        case SDL_SCANCODE_L: return 38;
        case SDL_SCANCODE_SEMICOLON: return 39;
        case SDL_SCANCODE_APOSTROPHE: return 40;
        case SDL_SCANCODE_GRAVE: return 41;
        case SDL_SCANCODE_LSHIFT: return 42;
        case SDL_SCANCODE_BACKSLASH: return 43;
        case SDL_SCANCODE_Z: return 44;
        case SDL_SCANCODE_X: return 45;
        case SDL_SCANCODE_C: return 46;
        case SDL_SCANCODE_V: return 47;
        case SDL_SCANCODE_B: return 48;
        case SDL_SCANCODE_N: return 49;
        case SDL_SCANCODE_M: return 50;
        case SDL_SCANCODE_COMMA: return 51;
        case SDL_SCANCODE_PERIOD: return 52;
        case SDL_SCANCODE_SLASH: return 53;
        case SDL_SCANCODE_RSHIFT: return 54;
        case SDL_SCANCODE_KP_MULTIPLY: return 55;
        case SDL_SCANCODE_KP_MINUS: return 74;
        case SDL_SCANCODE_KP_PLUS: return 78;
        case SDL_SCANCODE_LALT: return 56;
        case SDL_SCANCODE_SPACE: return 57;
        case SDL_SCANCODE_CAPSLOCK: return 58;
        case SDL_SCANCODE_F11: return 87;
        case SDL_SCANCODE_F12: return 88;
        // An extended key takes the code of its plain twin plus 128: Enter 28 becomes 156 here,
        // and left Ctrl 29 becomes 157 for the right one.
        case SDL_SCANCODE_KP_ENTER: return 156;
        case SDL_SCANCODE_RCTRL: return 157;
        case SDL_SCANCODE_KP_DIVIDE: return 181;
        case SDL_SCANCODE_RALT: return 184;
        case SDL_SCANCODE_HOME: return 199;
        case SDL_SCANCODE_UP: return 200;
        case SDL_SCANCODE_PAGEUP: return 201;
        case SDL_SCANCODE_LEFT: return 203;
        case SDL_SCANCODE_RIGHT: return 205;
        case SDL_SCANCODE_END: return 207;
        case SDL_SCANCODE_DOWN: return 208;
        case SDL_SCANCODE_PAGEDOWN: return 209;
        case SDL_SCANCODE_INSERT: return 210;
        case SDL_SCANCODE_DELETE: return 211;
        // Keys the game has no number for; key_states tests for the negative value before it
        // indexes with it.
        default: return -1;
    }
}

namespace {

// Before initialisation and in headless runs this is false, and key_states, mouse_position and
// mouse_buttons answer from the test values in the state instead of asking SDL.
bool uses_real_input() {
    const auto& s = state();
    return s.initialised && !s.opts.headless;
}

// Held controller buttons (and the left stick as arrows) as game keys.
void add_controller_keys(std::uint8_t (&states)[kKeyCount]) {
    auto& s = state();
    // A copy, so what is held at this moment counts for this call alone and the recorded presses
    // stay as they were. A key recorded there reads as down even if its button is up again by now.
    std::array<std::uint8_t, kKeyCount> keys = s.pressed_pad_keys;
    constexpr Sint16 kStickDeadZone = 16000;  // of 32767
    for (SDL_GameController* pad : s.controllers) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0) {
                press_pad_keys(keys, static_cast<Uint8>(b));
            }
        }
        const Sint16 x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        const Sint16 y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        // The comparisons are strict, so 16000 itself still counts as centred. SDL's vertical axis
        // grows downwards, hence negative y is up. A diagonal beyond the dead zone on both axes
        // holds two arrows at once.
        if (x < -kStickDeadZone) keys[kKeyLeft] = 1;
        if (x > kStickDeadZone) keys[kKeyRight] = 1;
        if (y < -kStickDeadZone) keys[kKeyUp] = 1;
        if (y > kStickDeadZone) keys[kKeyDown] = 1;
    }
    // Merged by setting only: an idle controller must not release a key the keyboard or a test
    // holds down.
    for (int key = 0; key < kKeyCount; ++key) {
        if (keys[static_cast<std::size_t>(key)] != 0) states[key] = 1;
    }
}

}  // namespace

// Builds the table in layers: test keys or the keyboard first, then controllers, then the
// swallowed keys taken out. The order matters, since each later layer works on what the earlier
// ones left.
void key_states(std::uint8_t (&states)[kKeyCount]) {
    auto& s = state();
    if (!uses_real_input()) {
        std::copy(s.test_keys.begin(), s.test_keys.end(), states);
    } else {
        // The caller's array may be uninitialised, as key_down's is, and the loops below write
        // only ones.
        std::fill(std::begin(states), std::end(states), std::uint8_t{0});
        int count = 0;
        const Uint8* sdl = SDL_GetKeyboardState(&count);
        for (int sc = 0; sc < count; ++sc) {
            if (sdl[sc] == 0) continue;
            const int key = game_key_of(static_cast<SDL_Scancode>(sc));
            if (key >= 0 && key < kKeyCount) states[key] = 1;
        }
        // A recorded press counts even when SDL's snapshot already shows the key up, so a short
        // tap between two polls can still be seen.
        for (int key = 0; key < kKeyCount; ++key) {
            if (s.pressed_keys[static_cast<std::size_t>(key)] != 0) states[key] = 1;
        }
        // The keypad Enter confirms like the main one.
        if (states[156] != 0) states[kKeyEnter] = 1;
    }
    // Tests initialised rather than uses_real_input(), so controllers attached by a headless test
    // reach the game too.
    if (s.initialised) add_controller_keys(states);
    // Last, so that a swallowed key stays hidden whichever source reported it.
    for (int key = 0; key < kKeyCount; ++key) {
        if (s.swallowed_keys[static_cast<std::size_t>(key)] != 0) states[key] = 0;
    }
}

// Reading clears the requests, so each is handed out once; a caller that drops the result loses
// them.
DesktopRequests take_desktop_requests() {
    auto& s = state();
    const DesktopRequests r = s.requests;
    s.requests = DesktopRequests{};
    return r;
}

void open_controller(int device_index) {
    auto& s = state();
    if (SDL_IsGameController(device_index) == SDL_FALSE) return;
    // Headless runs are tests: only the controllers they attach themselves count.
    if (s.opts.headless && SDL_JoystickIsVirtual(device_index) == SDL_FALSE) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    // SDL counts repeated opens of one device. A second entry here would outlive close_controller,
    // which removes just the first match.
    for (SDL_GameController* pad : s.controllers) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    }
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index))
        s.controllers.push_back(pad);
}

// Takes the instance id, not the device index open_controller gets: indices shift as devices come
// and go. An id that isn't open is ignored.
void close_controller(SDL_JoystickID id) {
    auto& pads = state().controllers;
    for (auto it = pads.begin(); it != pads.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            SDL_GameControllerClose(*it);
            pads.erase(it);
            // The erase invalidates the iterator, so the loop must not go on.
            return;
        }
    }
}

void close_controllers() {
    auto& s = state();
    for (SDL_GameController* pad : s.controllers) SDL_GameControllerClose(pad);
    s.controllers.clear();
    // Presses recorded from controllers now closed would otherwise still show up in key_states.
    s.pressed_pad_keys.fill(0);
}

// Builds the whole table for one key, with the same layers as key_states; to test several keys,
// call key_states once.
bool key_down(int key) {
    if (key < 0 || key >= kKeyCount) return false;
    std::uint8_t states[kKeyCount];
    key_states(states);
    return states[key] != 0;
}

void mouse_position(int& x, int& y) {
    auto& s = state();
    if (!uses_real_input()) {
        x = s.test_mouse_x;
        y = s.test_mouse_y;
        return;
    }
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    // Window points to renderer pixels (they differ on high-DPI screens), then to the
    // back buffer through the letterbox.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(s.window, &ww, &wh);
    const int ow = s.output_w, oh = s.output_h;
    // Example: a 1000-point-wide window with 2000 pixels of output and a letterbox 1600 wide at x
    // = 200. Point 500 becomes pixel 1000, then (1000 - 200) * 800 / 1600 = 400, the middle of the
    // back buffer.
    const double px = ww > 0 ? wx * static_cast<double>(ow) / ww : wx;
    const double py = wh > 0 ? wy * static_cast<double>(oh) / wh : wy;
    const SDL_Rect& lb = s.letterbox;
    // Nothing is clamped: over the left bar, pixel 100 in that example gives -50, so callers must
    // expect positions outside the screen. An empty letterbox yields 0 instead of a division by
    // zero.
    x = lb.w > 0 ? static_cast<int>((px - lb.x) * kScreenWidth / lb.w) : 0;
    y = lb.h > 0 ? static_cast<int>((py - lb.y) * kScreenHeight / lb.h) : 0;
}

int mouse_buttons() {
    auto& s = state();
    if (!uses_real_input()) return s.test_mouse_buttons;
    const Uint32 b = SDL_GetMouseState(nullptr, nullptr);
    // Starts from the recorded presses, so a click already released can still be reported.
    int mask = s.pressed_buttons;
    if ((b & SDL_BUTTON_LMASK) != 0) mask |= 1;
    // SDL's own mask has the middle button at 2 and the right at 4, the reverse of the game's, so
    // the bits can't be passed through: left and right together are 5 in SDL and 3 here.
    if ((b & SDL_BUTTON_RMASK) != 0) mask |= 2;
    if ((b & SDL_BUTTON_MMASK) != 0) mask |= 4;
    return mask;
}

}  // namespace platform
