// The README teaches the game from the data set it ships with: its yaku table and card list
// must be what the tools print for the build's data set, and its picture must exist.
#include <gtest/gtest.h>

#include <algorithm>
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

// Each card's name and its own text, as `mosaiq-data cards` prints them.
TEST(Readme, GivesEveryCardWithTheGamesText) {
    const disttest::Run cards = disttest::run({data_tool(), "cards"});
    ASSERT_EQ(cards.status, 0) << cards.err;
    const std::string text = readme();
    std::istringstream lines(cards.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        SCOPED_TRACE(line);
        // <id> <owner> <name...> <target> <lasting|instant> <text>
        const std::size_t name_at = line.find(' ', line.find(' ') + 1) + 1;
        std::size_t kind_at = std::string::npos;
        for (const char* kind : {" self ", " one-other ", " all-others "}) {
            kind_at = std::min(kind_at, line.find(kind, name_at));
        }
        ASSERT_NE(kind_at, std::string::npos);
        const std::string name = line.substr(name_at, kind_at - name_at);
        const std::size_t text_at = line.find(' ', line.find(' ', kind_at + 1) + 1) + 1;
        EXPECT_NE(text.find(name), std::string::npos) << name;
        EXPECT_NE(text.find(line.substr(text_at)), std::string::npos) << line.substr(text_at);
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
