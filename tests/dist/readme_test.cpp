// The README teaches the game from the data set it ships with: its yaku table and card list
// must be what the tools print for the build's data set, and its picture must exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "process.h"

namespace {

namespace fs = std::filesystem;

std::string readme() { return disttest::slurp(fs::path(MOSAIQ_SOURCE_DIR) / "README.md"); }

std::string data_tool() { return (fs::path(MOSAIQ_BINARY_DIR) / "mosaiq-data").string(); }

TEST(Readme, ShowsTheYakuTableAsTheToolPrintsIt) {
    const disttest::Run yaku = disttest::run({data_tool(), "yaku", "--data", MOSAIQ_TEST_DATA_DIR});
    ASSERT_EQ(yaku.status, 0) << yaku.err;
    ASSERT_FALSE(yaku.out.empty());
    // The whole listing, in order, as one block.
    EXPECT_NE(readme().find("```\n" + yaku.out + "```\n"), std::string::npos)
        << "refresh the README's yaku table from `mosaiq-data yaku`:\n"
        << yaku.out;
}

TEST(Readme, NamesEveryCard) {
    const disttest::Run cards = disttest::run({data_tool(), "cards"});
    ASSERT_EQ(cards.status, 0) << cards.err;
    const std::string text = readme();
    std::istringstream lines(cards.out);
    std::string id, owner, name;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        std::istringstream fields(line);
        fields >> id >> owner >> name;
        EXPECT_NE(text.find(name), std::string::npos) << "card " << id << " " << name;
    }
    EXPECT_EQ(count, 24);
}

TEST(Readme, PictureIsInTheSources) {
    const std::string text = readme();
    EXPECT_NE(text.find("](docs/table.png)"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(fs::path(MOSAIQ_SOURCE_DIR) / "docs" / "table.png"));
    // The new player's part comes before the developer's.
    EXPECT_LT(text.find("## How to play"), text.find("## The data set"));
    EXPECT_LT(text.find("scripts/dev.sh play"), text.find("## How to play"));
}

}  // namespace
