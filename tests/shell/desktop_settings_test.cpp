// The settings file read back as written, damaged files refused, and where files go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "app/desktop_settings.h"

namespace {

namespace fs = std::filesystem;
using app::DesktopSettings;

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // An empty optional removes the variable, which is not the same as setting it to an empty
    // string; the path tests below use both. The old value is copied into a string at once, since
    // the pointer from getenv may no longer hold once the environment changes.
    void set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Undoes the calls from newest to oldest, so a name set twice ends at the value it had first.
    // With A=0, then set to 1 and to 2, the saved values are 0 and 1; going backwards restores 1
    // and then 0.
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    // One entry for each call of set, in call order: the name and the value just before that call.
    // An empty optional means the variable was not set, so the destructor removes it again.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + '\n';
    return out;
}

TEST(DesktopSettings, WhatIsWrittenIsReadBack) {
    testutil::TempDir dir;
    const std::string path = dir.str() + "/config/mosaiq/settings.ini";
    // Each round writes over the file of the round before, so replacing an existing file is
    // covered as well as making a new one. The values are given by position and must follow the
    // member order of DesktopSettings.
    for (const DesktopSettings& s : {DesktopSettings{}, DesktopSettings{0, 100, true, false},
                                     DesktopSettings{37, 5, false, true, 1, true, false},
                                     DesktopSettings{37, 5, false, true, 0, false, true},
                                     DesktopSettings{50, 50, false, true, 0, true, true,
                                                     platform::Renderer::kGpu},
                                     DesktopSettings{50, 50, false, true, 0, true, true,
                                                     platform::Renderer::kSoftware}}) {
        std::string error;
        ASSERT_TRUE(app::write_settings(path, s, error)) << error;
        const app::SettingsRead read = app::read_settings(path);
        EXPECT_TRUE(read.found);
        EXPECT_TRUE(read.problem.empty()) << read.problem;
        EXPECT_TRUE(read.ignored.empty()) << joined(read.ignored);
        EXPECT_EQ(read.settings, s);
    }
    // The test makes neither config nor mosaiq, so write_settings has to make both. Masking with
    // perms::all drops bits such as set-group-ID, which a folder can inherit, and leaves the nine
    // permission bits: 0700 here and 0600 for the file below.
    EXPECT_EQ(fs::status(dir.path() / "config" / "mosaiq").permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Six writes have gone to this folder by now, so a helper file left behind by one of them
    // would show up as a second name.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path() / "config" / "mosaiq")) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"settings.ini"}) << "no temporary file is left";
}

TEST(DesktopSettings, AMissingFileIsTheDefaultsWithoutAComplaint) {
    testutil::TempDir dir;
    // The folder is missing too, not just the file. With found false and problem empty, a caller
    // can tell a first start from a file that exists but cannot be used.
    const app::SettingsRead read = app::read_settings(dir.str() + "/none/settings.ini");
    EXPECT_FALSE(read.found);
    EXPECT_TRUE(read.problem.empty());
    EXPECT_EQ(read.settings, DesktopSettings{});
}

TEST(DesktopSettings, ReadableVariationsAreAccepted) {
    // One text mixes CRLF and LF endings, both comment signs, a blank line, tabs and spaces around
    // key and value, and yes, off and no as truth values. The last line has no newline and must
    // still count.
    const app::SettingsRead read = app::parse_settings(
        "# comment\r\n; another\r\n\r\n  music_volume\t=  7  \r\nmute=yes\nfocus_mute = off\n"
        "effects_volume=100\nwaits_hint = no",
        "s.ini");
    EXPECT_TRUE(read.problem.empty()) << read.problem;
    // The four positions are music volume, effects volume, mute and focus mute. Members the text
    // does not name keep their defaults, so the comparison also shows that parsing left them
    // alone.
    DesktopSettings expected{7, 100, true, false};
    expected.waits_hint = false;
    EXPECT_EQ(read.settings, expected);
}

TEST(DesktopSettings, ADamagedFileIsIgnoredNamingItsLine) {
    struct Case {
        // A std::string rather than a C string, because one case holds a zero byte in the middle
        // and the text must reach the parser at its full length.
        std::string text;
        const char* problem;  // expected in the one-line message
    };
    const std::vector<Case> cases = {
        {"music_volume = 50\nvolume = 3\n", "s.ini:2: unknown setting 'volume'"},
        {"music_volume = 101\n", "s.ini:1: music_volume needs a number from 0 to 100, not '101'"},
        {"effects_volume = -1\n", "s.ini:1: effects_volume needs a number"},
        {"effects_volume = 5x\n", "s.ini:1: effects_volume needs a number"},
        {"music_volume = 0100\n", "s.ini:1: music_volume needs a number"},
        {"music_volume =\n", "s.ini:1: music_volume needs a number"},
        {"mute = maybe\n", "s.ini:1: mute needs true or false, not 'maybe'"},
        {"waits_hint = 2\n", "s.ini:1: waits_hint needs true or false, not '2'"},
        {"\n\nmute\n", "s.ini:3: expected key = value"},
        {"[mosaiq]\n", "s.ini:1: expected key = value"},
        {std::string("mute = true\nfocus_mute = tr") + '\0' + "ue\n", "s.ini:2: unexpected byte"},
        {"\x89PNG\r\n\x1a\n", "s.ini:1: unexpected byte"},
        {"mute = true\n" + std::string(app::kSettingsFileLimit, '#'),
         "s.ini: larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        const app::SettingsRead read = app::parse_settings(c.text, "s.ini");
        // Searched for rather than compared, since some cases give just the start of the message
        // and leave out the range or the refused value.
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
        EXPECT_EQ(read.problem.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(read.settings, DesktopSettings{})
            << "nothing of a damaged file is used: " << c.problem;
    }
}

// The opponents' strength and the renderer alone may be wrong without costing the rest of the
// file: their defaults are fair answers, and the player chooses again on the stage screen.
TEST(DesktopSettings, ABadOpponentsOrRendererValueAloneIsIgnoredNamingItsLine) {
    using platform::Renderer;
    struct Case {
        std::string text;
        int opponents;
        Renderer renderer;
        std::vector<std::string> ignored;  // each expected in its own line, in order
    };
    // Every text also sets music_volume to 40 and mute to true, before, after or around the tested
    // line, so parsing must carry on past a bad value. Where a key comes twice, a bad second value
    // brings back the default instead of keeping the first: strong and then 2 gives 0, not 1.
    const std::vector<Case> cases = {
        {"music_volume = 40\nopponents = strong\nmute = true\n", 1, Renderer::kAuto, {}},
        {"opponents=normal\r\nmusic_volume = 40\nmute = true\n", 0, Renderer::kAuto, {}},
        {"music_volume = 40\nopponents = hard\nmute = true\n", 0, Renderer::kAuto,
         {"s.ini:2: opponents needs normal or strong, not 'hard' (ignored)"}},
        {"opponents = Strong\nmusic_volume = 40\nmute = true\n", 0, Renderer::kAuto,
         {"s.ini:1: opponents needs normal or strong, not 'Strong'"}},
        {"opponents =\nmusic_volume = 40\nmute = true\n", 0, Renderer::kAuto,
         {"s.ini:1: opponents needs normal or strong, not ''"}},
        {"opponents = strong\nopponents = 2\nmusic_volume = 40\nmute = true\n", 0,
         Renderer::kAuto, {"s.ini:2:"}},
        {"music_volume = 40\nmute = true\nopponents = " + std::string(500, 's') + "\n", 0,
         Renderer::kAuto, {"s.ini:3: opponents needs normal or strong, not 'ssss"}},
        {"music_volume = 40\nrenderer = software\nmute = true\n", 0, Renderer::kSoftware, {}},
        {"renderer=gpu\r\nmusic_volume = 40\nmute = true\n", 0, Renderer::kGpu, {}},
        {"renderer = auto\nmusic_volume = 40\nmute = true\n", 0, Renderer::kAuto, {}},
        {"renderer = gpu\nrenderer = opengl\nmusic_volume = 40\nmute = true\n", 0,
         Renderer::kAuto, {"s.ini:2: renderer needs auto, gpu or software, not 'opengl' (ignored)"}},
        {"music_volume = 40\nrenderer = Software\nmute = true\n", 0, Renderer::kAuto,
         {"s.ini:2: renderer needs auto, gpu or software, not 'Software'"}},
        {"music_volume = 40\nmute = true\nrenderer =\n", 0, Renderer::kAuto,
         {"s.ini:3: renderer needs auto, gpu or software, not ''"}},
        // Both wrong: each told on its own line.
        {"renderer = fast\nmusic_volume = 40\nopponents = hard\nmute = true\n", 0,
         Renderer::kAuto,
         {"s.ini:1: renderer needs auto, gpu or software, not 'fast'",
          "s.ini:3: opponents needs normal or strong, not 'hard'"}},
    };
    for (const auto& c : cases) {
        // Cut to 60 characters because one case carries a value 500 characters long.
        SCOPED_TRACE(c.text.substr(0, 60));
        const app::SettingsRead read = app::parse_settings(c.text, "s.ini");
        EXPECT_TRUE(read.problem.empty()) << read.problem;
        EXPECT_EQ(read.settings.music_volume, 40) << "the other settings stand";
        EXPECT_TRUE(read.settings.mute);
        EXPECT_EQ(read.settings.opponents, c.opponents);
        EXPECT_EQ(read.settings.renderer, c.renderer);
        // This has to be an ASSERT: the loop below indexes read.ignored by the expected count and
        // would run past its end if fewer lines came back.
        ASSERT_EQ(read.ignored.size(), c.ignored.size()) << joined(read.ignored);
        for (std::size_t i = 0; i < c.ignored.size(); ++i) {
            EXPECT_NE(read.ignored[i].find(c.ignored[i]), std::string::npos) << read.ignored[i];
            EXPECT_EQ(read.ignored[i].find('\n'), std::string::npos) << "one line";
            // Matters for the case with 500 letters s: its expected text stops after four of them,
            // so this bound is what shows that the value was shortened.
            EXPECT_LT(read.ignored[i].size(), 120u) << "a long value is cut";
        }
    }
    // A damaged line elsewhere still throws the whole file away, and says only that.
    const app::SettingsRead damaged =
        app::parse_settings("opponents = hard\nrenderer = fast\nmute = maybe\n", "s.ini");
    EXPECT_NE(damaged.problem.find("s.ini:3: mute"), std::string::npos) << damaged.problem;
    EXPECT_TRUE(damaged.ignored.empty()) << joined(damaged.ignored);
    EXPECT_EQ(damaged.settings, DesktopSettings{});
}

TEST(DesktopSettings, AFolderInPlaceOfTheFileIsAProblemNotACrash) {
    testutil::TempDir dir;
    // A folder takes the very name of the settings file, so the path exists but can be neither
    // read nor replaced as a file. Reading must tell this through problem, and writing through a
    // false result with a filled error.
    fs::create_directories(dir.path() / "settings.ini");
    const app::SettingsRead read = app::read_settings(dir.str() + "/settings.ini");
    EXPECT_NE(read.problem.find("not a regular file"), std::string::npos) << read.problem;
    std::string error;
    EXPECT_FALSE(app::write_settings(dir.str() + "/settings.ini", DesktopSettings{}, error));
    EXPECT_FALSE(error.empty());
}

TEST(DesktopSettings, TheFileLivesUnderTheConfigurationHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string path;
    };
    // An unset, empty or relative XDG_CONFIG_HOME falls back to .config under HOME. With neither
    // variable set there is no place for the file, and the path comes back empty.
    const std::vector<Case> cases = {
        {"/c", "/h", "/c/mosaiq/settings.ini"},
        {std::nullopt, "/h", "/h/.config/mosaiq/settings.ini"},
        {"relative/c", "/h", "/h/.config/mosaiq/settings.ini"},
        {"", "/h", "/h/.config/mosaiq/settings.ini"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Made inside the loop so that its destructor restores the environment after each case,
        // before the next one saves and sets its own values.
        Environment env;
        env.set("XDG_CONFIG_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(app::settings_path(), c.path);
    }
}

TEST(DesktopSettings, ScreenshotsGoToThePicturesFolderThenHome) {
    testutil::TempDir dir;
    fs::create_directories(dir.path() / "env-pictures");
    fs::create_directories(dir.path() / "home" / "Bilder");
    fs::create_directories(dir.path() / "config");
    // The value holds $HOME as plain text, so pictures_folder has to put in the home folder
    // itself. The name Bilder shows that the folder is read from this file and not assumed.
    dir.write("config/user-dirs.dirs", "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const std::string home = dir.str() + "/home";
    struct Case {
        std::optional<std::string> pictures;
        std::string config;
        std::string folder;
    };
    // The order is the environment variable, then user-dirs.dirs, then HOME. A folder named by the
    // variable but missing on disk is passed over, as the third case shows. In the last case
    // Bilder exists under home, but no file names it, so home itself is the answer.
    const std::vector<Case> cases = {
        {dir.str() + "/env-pictures", dir.str() + "/config", dir.str() + "/env-pictures"},
        {std::nullopt, dir.str() + "/config", home + "/Bilder"},
        {dir.str() + "/missing", dir.str() + "/config", home + "/Bilder"},
        {std::nullopt, dir.str() + "/no-config", home},
    };
    for (const auto& c : cases) {
        Environment env;
        env.set("XDG_PICTURES_DIR", c.pictures);
        env.set("XDG_CONFIG_HOME", c.config);
        env.set("HOME", home);
        EXPECT_EQ(app::pictures_folder(), c.folder);
    }
}

TEST(DesktopSettings, ScreenshotNamesCarryTheTimeAndNeverOverwrite) {
    testutil::TempDir dir;
    Environment env;
    env.set("TZ", "UTC");
    // Makes the C library take up the new TZ now, as not every local time function reads the
    // variable again by itself.
    tzset();
    const std::time_t when = 1765656915;  // 2025-12-13 20:15:15 UTC
    const std::string first = app::screenshot_path(dir.str(), when);
    EXPECT_EQ(first, dir.str() + "/mosaiq-20251213-201515.png");
    // The call above only chose a name and made no file. Writing one here takes that name, so the
    // same second now gives -2, and once that is taken too, -3.
    dir.write("mosaiq-20251213-201515.png", "x");
    EXPECT_EQ(app::screenshot_path(dir.str(), when), dir.str() + "/mosaiq-20251213-201515-2.png");
    dir.write("mosaiq-20251213-201515-2.png", "x");
    EXPECT_EQ(app::screenshot_path(dir.str(), when), dir.str() + "/mosaiq-20251213-201515-3.png");
}

}  // namespace
