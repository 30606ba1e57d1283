// The command line: accepted forms and the one-line errors.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/program_options.h"

namespace {

using app::ParseOutcome;

// Feeds argument lists straight to the command-line parser, without starting the game, and checks
// the outcome it returns, the error text and the fields it fills. The first test walks a table of
// outcomes and messages; the others demand kRun and read the options back. The lists hold
// arguments alone, with no program name in front, so a leading "game.exe" counts as an unknown
// option. Table rows each get their own options object, while ValuesLand passes one object through
// several calls.
struct Case {
    std::vector<std::string> args;
    ParseOutcome outcome;
    const char* error_part;   // expected in the message for kError
};

TEST(ProgramOptions, OutcomesAndErrors) {
    // A missing value and an empty one are different errors: "--data" alone "needs a value", while
    // "--data" followed by "" "needs a folder". Choice words are matched exactly, case included,
    // so "Strong" and "GPU" are refused, and the "--name=value" form is an unknown option. Options
    // that depend on another are refused without it, as "--match" without "--replay".
    const std::vector<Case> cases = {
        {{}, ParseOutcome::kRun, ""},
        {{"--help"}, ParseOutcome::kHelp, ""},
        {{"--headless", "--version"}, ParseOutcome::kVersion, ""},
        {{"--bogus"}, ParseOutcome::kError, "unknown option '--bogus'"},
        {{"--data"}, ParseOutcome::kError, "needs a value"},
        {{"--data", ""}, ParseOutcome::kError, "needs a folder"},
        {{"--seed", "abc"}, ParseOutcome::kError, "--seed needs a number"},
        {{"--seed", "-1"}, ParseOutcome::kError, "--seed needs a number"},
        {{"--seed", "4294967296"}, ParseOutcome::kError, "--seed needs a number"},
        {{"--frames", "12x"}, ParseOutcome::kError, "--frames needs a number"},
        {{"--screenshot"}, ParseOutcome::kError, "needs a value"},
        {{"--record"}, ParseOutcome::kError, "needs a value"},
        {{"--record", ""}, ParseOutcome::kError, "--record needs a file name"},
        {{"game.exe"}, ParseOutcome::kError, "unknown option 'game.exe'"},
        {{"--music-volume", "0"}, ParseOutcome::kRun, ""},
        {{"--music-volume", "100", "--effects-volume", "0", "--mute"}, ParseOutcome::kRun, ""},
        {{"--music-volume"}, ParseOutcome::kError, "needs a value"},
        {{"--music-volume", "101"},
         ParseOutcome::kError,
         "--music-volume needs a number from 0 to 100, not '101'"},
        {{"--music-volume", "-1"}, ParseOutcome::kError, "--music-volume needs a number"},
        {{"--effects-volume", "50%"}, ParseOutcome::kError, "--effects-volume needs a number"},
        {{"--effects-volume", ""}, ParseOutcome::kError, "--effects-volume needs a number"},
        {{"--mute=yes"}, ParseOutcome::kError, "unknown option '--mute=yes'"},
        {{"--opponents", "normal"}, ParseOutcome::kRun, ""},
        {{"--opponents", "strong", "--autoplay", "--autopilot", "normal"}, ParseOutcome::kRun, ""},
        {{"--opponents"}, ParseOutcome::kError, "needs a value"},
        {{"--opponents", ""}, ParseOutcome::kError, "--opponents needs normal or strong, not ''"},
        {{"--opponents", "Strong"}, ParseOutcome::kError, "--opponents needs normal or strong, not 'Strong'"},
        {{"--opponents", "つよい"}, ParseOutcome::kError, "--opponents needs normal or strong"},
        {{"--opponents", "1"}, ParseOutcome::kError, "--opponents needs normal or strong, not '1'"},
        {{"--opponents=strong"}, ParseOutcome::kError, "unknown option '--opponents=strong'"},
        {{"--autoplay", "--autopilot"}, ParseOutcome::kError, "needs a value"},
        {{"--autoplay", "--autopilot", "hard"}, ParseOutcome::kError, "--autopilot needs normal or strong, not 'hard'"},
        {{"--autopilot", "strong"}, ParseOutcome::kError, "--autopilot is for --autoplay"},
        {{"--monkey", "--autopilot", "normal"}, ParseOutcome::kError, "--autopilot is for --autoplay"},
        {{"--replay", "last", "--match", "3"}, ParseOutcome::kRun, ""},
        {{"--replay"}, ParseOutcome::kError, "needs a value"},
        {{"--replay", ""}, ParseOutcome::kError, "--replay needs a record file or 'last'"},
        {{"--match", "2"}, ParseOutcome::kError, "--match is for --replay"},
        {{"--replay", "r.jsonl", "--match", "0"}, ParseOutcome::kError, "--match needs a number"},
        {{"--replay", "r.jsonl", "--autoplay"}, ParseOutcome::kError, "cannot be used with --autoplay"},
        {{"--no-keep-records"}, ParseOutcome::kRun, ""},
        {{"--renderer", "software"}, ParseOutcome::kRun, ""},
        {{"--renderer"}, ParseOutcome::kError, "needs a value"},
        {{"--renderer", ""}, ParseOutcome::kError, "--renderer needs auto, gpu or software, not ''"},
        {{"--renderer", "opengl"}, ParseOutcome::kError, "--renderer needs auto, gpu or software, not 'opengl'"},
        {{"--renderer", "GPU"}, ParseOutcome::kError, "--renderer needs auto, gpu or software, not 'GPU'"},
        {{"--renderer=gpu"}, ParseOutcome::kError, "unknown option '--renderer=gpu'"},
    };
    for (const auto& c : cases) {
        app::ProgramOptions o;
        std::string error;
        // The outcome is checked for every row, but the argument count shown on failure does not
        // single out a row, since many rows have the same count.
        EXPECT_EQ(app::parse_command_line(c.args, o, error), c.outcome) << c.args.size();
        // The empty error_part of the kRun, kHelp and kVersion rows is not searched for. For
        // kError a substring is enough, so the text around it may change without breaking the
        // table.
        if (c.outcome == ParseOutcome::kError) {
            EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
            // The message must hold no line break of its own, because the process tests count the
            // newlines on stderr and expect exactly one for a command-line mistake.
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        }
    }
}

TEST(ProgramOptions, ValuesLand) {
    // One object serves all four calls below. Each field read after a call was either set by that
    // call or not given in the calls before it, so the checks do not depend on whether parsing
    // first resets the object. A new check should keep to that.
    app::ProgramOptions o;
    std::string error;
    ASSERT_EQ(app::parse_command_line({"--data", "/d", "--fullscreen", "--seed", "4294967295",
                                       "--headless", "--frames", "60", "--screenshot", "s.png",
                                       "--record", "r.jsonl"},
                                      o, error),
              ParseOutcome::kRun);
    EXPECT_EQ(o.data_root, "/d");
    EXPECT_FALSE(o.windowed);
    ASSERT_TRUE(o.seed.has_value());
    // 4294967295 is 2^32 - 1, the largest seed accepted; the table above has 4294967296, one more,
    // refused as not a number.
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.record, "r.jsonl");
    // Volumes are optional because 0 is a valid volume: an empty value means the option was not
    // given, which a plain 0 could not express.
    EXPECT_FALSE(o.music_volume.has_value());
    EXPECT_FALSE(o.effects_volume.has_value());
    EXPECT_FALSE(o.mute);
    EXPECT_FALSE(o.no_focus_mute);
    ASSERT_EQ(app::parse_command_line(
                  {"--music-volume", "0", "--effects-volume", "100", "--mute", "--no-focus-mute"},
                  o, error),
              ParseOutcome::kRun);
    // Comparing an optional with 0 is true only when it holds a value, so this also proves that
    // "--music-volume 0" was stored and not taken as unset.
    EXPECT_EQ(o.music_volume, 0);
    EXPECT_EQ(o.effects_volume, 100);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.no_focus_mute);
    EXPECT_TRUE(o.replay.empty());
    // -1 means that no match was asked for. It cannot clash with a given number, as even "--match
    // 0" is refused.
    EXPECT_EQ(o.replay_match, -1);
    EXPECT_FALSE(o.no_keep_records);
    ASSERT_EQ(app::parse_command_line({"--replay", "r.jsonl", "--match", "4", "--no-keep-records"},
                                      o, error),
              ParseOutcome::kRun);
    EXPECT_EQ(o.replay, "r.jsonl");
    EXPECT_EQ(o.replay_match, 4);
    EXPECT_TRUE(o.no_keep_records);
    ASSERT_EQ(app::parse_command_line({"--windowed"}, o, error), ParseOutcome::kRun);
    EXPECT_TRUE(o.windowed) << "the last of --windowed / --fullscreen wins";
}

TEST(ProgramOptions, TheRendererLandsAndIsUnsetUnlessGiven) {
    using platform::Renderer;
    struct Case {
        std::vector<std::string> args;
        std::optional<Renderer> renderer;
    };
    // The empty row must give no renderer at all, which differs from an explicit "auto". In the
    // last row gpu is followed by software, and the later one must win.
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{"--renderer", "auto"}, Renderer::kAuto},
        {{"--renderer", "gpu"}, Renderer::kGpu},
        {{"--renderer", "software", "--headless"}, Renderer::kSoftware},
        {{"--renderer", "gpu", "--renderer", "software"}, Renderer::kSoftware},
    };
    for (const auto& c : cases) {
        // A new object for each row keeps a renderer set by one row from showing up in the next.
        app::ProgramOptions o;
        std::string error;
        // A row that does not parse ends the test here, since its options would mean nothing; a
        // wrong renderer below only marks the failure and the loop goes on.
        ASSERT_EQ(app::parse_command_line(c.args, o, error), ParseOutcome::kRun) << error;
        EXPECT_EQ(o.renderer, c.renderer) << c.args.size();
    }
}

TEST(ProgramOptions, PlayerKindsLandAndAreUnsetUnlessGiven) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> opponents;
        std::optional<int> autopilot;
    };
    // normal lands as 0 and strong as 1, and a repeated option keeps its last value: strong then
    // normal gives 0. The last row puts --autopilot before --autoplay and must still parse, so
    // whether the two go together can only be judged once all arguments are read.
    const std::vector<Case> cases = {
        {{}, std::nullopt, std::nullopt},
        {{"--autoplay"}, std::nullopt, std::nullopt},
        {{"--opponents", "strong"}, 1, std::nullopt},
        {{"--opponents", "strong", "--opponents", "normal"}, 0, std::nullopt},
        {{"--autoplay", "--autopilot", "normal"}, std::nullopt, 0},
        {{"--autopilot", "strong", "--autoplay", "--opponents", "normal"}, 0, 1},
    };
    for (const auto& c : cases) {
        app::ProgramOptions o;
        std::string error;
        ASSERT_EQ(app::parse_command_line(c.args, o, error), ParseOutcome::kRun) << error;
        // A missing option must stay empty and not become 0, because 0 is what an explicit
        // "normal" gives.
        EXPECT_EQ(o.opponents, c.opponents) << c.args.size();
        EXPECT_EQ(o.autopilot, c.autopilot) << c.args.size();
    }
}

}  // namespace
