// The game and mosaiq-data on a damaged data set: one file of each folder missing, empty, cut
// to half its size or replaced by noise, through scripts/damage_matrix.py (its header gives
// what passes). The whole matrix over every file is the same script without --files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../platform/temp_dir.h"

namespace {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(DamagedData, OneFileOfEachFolderUnderEachDamage) {
    // Files the game reads on its way into a match, so no case passes by never touching
    // its file: the marker and the title picture and music at start, the yaku table and an
    // effect in the match.
    const std::map<std::string, std::string> picks = {
        {"data", "data/yaku.csv"},       {"graphic", "graphic/title_no_cursor.png"},
        {"music", "music/00_title.mp3"}, {"other", "other/dummy.dat"},
        {"sound", "sound/pai_sute.wav"},
    };
    // A new folder in the data set needs a file here.
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(MOSAIQ_TEST_DATA_DIR)) {
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    }
    for (const std::string& folder : folders) EXPECT_EQ(picks.count(folder), 1u) << folder;

    std::string files;
    for (const auto& [folder, file] : picks) files += (files.empty() ? "" : ",") + file;
    testutil::TempDir out;
    const std::string matrix = out.str() + "/matrix";
    const std::string log = out.str() + "/log.txt";
    // The bound is generous for the sanitized build on a busy machine; a hang still ends.
    const std::string cmd = std::string("env -u MOSAIQ_DATA python3 ") + MOSAIQ_SOURCE_DIR +
                            "/scripts/damage_matrix.py --game " + MOSAIQ_BINARY_DIR +
                            "/mosaiq --data " + MOSAIQ_TEST_DATA_DIR + " --out " + matrix +
                            " --files " + files + " -j 2 --timeout 300 > " + log + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string text = slurp(log);
    ASSERT_TRUE(WIFEXITED(rc)) << text;
    EXPECT_EQ(WEXITSTATUS(rc), 0) << text;

    // Every case ran: five files, four damages each.
    std::istringstream results(slurp(matrix + "/results.txt"));
    std::set<std::string> seen;
    std::string line;
    while (std::getline(results, line)) {
        std::istringstream words(line);
        std::string file, damage;
        words >> file >> damage;
        seen.insert(file + " " + damage);
    }
    EXPECT_EQ(seen.size(), picks.size() * 4) << text;
    for (const auto& [folder, file] : picks) {
        for (const char* damage : {"missing", "empty", "half", "random"}) {
            EXPECT_EQ(seen.count(file + " " + damage), 1u) << file << " " << damage;
        }
    }
}

}  // namespace
