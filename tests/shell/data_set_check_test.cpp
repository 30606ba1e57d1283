// The start-up check that the data set on disk belongs to this program.
#include <gtest/gtest.h>

#include <string>

#include "../platform/temp_dir.h"
#include "app/shell.h"
#include "platform/platform.h"

namespace {

// Each case lays out a small data set in its own scratch folder, mounts it as the data root and
// asks check_data_set for a verdict. A refusal must also explain itself: failure_part is a piece
// of text expected in the message, and it stays empty where the marker is accepted.
struct Case {
    const char* name;
    bool write;
    std::string bytes;
    bool ok;
    const char* failure_part;
};

TEST(DataSetCheck, AcceptsOnlyTheExactMarkerLine) {
    const std::string marker = "MOSAIQ DATA 1.04";
    // A CR LF pair or the end of the file may follow the marker. With a bare LF the compared line
    // is no longer equal to the marker, so that case is refused.
    const std::vector<Case> cases = {
        {"marker and more lines", true, marker + "\r\nanything\r\n", true, ""},
        {"marker alone, no newline", true, marker, true, ""},
        {"missing file", false, "", false, "cannot open"},
        {"empty file", true, "", false, "cannot read"},
        {"older version", true, "MOSAIQ DATA 1.03\r\n", false, "does not begin with"},
        {"trailing blank", true, marker + " \r\n", false, "does not begin with"},
        {"LF only keeps the LF in the line", true, marker + "\nx", false, "does not begin with"},
        {"lower case", true, "mosaiq data 1.04\r\n", false, "does not begin with"},
        // Longer than the 256-byte buffer: cut, compared, refused, never overrun.
        {"very long line", true, marker + std::string(5000, 'x'), false, "does not begin with"},
        {"marker then NUL", true, marker + std::string("\0tail", 5), false, "does not begin with"},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        // The missing-file case still writes readme.txt, so the folder "other" exists and just the
        // marker file is absent.
        dir.write(c.write ? "other/dummy.dat" : "other/readme.txt", c.bytes);
        ASSERT_TRUE(platform::mount_data_root(dir.str()));
        std::string what;
        EXPECT_EQ(app::check_data_set(what), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_NE(what.find(c.failure_part), std::string::npos) << c.name << ": " << what;
        }
        // Unmounted while the scratch folder still exists, so the next case mounts its own folder
        // from a clean start.
        platform::unmount_data_root();
    }
}

}  // namespace
