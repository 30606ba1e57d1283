// Where the game looks for its data set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/data_root.h"
#include "temp_dir.h"

namespace {

// Checks the order in which the data folder is searched for: an explicit folder alone, otherwise
// MOSAIQ_DATA, then the folder beside the program and the installed places. The environment is
// shared by the whole process, so the fixture removes the variable before each test and restores a
// saved value afterwards.
class DataRoot : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("MOSAIQ_DATA")) saved_ = v;
        unsetenv("MOSAIQ_DATA");
    }
    void TearDown() override {
        if (saved_.empty()) unsetenv("MOSAIQ_DATA");
        else setenv("MOSAIQ_DATA", saved_.c_str(), 1);
    }
    std::string saved_;
};

TEST_F(DataRoot, ExplicitFolderIsTheOnlyCandidate) {
    testutil::TempDir d;
    // The variable is set here to show that an explicit folder wins over it and leaves it out of
    // the candidates.
    setenv("MOSAIQ_DATA", "/elsewhere", 1);
    EXPECT_EQ(platform::data_root_candidates(d.str(), nullptr), std::vector<std::string>{d.str()});
    EXPECT_EQ(platform::find_data_root(d.str(), nullptr), d.str());
    std::string tried;
    EXPECT_EQ(platform::find_data_root(d.str() + "/missing", nullptr, &tried), "");
    EXPECT_EQ(tried, d.str() + "/missing") << "a wrong --data never falls back";
}

TEST_F(DataRoot, EnvironmentComesBeforeTheProgramFolder) {
    testutil::TempDir d;
    setenv("MOSAIQ_DATA", d.str().c_str(), 1);
    EXPECT_EQ(platform::find_data_root("", nullptr), d.str());
    unsetenv("MOSAIQ_DATA");
    const auto candidates = platform::data_root_candidates("", nullptr);
    ASSERT_GE(candidates.size(), 2u);
    // This test program lives beside the build's data folder.
    EXPECT_EQ(candidates.front(), std::string(MOSAIQ_BINARY_DIR) + "/data");
}

TEST_F(DataRoot, InstalledPlacesComeAfterTheProgramFolder) {
    const auto candidates = platform::data_root_candidates("", nullptr);
    // SetUp removed the variable, so it adds no candidate: the three are the program's data
    // folder, share/mosaiq beside the binary folder, and the install folder fixed at build time.
    ASSERT_EQ(candidates.size(), 3u);
    // bin/ of a moved prefix still finds its share/: the path is resolved, with no "..".
    EXPECT_EQ(candidates[1].find(".."), std::string::npos) << candidates[1];
    EXPECT_EQ(
        candidates[1],
        (std::filesystem::path(MOSAIQ_BINARY_DIR).parent_path() / "share" / "mosaiq").string());
    EXPECT_EQ(candidates[2], MOSAIQ_INSTALL_DATA_DIR);
}

}  // namespace
