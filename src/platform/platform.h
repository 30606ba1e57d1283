// The one layer through which the game reaches the screen, sound, input, clock and data files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Image, mask and sound handles: -1 is invalid. File handles: 0 is invalid.
using Handle = int;
inline constexpr Handle kInvalidHandle = -1;

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// ---- set-up ------------------------------------------------------------

// The longest side of a picture the renderer is handed.
inline constexpr int kMaxPictureSide = 8192;

// How a window draws. kAuto draws with SDL's software renderer where any GL would be drawn in
// software anyway (no GPU behind the X server, or Mesa told to), else on the GPU.
enum class Renderer { kAuto, kGpu, kSoftware };
// "auto", "gpu", "software"; false for anything else.
bool parse_renderer(std::string_view text, Renderer& out);
const char* renderer_name(Renderer renderer);

struct Options {
    bool headless = false;      // dummy video/audio, virtual clock, no window
    bool windowed = true;
    std::string data_root;      // folder holding graphic/, sound/, music/, data/, other/
    std::string archive_key;    // empty: $MOSAIQ_ARCHIVE_KEY, else the data set's default key
    // Pictures of the data set with a longer side are refused; it can only be lowered.
    int max_picture_side = kMaxPictureSide;
    Renderer renderer = Renderer::kAuto;   // a window's; headless always draws in software
};

// Stores the options; call before init. Also mounts the data root for the file layer.
bool configure(const Options& options);
const Options& options();

void set_window_caption(std::string_view utf8);
// A picture of the data set shown as the window's icon; applied when the window opens.
void set_window_icon(std::string_view path);
// Only the first 12 characters count. Kept for the archive reader; a plain zip ignores it.
void set_archive_key(std::string_view key);
// The key the data set's archives are opened with: a setting, not a constant in the code.
std::string archive_key();
// 0 on success. Only 800 x 600 is supported.
int set_screen_mode(int width, int height, int depth, int refresh_rate);
// Window or borderless full screen; may be called before or after init. An open window
// switches in place: nothing is created or loaded again. 0 on success, -1 on failure.
int set_window_mode(bool windowed);
bool windowed();
// 0 on success, -1 on failure; succeeds at once when already initialised.
int init();
bool is_initialised();
void shutdown();
// Handles window events once; -1 once the window has been closed, else 0.
// In a window it also paces the loop to the display refresh so an idle game sleeps.
int process_messages();
void show_mouse(bool visible);
// Desktop commands the player gave since the last message pump; the shell acts on them.
// The keys behind them never reach the game's own input.
struct DesktopRequests {
    bool toggle_full_screen = false;  // Alt+Enter or F11
    bool toggle_mute = false;         // M
    bool screenshot = false;          // F12
    bool toggle_hint = false;         // H: the waits hint on the battle table
};
DesktopRequests take_desktop_requests();
// Exit status of a game whose display went away (the X server crashed or was shut down).
inline constexpr int kExitDisplayLost = 1;
// Told once, in words, when the display goes away under the window; the program then ends at
// once with kExitDisplayLost, without exit-time destructors (each would wait on the dead
// display). Make no platform call in it. Without it the words go to stderr as one line.
void on_display_lost(std::function<void(const std::string& why)> words);
// Last failure of the platform in words, for the single stderr line at start-up.
const std::string& last_error();
void clear_last_error();

// ---- files (backslash paths under the data root; plain folder or zip) ----

// Mounts a data root for the file layer alone (tools and tests need no screen).
bool mount_data_root(const std::string& root);
void unmount_data_root();
// Mounts a zip held in memory as one asset folder ("graphic", "data", ...), ahead of the data
// root's own files; the fuzz targets hand the file layer each input this way, with no file to
// write. The bytes are copied. Mounting the same folder again replaces the archive, unless a
// file of it is still open; bytes no reader takes leave the folder without one.
// unmount_data_root() drops it with the rest.
bool mount_archive_bytes(std::string_view folder, std::string_view zip);
std::int64_t file_size(std::string_view path);   // -1 when missing
int file_open(std::string_view path);            // 0 on failure
// Reads one line without its CR LF; a Shift-JIS double-byte character is never split.
// 0 on success, -1 at the end of the file or on error.
int file_read_line(int file, std::string& line);
bool file_eof(int file);                         // true at the end, or for a bad handle
int file_close(int file);                        // 0 on success
std::optional<std::string> read_file(std::string_view path);
bool file_exists(std::string_view path);
// Changes whenever what the data paths read may change: a data root or an archive is mounted
// or unmounted.
std::uint64_t mount_generation();

// ---- text encoding ----
std::string cp932_to_utf8(std::string_view cp932);   // invalid bytes become U+FFFD
std::string utf8_to_cp932(std::string_view utf8);    // unmappable characters become '?'
std::size_t cp932_length(std::string_view utf8);

// ---- images and drawing ----

int load_image(std::string_view path);
// Starts decoding pictures the first screen shows on threads of their own while the window
// opens; the first load_image of each takes the result. Whatever fails there is loaded the
// usual way, so its load reports it as ever.
void decode_ahead(std::initializer_list<std::string_view> paths);
// Splits an image into `count` cells of w x h, `columns` across; fills `out` (resized). 0 / -1.
int load_split_image(std::string_view path, int count, int columns, int rows, int w, int h,
                     std::vector<Handle>& out);
Handle derive_image(int x, int y, int w, int h, Handle source);
Handle make_image(int w, int h);                 // off-screen image, filled transparent
// Copies the screen rectangle (x1, y1)-(x2, y2) into `image` at its top-left. 0 / -1.
int copy_screen(int x1, int y1, int x2, int y2, Handle image);
int delete_image(Handle image);                  // 0 / -1
int image_size(Handle image, int& w, int& h);    // 0 / -1

int draw_image(int x, int y, Handle image, bool transparent);
int draw_stretched(int x1, int y1, int x2, int y2, Handle image, bool transparent);
int draw_rotated(int cx, int cy, double scale, double angle_radians, Handle image,
                 bool transparent);
int draw_sub_image(int dx, int dy, int sx, int sy, int w, int h, Handle image,
                   bool transparent);
enum class Sampling { kNearest = 0, kBilinear = 1 };
void set_sampling(Sampling mode);
void set_brightness(int r, int g, int b);        // each clamped to 0..255
std::uint32_t colour(int r, int g, int b);       // 0x00RRGGBB
int draw_box(int x1, int y1, int x2, int y2, std::uint32_t colour, bool filled);
void set_transparent_colour(int r, int g, int b);

// Confining drawing to a region: the white mask blocks, the black mask lets drawing through.
int create_mask_screen();
int delete_mask_screen();
Handle load_mask(std::string_view path);
int draw_mask(int x1, int y1, int x2, int y2, Handle mask);

int present();
bool save_screenshot(const std::string& png_path);   // the back buffer as PNG

// While one lives, drawing shows and records nothing and no screen copy or present happens,
// yet everything drawn is made ready: texts are rendered into the text cache, pictures
// decoded. A screen rehearses a panel in idle time, and the frame that shows it renders no
// text. They nest.
class Rehearsal {
public:
    Rehearsal();
    ~Rehearsal();
    Rehearsal(const Rehearsal&) = delete;
    Rehearsal& operator=(const Rehearsal&) = delete;
};

// ---- text (UTF-8) ----
int set_font_face(std::string_view face);        // 0 / -1
// Starts finding the font file of `face` on a thread of its own, so that fontconfig's start
// (its configuration and caches) overlaps the window's; set_font_face of that face waits for it.
void look_up_font_face(std::string_view face);
int set_font_size(int size);                     // 0 / -1
int font_size();
int text_width(std::string_view utf8);
int draw_text(int x, int y, std::string_view utf8, std::uint32_t colour, std::uint32_t edge);

// ---- sound ----
Handle load_sound(std::string_view path, int buffers);
enum class PlayMode { kOnce, kLoop };
int play_sound(Handle sound, PlayMode mode);     // 0 / -1
int stop_sound(Handle sound);                    // 0 / -1
int sound_playing(Handle sound);                 // 1, 0, or -1 on error
int release_all_sounds();                        // 0 / -1
int last_sound_playing();                        // 1 / 0
// False when no sound device opened, not even the silent one: sounds then load and play as
// silent stand-ins, so the game runs on without them.
bool sound_device_open();
// True when the real device failed and the silent dummy device plays instead.
bool sound_fallback_used();
void set_music_volume(int percent);    // 0..100, clamped
void set_effects_volume(int percent);  // 0..100, clamped
void set_muted(bool muted);            // keeps the volumes for unmuting
bool muted();
// While on (the default), the music is silent whenever the window does not have the focus.
void set_focus_mute(bool on);

// ---- input ----
inline constexpr int kKeyCount = 256;
// Scan-code numbering; extended keys at code + 128.
enum Key : int {
    kKeyEscape = 1, kKeyBackspace = 14, kKeyTab = 15, kKeyEnter = 28, kKeyLeftShift = 42,
    kKeyZ = 44, kKeyX = 45, kKeyRightShift = 54, kKeySpace = 57,
    kKeyUp = 200, kKeyLeft = 203, kKeyRight = 205, kKeyDown = 208,
};
void key_states(std::uint8_t (&states)[kKeyCount]);   // 1 = down
bool key_down(int key);
void mouse_position(int& x, int& y);             // back-buffer pixels
int mouse_buttons();                             // 1 left, 2 right, bits combine

// ---- time and randomness ----
int now_ms();                                    // 31-bit millisecond counter
void wait_ms(int ms);                            // keeps the window responsive
void seed_random(std::uint32_t seed);
int random(int n);                               // uniform 0..n; 0 for n <= 0

// ---- test seams (headless) ----
namespace testing {
// Replaces the random source; nullptr restores the seeded generator.
void script_random(std::function<int(int)> source);
void set_key(int key, bool down);
void release_all_keys();
// Makes every switch between window and full screen fail until turned off again.
void fail_window_switch(bool on);
void set_mouse(int x, int y, int buttons);
void advance_clock(int ms);
void set_clock(int ms);
// Pictures that loads took from the workers of decode_ahead since the start.
long pictures_decoded_ahead();
// Textures made for off-screen images since the start (not those reused), and those kept.
long off_screen_textures_made();
std::size_t spare_textures();
// Whether drawing this image as transparent copies it without blending (nothing in its
// picture is see-through); decodes the picture if it was not yet.
bool copied_unblended(Handle image);

struct DrawCall {
    std::string op;           // "image", "stretch", "rotate", "sub", "box", "text", "mask", "present"
    std::string image;        // file of the image drawn ("" for off-screen images)
    int x = 0, y = 0, w = 0, h = 0;
    double angle = 0.0;
    int r = 255, g = 255, b = 255;   // brightness, or the box/text colour
    std::string text;
    bool filled = false;
};
void record_draws(bool on);                    // also clears the record
const std::vector<DrawCall>& draws();
void clear_draws();
// Texts rendered (not drawn from the cache) since start-up, and the texts the cache holds.
long texts_rendered();
std::size_t texts_held();
// Back-buffer pixel as 0x00RRGGBB.
std::uint32_t pixel(int x, int y);
// Frames actually shown in the window since start-up (presents may be merged per refresh).
long shown_frames();
int refresh_rate();
// The next init finds no sound device at all, as on a machine without one.
void fail_sound_device(bool fail);
// The music and effect volumes as applied to the mixer, 0..128.
int applied_music_volume();
int applied_effects_volume();
// Milliseconds spent asleep in waits and message pumps since the program started: what a
// frame took beyond that is work.
double slept_ms();
// Timed pauses (wait_ms) the game made in a window since the program started.
long timed_waits();
// Successful platform initialisations since the program started.
long initialisations();
// Game controllers currently open.
int open_controllers();
// SDL's name of the renderer drawing now ("software", "opengl", ...); "" before init.
std::string renderer_driver();
}  // namespace testing

}  // namespace platform
