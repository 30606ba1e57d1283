// The settings file (key = value lines) and the screenshot file names.
#include "app/desktop_settings.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/private_files.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// An unset variable and one set to nothing both come back as "", so callers need only test for
// empty.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

// XDG paths must be absolute; a relative one is ignored.
std::string absolute_env(const char* name) {
    std::string v = env(name);
    return !v.empty() && v.front() == '/' ? v : std::string();
}

// An absolute XDG_CONFIG_HOME wins, then $HOME/.config. The result is "" when neither holds an
// absolute path, and callers must check for that before appending to it.
std::string config_home() {
    std::string xdg = absolute_env("XDG_CONFIG_HOME");
    if (!xdg.empty()) return xdg;
    const std::string home = absolute_env("HOME");
    return home.empty() ? std::string() : home + "/.config";
}

// The result is a view into the caller's text, so it lasts only as long as that text does.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Takes one to three digits and nothing else, so v stays at or below 999 and cannot overflow.
// "007" gives 7, while "101", "-5" and "50%" fail. `out` is written only on success.
bool parse_percent(std::string_view text, int& out) {
    if (text.empty() || text.size() > 3) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > 100) return false;
    out = v;
    return true;
}

bool parse_flag(std::string_view text, bool& out) {
    static constexpr std::array<std::string_view, 4> kOn{"true", "yes", "on", "1"};
    static constexpr std::array<std::string_view, 4> kOff{"false", "no", "off", "0"};
    for (auto w : kOn) {
        // The comma operator stores the flag, then returns true for "word recognised". In the
        // second loop this keeps a valid "off" from looking like a failed parse.
        if (text == w) return out = true, true;
    }
    for (auto w : kOff) {
        if (text == w) return out = false, true;
    }
    return false;
}

// The first problem of one line, or "" when the line is sound (it then updates `s`). A value
// that is only left at its default goes to `ignored` instead.
std::string apply_line(std::string_view line, DesktopSettings& s, std::string& ignored) {
    // This runs before comments are skipped, so a non-ASCII byte inside a # line is a problem too.
    // The unsigned type matters: as a signed char, bytes from 0x80 up would be negative and miss
    // the upper test.
    for (unsigned char c : line) {
        if ((c < 0x20 && c != '\t') || c >= 0x7F) return "unexpected byte in the file";
    }
    line = trim(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') return {};
    // The first '=' splits the line, so any later one belongs to the value.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "expected key = value";
    const std::string_view key = trim(line.substr(0, eq));
    const std::string_view value = trim(line.substr(eq + 1));
    const std::string quoted = "'" + std::string(value) + "'";
    if (key == "music_volume" || key == "effects_volume") {
        // The reference lets one branch serve both keys. When a key is repeated, the last line
        // wins.
        int& slot = key == "music_volume" ? s.music_volume : s.effects_volume;
        if (!parse_percent(value, slot)) {
            return std::string(key) + " needs a number from 0 to 100, not " + quoted;
        }
        return {};
    }
    if (key == "mute" || key == "focus_mute" || key == "keep_records" || key == "waits_hint") {
        bool& slot = key == "mute"           ? s.mute
                     : key == "focus_mute"   ? s.focus_mute
                     : key == "keep_records" ? s.keep_records
                                             : s.waits_hint;
        if (!parse_flag(value, slot))
            return std::string(key) + " needs true or false, not " + quoted;
        return {};
    }
    if (key == "opponents") {
        if (value == "normal") {
            s.opponents = 0;
        } else if (value == "strong") {
            s.opponents = 1;
        } else {
            // Set explicitly because an earlier line may already have chosen strong. Returning ""
            // below keeps the rest of the file in force, unlike a bad volume or flag, which makes
            // parse_settings drop everything.
            s.opponents = 0;
            ignored = "opponents needs normal or strong, not '" +
                      std::string(value.substr(0, 40)) + "' (ignored)";
        }
        return {};
    }
    if (key == "renderer") {
        if (!platform::parse_renderer(value, s.renderer)) {
            s.renderer = platform::Renderer::kAuto;
            ignored = "renderer needs auto, gpu or software, not '" +
                      std::string(value.substr(0, 40)) + "' (ignored)";
        }
        return {};
    }
    // The key is cut to 40 bytes so that a very long line cannot fill the message.
    return "unknown setting '" + std::string(key.substr(0, 40)) + "'";
}

}  // namespace

std::string settings_path() {
    const std::string base = config_home();
    return base.empty() ? std::string() : base + "/mosaiq/settings.ini";
}

// All or nothing: lines update a local copy, which reaches the result only after the last one
// passes. `found` is true even when there is a problem, so a bad file can be told from an absent
// one.
SettingsRead parse_settings(std::string_view text, const std::string& file_name) {
    SettingsRead out;
    out.found = true;
    if (text.size() > kSettingsFileLimit) {
        out.problem = file_name + ": larger than " + std::to_string(kSettingsFileLimit) + " bytes";
        return out;
    }
    DesktopSettings read;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        // Without a newline, `end` is npos and substr takes the rest, so an unterminated last line
        // is still parsed.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Must come before apply_line, which refuses a carriage return as a control byte.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string ignored;
        const std::string why = apply_line(line, read, ignored);
        if (!ignored.empty()) {
            out.ignored.push_back(file_name + ":" + std::to_string(line_number) + ": " + ignored);
        }
        if (!why.empty()) {
            // The values these notes speak of are being discarded with the rest, so only the
            // problem is reported.
            out.ignored.clear();
            out.problem = file_name + ":" + std::to_string(line_number) + ": " + why;
            return out;
        }
    }
    out.settings = read;
    return out;
}

SettingsRead read_settings(const std::string& path) {
    SettingsRead out;
    std::string text;
    switch (platform::read_small_file(path, kSettingsFileLimit, text, out.problem)) {
        case platform::SmallFileRead::kMissing:
            return out;
        case platform::SmallFileRead::kFailed:
            // Marks the file as present but unreadable, which sets it apart from the missing case
            // above.
            out.found = true;
            return out;
        case platform::SmallFileRead::kRead:
            break;
    }
    return parse_settings(text, path);
}

// Each key and word written here must be one apply_line accepts, or the next start would reject
// the file. The text comes from the struct alone, so comments added by hand are lost on a rewrite.
// keep_records appears only when off; otherwise its default applies on reading.
std::string format_settings(const DesktopSettings& s) {
    return "# Mosaiq settings; the game rewrites this file when you change a setting in play.\n"
           "# opponents: normal or strong, as chosen on the stage screen.\n"
           "# renderer: how the window draws, auto, gpu or software (read at start-up).\n"
           "music_volume = " +
           std::to_string(s.music_volume) + "\n" +
           "effects_volume = " + std::to_string(s.effects_volume) + "\n" +
           "mute = " + (s.mute ? "true" : "false") + "\n" +
           "focus_mute = " + (s.focus_mute ? "true" : "false") + "\n" +
           "opponents = " + (s.opponents == 1 ? "strong" : "normal") + "\n" +
           "waits_hint = " + (s.waits_hint ? "true" : "false") + "\n" +
           "renderer = " + platform::renderer_name(s.renderer) + "\n" +
           (s.keep_records ? "" : "keep_records = false\n");
}

bool write_settings(const std::string& path, const DesktopSettings& settings, std::string& error) {
    // settings_path returns "" when there is no base folder.
    if (path.empty()) {
        error = "no folder for the settings (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    return platform::write_file_atomically(path, format_settings(settings), error);
}

namespace {

bool is_folder(const std::string& path) {
    // The error_code overload makes a missing or unreachable path count as false instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs; "" when absent.
std::string pictures_from_user_dirs(const std::string& home) {
    const std::string base = config_home();
    if (base.empty()) return {};
    std::ifstream in(base + "/user-dirs.dirs");
    std::string line;
    int lines = 0;
    // Looks at 199 lines at most. If the file did not open, getline fails at once and the result
    // is "".
    while (std::getline(in, line) && ++lines < 200) {
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
        // rfind with position 0 tests for a prefix without searching the line, so a commented-out
        // entry does not match.
        if (line.rfind(kKey, 0) != 0) continue;
        const std::size_t close = line.find('"', kKey.size());
        if (close == std::string::npos) return {};
        std::string value = line.substr(kKey.size(), close - kKey.size());
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return {};
            // Drops the five characters of $HOME: with home "/home/u", "$HOME/Pictures" becomes
            // "/home/u/Pictures".
            value = home + value.substr(5);
        }
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return {};
}

}  // namespace

// The first candidate that is an existing folder wins, so a stale setting falls through to the
// next and finally to the home folder. Returns "" when none exists.
std::string pictures_folder() {
    const std::string home = absolute_env("HOME");
    for (const std::string& candidate :
         {absolute_env("XDG_PICTURES_DIR"), pictures_from_user_dirs(home), home}) {
        if (is_folder(candidate)) return candidate;
    }
    return {};
}

std::string screenshot_path(const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    // The stamp is 15 characters plus the terminator, well within the buffer.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = folder + "/mosaiq-" + stamp;
    std::string path = stem + ".png";
    std::error_code ec;
    // Shots within the same second get -2, -3 and so on. The file is not created here, so the name
    // is free only as of this check.
    for (int n = 2; fs::exists(path, ec) && n < 10000; ++n) {
        path = stem + "-" + std::to_string(n) + ".png";
    }
    return path;
}

}  // namespace app
