// Shared between the platform's own translation units; never included above the platform.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/random_source.h"
#include "platform/text_cache.h"
#include "platform/textures.h"

namespace platform {

void set_error(std::string message);
std::string to_virtual_path(std::string_view path);
void shutdown_files();
// A file of the data set as a stream SDL reads as it goes; null when it cannot be opened.
SDL_RWops* open_stream(std::string_view path);
// Lets go of every music track, which plays from its open file (audio.cpp).
void close_music_streams();

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture a worker thread read and decoded before its first load; no surface when the
// worker left it to the usual load (a missing, broken or doubtful file).
struct DecodedAhead {
    SurfacePtr surface;
    int w = 0, h = 0;
};

// What image handles show: a picture of the data set, decoded when first drawn or earlier in
// a window's idle time (until then only its file's bytes and its size are held), or an
// off-screen image, made at once.
struct Picture {
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    std::string file;             // "" for off-screen images
    std::string bytes;            // the file, until it is decoded
    std::uint32_t key_colour = 0; // the transparent colour when the file was loaded
    int w = 0, h = 0;             // as the file's header declares them
    SDL_Texture* texture = nullptr;
    SurfacePtr decoded;           // decoded ahead, until its texture is made
    std::string failure;          // why the decoder refused the bytes; drawing then fails
    bool opaque = false;          // every pixel's alpha 255: drawn without blending
};
using PicturePtr = std::shared_ptr<Picture>;

struct Image {
    PicturePtr picture;     // shared by an image and the sub-images cut from it
    SDL_Rect source{};      // the part of the picture this handle shows
    std::string file;       // for the draw-call record; "" for off-screen images
    bool target = false;    // off-screen image that can receive screen copies
    bool live = false;
    bool retired = false;   // released by a shutdown: its number is never handed out again
};

struct Mask {
    bool black = false;     // a black mask lets drawing through, a white one blocks it
    bool live = false;
};

struct Sound {
    // Without a sound device a sound is a silent stand-in: neither chunk nor music.
    bool silent = false;
    bool is_music = false;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;   // plays from its open file
    bool live = false;
};

// Rendered texts kept for drawing again. A screen draws a few dozen at a time; a window's
// renderer holds each in a texture of its own, padded, so a long game with 512 of them (new
// points, names and card texts as play goes on) grew for half an hour.
inline constexpr std::size_t kTextCacheLimit = 128;

struct State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();   // a program that ends without shutdown() still closes what is open

    Options opts;
    std::string error;
    bool initialised = false;
    bool windowed = true;
    bool closed = false;
    std::string caption = "Mosaiq";
    std::string icon_path;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* headless_surface = nullptr;
    SDL_Texture* back = nullptr;          // the persistent 800 x 600 back buffer
    bool present_pending = false;
    long long last_present_slot = -1;   // refresh period of the last frame shown
    double pacing_epoch_ms = 0;         // refresh periods are counted from here
    long shown_frames = 0;
    double next_frame_ms = 0;        // precise_ms() at which the next loop pass may start
    int refresh_hz = 60;
    SDL_Rect letterbox{0, 0, kScreenWidth, kScreenHeight};   // in renderer output pixels
    int output_w = kScreenWidth, output_h = kScreenHeight;   // renderer output at the last present

    // Before the images: what their pictures let go of outlives them.
    SpareTextures spare_textures;
    long off_screen_textures_made = 0;
    std::vector<Image> images;
    // Pictures already loaded, by file: several handles of one file share one decoding.
    struct LoadedPicture {
        std::uint64_t mount_generation = 0;
        std::weak_ptr<Picture> picture;
    };
    std::map<std::string, LoadedPicture, std::less<>> loaded_pictures;
    // Loaded and not drawn yet, oldest first: a window decodes them in its idle time.
    std::deque<std::weak_ptr<Picture>> undecoded;
    double decode_ns_per_pixel = 12.0;   // decoding and upload, as measured so far
    // Pictures being decoded ahead, by file, for the data set and key colour given here.
    std::map<std::string, std::future<DecodedAhead>, std::less<>> ahead;
    std::uint64_t ahead_generation = 0;
    std::uint32_t ahead_key_colour = 0;
    long taken_ahead = 0;
    std::vector<Mask> masks;
    bool mask_active = false;
    SDL_Rect allowed{0, 0, kScreenWidth, kScreenHeight};   // drawing reaches only this
    bool allowed_empty = false;

    int bright_r = 255, bright_g = 255, bright_b = 255;
    Sampling sampling = Sampling::kNearest;
    std::uint32_t key_colour = 0x00FF00;

    std::string font_file;
    std::string font_lookup_face;          // the face look_up_font_face is finding
    std::future<std::string> font_lookup;  // its file, or "" when none fits
    int font_size = 10;
    std::map<int, TTF_Font*> fonts;
    TextCache texts{kTextCacheLimit};
    long texts_rendered = 0;   // by SDL_ttf since start-up
    int rehearsals = 0;        // Rehearsal objects alive: drawing shows and records nothing

    bool audio_open = false;
    bool audio_fallback = false;  // the real device failed; the dummy one plays
    bool fail_audio_for_test = false;
    std::vector<Sound> sounds;
    int last_channel = -1;
    int silent_music = -1;   // silent stand-in track "playing", or -1
    int music_volume = 100;  // percent
    int effects_volume = 100;
    bool muted = false;
    bool focus_mute = true;
    bool focused = true;

    DesktopRequests requests;
    // Keys that gave a desktop command stay hidden from the game until released.
    std::array<std::uint8_t, kKeyCount> swallowed_keys{};
    std::vector<SDL_GameController*> controllers;
    // Controller buttons pressed since the last message pump, as game keys.
    std::array<std::uint8_t, kKeyCount> pressed_pad_keys{};
    long initialisations = 0;

    std::array<std::uint8_t, kKeyCount> test_keys{};
    int test_mouse_x = 0, test_mouse_y = 0, test_mouse_buttons = 0;
    bool test_fail_window_switch = false;
    // Presses seen since the last message pump: a tap shorter than a frame still counts.
    std::array<std::uint8_t, kKeyCount> pressed_keys{};
    int pressed_buttons = 0;

    double slept_ms = 0;           // in SDL's event waits, for the frame timings of benchmarks
    long timed_waits = 0;          // wait_ms calls in a window: the game's own timed pauses
    std::int64_t virtual_ms = 1;   // like the real clock, never 0 (0 marks "not due")
    std::uint64_t real_start_ms = 0;

    RandomSource rng{12345u};
    std::function<int(int)> scripted_random;

    bool recording = false;
    std::vector<testing::DrawCall> draws;
};

// The one State, made on first use. The clock and the random draws ask for it thousands of
// times a match, so after the first call it is reached through a plain pointer, without the
// first-use check of a function's static.
State& first_state();
inline State* the_state = nullptr;
inline State& state() { return the_state != nullptr ? *the_state : first_state(); }
void record(testing::DrawCall call);
void release_graphics();
// Drops the rendered texts and closes the fonts (text.cpp); before the renderer goes.
void release_text();
// Points the renderer at the back buffer with the mask's clipping; false when nothing can
// show (the mask covers all, or a rehearsal is on).
bool target_back();
void release_audio();
bool open_audio();
void apply_volumes();
void open_controller(int device_index);
void close_controller(SDL_JoystickID id);
void close_controllers();
// The game's key number of an SDL scan code; -1 for a key the game does not know.
int game_key_of(SDL_Scancode sc);
// Marks the keys a game-controller button stands for as pressed.
void press_pad_keys(std::array<std::uint8_t, kKeyCount>& keys, Uint8 button);
void present_now();
// From here on a broken connection to the X server ends the program (display_loss.cpp).
void watch_for_display_loss();
// The renderer of the window, as the options choose it (renderer_choice.cpp); null with
// SDL's error when none could be made.
SDL_Renderer* create_window_renderer(SDL_Window* window, Renderer setting);
// Milliseconds on the high-resolution clock, for pacing to the display.
double precise_ms();
double refresh_interval_ms();
long long refresh_slot(double ms);   // which refresh period a moment falls in
// Shows a pending present once a refresh interval has passed since the last one.
void flush_present_if_due();
// A file of the data set as an ARGB surface; with `see_through_key`, key-colour pixels get
// alpha 0 (what only looks at the colours can skip that pass).
SDL_Surface* decode(std::string_view path, bool see_through_key = true);
// The live image of a handle, or null.
Image* image_at(Handle h);
// The texture of an image, its picture decoded first if it is not yet; null (with the reason
// as the last error) when the picture cannot be decoded.
SDL_Texture* texture_of(const Image& image);
// Decodes pictures loaded but not drawn yet while that is expected to take at most
// `budget_ms`, the first one even when it runs over by up to `stretch_ms`; false when none
// was decoded.
bool decode_undecoded(double budget_ms, double stretch_ms);

}  // namespace platform
