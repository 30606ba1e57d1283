// The whole game played through: autoplay on every stage with its record checked, a monkey
// that gets into a match, and screenshots of each screen for a person to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "../platform/temp_dir.h"
#include "app/shell.h"
#include "flow/flow_controller.h"
#include "match/match_controller.h"
#include "record/record_check.h"
#include "platform/platform.h"

namespace {

// Plays the whole game and judges it mostly by the record it leaves. The first three tests start
// the built program through a shell, then read its record file back and feed it line by line to a
// RecordChecker. The last test runs the game inside this process instead, since its frame hook
// must see the current flow and save pictures from it.
int run(const std::string& args) {
    const std::string cmd = std::string("env -u MOSAIQ_DATA ") + MOSAIQ_BINARY_DIR +
                            "/mosaiq --headless --data " + MOSAIQ_TEST_DATA_DIR + " " + args +
                            " > /dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    // A shell that was ended by a signal has no exit code; -1 stands for that, so a caller's
    // comparison with 0 fails then too.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

struct Checked {
    std::vector<match::RecordViolation> violations;
    int matches = 0;
    int hands = 0;
    std::string text;
};

// A file that cannot be opened reads as empty text, not as an error. The stage and monkey tests
// notice it through the events they search for in the text.
Checked check(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    Checked c;
    c.text = ss.str();
    match::RecordChecker checker;
    std::istringstream lines(c.text);
    std::string line;
    while (std::getline(lines, line)) checker.line(line);
    // getline drops the newline, so a last line that was cut short looks like a whole one. The
    // checker is told separately whether the text ended in a newline; an empty text counts as
    // properly ended.
    checker.finish(c.text.empty() || c.text.back() == '\n');
    c.violations = checker.violations();
    c.matches = checker.matches();
    c.hands = checker.hands();
    return c;
}

TEST(WholeGame, AutoplayPlaysTwoMatchesOnEveryStageWithASoundRecord) {
    testutil::TempDir out;
    for (int stage = 0; stage < 4; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::string record = out.str() + "/r" + std::to_string(stage) + ".jsonl";
        ASSERT_EQ(run("--autoplay --matches 2 --seed " + std::to_string(11 + stage) + " --stage " +
                      std::to_string(stage) + " --record " + record),
                  0);
        const Checked c = check(record);
        for (const auto& v : c.violations) ADD_FAILURE() << match::describe(v);
        EXPECT_EQ(c.matches, 2);
        // Two matches of one hand each would give 2, so at least one match must go on to a further
        // hand.
        EXPECT_GT(c.hands, 2);
        EXPECT_NE(c.text.find("\"stage\":" + std::to_string(stage)), std::string::npos);
        EXPECT_NE(c.text.find("{\"ev\":\"end\""), std::string::npos);
    }
}

TEST(WholeGame, TheSameSeedPlaysTheSameGame) {
    testutil::TempDir out;
    ASSERT_EQ(run("--autoplay --seed 5 --record " + out.str() + "/a.jsonl"), 0);
    ASSERT_EQ(run("--autoplay --seed 5 --record " + out.str() + "/b.jsonl"), 0);
    // The raw text is compared, so anything in the record that the seed does not settle, such as a
    // clock time, would break this.
    EXPECT_EQ(check(out.str() + "/a.jsonl").text, check(out.str() + "/b.jsonl").text);
}

TEST(WholeGame, AMonkeyGetsIntoAMatchAndThroughAHand) {
    testutil::TempDir out;
    const std::string record = out.str() + "/m.jsonl";
    ASSERT_EQ(run("--monkey --frames 20000 --seed 1 --record " + record), 0);
    const Checked c = check(record);
    for (const auto& v : c.violations) ADD_FAILURE() << match::describe(v);
    EXPECT_GE(c.matches, 1);
    const bool hand_ended = c.text.find("\"ev\":\"settle\"") != std::string::npos ||
                            c.text.find("\"ev\":\"exhaustive\"") != std::string::npos;
    EXPECT_TRUE(hand_ended) << "no hand came to its end";
}

// In process: the frame hook watches the flow and keeps a picture of each screen once.
TEST(WholeGame, ScreenshotsOfEveryScreenGoIntoTheBuildFolder) {
    const std::string dir = std::string(MOSAIQ_BINARY_DIR) + "/screenshots";
    std::system(("mkdir -p " + dir).c_str());
    std::set<std::string> taken;
    // The hook holds references to `taken` and `dir`, which live on this test's stack, so it is
    // taken off again before they go.
    app::set_frame_hook([&](long) {
        const flow::FlowController* f = app::current_flow();
        if (f == nullptr) return;
        std::string name;
        if (f->mode() == flow::kModeTitle) name = "title";
        if (f->mode() == flow::kModeCharacterSelect) name = "character-select";
        if (f->mode() == flow::kModeStageSelect) name = "stage-select";
        if (const match::MatchController* m = f->match()) {
            if (m->state() == match::kHumanTurn && m->record(0).river_count >= 2)
                name = "battle-mid-hand";
            // Both panels wait in the same state; only the state before it tells which one is
            // showing.
            if (m->state() == match::kWaitClick && m->prev_state() == match::kSettlement)
                name = "result-panel";
            if (m->state() == match::kWaitClick && m->prev_state() == match::kFinalStandings)
                name = "final-standings";
            if (m->state() == match::kRetryPrompt) name = "retry-prompt";
        }
        if (name.empty() || taken.count(name) != 0) return;
        // Pictures of a screen still being drawn are not worth keeping: wait a few frames in.
        static std::string last;
        static int frames_on = 0;
        // The first call with a new name gives 0 and returns, the next one in a row gives 1 and
        // saves. The four match pictures do not wait.
        frames_on = name == last ? frames_on + 1 : 0;
        last = name;
        if (frames_on < 1 && name != "battle-mid-hand" && name != "result-panel" &&
            name != "final-standings" && name != "retry-prompt")
            return;
        // A name is marked only after a successful save, so a failed one is tried again on a later
        // call.
        if (platform::save_screenshot(dir + "/" + name + ".png")) taken.insert(name);
    });
    app::ProgramOptions o;
    o.headless = true;
    o.data_root = MOSAIQ_TEST_DATA_DIR;
    o.seed = 3;
    o.autoplay = true;
    o.matches = 1;
    EXPECT_EQ(app::run_game(o, nullptr), 0);
    app::set_frame_hook(nullptr);
    for (const char* n : {"title", "character-select", "stage-select", "battle-mid-hand",
                          "result-panel", "final-standings", "retry-prompt"}) {
        // The folder is not emptied beforehand, so a file alone could be left from an earlier run;
        // `taken` proves that this run saved it.
        EXPECT_EQ(taken.count(n), 1u) << n;
        std::ifstream png(dir + "/" + n + ".png", std::ios::binary);
        EXPECT_TRUE(png.good()) << n;
    }
}

}  // namespace
