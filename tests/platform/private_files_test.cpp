// The player's own small files: bounded reads, whole writes, private modes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/private_files.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SmallFileRead;

// The mask keeps the nine permission bits and drops the file type, so a regular file's 0100600
// reads as 0600. A failed stat gives 0, which equals no mode the tests expect, so a missing file
// fails the check.
unsigned mode_of(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0u;
}

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrivateFiles, AWriteMakesAPrivateFolderAndReplacesTheFileWhole) {
    testutil::TempDir dir;
    const fs::path file = dir.path() / "a" / "b" / "settings.ini";
    std::string error;
    ASSERT_TRUE(platform::write_file_atomically(file.string(), "one\n", error)) << error;
    EXPECT_EQ(contents(file), "one\n");
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(mode_of(file.parent_path()), 0700u);
    // The new text is shorter than the old, 3 bytes after 4, so writing over the old bytes without
    // cutting the file would leave "two\n" and fail the next check.
    ASSERT_TRUE(platform::write_file_atomically(file.string(), "two", error)) << error;
    EXPECT_EQ(contents(file), "two");
    EXPECT_EQ(mode_of(file), 0600u);
    // Nothing but the file is left in its folder: no temporary beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(PrivateFiles, AWriteThatCannotHappenSaysWhyAndLeavesNothing) {
    testutil::TempDir dir;
    dir.write("plain", "x");
    struct Case {
        std::string path;
        const char* why;
    };
    // Each path fails in its own way. The first needs a folder where "plain" is a regular file, so
    // its parent cannot be made. The second names an existing folder with something in it, which a
    // file cannot replace.
    for (const Case& c : {Case{dir.str() + "/plain/settings.ini", "cannot create"},
                          Case{dir.str() + "/folder", "cannot write"}}) {
        SCOPED_TRACE(c.path);
        fs::create_directories(dir.path() / "folder" / "inside");
        std::string error;
        EXPECT_FALSE(platform::write_file_atomically(c.path, "text", error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    EXPECT_EQ(contents(dir.path() / "plain"), "x");
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder" / "inside"));
    // The second target sits directly in the test folder, so a temporary left beside it would show
    // up in this scan.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(PrivateFiles, AReadIsBoundedAndTellsMissingFromBroken) {
    testutil::TempDir dir;
    dir.write("small", "abc");
    dir.write("large", std::string(100, 'z'));
    fs::create_directories(dir.path() / "folder");
    struct Case {
        std::string name;
        SmallFileRead outcome;
        std::size_t size;      // of the text read
        const char* problem;   // in the problem line
    };
    // The limit passed below is 10. The 100-byte file still counts as read but gives 11
    // characters, so a caller sees that a file is too long by a size above its limit, without the
    // whole of it being loaded.
    for (const Case& c : {Case{"small", SmallFileRead::kRead, 3, ""},
                          Case{"large", SmallFileRead::kRead, 11, ""},   // one past the limit
                          Case{"none", SmallFileRead::kMissing, 0, ""},
                          Case{"folder", SmallFileRead::kFailed, 0, "not a regular file"}}) {
        SCOPED_TRACE(c.name);
        std::string text;
        std::string problem;
        EXPECT_EQ(platform::read_small_file(dir.str() + "/" + c.name, 10, text, problem), c.outcome);
        EXPECT_EQ(text.size(), c.size);
        // Searching for an empty string succeeds at position 0 in any text, so the rows with ""
        // say nothing about the problem line; only the folder's row tests its wording.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    std::string text;
    std::string problem;
    // An empty path counts as a missing file, not as a failed read.
    EXPECT_EQ(platform::read_small_file("", 10, text, problem), SmallFileRead::kMissing);
}

TEST(PrivateFiles, ReadOnlyIsTheOwnersWriteBit) {
    testutil::TempDir dir;
    dir.write("f", "x");
    const std::string f = dir.str() + "/f";
    EXPECT_FALSE(platform::marked_read_only(f));
    // Replacing the permissions leaves mode 0400: the owner's write bit goes while the file stays
    // readable. The missing file below must not count as read-only.
    fs::permissions(f, fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_TRUE(platform::marked_read_only(f));
    EXPECT_FALSE(platform::marked_read_only(dir.str() + "/none"));
}

}  // namespace
