// The command line: accepted forms and the one-line errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_options.h"

namespace {

using app::ParseOutcome;

struct Case {
    std::vector<std::string> args;
    ParseOutcome outcome;
    const char* error_part;   // expected in the message for kError
};

TEST(ProgramOptions, OutcomesAndErrors) {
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
    };
    for (const auto& c : cases) {
        app::ProgramOptions o;
        std::string error;
        EXPECT_EQ(app::parse_command_line(c.args, o, error), c.outcome) << c.args.size();
        if (c.outcome == ParseOutcome::kError) {
            EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        }
    }
}

TEST(ProgramOptions, ValuesLand) {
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
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.record, "r.jsonl");
    ASSERT_EQ(app::parse_command_line({"--windowed"}, o, error), ParseOutcome::kRun);
    EXPECT_TRUE(o.windowed) << "the last of --windowed / --fullscreen wins";
}

}  // namespace
