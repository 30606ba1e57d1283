// --replay as a whole process: the headless listing equals the record's end lines, a damaged
// record is one line and status 2, `last` finds the newest kept record, and autoplay keeps none.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/temp_dir.h"
#include "../replay/record_text.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process through the shell and compares its exit status, stdout
// and stderr with what a record file should give. The suite's set-up plays one seeded autoplay run
// and leaves its record in a shared temporary directory. The tests then replay that record whole,
// altered, cut short, or copied into a data home of their own. Expected listings are worked out
// from the record text itself, so no expected output is stored here.
struct GameRun {
    // Stays -1 when the process did not exit by itself, for example when a signal ended it.
    int status = -1;
    std::string out;
    std::string err;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game with its data home in `home`.
GameRun run_game(const std::string& args, const std::string& home) {
    testutil::TempDir out;
    // The shell splits `args` into separate arguments, and both output streams go to files that
    // are read back before `out` leaves scope.
    const std::string cmd = std::string("env -u MOSAIQ_DATA XDG_DATA_HOME=") + home + " " +
                            MOSAIQ_BINARY_DIR + "/mosaiq --data " + MOSAIQ_TEST_DATA_DIR + " " +
                            args + " > " + out.str() + "/out 2> " + out.str() + "/err";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(out.path() / "out"),
            read_file(out.path() / "err")};
}

// Counts newlines, so a last line without one is not counted.
int lines_of(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

std::string expected_listing(const std::string& record) {
    return record_text::listing(record_text::split_lines(record));
}

class ReplayProgram : public ::testing::Test {
protected:
    // Runs once before the suite's tests. They share this record, so a test that needs a changed
    // one writes a copy under another name.
    static void SetUpTestSuite() {
        dir_ = new testutil::TempDir;
        const GameRun r = run_game("--headless --autoplay --matches 3 --seed 6 --record " +
                                   dir_->str() + "/auto.jsonl",
                               dir_->str() + "/home");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    static void TearDownTestSuite() { delete dir_; }
    static std::string record_path() { return dir_->str() + "/auto.jsonl"; }
    static testutil::TempDir* dir_;
};
testutil::TempDir* ReplayProgram::dir_ = nullptr;

TEST_F(ReplayProgram, AutoplayKeepsNoRecordOfItsOwn) {
    EXPECT_FALSE(fs::exists(dir_->path() / "home" / "mosaiq" / "records"));
}

TEST_F(ReplayProgram, HeadlessListsEveryMatchAsItsEndLine) {
    const std::string record = read_file(record_path());
    const std::string want = expected_listing(record);
    ASSERT_EQ(lines_of(want), 3);
    const GameRun r = run_game("--headless --replay " + record_path(), dir_->str() + "/home");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, want);
    EXPECT_TRUE(r.err.empty()) << r.err;

    const GameRun second = run_game("--headless --replay " + record_path() + " --match 2", dir_->str() + "/home");
    EXPECT_EQ(second.status, 0);
    // Cuts out the second line with its newline: with newlines at 10 and 25, it takes 15
    // characters from position 11, up to and including 25.
    EXPECT_EQ(second.out, want.substr(want.find('\n') + 1, want.find('\n', want.find('\n') + 1) - want.find('\n')));
    const GameRun beyond = run_game("--headless --replay " + record_path() + " --match 9", dir_->str() + "/home");
    EXPECT_EQ(beyond.status, 2);
    EXPECT_EQ(lines_of(beyond.err), 1) << beyond.err;
}

TEST_F(ReplayProgram, ADamagedRecordIsOneLineAndStatus2) {
    std::string record = read_file(record_path());
    // The second match's first settle gets one point more for its winner... on paper.
    const std::size_t second = record.find("{\"ev\":\"match\",\"match\":2,");
    // If match 2 was not found, `second` is npos and this search fails too, so the one assertion
    // below covers both.
    const std::size_t settle = record.find("{\"ev\":\"settle\"", second);
    ASSERT_NE(settle, std::string::npos);
    // 10 is the length of the searched key with its colon and bracket, so `points` stands on the
    // first digit.
    const std::size_t points = record.find("\"points\":[", settle) + 10;
    const std::size_t comma = record.find(',', points);
    record.replace(points, comma - points, std::to_string(std::stoi(record.substr(points, comma - points)) + 1));
    const int line = 1 + static_cast<int>(std::count(record.begin(), record.begin() + static_cast<long>(settle), '\n'));
    const fs::path bad = dir_->path() / "bad.jsonl";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game opens it.
    std::ofstream(bad, std::ios::binary) << record;

    const GameRun r = run_game("--headless --replay " + bad.string(), dir_->str() + "/home");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines_of(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(bad.string() + ":" + std::to_string(line) + ": settle: points"), std::string::npos) << r.err;
    EXPECT_EQ(lines_of(r.out), 1) << "only the match before the damage: " << r.out;

    // On the table too: the replay shows what came before, then ends with status 2.
    const GameRun table = run_game("--headless --replay " + bad.string() + " --frames 20 --screenshot " +
                                   dir_->str() + "/bad.png",
                               dir_->str() + "/home");
    EXPECT_EQ(table.status, 2);
    EXPECT_NE(table.err.find(":" + std::to_string(line) + ":"), std::string::npos) << table.err;

    std::ofstream(dir_->path() / "cut.jsonl", std::ios::binary) << read_file(record_path()).substr(0, 900);
    const GameRun cut = run_game("--headless --replay " + dir_->str() + "/cut.jsonl", dir_->str() + "/home");
    EXPECT_EQ(cut.status, 2);
    EXPECT_NE(cut.err.find("cut.jsonl:"), std::string::npos) << cut.err;
}

TEST_F(ReplayProgram, LastIsTheNewestKeptRecord) {
    // A home of its own, so the first run finds no records whatever the other tests did.
    testutil::TempDir home;
    const GameRun none = run_game("--headless --replay last", home.str());
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no kept record"), std::string::npos) << none.err;
    EXPECT_EQ(lines_of(none.err), 1);

    const std::string record = read_file(record_path());
    // The older record holds only what precedes match 2, so the listing shows which of the two was
    // opened.
    home.write("mosaiq/records/20260101-090000.jsonl", record.substr(0, record.find("{\"ev\":\"match\",\"match\":2,")));
    home.write("mosaiq/records/20260102-090000.jsonl", record);
    const GameRun last = run_game("--headless --replay last", home.str());
    EXPECT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(last.out, expected_listing(record));
}

TEST_F(ReplayProgram, TheTableIsDrawnAndTheRunEndsNormally) {
    const fs::path shot = dir_->path() / "replay.png";
    const GameRun r = run_game("--headless --replay " + record_path() + " --frames 400 --screenshot " + shot.string(),
                           dir_->str() + "/home");
    EXPECT_EQ(r.status, 0) << r.err;
    // A missing screenshot makes file_size throw, which also fails the test.
    EXPECT_GT(fs::file_size(shot), 10000u);
}

}  // namespace
