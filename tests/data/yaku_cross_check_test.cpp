// Exhaustive check of evaluate and analyse_waits against the reference judge: every nine- and
// eight-tile hand with up to three jokers, over several tables.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "data_test_support.h"
#include "reference_judge.h"

namespace mosaiq::test {
namespace {

std::uint64_t key_of(const Counts& c) {
    std::uint64_t k = 0;
    for (int n : c) k = k * 10 + static_cast<std::uint64_t>(n);
    return k;
}

template <std::size_t N>
std::array<TileId, N> tiles_of(const Counts& c) {
    std::array<TileId, N> out{};
    std::size_t n = 0;
    for (TileId t = 0; t < kTileKindCount; ++t) {
        for (int i = 0; i < c[t] && n < N; ++i) out[n++] = t;
    }
    // Any order must do: rotate by an amount that varies between hands.
    std::rotate(out.begin(), out.begin() + static_cast<long>(key_of(c) % N), out.end());
    return out;
}

std::string text_of(const Counts& c) {
    std::string s;
    for (TileId t = 0; t < kTileKindCount; ++t) {
        for (int i = 0; i < c[t]; ++i) s += t == kJoker ? 'J' : static_cast<char>('0' + t);
    }
    return s;
}

struct Table {
    const char* name;
    std::string tiles;
    std::string yaku;
};

// Fixed places, free places in all three spellings, three and six RANDOM places, and a few
// overlapping patterns so that table order matters.
Table shipped_like() {
    return {"shipped-like", standard_tiles_csv(),
            csv({
                "三姉妹,30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI",
                "アオイ尽くし,50,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI",
                "ロザリーとシオリ,20,ROSALIE,ROSALIE,ROSALIE,SHIORI,SHIORI,SHIORI,－,ー,-",
                "ニナの糸,25,NINA,NINA,NINA,NINA,NINA,NINA,RANDOM,RANDOM,RANDOM",
                "ホノカの炎,40,HONOKA,HONOKA,HONOKA,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM",
                "オーキッド三重奏,35,ORCHID,ORCHID,ORCHID,RANDOM,RANDOM,RANDOM,ー,ー,ー",
                "混成,12,AOI,KURUMI,TSUBAKI,ROSALIE,SHIORI,NINA,HONOKA,ELISE,ORCHID",
                "ランダム二組,18,AOI,ー,ー,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM",
                "クルミ二対,22,KURUMI,KURUMI,TSUBAKI,TSUBAKI,RANDOM,RANDOM,RANDOM,-,-",
                "エリーゼ一人,15,ELISE,－,－,－,－,－,－,－,－",
            })};
}

// Kinds carrying the no-character and RANDOM keywords turn those places into fixed ones;
// unfilled kinds and negative values.
Table keyword_kinds() {
    return {"keyword kinds",
            csv({"AOI,3", "-,2", "RANDOM,5", "KURUMI,-4", "AOI,1", "NINA,0", "ORCHID,100"}),
            csv({
                "ハイフン,10,-,-,-,AOI,AOI,AOI,－,－,－",
                "ランダム固定,20,RANDOM,RANDOM,RANDOM,NINA,NINA,NINA,ORCHID,ORCHID,ORCHID",
                "未使用,5,TSUBAKI,TSUBAKI,TSUBAKI,KURUMI,KURUMI,KURUMI,RANDOM,RANDOM,RANDOM",
                "負,-7,ORCHID,ORCHID,ー,ー,ー,ー,ー,KURUMI,KURUMI",
            })};
}

// RANDOM counts that never match, a pattern no tile kind carries at all, negative values.
Table odd_counts() {
    return {"odd RANDOM counts",
            csv({"AOI,-3", "KURUMI,5", "TSUBAKI,0", "ROSALIE,2", "SHIORI,-1", "NINA,4",
                 "HONOKA,6", "ELISE,1"}),
            csv({
                "一つ,1,RANDOM,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,-,-",
                "二つ,2,RANDOM,RANDOM,AOI,AOI,AOI,-,-,-,-",
                "四つ,4,RANDOM,RANDOM,RANDOM,RANDOM,-,-,-,-,-",
                "九つ,9,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM",
                "二組,6,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,ー,ー,ー",
                "三つと固定,8,RANDOM,RANDOM,RANDOM,AOI,AOI,KURUMI,KURUMI,TSUBAKI,TSUBAKI",
                "オーキッド,3,ORCHID,ORCHID,ORCHID,ORCHID,ORCHID,ORCHID,ORCHID,ORCHID,AOI",
            })};
}

// The UTF-8 source of a shipped table as the game's CP932 file; its comment and blank lines
// are the source's own and never reach the data set. Empty when the source is absent.
std::string shipped_source(const char* name) {
    std::ifstream in(std::string(MOSAIQ_SOURCE_DIR) + "/assets/tables/" + name);
    std::string line;
    std::string out;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        out += cp932(line) + "\r\n";
    }
    return out;
}

class CrossCheck : public RulesTest, public ::testing::WithParamInterface<int> {};

std::vector<Table> tables() {
    return {{"empty", standard_tiles_csv(), ""}, shipped_like(), keyword_kinds(), odd_counts(),
            {"no tiles loaded", "", shipped_like().yaku},
            {"shipped", shipped_source("pai_to_char.csv"), shipped_source("yaku.csv")}};
}

TEST_P(CrossCheck, EvaluateAndWaitsAgreeWithTheMeaning) {
    const Table table = tables()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(table.name);
    if (table.yaku.empty() && std::string(table.name) == "shipped") {
        GTEST_SKIP() << "assets/tables/yaku.csv not present";
    }
    TileCharacterTable tiles;
    ASSERT_TRUE(tiles.load_bytes(table.tiles).ok);
    YakuTable yaku;
    const LoadReport loaded = yaku.load_bytes(table.yaku);
    ASSERT_TRUE(loaded.ok) << (loaded.problems.empty() ? "" : loaded.problems[0].message);
    const ReferenceJudge judge;

    // Nine-tile hands; four jokers too, since an eight-tile hand with three can draw one.
    std::unordered_map<std::uint64_t, ReferenceResult> reference;
    int hands = 0;
    int winning = 0;
    int mismatches = 0;
    std::ostringstream first;
    for_each_hand(9, 4, [&](const Counts& c) {
        const ReferenceResult want = judge.evaluate(c);
        reference.emplace(key_of(c), want);
        ++hands;
        winning += want.complete ? 1 : 0;
        const YakuResult got = yaku.evaluate(tiles_of<9>(c));
        if (yaku.wins(tiles_of<9>(c)) != want.complete && mismatches++ < 10) {
            first << text_of(c) << ": wins says " << !want.complete << '\n';
        }
        const std::string want_name =
            want.record >= 0 ? yaku.record(want.record).name.str() : kNoYakuName;
        const std::int64_t want_value =
            want.record >= 0 ? yaku.record(want.record).points : want.value;
        if (got.complete != (want.complete ? 1 : 0) || got.value != want_value ||
            got.name.view() != want_name) {
            if (mismatches++ < 10) {
                first << text_of(c) << ": got " << got.complete << ' ' << got.value << ' '
                      << got.name.view() << ", want " << want.complete << ' ' << want_value
                      << ' ' << want_name << '\n';
            }
        }
    });
    EXPECT_EQ(mismatches, 0) << first.str();
    EXPECT_GT(winning, 0);

    int wait_hands = 0;
    int tenpai_hands = 0;
    mismatches = 0;
    std::ostringstream first_waits;
    for_each_hand(8, 3, [&](const Counts& c) {
        ++wait_hands;
        TileMask want = 0;
        const TileCharacterTable masks;
        for (TileId t = 0; t < kTileKindCount; ++t) {
            Counts drawn = c;
            ++drawn[t];
            if (reference.at(key_of(drawn)).complete) want |= masks.mask_of(t);
        }
        tenpai_hands += want != 0 ? 1 : 0;
        const WaitResult got = yaku.analyse_waits(tiles_of<8>(c));
        if (got.waits != want || got.tenpai != (want != 0 ? 1 : 0)) {
            if (mismatches++ < 10) {
                first_waits << text_of(c) << std::hex << ": got " << got.waits << ' '
                            << got.tenpai << ", want " << want << '\n';
            }
        }
        // The same eight tiles left by a discard from each nine-tile hand holding them.
        for (TileId t = 0; t < kTileKindCount; ++t) {
            TileCounts nine = c;
            ++nine[static_cast<std::size_t>(t)];
            const WaitResult left = yaku.analyse_waits_without(nine, t);
            if ((left.waits != want || left.tenpai != got.tenpai) && mismatches++ < 10) {
                first_waits << text_of(c) << std::hex << " left by " << t << ": got "
                            << left.waits << ", want " << want << '\n';
            }
            const bool leaves_tenpai = (yaku.tenpai_discards(nine) >> t & 1u) != 0;
            if (leaves_tenpai != (want != 0) && mismatches++ < 10) {
                first_waits << text_of(c) << " left by " << t << ": tenpai_discards says "
                            << leaves_tenpai << '\n';
            }
        }
    });
    EXPECT_EQ(mismatches, 0) << first_waits.str();
    EXPECT_GT(tenpai_hands, 0);
    // Every multiset: 9 tiles with 0..4 jokers, 8 tiles with 0..3.
    EXPECT_EQ(hands, 24310 + 12870 + 6435 + 3003 + 1287);
    EXPECT_EQ(wait_hands, 12870 + 6435 + 3003 + 1287);
}

INSTANTIATE_TEST_SUITE_P(Tables, CrossCheck, ::testing::Range(0, 6));

}  // namespace
}  // namespace mosaiq::test
