// Packed tile counts and their rank against the plain ways of working them out: a count per
// kind in an array, and the rank as the position of the counts in the list of all counts of
// their total. Also the yaku table's questions on packed counts against the same questions
// on tiles, and words that are no hand.
#include <algorithm>
#include <random>
#include <vector>

#include "data/hand_counts.h"
#include "data_test_support.h"

namespace mosaiq::test {
namespace {

using Counts = std::array<int, kTileKindCount>;

// Every counts of `total` tiles over the ten kinds, in the order the rank numbers them: the
// sorted tiles read as a number with the highest kind most significant, least first.
std::vector<Counts> all_counts(int total) {
    std::vector<Counts> out;
    Counts c{};
    auto fill = [&](auto&& self, int kind, int left) -> void {
        if (kind < 0) {
            if (left == 0) out.push_back(c);
            return;
        }
        for (int n = left; n >= 0; --n) {
            c[static_cast<std::size_t>(kind)] = n;
            self(self, kind - 1, left - n);
        }
        c[static_cast<std::size_t>(kind)] = 0;
    };
    fill(fill, kTileKindCount - 1, total);
    // The combinatorial number system ranks by the sorted tiles, last tile first.
    auto sorted_tiles = [](const Counts& k) {
        std::vector<int> tiles;
        for (int t = kTileKindCount - 1; t >= 0; --t)
            tiles.insert(tiles.end(), static_cast<std::size_t>(k[static_cast<std::size_t>(t)]), t);
        return tiles;
    };
    std::sort(out.begin(), out.end(), [&](const Counts& a, const Counts& b) {
        return sorted_tiles(a) < sorted_tiles(b);
    });
    return out;
}

PackedCounts pack_plain(const Counts& c) {
    PackedCounts p = 0;
    for (int k = 0; k < kTileKindCount; ++k)
        p |= static_cast<PackedCounts>(c[static_cast<std::size_t>(k)]) << (4 * k);
    return p;
}

TEST(HandCounts, RankIsThePlaceInTheListOfAllCountsOfTheTotal) {
    for (int total = 0; total <= kRankedTiles; ++total) {
        const std::vector<Counts> list = all_counts(total);
        std::vector<bool> seen(list.size(), false);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int rank = rank_of(pack_plain(list[i]));
            ASSERT_EQ(rank, static_cast<int>(i)) << "total " << total;
            seen[i] = true;
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
    }
    // The memo's sizes: every nine-tile and eight-tile count has a rank below them.
    EXPECT_EQ(all_counts(9).size(), 48620u);
    EXPECT_EQ(all_counts(8).size(), 24310u);
}

TEST(HandCounts, PackingCountsEveryKindAndNothingElse) {
    std::mt19937 rng(5);
    // Kinds, the empty slot, and values a damaged record may hold.
    const std::array<TileId, 16> values{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kNoTile, 10, 11, -1, 256,
                                        0x7FFF'FFFF};
    for (int round = 0; round < 20000; ++round) {
        std::array<TileId, 9> tiles{};
        for (TileId& t : tiles) t = values[rng() % (round % 3 == 0 ? values.size() : 11)];
        Counts want{};
        int want_counted = 0;
        for (const TileId t : tiles) {
            if (t >= 0 && t < kTileKindCount) {
                ++want[static_cast<std::size_t>(t)];
                ++want_counted;
            }
        }
        int counted = -1;
        const PackedCounts packed = pack_tiles(std::span<const TileId, 9>(tiles), counted);
        ASSERT_EQ(packed, pack_plain(want));
        ASSERT_EQ(counted, want_counted);
        ASSERT_EQ(total_of(packed), want_counted);
        for (int k = 0; k < kTileKindCount; ++k)
            ASSERT_EQ(packed_count(packed, k), want[static_cast<std::size_t>(k)]);
        const PackedCounts for_table = YakuTable::pack(tiles);
        ASSERT_EQ(for_table, want_counted == 9 ? packed : YakuTable::kNotNine);
    }
}

class PackedQuestions : public RulesTest {};

TEST_F(PackedQuestions, AnswerAsTheSameQuestionsOnTiles) {
    ASSERT_TRUE(TileCharacterTable().load_bytes(standard_tiles_csv()).ok);
    YakuTable yaku;
    ASSERT_TRUE(yaku.load_bytes(csv({"三姉妹,30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI",
                                     "ニナの糸,25,NINA,NINA,NINA,NINA,NINA,NINA,RANDOM,RANDOM,RANDOM",
                                     "混成,12,AOI,KURUMI,TSUBAKI,ROSALIE,SHIORI,NINA,HONOKA,ELISE,ORCHID"}))
                    .ok);
    int winning = 0;
    int tenpai = 0;
    for (const Counts& c : all_counts(9)) {
        std::array<TileId, 9> tiles{};
        std::size_t n = 0;
        for (TileId t = 0; t < kTileKindCount; ++t)
            for (int i = 0; i < c[static_cast<std::size_t>(t)]; ++i) tiles[n++] = t;
        const PackedCounts nine = YakuTable::pack(tiles);
        ASSERT_EQ(nine, pack_plain(c));
        const bool wins = yaku.wins(tiles);
        ASSERT_EQ(yaku.wins(nine), wins);
        ASSERT_EQ(yaku.evaluate(tiles).complete == 1, wins);
        winning += wins ? 1 : 0;
        const std::uint16_t discards = yaku.tenpai_discards(nine);
        ASSERT_EQ(discards, yaku.tenpai_discards(TileCounts(c)));
        tenpai += discards != 0 ? 1 : 0;
        for (TileId k = 0; k < kTileKindCount; ++k) {
            const WaitResult left = yaku.analyse_waits_without(nine, k);
            const WaitResult plain = yaku.analyse_waits_without(TileCounts(c), k);
            ASSERT_EQ(left.waits, plain.waits);
            ASSERT_EQ(left.tenpai, plain.tenpai);
            ASSERT_EQ((discards >> k & 1u) != 0, left.tenpai == 1);
            if (c[static_cast<std::size_t>(k)] == 0) continue;
            // The eight left, asked as tiles and as packed counts.
            std::array<TileId, 8> eight{};
            std::size_t e = 0;
            bool skipped = false;
            for (const TileId t : tiles) {
                if (t == k && !skipped) {
                    skipped = true;
                    continue;
                }
                eight[e++] = t;
            }
            const WaitResult as_tiles = yaku.analyse_waits(eight);
            const WaitResult as_counts = yaku.analyse_waits(nine - (PackedCounts{1} << (4 * k)));
            ASSERT_EQ(as_tiles.waits, left.waits);
            ASSERT_EQ(as_counts.waits, left.waits);
            ASSERT_EQ(as_counts.tenpai, left.tenpai);
        }
    }
    EXPECT_GT(winning, 0);
    EXPECT_GT(tenpai, 0);
}

TEST_F(PackedQuestions, WordsThatAreNoHandNeverWinNorWait) {
    ASSERT_TRUE(TileCharacterTable().load_bytes(standard_tiles_csv()).ok);
    YakuTable yaku;
    const PackedCounts three_sets = pack_plain({0, 3, 3, 3, 0, 0, 0, 0, 0, 0});
    const PackedCounts waiting = pack_plain({0, 3, 3, 2, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(yaku.wins(three_sets));
    ASSERT_EQ(yaku.analyse_waits(waiting).tenpai, 1);
    struct Case {
        const char* what;
        PackedCounts word;
    };
    const Case cases[] = {
        {"eight tiles", waiting},
        {"ten tiles", three_sets + 1},
        {"a nibble of 10", 0xA},
        {"nibbles of 12 and 13, 25 in all", 0xDC},
        {"a nibble of 15 among nine", (three_sets & ~PackedCounts{0xF00}) | PackedCounts{0xF00}},
        {"bits past the kinds", three_sets | PackedCounts{1} << 40},
        {"not nine", YakuTable::kNotNine},
        {"nothing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(yaku.wins(c.word));
        EXPECT_EQ(yaku.tenpai_discards(c.word), 0);
        EXPECT_EQ(yaku.analyse_waits_without(c.word, 1).tenpai, 0);
    }
    // Eight-tile words: one too many or too few, or damaged, wait for nothing.
    for (const PackedCounts word : {three_sets, waiting - 1, waiting | PackedCounts{1} << 44,
                                    (waiting & ~PackedCounts{0xF0}) | PackedCounts{0xB0}}) {
        EXPECT_EQ(yaku.analyse_waits(word).tenpai, 0);
        EXPECT_EQ(yaku.analyse_waits(word).waits, 0);
    }
}

}  // namespace
}  // namespace mosaiq::test
