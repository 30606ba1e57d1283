// The game as a whole process: exit statuses, the one stderr line, headless runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/temp_dir.h"
#include "record/record_check.h"
#include "selfplay/self_play.h"

namespace {

// Runs the built game through the shell as a separate process and judges it from outside: its exit
// status, what it wrote to stderr and the files it left. Tests build an argument string, some
// after damaging a private copy of the test data, hand it to run_game and compare the result.
// Status 0 is a normal end, 2 a command-line mistake or a match record that cannot be written, and
// 255 a failure to start or to go on. Counting stderr lines keeps a failure from being told twice.
struct ProcessResult {
    // Exit statuses run from 0 to 255, so -1 can only mean that no normal exit was seen, and it
    // equals none of the statuses the tests expect.
    int status = -1;
    std::string err;
};

// The arguments go into the shell line unquoted, so a path passed here must hold no spaces or
// shell characters. stdout is dropped and stderr goes to a file, which is read into the result
// before returning.
ProcessResult run_game(const std::string& args) {
    testutil::TempDir out;
    const std::string err_file = out.str() + "/stderr.txt";
    // MOSAIQ_DATA is removed from the environment so that a value set on the tester's machine
    // cannot reach the game and change the outcome.
    const std::string cmd = std::string("env -u MOSAIQ_DATA ") + MOSAIQ_BINARY_DIR + "/mosaiq " +
                            args + " > /dev/null 2> " + err_file;
    const int rc = std::system(cmd.c_str());
    ProcessResult r;
    // WEXITSTATUS means something only when WIFEXITED holds, hence the test before it.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(err_file);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

// Counts newline characters, so a last line without one is left out: "a\nb" gives 1 and "a" gives
// 0. Expecting 1 therefore also demands that the message ends its line.
int line_count(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

TEST(Program, StartUpFailuresExitWith255AndOneLine) {
    testutil::TempDir foreign;
    // The file is there but its contents are wrong, which sets this case apart from the empty
    // folder, where the same file cannot be opened at all.
    foreign.write("other/dummy.dat", "SOMETHING ELSE\r\n");
    testutil::TempDir empty;
    struct Case {
        std::string args;
        const char* part;
    };
    const std::vector<Case> cases = {
        {"--headless --data /nonexistent --frames 1", "/nonexistent"},
        {"--headless --data " + foreign.str() + " --frames 1", "does not begin with"},
        {"--headless --data " + empty.str() + " --frames 1", "cannot open other/dummy.dat"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = run_game(c.args);
        EXPECT_EQ(r.status, 255) << c.args;
        EXPECT_EQ(line_count(r.err), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
    }
}

TEST(Program, CommandLineMistakesExitWith2AndOneLine) {
    struct Case {
        std::string args;
        const char* part;
    };
    // No row names a data folder, and the status must be 2, not the 255 of the data failures
    // above.
    const std::vector<Case> cases = {
        {"--headless --no-such-flag", "unknown option"},
        {"--frames", "needs a value"},
        {"--headless --opponents hard", "--opponents needs normal or strong, not 'hard'"},
        {"--headless --opponents", "needs a value"},
        {"--headless --autoplay --autopilot Strong", "--autopilot needs normal or strong"},
        {"--headless --autopilot normal", "--autopilot is for --autoplay"},
        {"--headless --renderer opengl", "--renderer needs auto, gpu or software, not 'opengl'"},
        {"--headless --renderer", "needs a value"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = run_game(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(line_count(r.err), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
    }
}

TEST(Program, ARecordThatCannotBeOpenedEndsTheStartUpWithStatus2) {
    testutil::TempDir out;
    // The folders in the path do not exist, so the file cannot be created and the run must end
    // during start-up.
    const ProcessResult bad = run_game(std::string("--headless --data ") + MOSAIQ_TEST_DATA_DIR +
                                       " --frames 1 --record " + out.str() + "/no/such/dir/r.jsonl");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(line_count(bad.err), 1) << bad.err;
    EXPECT_NE(bad.err.find("r.jsonl"), std::string::npos) << bad.err;

    // A record that opens is created at start-up, even before any match is played.
    const std::string good = out.str() + "/r.jsonl";
    const ProcessResult ok = run_game(std::string("--headless --data ") + MOSAIQ_TEST_DATA_DIR +
                                      " --frames 1 --record " + good);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_TRUE(std::filesystem::exists(good));

    // A record that stops taking lines during the game is told once, and the game's status
    // says so at its end.
    const ProcessResult full = run_game(std::string("--headless --data ") + MOSAIQ_TEST_DATA_DIR +
                                        " --autoplay --seed 1 --record /dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(line_count(full.err), 1) << full.err;
    EXPECT_NE(full.err.find("cannot write the match record /dev/full"), std::string::npos)
        << full.err;
}

TEST(Program, AutoplayWritesTheSameSoundRecordFromTheSameSeed) {
    testutil::TempDir out;
    std::string records[2];
    for (std::string& record : records) {
        // Both runs write to the same path, and the first record is read before the second run
        // starts. The second run must replace the file: if it appended, the second text would hold
        // both runs and the comparison would fail.
        const std::string path = out.str() + "/r.jsonl";
        const ProcessResult r = run_game(std::string("--headless --data ") +
                                         MOSAIQ_TEST_DATA_DIR +
                                         " --autoplay --matches 2 --seed 4 --record " + path);
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        record = ss.str();
    }
    // Two empty records would be equal too, so emptiness is ruled out first.
    ASSERT_FALSE(records[0].empty());
    EXPECT_TRUE(records[0] == records[1]);
    // rfind with position 0 can match only at the very start, so this checks that the record
    // begins with the first match's line.
    EXPECT_EQ(records[0].rfind("{\"ev\":\"match\",\"match\":1,\"seed\":4,", 0), 0u);
    EXPECT_NE(records[0].find("{\"ev\":\"match\",\"match\":2,\"seed\":4,"), std::string::npos);
    // Each match plays on its own seed, named at the end of its line.
    for (long n : {1L, 2L}) {
        // The comma after the number keeps match 1 from being found in the line of a match 10.
        const std::size_t line = records[0].find("{\"ev\":\"match\",\"match\":" + std::to_string(n) + ",");
        ASSERT_NE(line, std::string::npos);
        // Cuts from the opening brace up to, but not including, the newline: a line starting at
        // 120 with its newline at 200 gives 80 characters.
        const std::string text = records[0].substr(line, records[0].find('\n', line) - line);
        EXPECT_TRUE(text.ends_with(",\"match_seed\":" + std::to_string(match::match_seed(4, n)) + "}"))
            << text.substr(text.size() - 40);
    }
    const std::vector<match::RecordViolation> v = match::check_record(records[0]);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(v.empty()) << match::describe(v.front());
}

TEST(Program, HelpAndVersion) {
    EXPECT_EQ(run_game("--help").status, 0);
    EXPECT_EQ(run_game("--version").status, 0);
}

TEST(Program, HeadlessRunEndsNormallyAndWritesTheScreen) {
    testutil::TempDir out;
    const std::string shot = out.str() + "/s.png";
    const ProcessResult r = run_game(std::string("--headless --data ") + MOSAIQ_TEST_DATA_DIR +
                           " --seed 1 --frames 60 --screenshot " + shot);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << shot;
    EXPECT_EQ(s->w, 800);
    EXPECT_EQ(s->h, 600);
    // Something was drawn: the screen is not one flat colour.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    const auto* px = static_cast<const Uint32*>(argb->pixels);
    int differing = 0;
    // Every 97th of the 480000 pixels is compared with the first, which makes 4949 samples. As 97
    // does not divide the width of 800, the sampled columns shift from row to row.
    for (int i = 0; i < argb->w * argb->h; i += 97) differing += px[i] != px[0] ? 1 : 0;
    EXPECT_GT(differing, 100);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
}

TEST(Program, BattlePreviewWritesAPictureAndEnds) {
    testutil::TempDir out;
    const std::string png = out.str() + "/preview.png";
    const ProcessResult r = run_game(std::string("--headless --data ") + MOSAIQ_TEST_DATA_DIR +
                                     " --battle-preview " + png);
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 800);
    SDL_FreeSurface(s);
    // A picture that cannot be written gives 255, unlike a match record that cannot be opened,
    // which gives 2.
    const ProcessResult bad = run_game(std::string("--headless --data ") + MOSAIQ_TEST_DATA_DIR +
                                       " --battle-preview " + out.str() + "/no/such/dir/p.png");
    EXPECT_EQ(bad.status, 255);
    EXPECT_EQ(line_count(bad.err), 1) << bad.err;
}

TEST(Program, FilesThatDoNotLoadAreNamedAndTheGameEndsCleanly) {
    testutil::TempDir copy;
    // The damage is done to a copy, so the test data shared with the other tests stays whole.
    std::filesystem::copy(MOSAIQ_TEST_DATA_DIR, copy.path(), std::filesystem::copy_options::recursive);
    copy.write("graphic/face_icon_aoi.bmp", "not a picture");
    // The first row is good and the second is not, so the message must carry line number 2.
    copy.write("data/pai_to_char.csv", "AOI,1\r\nBOGUS,2\r\n");
    std::filesystem::remove(copy.path() / "sound" / "pai_sute.wav");
    const ProcessResult r = run_game("--headless --frames 5 --data " + copy.str());
    EXPECT_EQ(r.status, 0) << "load failures do not stop the start-up";
    // Three files were spoiled, a picture, a table and a sound, and each must be told exactly
    // once.
    EXPECT_EQ(line_count(r.err), 3) << r.err;
    EXPECT_NE(r.err.find("face_icon_aoi.bmp"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("pai_to_char.csv:2:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("pai_sute.wav"), std::string::npos) << r.err;
}

// A file the game cannot go on without ends it with 255, and the line that says where it
// stopped also names the file; shared pictures that did not load were told at start-up as
// well.
TEST(Program, AStopForALostFileNamesTheFile) {
    struct Case {
        const char* file;
        const char* bytes;   // null: the file is removed
        int lines;
        const char* part;
    };
    const Case cases[] = {
        {"data/yaku.csv", nullptr, 1, "match state 0: data/yaku.csv: cannot open the file"},
        {"data/yaku.csv", "X,1,AOI\r\n", 1, "match state 0: data/yaku.csv:1: place 2: missing"},
        {"graphic/battle_bg_main.png", "not a picture", 1, "graphic\\battle_bg_main.png"},
        {"graphic/title_no_cursor.png", nullptr, 1,
         "(title): missing file graphic\\title_no_cursor.png"},
        // Start-up goes on without the shared pictures; the first screen to draw one stops.
        {"graphic/loading.jpg", nullptr, 2,
         "the shared pictures did not load (missing file graphic\\loading.jpg)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from a fresh copy, so the damage of one does not carry over into the
        // next.
        testutil::TempDir copy;
        std::filesystem::copy(MOSAIQ_TEST_DATA_DIR, copy.path(),
                              std::filesystem::copy_options::recursive);
        if (c.bytes == nullptr) {
            std::filesystem::remove(copy.path() / c.file);
        } else {
            copy.write(c.file, c.bytes);
        }
        // Autoplay takes the game through its screens without keys, so files needed only later,
        // such as the table read when a match begins, are reached as well.
        const ProcessResult r =
            run_game("--headless --autoplay --matches 1 --seed 1 --data " + copy.str());
        EXPECT_EQ(r.status, 255) << r.err;
        EXPECT_EQ(line_count(r.err), c.lines) << r.err;
        // The search for the file name starts at the last stop message, so a start-up line naming
        // the same file cannot satisfy it. For loading.jpg there are two lines, and the second
        // must name the file by itself.
        const std::size_t last = r.err.rfind("mosaiq: the game stopped on a failure in mode ");
        ASSERT_NE(last, std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.part, last), std::string::npos) << r.err;
    }
}

TEST(Program, MissingMusicIsSilenceAndTheGamePlaysToItsEnd) {
    testutil::TempDir copy;
    std::filesystem::copy(MOSAIQ_TEST_DATA_DIR, copy.path(),
                          std::filesystem::copy_options::recursive);
    // One piece is missing and the other is unreadable. Each costs one line on stderr, and the
    // status stays 0, unlike the lost files above that stop the game.
    std::filesystem::remove(copy.path() / "music" / "00_title.mp3");
    copy.write("music/01_battle.mp3", "not music");
    const ProcessResult r =
        run_game("--headless --autoplay --stage 0 --seed 3 --data " + copy.str());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(line_count(r.err), 2) << r.err;
    EXPECT_NE(r.err.find("00_title.mp3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("01_battle.mp3"), std::string::npos) << r.err;
}

}  // namespace
