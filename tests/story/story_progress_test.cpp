// The story's progress file: what it holds, damaged files, a read-only file, and that a file
// the game could not trust is never written over in the same run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "flow/story_progress.h"

namespace {

namespace fs = std::filesystem;
using flow::ProgressStore;
using flow::StoryProgress;

// Checks the story's progress from text to disk: parsing and formatting first, then writing and
// finding the file, then ProgressStore on top of both. The expected values are built by cleared(),
// which takes chapter numbers 0 to 4 and sets one flag for each. The store tests share a fixture
// with a temporary folder and a list that catches the lines the store reports, and some read the
// file's bytes back to prove that it was not touched.
StoryProgress cleared(std::initializer_list<int> chapters) {
    StoryProgress p;
    for (int c : chapters) p.cleared[static_cast<std::size_t>(c)] = true;
    return p;
}

// Reads the bytes unchanged, so a test can tell an untouched file from one rewritten with the same
// meaning. A file that cannot be opened gives an empty text.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StoryProgressFile, EveryProgressRoundTripsThroughTheFile) {
    for (int bits = 0; bits < 32; ++bits) {
        StoryProgress p;
        // Bit c of the counter stands for chapter c, so 0 to 31 covers each combination of the
        // five; 5, binary 101, clears chapters 0 and 2.
        for (int c = 0; c < 5; ++c) p.cleared[static_cast<std::size_t>(c)] = (bits >> c & 1) != 0;
        const flow::ProgressRead back = flow::parse_progress(flow::format_progress(p), "progress.ini");
        EXPECT_TRUE(back.problem.empty()) << back.problem;
        EXPECT_EQ(back.progress, p) << bits;
    }
    EXPECT_EQ(cleared({0, 1, 2, 3, 4}).cleared_count(), 5);
    // The next chapter is the first gap, not one past the highest cleared: 0, 1 and 3 give 2. With
    // no gap it is 5, one past the last chapter.
    EXPECT_EQ(cleared({0, 1, 3}).next_chapter(), 2);
    EXPECT_EQ(cleared({0, 1, 2, 3, 4}).next_chapter(), 5);
}

TEST(StoryProgressFile, SoundFilesReadAsWritten) {
    struct Case {
        const char* text;
        StoryProgress expected;
    };
    const std::vector<Case> cases{
        {"", {}},
        {"# only a comment\n", {}},
        {"cleared =\n", {}},
        {"cleared = 0,1,2,3,4\n", cleared({0, 1, 2, 3, 4})},
        {"  cleared=4 , 0  \r\n", cleared({0, 4})},
        {"; note\ncleared = 2", cleared({2})},
    };
    for (const Case& c : cases) {
        const flow::ProgressRead r = flow::parse_progress(c.text, "p.ini");
        EXPECT_TRUE(r.problem.empty()) << c.text << ": " << r.problem;
        EXPECT_EQ(r.progress, c.expected) << c.text;
    }
}

TEST(StoryProgressFile, ADamagedFileNamesItsLineAndClearsNothing) {
    struct Case {
        std::string text;
        std::string problem;   // the line's start
    };
    const std::vector<Case> cases{
        {"cleared = 5\n", "p.ini:1: cleared needs chapter numbers 0 to 4"},
        {"cleared = 0,,1\n", "p.ini:1: cleared needs chapter numbers 0 to 4"},
        {"cleared = -1\n", "p.ini:1: cleared needs"},
        {"cleared = 1,1\n", "p.ini:1: chapter 1 is listed twice"},
        {"# ok\ncleared 0\n", "p.ini:2: expected key = value"},
        {"chapters = 0\n", "p.ini:1: unknown key 'chapters'"},
        {"cleared = 0\ncleared = 1\n", "p.ini:2: cleared is given twice"},
        {std::string("cleared = 0\x01\n"), "p.ini:1: unexpected byte"},
        {"cleared = \xe7\xab\xa0\n", "p.ini:1: unexpected byte"},
        {std::string(5000, '#'), "p.ini: larger than 4096 bytes"},
    };
    for (const Case& c : cases) {
        const flow::ProgressRead r = flow::parse_progress(c.text, "p.ini");
        EXPECT_EQ(r.problem.rfind(c.problem, 0), 0u) << c.text.substr(0, 40) << " -> " << r.problem;
        EXPECT_EQ(r.progress, StoryProgress{});
    }
}

TEST(StoryProgressFile, WritingMakesAPrivateFolderAndFileAtomically) {
    testutil::TempDir home;
    const fs::path file = home.path() / "data" / "mosaiq" / "progress.ini";
    std::string error;
    ASSERT_TRUE(flow::write_progress(file.string(), cleared({0, 2}), error)) << error;
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(flow::read_progress(file.string()).progress, cleared({0, 2}));
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(StoryProgressFile, ThePathFollowsXdgDataHomeThenHome) {
    const char* old_data = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    // The values are copied because setenv and unsetenv may invalidate what getenv returned;
    // afterwards the old pointers are only compared with null.
    const std::string keep_data = old_data != nullptr ? old_data : "";
    const std::string keep_home = old_home != nullptr ? old_home : "";
    setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(flow::progress_path(), "/x/data/mosaiq/progress.ini");
    setenv("XDG_DATA_HOME", "relative/data", 1);   // not absolute: ignored
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(flow::progress_path(), "/home/p/.local/share/mosaiq/progress.ini");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(flow::progress_path(), "");
    // Both variables are unset at this point, so one that was not set before the test stays unset.
    if (old_data != nullptr) setenv("XDG_DATA_HOME", keep_data.c_str(), 1);
    if (old_home != nullptr) setenv("HOME", keep_home.c_str(), 1);
}

// The store is declared last because it is built from file and reports into lines. It is built
// before a test body writes its file, so these tests rely on the store reading at first use, not
// on construction.
struct StoreFixture : ::testing::Test {
    testutil::TempDir home;
    fs::path file = home.path() / "mosaiq" / "progress.ini";
    std::vector<std::string> lines;
    ProgressStore store{file.string(), [this](const std::string& l) { lines.push_back(l); }};
};

TEST_F(StoreFixture, ClearingSavesAndANewRunReadsIt) {
    EXPECT_EQ(store.progress(), StoryProgress{});
    store.mark_cleared(0);
    store.mark_cleared(1);
    // A second clearing of the same chapter and a number outside 0 to 4 must both pass without a
    // report.
    store.mark_cleared(1);
    store.mark_cleared(7);   // no such chapter
    EXPECT_TRUE(lines.empty());
    ProgressStore next(file.string(), nullptr);
    EXPECT_EQ(next.progress(), cleared({0, 1}));
}

TEST_F(StoreFixture, ADamagedFileIsToldOnceAndNeverWrittenOverThatRun) {
    home.write("mosaiq/progress.ini", "cleared = 9\n");
    EXPECT_EQ(store.progress(), StoryProgress{});
    store.mark_cleared(0);
    store.mark_cleared(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("progress.ini:1: cleared needs"), std::string::npos) << lines[0];
    EXPECT_EQ(slurp(file), "cleared = 9\n");
    // The run still knows what was cleared in it.
    EXPECT_EQ(store.progress(), cleared({0, 1}));
}

TEST_F(StoreFixture, AReadOnlyFileIsToldOnceAndLeftAlone) {
    home.write("mosaiq/progress.ini", "cleared = 0\n");
    // Renaming a new file over this one would need no write permission on it, so the store itself
    // has to notice the missing permission and leave the file.
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_EQ(store.progress(), cleared({0}));
    store.mark_cleared(1);
    store.mark_cleared(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("read-only"), std::string::npos) << lines[0];
    EXPECT_EQ(slurp(file), "cleared = 0\n");
    EXPECT_EQ(store.progress(), cleared({0, 1, 2}));
}

TEST_F(StoreFixture, AFolderThatCannotBeMadeIsToldOnceWhenSaving) {
    // A plain file takes the folder's name, so the folder cannot be created. Two clearings follow,
    // yet only one line may come out.
    home.write("mosaiq", "a file where the folder should be");
    store.mark_cleared(0);
    store.mark_cleared(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot save the story progress"), std::string::npos) << lines[0];
}

}  // namespace
