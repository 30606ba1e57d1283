// Window, frame pacing, clock and randomness over SDL2.
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/platform_internal.h"

namespace platform {

State& first_state() {
    static State s;
    the_state = &s;
    return s;
}

// The font table holds raw SDL_ttf fonts: dropping it unclosed at exit would lose them.
State::~State() {
    if (initialised) shutdown();
}

void set_error(std::string message) { state().error = std::move(message); }

const std::string& last_error() { return state().error; }
void clear_last_error() { state().error.clear(); }

bool configure(const Options& options) {
    auto& s = state();
    s.opts = options;
    s.windowed = options.windowed;
    if (options.data_root.empty()) return true;
    return mount_data_root(options.data_root);
}

const Options& options() { return state().opts; }

void set_window_caption(std::string_view utf8) {
    auto& s = state();
    s.caption = std::string(utf8);
    if (s.window != nullptr) SDL_SetWindowTitle(s.window, s.caption.c_str());
}

void set_window_icon(std::string_view path) { state().icon_path = std::string(path); }

int set_screen_mode(int width, int height, int /*depth*/, int refresh_rate) {
    // The game is laid out for one back-buffer size; the window scales it.
    if (width != kScreenWidth || height != kScreenHeight) {
        set_error("unsupported screen size " + std::to_string(width) + "x" + std::to_string(height));
        return -1;
    }
    if (refresh_rate > 0) state().refresh_hz = refresh_rate;
    return 0;
}

bool windowed() { return state().windowed; }

int set_window_mode(bool windowed) {
    auto& s = state();
    if (s.test_fail_window_switch) {
        set_error("cannot switch window mode: refused for a test");
        return -1;
    }
    s.windowed = windowed;
    if (s.window == nullptr) return 0;
    const Uint32 flags = windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(s.window, flags) != 0) {
        set_error(std::string("cannot switch window mode: ") + SDL_GetError());
        return -1;
    }
    present_now();
    return 0;
}

namespace {

bool create_back_buffer() {
    auto& s = state();
    s.back = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               kScreenWidth, kScreenHeight);
    if (s.back == nullptr) {
        set_error(std::string("cannot create the back buffer: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(s.back, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(s.renderer, s.back);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    return true;
}

// The first window size: 800 x 600 when it fits the display, the largest whole multiple of it
// on large displays (the picture stays sharp), a 4:3 size that fits on small ones.
SDL_Point first_window_size() {
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return SDL_Point{kScreenWidth, kScreenHeight};
    constexpr int kFrameAllowance = 48;  // title bar and borders, in points
    const int room_w = usable.w;
    const int room_h = usable.h - kFrameAllowance;
    const int scale = std::min(room_w / kScreenWidth, room_h / kScreenHeight);
    if (scale >= 1) return SDL_Point{kScreenWidth * scale, kScreenHeight * scale};
    int w = std::min(room_w, room_h * kScreenWidth / kScreenHeight);
    w = std::max(w, kScreenWidth / 4);
    return SDL_Point{w, w * kScreenHeight / kScreenWidth};
}

bool create_window() {
    auto& s = state();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!s.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const SDL_Point size = first_window_size();
    s.window = SDL_CreateWindow(s.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                size.x, size.y, flags);
    if (s.window == nullptr) {
        set_error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, kScreenWidth / 4, kScreenHeight / 4);
    if (!s.icon_path.empty()) {
        if (SDL_Surface* icon = decode(s.icon_path)) {
            SDL_SetWindowIcon(s.window, icon);
            SDL_FreeSurface(icon);
        }
    }
    s.renderer = create_window_renderer(s.window, s.opts.renderer);
    if (s.renderer == nullptr) {
        set_error(std::string("cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(s.window), &mode) == 0 &&
        mode.refresh_rate > 0) {
        s.refresh_hz = mode.refresh_rate;
    }
    return true;
}

bool create_headless_target() {
    auto& s = state();
    s.headless_surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (s.headless_surface == nullptr) {
        set_error(std::string("cannot create the off-screen surface: ") + SDL_GetError());
        return false;
    }
    s.renderer = SDL_CreateSoftwareRenderer(s.headless_surface);
    if (s.renderer == nullptr) {
        set_error(std::string("cannot create the software renderer: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

namespace {

// Pictures come and go with every screen, most of them 0.1 to 2 MB. glibc raises its mapping
// threshold to the largest block freed, so once the first screen's pictures were gone the
// later ones were put on the heap, whose holes it keeps: a window's memory grew for an hour.
// A fixed threshold gives each picture a mapping of its own, returned when the picture goes.
void tune_allocator() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

int init() {
    auto& s = state();
    if (s.initialised) return set_window_mode(s.windowed);
    tune_allocator();
    if (s.opts.headless) {
        // Hints, not the environment: the font lookup runs on its own thread by now, and
        // fontconfig reads the environment while setenv may move it.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        set_error(std::string("cannot start SDL: ") + SDL_GetError());
        return -1;
    }
    // SDL has opened the display: from here its loss must end the game, not hang it.
    if (!s.opts.headless) watch_for_display_loss();
    const int img_flags = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(img_flags) & img_flags) != img_flags) {
        set_error(std::string("cannot start the image decoders: ") + IMG_GetError());
        s.ahead.clear();
        SDL_Quit();
        return -1;
    }
    if (TTF_Init() != 0) {
        set_error(std::string("cannot start the font renderer: ") + TTF_GetError());
        s.ahead.clear();
        IMG_Quit();
        SDL_Quit();
        return -1;
    }
    const bool ok = s.opts.headless ? create_headless_target() : create_window();
    if (!ok || !create_back_buffer()) {
        shutdown();
        return -1;
    }
    open_audio();   // silence is no reason to stop the game
    // Game controllers are optional: without the subsystem the keyboard still plays.
    if (s.opts.headless) SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.requests = DesktopRequests{};
    s.swallowed_keys.fill(0);
    s.focused = true;
    s.closed = false;
    s.real_start_ms = SDL_GetTicks64();
    s.next_frame_ms = precise_ms();
    s.pacing_epoch_ms = s.next_frame_ms;
    s.initialised = true;
    ++s.initialisations;
    return 0;
}

bool is_initialised() { return state().initialised; }

void shutdown() {
    auto& s = state();
    close_controllers();
    release_audio();
    release_graphics();
    if (s.back != nullptr) SDL_DestroyTexture(s.back);
    s.back = nullptr;
    if (s.renderer != nullptr) SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
    if (s.window != nullptr) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    if (s.headless_surface != nullptr) SDL_FreeSurface(s.headless_surface);
    s.headless_surface = nullptr;
    if (TTF_WasInit() != 0) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    s.initialised = false;
    s.present_pending = false;
}

void show_mouse(bool visible) {
    if (state().window != nullptr) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

namespace {

int button_bit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

void swallow(int key) { state().swallowed_keys[static_cast<std::size_t>(key)] = 1; }

// A desktop command, or false when the key belongs to the game.
bool desktop_key(const SDL_KeyboardEvent& key) {
    auto& s = state();
    const SDL_Scancode sc = key.keysym.scancode;
    const Uint16 mod = key.keysym.mod;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool other_modifier = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && alt && !other_modifier) {
        // Alt+Enter is not also a confirm.
        swallow(game_key_of(SDL_SCANCODE_RETURN));
        swallow(game_key_of(SDL_SCANCODE_KP_ENTER));
        if (key.repeat == 0) s.requests.toggle_full_screen = true;
        return true;
    }
    if (sc == SDL_SCANCODE_F11 || sc == SDL_SCANCODE_F12 ||
        ((sc == SDL_SCANCODE_M || sc == SDL_SCANCODE_H) && !alt && !other_modifier)) {
        swallow(game_key_of(sc));
        if (key.repeat != 0) return true;
        if (sc == SDL_SCANCODE_F11) s.requests.toggle_full_screen = true;
        if (sc == SDL_SCANCODE_F12) s.requests.screenshot = true;
        if (sc == SDL_SCANCODE_M) s.requests.toggle_mute = true;
        if (sc == SDL_SCANCODE_H) s.requests.toggle_hint = true;
        return true;
    }
    return false;
}

// Game controller buttons stand in for the keys of the same commands.
int game_key_of_button(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return kKeyEnter;
        case SDL_CONTROLLER_BUTTON_B:
            return kKeyEscape;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kKeyUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kKeyDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kKeyLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kKeyRight;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return kKeyTab;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return kKeyTab;  // with shift, below
        // Keys only the replay and the title's offer of it read: X the view, Y the last
        // match, Back the match's start.
        case SDL_CONTROLLER_BUTTON_X:
            return 47;
        case SDL_CONTROLLER_BUTTON_Y:
            return 19;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 199;
        default:
            return -1;
    }
}


void handle_event(const SDL_Event& e) {
    auto& s = state();
    switch (e.type) {
        case SDL_QUIT:
            s.closed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            s.pressed_buttons |= button_bit(e.button.button);
            break;
        case SDL_KEYDOWN: {
            if (desktop_key(e.key)) break;
            const int key = game_key_of(e.key.keysym.scancode);
            if (e.key.repeat == 0 && key >= 0 && key < kKeyCount) {
                s.pressed_keys[static_cast<std::size_t>(key)] = 1;
            }
            break;
        }
        case SDL_KEYUP: {
            const int key = game_key_of(e.key.keysym.scancode);
            if (key >= 0 && key < kKeyCount) s.swallowed_keys[static_cast<std::size_t>(key)] = 0;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            open_controller(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close_controller(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            press_pad_keys(s.pressed_pad_keys, e.cbutton.button);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The window lost its picture; show the back buffer again.
                s.present_pending = true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                s.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                apply_volumes();
            }
            break;
        default:
            break;
    }
}

}  // namespace

void press_pad_keys(std::array<std::uint8_t, kKeyCount>& keys, Uint8 button) {
    const int key = game_key_of_button(button);
    if (key < 0) return;
    keys[static_cast<std::size_t>(key)] = 1;
    if (button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) keys[kKeyLeftShift] = 1;
}

double precise_ms() {
    static const double ticks_per_ms = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    return static_cast<double>(SDL_GetPerformanceCounter()) / ticks_per_ms;
}

double refresh_interval_ms() { return 1000.0 / std::clamp(state().refresh_hz, 30, 240); }

long long refresh_slot(double ms) {
    // A hair of tolerance so that a moment computed as a slot's start falls inside it.
    return static_cast<long long>((ms - state().pacing_epoch_ms) / refresh_interval_ms() + 1e-6);
}

namespace {

// Time kept free of idle decoding before the frame must go on, in ms.
constexpr double kIdleMargin = 2.0;

// Hands back to the system the free pages inside the heaps, at most every few seconds and only
// with time to spare: the renderer's threads each keep a heap of their own, and what screens
// free there stays counted as the game's memory until it is returned. True when it ran.
bool return_free_memory(double left_ms) {
#if defined(__GLIBC__)
    constexpr double kEveryMs = 5000.0;
    constexpr double kNeededMs = 6.0;
    static double last_ms = 0;
    const double now = precise_ms();
    if (left_ms < kNeededMs || now - last_ms < kEveryMs) return false;
    last_ms = now;
    malloc_trim(0);
    return true;
#else
    (void)left_ms;
    return false;
#endif
}

// Waits for events until the precise time `until`, handling what arrives. Between frames
// (`between_frames`) the wait decodes loaded pictures no screen has drawn yet, as long as
// each is expected to fit in the time left, so a screen seldom has to decode when it draws;
// one that cannot fit may hold the next frame back by at most a refresh.
void wait_until(double until, bool between_frames) {
    SDL_Event e;
    for (;;) {
        flush_present_if_due();
        const double now = precise_ms();
        const double left = until - now;
        if (left <= 0) break;
        // Wake for the next refresh too, to show a present that was held back.
        const double next_slot =
            state().pacing_epoch_ms + (refresh_slot(now) + 1) * refresh_interval_ms() - now;
        const double nap = state().present_pending ? std::min(left, next_slot) : left;
        if (between_frames && decode_undecoded(nap - kIdleMargin, refresh_interval_ms())) continue;
        if (between_frames && return_free_memory(nap - kIdleMargin)) continue;
        const double asleep = precise_ms();
        const int woken = SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(nap + 0.999)));
        state().slept_ms += precise_ms() - asleep;
        if (woken != 0) handle_event(e);
    }
    flush_present_if_due();
}

}  // namespace

int process_messages() {
    auto& s = state();
    if (!s.initialised) return s.closed ? -1 : 0;
    // The frame has read its input: presses from here on belong to the next one.
    s.pressed_keys.fill(0);
    s.pressed_pad_keys.fill(0);
    s.pressed_buttons = 0;
    if (s.opts.headless) {
        // A virtual frame: timed pauses of the game pass in frames, not in real time.
        s.virtual_ms += 16;
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) handle_event(e);
        return s.closed ? -1 : 0;
    }
    // Sleep until the next display refresh unless events arrive: an idle game costs nothing,
    // and a screen that redraws every frame is shown at most once per refresh.
    wait_until(s.next_frame_ms, true);
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) handle_event(e);
    const double now = precise_ms();
    // Keep the beat without trying to catch up after a long frame; passes start on the
    // refresh grid, so each one can show its frame.
    const long long slot = std::max(refresh_slot(s.next_frame_ms) + 1, refresh_slot(now) + 1);
    s.next_frame_ms = s.pacing_epoch_ms + static_cast<double>(slot) * refresh_interval_ms();
    flush_present_if_due();
    return s.closed ? -1 : 0;
}

// ---- time and randomness ----

int now_ms() {
    auto& s = state();
    if (s.opts.headless || !s.initialised) return static_cast<int>(s.virtual_ms & 0x7FFFFFFF);
    return static_cast<int>((SDL_GetTicks64() - s.real_start_ms + 1) & 0x7FFFFFFF);
}

void wait_ms(int ms) {
    auto& s = state();
    if (ms <= 0) return;
    if (s.opts.headless || !s.initialised) {
        s.virtual_ms += ms;
        return;
    }
    // What was drawn before the wait is shown during it, once its refresh has come.
    ++s.timed_waits;
    wait_until(precise_ms() + ms, false);
}

void seed_random(std::uint32_t seed) { state().rng.seed_with(seed); }

int random(int n) {
    auto& s = state();
    if (n <= 0) return 0;
    if (s.scripted_random) return std::clamp(s.scripted_random(n), 0, n);
    return static_cast<int>(s.rng.up_to(static_cast<std::uint32_t>(n)));
}

namespace testing {

void script_random(std::function<int(int)> source) { state().scripted_random = std::move(source); }

void set_key(int key, bool down) {
    if (key >= 0 && key < kKeyCount) state().test_keys[static_cast<std::size_t>(key)] = down ? 1 : 0;
}

void release_all_keys() { state().test_keys.fill(0); }

void fail_window_switch(bool on) { state().test_fail_window_switch = on; }

void set_mouse(int x, int y, int buttons) {
    auto& s = state();
    s.test_mouse_x = x;
    s.test_mouse_y = y;
    s.test_mouse_buttons = buttons;
}

void advance_clock(int ms) { state().virtual_ms += ms; }
long initialisations() { return state().initialisations; }
double slept_ms() { return state().slept_ms; }
long timed_waits() { return state().timed_waits; }
int open_controllers() { return static_cast<int>(state().controllers.size()); }
void set_clock(int ms) { state().virtual_ms = ms; }

void record_draws(bool on) {
    auto& s = state();
    s.recording = on;
    s.draws.clear();
}

const std::vector<DrawCall>& draws() { return state().draws; }
void clear_draws() { state().draws.clear(); }

}  // namespace testing

void record(testing::DrawCall call) {
    auto& s = state();
    if (s.recording && s.rehearsals == 0) s.draws.push_back(std::move(call));
}

}  // namespace platform
