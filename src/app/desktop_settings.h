// The player's settings kept between runs (volumes, mute, the focus rule, the opponents'
// strength, the window's renderer) and where the game's own files go: the settings file and screenshots.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace app {

struct DesktopSettings {
    int music_volume = 100;    // 0..100
    int effects_volume = 100;  // 0..100
    bool mute = false;
    bool focus_mute = true;  // the music is silent while the window has no focus
    int opponents = 0;       // the computer seats: 0 normal (ふつう), 1 strong (つよい)
    bool keep_records = true;  // every match played is kept under $XDG_DATA_HOME/mosaiq/records
    bool waits_hint = true;  // the waits hint on the battle table (H)
    platform::Renderer renderer = platform::Renderer::kAuto;  // how a window draws

    friend bool operator==(const DesktopSettings&, const DesktopSettings&) = default;
};

// Larger settings files are not read: this one holds five lines.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

struct SettingsRead {
    DesktopSettings settings;  // the defaults unless the file was found and sound
    bool found = false;        // the file exists
    std::string problem;       // "FILE:LINE: why" when the file is damaged; settings are defaults
    // "FILE:LINE: why", one per value ignored on its own (the opponents' strength, the
    // renderer: their defaults are fair answers); the other settings stand and the file may be
    // written again.
    std::vector<std::string> ignored;
};

// $XDG_CONFIG_HOME/mosaiq/settings.ini, else ~/.config/mosaiq/settings.ini; "" when there is
// no home to keep it in.
std::string settings_path();
SettingsRead parse_settings(std::string_view text, const std::string& file_name);
SettingsRead read_settings(const std::string& path);
std::string format_settings(const DesktopSettings& settings);
// Writes a temporary file beside `path` and renames it over, so a crash never leaves half a
// file; the folder is created private (0700). False with `error` on failure.
bool write_settings(const std::string& path, const DesktopSettings& settings, std::string& error);

// $XDG_PICTURES_DIR, else the pictures folder of ~/.config/user-dirs.dirs, else $HOME; only
// folders that exist count. "" when there is none.
std::string pictures_folder();
// mosaiq-YYYYMMDD-HHMMSS.png in `folder` (local time), with -2, -3, ... when taken.
std::string screenshot_path(const std::string& folder, std::time_t when);

}  // namespace app
