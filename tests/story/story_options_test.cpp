// The story's options on the command line: --story and --chapter, and what they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_options.h"

namespace {

// Feeds app::parse_command_line a table of argument lists and checks the outcome, then either the
// resulting options or the message. A good --chapter alone turns story mode on, in either order
// with --story, while --story alone leaves the chapter at 0. A refused row is judged only by its
// outcome and message; its story and chapter columns are not read.
TEST(StoryOptions, ChapterParsing) {
    struct Case {
        std::vector<std::string> args;
        app::ParseOutcome outcome;
        bool story;
        int chapter;
        std::string error;   // part of the message
    };
    const std::vector<Case> cases{
        {{}, app::ParseOutcome::kRun, false, 0, ""},
        {{"--story"}, app::ParseOutcome::kRun, true, 0, ""},
        {{"--chapter", "0"}, app::ParseOutcome::kRun, true, 0, ""},
        {{"--chapter", "4"}, app::ParseOutcome::kRun, true, 4, ""},
        {{"--story", "--chapter", "2"}, app::ParseOutcome::kRun, true, 2, ""},
        {{"--chapter", "3", "--story"}, app::ParseOutcome::kRun, true, 3, ""},
        {{"--autoplay", "--story"}, app::ParseOutcome::kRun, true, 0, ""},
        {{"--chapter", "5"}, app::ParseOutcome::kError, false, 0, "chapter from 0 to 4, not '5'"},
        {{"--chapter", "-1"}, app::ParseOutcome::kError, false, 0, "not '-1'"},
        {{"--chapter", "1x"}, app::ParseOutcome::kError, false, 0, "not '1x'"},
        {{"--chapter", ""}, app::ParseOutcome::kError, false, 0, "not ''"},
        {{"--chapter"}, app::ParseOutcome::kError, false, 0, "needs a value"},
        {{"--autoplay", "--story", "--stage", "2"}, app::ParseOutcome::kError, false, 0,
         "--stage cannot be used with story mode"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        // The options are made afresh for each row, so a value set by one argument list cannot
        // leak into the next one's checks.
        app::ProgramOptions o;
        std::string error;
        EXPECT_EQ(app::parse_command_line(c.args, o, error), c.outcome);
        if (c.outcome == app::ParseOutcome::kRun) {
            EXPECT_EQ(o.story, c.story);
            EXPECT_EQ(o.chapter, c.chapter);
        } else {
            // The column holds just a part of the message, so the wording around it can change
            // without breaking the row.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    EXPECT_NE(std::string(app::usage_text()).find("--chapter N"), std::string::npos);
}

}  // namespace
