// The kept records: made with the first match, private, rotated to the newest 100, and a
// folder that cannot be written is one line while play goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/temp_dir.h"
#include "app/desktop_settings.h"
#include "app/kept_records.h"
#include "record/match_record.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which the size check in the first test then
// catches.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The mask leaves the nine permission bits and drops the file type. A failed stat gives -1, which
// no real mode can equal, so a missing path fails the comparison.
int mode_of(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

// A short match told to an observer: set-up, the match line, a hand with its deal, the end.
void tell_a_match(match::MatchObserver& o) {
    o.on_setup();
    o.on_match(5, 1, {10, 4, 2, 9}, {});
    o.on_hand(1, 1, 0, {300, 300, 300, 300}, 0, {});
    // All four seats are dealt the same eight tiles; the tests check what is written down, not
    // whether the deal could happen.
    const std::array<mosaiq::TileId, 8> hand{1, 1, 3, 4, 4, 7, 8, 9};
    for (int s = 0; s < 4; ++s) o.on_dealt(s, hand);
    o.on_exhaustive({300, 300, 300, 300}, 0);
    o.on_end({300, 300, 300, 300}, 1, true);
}

TEST(KeptRecords, MadeAtTheFirstMatchPrivateAndAsTheRecordWrites) {
    testutil::TempDir dir;
    const fs::path folder = dir.path() / "data" / "mosaiq" / "records";
    {
        // The run's time goes into the file name, and its seed, 42, is the match seed the expected
        // text is built with below. Nothing is made on disk until a match is told. The block ends
        // the object's life before its file is read back.
        app::KeptRecord kept(folder.string(), 1700000000, 42);
        EXPECT_TRUE(kept.path().empty());
        EXPECT_FALSE(fs::exists(folder)) << "a run that plays no match keeps nothing";
        tell_a_match(kept);
        // The second match goes on in the same file, which is why one file is expected below.
        tell_a_match(kept);
        ASSERT_FALSE(kept.path().empty()) << kept.failure();
        EXPECT_TRUE(kept.failure().empty());
    }
    const std::vector<std::string> files = app::kept_records(folder.string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(mode_of(folder), 0700);
    EXPECT_EQ(mode_of(folder.parent_path()), 0700);
    EXPECT_EQ(mode_of(files[0]), 0600);
    // The same lines --record writes, match seeds included.
    std::ostringstream want;
    {
        // These calls repeat tell_a_match by hand, with set_match_seed standing where on_setup
        // does there. A change to the match told above has to be made here as well, or the texts
        // differ.
        match::MatchRecordWriter w(want, 42);
        w.set_match_seed(42);
        w.on_match(5, 1, {10, 4, 2, 9}, {});
        w.on_hand(1, 1, 0, {300, 300, 300, 300}, 0, {});
        const std::array<mosaiq::TileId, 8> hand{1, 1, 3, 4, 4, 7, 8, 9};
        for (int s = 0; s < 4; ++s) w.on_dealt(s, hand);
        w.on_exhaustive({300, 300, 300, 300}, 0);
        w.on_end({300, 300, 300, 300}, 1, true);
    }
    const std::string text = read_file(files[0]);
    // The file holds two matches and the expected text one, so it must be longer; the comparison
    // then covers just its beginning.
    ASSERT_GT(text.size(), want.str().size());
    EXPECT_EQ(text.substr(0, want.str().size()), want.str());
    EXPECT_NE(text.find("\"match\":2,"), std::string::npos) << "the second match follows";
    EXPECT_EQ(app::newest_kept_record(folder.string()), files[0]);
}

TEST(KeptRecords, TheNewestHundredAreKept) {
    testutil::TempDir dir;
    const fs::path folder = dir.path() / "records";
    fs::create_directories(folder);
    // 104 older records, one a second apart, two sharing a second, and files of another kind.
    for (int i = 0; i < 103; ++i) {
        char name[40];
        // The names run from 10:00:00 to 10:01:42; for example i = 65 gives 20260101-100105.jsonl.
        // With the file added after the loop that makes 104.
        std::snprintf(name, sizeof name, "20260101-10%02d%02d.jsonl", i / 60, i % 60);
        dir.write("records/" + std::string(name), "x\n");
    }
    dir.write("records/20260101-101242-2.jsonl", "x\n");
    dir.write("records/notes.txt", "mine\n");
    dir.write("records/2026-01-01.jsonl", "not a kept name\n");
    ASSERT_EQ(app::kept_records(folder.string()).size(), 104u);
    EXPECT_EQ(fs::path(app::newest_kept_record(folder.string())).filename(),
              "20260101-101242-2.jsonl")
        << "-2 is newer than the plain name of the same second";

    // This time falls in January 2027, later than the names above, so the new record counts as the
    // newest. It brings the total to 105, five more than the limit.
    app::KeptRecord kept(folder.string(), 1800000000, 1);
    tell_a_match(kept);
    ASSERT_TRUE(kept.failure().empty()) << kept.failure();
    const std::vector<std::string> files = app::kept_records(folder.string());
    ASSERT_EQ(files.size(), static_cast<std::size_t>(app::kKeptRecordLimit));
    // The list runs from oldest to newest, so the new record is at the back and the oldest one
    // kept is at the front.
    EXPECT_EQ(files.back(), kept.path());
    // The five oldest went: 10:00:00 .. 10:00:04.
    EXPECT_EQ(fs::path(files.front()).filename(), "20260101-100005.jsonl");
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::exists(folder / "2026-01-01.jsonl"));

    // A second run in the same second gets a name of its own.
    const std::string again = app::kept_record_name(folder.string(), 1800000000);
    EXPECT_NE(again, kept.path());
    EXPECT_NE(again.find("-2.jsonl"), std::string::npos) << again;
}

TEST(KeptRecords, AFolderThatCannotBeMadeIsOneLineAndNoMore) {
    testutil::TempDir dir;
    // A plain file in the folder's place stops the folder from being made even for root, which
    // removed write permission would not.
    dir.write("blocker", "a file where the folder should be\n");
    const fs::path folder = dir.path() / "blocker" / "records";
    app::KeptRecord kept(folder.string(), 1700000000, 3);
    tell_a_match(kept);
    // Copied, so that the text can be compared after the next match: it must be neither replaced
    // nor added to.
    const std::string why = kept.failure();
    ASSERT_FALSE(why.empty());
    EXPECT_EQ(why.find('\n'), std::string::npos);
    EXPECT_NE(why.find("blocker"), std::string::npos) << why;
    // Later matches neither try again nor fail.
    tell_a_match(kept);
    EXPECT_EQ(kept.failure(), why);
    EXPECT_TRUE(kept.path().empty());

    // With no folder name at all the failure has to name the variable, since there is no path to
    // show.
    app::KeptRecord nowhere("", 1700000000, 3);
    tell_a_match(nowhere);
    EXPECT_NE(nowhere.failure().find("XDG_DATA_HOME"), std::string::npos);
}

TEST(KeptRecords, TheSettingTurnsThemOff) {
    struct Case {
        const char* text;
        bool keep;
    };
    // The empty text shows the default, which is to keep records.
    for (const Case& c : {Case{"", true}, Case{"keep_records = 0\n", false},
                          Case{"keep_records=false\n", false}, Case{"keep_records = yes\n", true}}) {
        SCOPED_TRACE(c.text);
        const app::SettingsRead r = app::parse_settings(c.text, "s.ini");
        ASSERT_TRUE(r.problem.empty()) << r.problem;
        EXPECT_EQ(r.settings.keep_records, c.keep);
        // Written back, it reads the same.
        EXPECT_EQ(app::parse_settings(app::format_settings(r.settings), "s.ini").settings, r.settings);
    }
    // Unlike a bad opponents or renderer value, a bad value here counts as damage to the whole
    // file.
    EXPECT_NE(app::parse_settings("keep_records = maybe\n", "s.ini").problem.find("s.ini:1"),
              std::string::npos);
}

}  // namespace
