// The file layer: line reading, Shift-JIS units, plain folders and zips, bad paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace {

// Exercises the platform layer with real files, zips and text: line reading, mounting, conversion
// between Shift-JIS and UTF-8, random numbers and the archive key. File tests write into a
// temporary folder, mount it as the data root and read through integer handles or whole-file
// calls. Mounts, options and the random script are shared by the whole process, so the fixture
// unmounts after each test, and tests that script numbers or change options put them back.
std::vector<std::string> read_lines(const char* path) {
    std::vector<std::string> lines;
    const int f = platform::file_open(path);
    EXPECT_NE(f, 0) << path;
    // EXPECT does not stop the test, so a failed open returns no lines and the caller's comparison
    // goes on with an empty list.
    if (f == 0) return lines;
    std::string line;
    // The end is checked before each read, so an empty file yields no lines at all. A failed read
    // leaves the loop, since the end might then never be reached.
    while (!platform::file_eof(f)) {
        if (platform::file_read_line(f, line) != 0) break;
        lines.push_back(line);
    }
    EXPECT_EQ(platform::file_close(f), 0);
    return lines;
}

class FileLayer : public ::testing::Test {
protected:
    void TearDown() override { platform::unmount_data_root(); }
    testutil::TempDir dir;
};

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(FileLayer, SplitsLinesOnCrLfOnly) {
    // A line ends at CR LF unless the CR is the second half of a double-byte character. In A 81 81
    // 81 CR LF B CR LF C the first two 81 bytes pair up and the third takes the CR, so the line
    // runs on to the second CR LF. The lengths near 4096 move this across the buffer's edge: after
    // 4095 letters a CR is the buffer's last byte and its LF the first of the next.
    const std::vector<LineCase> cases = {
        {"two rows", "AOI,5\r\nKURUMI,3\r\n", {"AOI,5", "KURUMI,3"}},
        {"no final newline", "AOI,5\r\nKURUMI", {"AOI,5", "KURUMI"}},
        {"empty last line", "AOI\r\n\r\n", {"AOI", ""}},
        {"lone LF stays", "A\nB\r\nC", {"A\nB", "C"}},
        {"lone CR stays", "A\rB\r\n", {"A\rB"}},
        {"CR before CR LF", "A\r\r\nB", {"A\r", "B"}},
        {"empty file", "", {}},
        // A lead byte takes the next byte with it, even a CR: the line does not end there.
        {"lead byte before CR", std::string("\x81\r\nX\r\nY"), {std::string("\x81\r\nX"), "Y"}},
        {"full-width hyphen", std::string("\x81\x7C,1\r\n"), {std::string("\x81\x7C,1")}},
        {"lead byte at end", std::string("A\x81"), {std::string("A\x81")}},
        // Lines running over the reader's 4 KB buffer join up exactly as short ones do.
        {"CR LF across the buffer",
         std::string(4095, 'a') + "\r\nB",
         {std::string(4095, 'a'), "B"}},
        {"lone CR across the buffer",
         std::string(4095, 'a') + "\rB\r\n",
         {std::string(4095, 'a') + "\rB"}},
        {"lead byte across the buffer",
         std::string(4095, 'a') + "\x81\r\nB",
         {std::string(4095, 'a') + "\x81\r\nB"}},
        {"CR CR LF across the buffer",
         std::string(4094, 'a') + "\r\r\nB",
         {std::string(4094, 'a') + "\r", "B"}},
        {"file of a whole buffer", std::string(4094, 'a') + "\r\n", {std::string(4094, 'a')}},
        {"CR LF after the first byte of a buffer",
         std::string(4096, 'a') + "b\r\nC",
         {std::string(4096, 'a') + "b", "C"}},
        // Lead-range bytes pair up: an odd run of them before a CR takes it as a trail byte,
        // also when the run starts in one buffer and ends in the next.
        {"two lead-range bytes before CR LF", std::string("\x81\x81\r\nB"),
         {std::string("\x81\x81"), "B"}},
        {"three lead-range bytes before CR LF", std::string("A\x81\x81\x81\r\nB\r\nC"),
         {std::string("A\x81\x81\x81\r\nB"), "C"}},
        {"lead run of two across the buffer",
         std::string(4094, 'a') + "\x81\x81\r\nB",
         {std::string(4094, 'a') + "\x81\x81", "B"}},
        {"lead run of three across the buffer",
         std::string(4093, 'a') + "\x81\x81\x81\r\nB",
         {std::string(4093, 'a') + "\x81\x81\x81\r\nB"}},
        {"trail byte first in the next buffer",
         std::string(4095, 'a') + "\x81\x81\x81\r\nB\r\nC",
         {std::string(4095, 'a') + "\x81\x81\x81\r\nB", "C"}},
        {"lone CR last in a buffer before a lead byte",
         std::string(4095, 'a') + "\r\x81\r\nB\r\nC",
         {std::string(4095, 'a') + "\r\x81\r\nB", "C"}},
        {"lines over several buffers",
         std::string(9000, 'x') + "\r\n" + std::string(5000, 'y'),
         {std::string(9000, 'x'), std::string(5000, 'y')}},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file and mounts the folder again before reading it.
        dir.write("data/t.csv", c.bytes);
        ASSERT_TRUE(platform::mount_data_root(dir.str()));
        EXPECT_EQ(read_lines("data\\t.csv"), c.lines) << c.name;
    }
}

TEST_F(FileLayer, ReadAfterEndFailsAndEofHolds) {
    dir.write("other/a.txt", "one\r\n");
    ASSERT_TRUE(platform::mount_data_root(dir.str()));
    const int f = platform::file_open("other\\a.txt");
    ASSERT_NE(f, 0);
    std::string line;
    EXPECT_EQ(platform::file_read_line(f, line), 0);
    // After the last CR LF the end already holds, so no empty extra line is read.
    EXPECT_TRUE(platform::file_eof(f));
    EXPECT_EQ(platform::file_read_line(f, line), -1);
    EXPECT_EQ(platform::file_close(f), 0);
    EXPECT_EQ(platform::file_close(f), -1) << "a closed handle is gone";
    // A closed handle counts as being at its end, which lets a loop that reads until the end stop.
    EXPECT_TRUE(platform::file_eof(f));
    EXPECT_EQ(platform::file_read_line(12345, line), -1);
}

TEST_F(FileLayer, ServesFoldersAndZipsOfThem) {
    dir.write("data/plain.csv", "plain\r\n");
    // A zip named after a folder serves as that folder: inner.txt in graphic.zip is read as
    // graphic\inner.txt, and folders inside the zip work too.
    dir.write("graphic.zip", testutil::stored_zip({{"inner.txt", "zipped\r\nline two"},
                                                   {"sub/deep.txt", "deep"}}));
    ASSERT_TRUE(platform::mount_data_root(dir.str()));
    EXPECT_EQ(read_lines("data\\plain.csv"), std::vector<std::string>{"plain"});
    EXPECT_EQ(read_lines("graphic\\inner.txt"), (std::vector<std::string>{"zipped", "line two"}));
    EXPECT_EQ(platform::read_file("graphic\\sub\\deep.txt").value_or("?"), "deep");
    // The size is that of the unpacked content: 6 bytes, CR LF and 8 bytes make 16.
    EXPECT_EQ(platform::file_size("graphic\\inner.txt"), 16);
    EXPECT_TRUE(platform::file_exists("data\\plain.csv"));
}

// A zip handed over in memory serves its folder like graphic.zip in a data root would.
TEST_F(FileLayer, ServesAZipHeldInMemoryAheadOfLooseFiles) {
    dir.write("data/a.csv", "loose\r\n");
    ASSERT_TRUE(platform::mount_data_root(dir.str()));
    std::string zip = testutil::stored_zip({{"a.csv", "packed\r\nrow"}, {"b.csv", "b"}});
    ASSERT_TRUE(platform::mount_archive_bytes("data", zip)) << platform::last_error();
    zip.assign(zip.size(), 'x');  // the file layer keeps its own copy
    // data/a.csv also exists as a loose file, and the archive's copy wins.
    EXPECT_EQ(read_lines("data\\a.csv"), (std::vector<std::string>{"packed", "row"}));
    EXPECT_EQ(platform::file_size("data\\b.csv"), 1);

    // A second archive for the folder replaces the first; the loose file shows again.
    ASSERT_TRUE(platform::mount_archive_bytes("data", testutil::stored_zip({{"c.csv", "c"}})));
    // The choice is made file by file: the new archive has no a.csv, so the loose one is found,
    // while b.csv went away with the first archive.
    EXPECT_EQ(platform::read_file("data\\a.csv").value_or("?"), "loose\r\n");
    EXPECT_FALSE(platform::file_exists("data\\b.csv"));
    EXPECT_EQ(platform::read_file("data\\c.csv").value_or("?"), "c");

    // Not while a file of it is open: that file's reads would lose their bytes.
    const int open = platform::file_open("data\\c.csv");
    ASSERT_NE(open, 0);
    // A refused mount leaves the former archive in place, so the open file still reads its line
    // and d.csv does not appear.
    EXPECT_FALSE(platform::mount_archive_bytes("data", testutil::stored_zip({{"d.csv", "d"}})));
    std::string line;
    EXPECT_EQ(platform::file_read_line(open, line), 0);
    EXPECT_EQ(line, "c");
    EXPECT_EQ(platform::file_close(open), 0);
    EXPECT_FALSE(platform::file_exists("data\\d.csv"));

    platform::unmount_data_root();
    EXPECT_FALSE(platform::file_exists("data\\c.csv")) << "unmounted with the data root";
}

TEST_F(FileLayer, RefusesArchiveBytesItCannotServe) {
    const std::string zip = testutil::stored_zip({{"a.csv", "a"}});
    struct Case {
        const char* name;
        const char* folder;
        std::string bytes;
    };
    // A zip is read from the end record at its tail, so cutting off the last 4 bytes makes it
    // unreadable although the file data is intact. The first two cases pass a good zip and fail on
    // the folder name alone.
    const std::vector<Case> cases = {
        {"not an asset folder", "save", zip},
        {"folder path", "graphic/sub", zip},
        {"no archive", "data", "AOI,1\r\n"},
        {"nothing", "data", ""},
        {"end record cut off", "data", zip.substr(0, zip.size() - 4)},
    };
    for (const auto& c : cases) {
        // The good archive is accepted first, which shows that each refusal comes from the case's
        // own folder or bytes.
        ASSERT_TRUE(platform::mount_archive_bytes("data", zip)) << c.name;
        EXPECT_FALSE(platform::mount_archive_bytes(c.folder, c.bytes)) << c.name;
        EXPECT_FALSE(platform::last_error().empty()) << c.name;
        // Without this, an error left from one case could satisfy the check in the next.
        platform::clear_last_error();
        platform::unmount_data_root();
    }
}

TEST_F(FileLayer, RefusesMissingFilesAndPathsOutsideTheRoot) {
    dir.write("data/a.csv", "x");
    testutil::TempDir outside;
    outside.write("secret.txt", "secret");
    ASSERT_TRUE(platform::mount_data_root(dir.str()));
    // Each call has its own sign of failure: 0 for an open, -1 for a size, an empty optional for a
    // whole read.
    EXPECT_EQ(platform::file_open("data\\missing.csv"), 0);
    EXPECT_EQ(platform::file_size("data\\missing.csv"), -1);
    EXPECT_FALSE(platform::read_file("data\\missing.csv").has_value());
    EXPECT_EQ(platform::file_size("data"), -1) << "a folder is not a file";
    // The file named here does exist, but the path climbs out of the root with "..", and the open
    // must refuse it.
    const std::string escape = "..\\" + outside.path().filename().string() + "\\secret.txt";
    EXPECT_EQ(platform::file_open(escape), 0);
    EXPECT_FALSE(platform::read_file("/etc/passwd").has_value());
    EXPECT_FALSE(platform::mount_data_root(dir.str() + "/nope"));
}

TEST(Encoding, ConvertsBetweenCp932AndUtf8) {
    EXPECT_EQ(platform::cp932_to_utf8("\x83\x41\x83\x49\x83\x43"), "アオイ");
    EXPECT_EQ(platform::utf8_to_cp932("－"), "\x81\x7C");
    EXPECT_EQ(platform::utf8_to_cp932("ー"), "\x81\x5B");
    EXPECT_EQ(platform::utf8_to_cp932("AOI"), "AOI");
    // The length counts Shift-JIS bytes, not characters: three double-byte characters give 6, and
    // two ASCII letters with one such character give 4.
    EXPECT_EQ(platform::cp932_length("役なし"), 6u);
    EXPECT_EQ(platform::cp932_length("ab役"), 4u);
    EXPECT_EQ(platform::cp932_length(""), 0u);
    // Broken input is replaced, never dropped silently or allowed to stop the conversion.
    EXPECT_EQ(platform::cp932_to_utf8("A\xFF" "B"), "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(platform::cp932_to_utf8("A\x81"), "A\xEF\xBF\xBD");
    EXPECT_EQ(platform::utf8_to_cp932("A\xF0\x9F\x98\x80" "B"), "A?B");
    // Plain ASCII skips the converter: every byte of it must come out as the converter gives
    // it when a double-byte character keeps the converter in the way.
    for (int b = 0; b < 0x80; ++b) {
        // Built with an explicit length so that byte 0 stays in the string instead of ending it.
        const std::string ascii = std::string(1, static_cast<char>(b)) + "x";
        EXPECT_EQ(platform::cp932_to_utf8(ascii) + "ア", platform::cp932_to_utf8(ascii + "\x83\x41"))
            << "byte " << b;
    }
}

TEST(Random, IsSeededAndInRange) {
    // The same seed must give the same 50 numbers again.
    platform::seed_random(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(platform::random(9));
    platform::seed_random(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(platform::random(9), first[static_cast<std::size_t>(i)]);
    bool seen_low = false, seen_high = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = platform::random(3);
        // The upper bound is part of the range: random(3) gives 0, 1, 2 or 3.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen_low |= v == 0;
        seen_high |= v == 3;
    }
    EXPECT_TRUE(seen_low && seen_high) << "both ends are reachable";
    // A bound of zero or below gives 0.
    EXPECT_EQ(platform::random(0), 0);
    EXPECT_EQ(platform::random(-1), 0);
    // A script replaces the generator for every later call until it is taken off with nullptr, so
    // it must not outlive the test.
    platform::testing::script_random([](int) { return 2; });
    EXPECT_EQ(platform::random(9), 2);
    platform::testing::script_random(nullptr);
}

}  // namespace

namespace {

// A key in the options wins over the environment variable, and the variable wins over the built-in
// default. The variable is looked up when the key is asked for: it is set after configure() and
// still takes effect.
TEST(ArchiveKey, DefaultsToTheDataSetKeyAndIsASetting) {
    const platform::Options saved = platform::options();
    unsetenv("MOSAIQ_ARCHIVE_KEY");
    platform::configure(platform::Options{});
    EXPECT_EQ(platform::archive_key(), "Kiwi_Box");
    setenv("MOSAIQ_ARCHIVE_KEY", "Other_Key", 1);
    EXPECT_EQ(platform::archive_key(), "Other_Key");
    platform::Options o;
    o.archive_key = "From_Options";
    platform::configure(o);
    EXPECT_EQ(platform::archive_key(), "From_Options");
    unsetenv("MOSAIQ_ARCHIVE_KEY");
    // The options are shared by the whole process, so the saved ones go back for the tests that
    // follow.
    platform::configure(saved);
}

}  // namespace

namespace {

TEST(Encoding, ABadByteNeverSwallowsTheTextAfterIt) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
        bool to_cp932;
    };
    // Only the broken bytes are replaced: E3 opens a three-byte sequence, but A cannot continue
    // it, so E3 becomes one question mark and AB stays. Unlike the line reader, the conversion
    // does not let a lead byte take a following CR. The order of the rows matters: the lone lead
    // byte at the end comes right before 83 41, which must still convert as one whole character.
    const std::vector<Case> cases = {
        {"stray continuation", "\x80" "A", "?A", true},
        {"lead without continuation", "\xE3" "AB", "?AB", true},
        {"cut sequence at the end", "A\xE3\x81", "A?", true},
        {"unmappable character", "A\xF0\x9F\x98\x80" "B", "A?B", true},
        {"lead byte before a control byte", "\x81\r\n", "\xEF\xBF\xBD\r\n", false},
        {"lone lead at the end", "AB\x81", "AB\xEF\xBF\xBD", false},
        // Conversions share one converter: what a broken end left must not reach the next.
        {"whole character after a cut one", "\x83\x41", "\xE3\x82\xA2", false},
        {"whole sequence after a cut one", "\xE3\x82\xA2", "\x83\x41", true},
    };
    for (const auto& c : cases) {
        const std::string got =
            c.to_cp932 ? platform::utf8_to_cp932(c.in) : platform::cp932_to_utf8(c.in);
        EXPECT_EQ(got, c.out) << c.name;
    }
}

}  // namespace
