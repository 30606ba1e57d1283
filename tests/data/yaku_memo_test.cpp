// The judgement memo over every nine- and eight-tile count, asked twice, against the slow
// judge, across changes of the tables that forget its answers all at once and one by one.
#include <algorithm>
#include <map>
#include <vector>

#include "data/hand_counts.h"
#include "data_test_support.h"
#include "reference_judge.h"

namespace mosaiq::test {
namespace {

// Every counts of `total` tiles over the ten kinds.
std::vector<Counts> all_counts(int total) {
    std::vector<Counts> out;
    Counts c{};
    auto fill = [&](auto&& self, int kind, int left) -> void {
        if (kind == kTileKindCount - 1) {
            c[static_cast<std::size_t>(kind)] = left;
            out.push_back(c);
            return;
        }
        for (int n = 0; n <= left; ++n) {
            c[static_cast<std::size_t>(kind)] = n;
            self(self, kind + 1, left - n);
        }
    };
    fill(fill, 0, total);
    return out;
}

Counts counts_of(PackedCounts p) {
    Counts c{};
    for (int k = 0; k < kTileKindCount; ++k) c[static_cast<std::size_t>(k)] = packed_count(p, k);
    return c;
}

PackedCounts packed_of(const Counts& c) {
    PackedCounts p = 0;
    for (int k = 0; k < kTileKindCount; ++k)
        p |= static_cast<PackedCounts>(c[static_cast<std::size_t>(k)]) << (4 * k);
    return p;
}

// What the rules say of every hand, worked out by the slow judge.
struct Expected {
    std::map<PackedCounts, ReferenceResult> nine;
    std::map<PackedCounts, TileMask> eight;
};

Expected expected(const YakuTable& yaku) {
    const ReferenceJudge judge;
    const TileCharacterTable masks;
    Expected e;
    for (const Counts& c : all_counts(9)) {
        ReferenceResult r = judge.evaluate(c);
        if (r.record >= 0) r.value = yaku.record(r.record).points;
        e.nine.emplace(packed_of(c), r);
    }
    for (const Counts& c : all_counts(8)) {
        TileMask want = 0;
        for (TileId t = 0; t < kTileKindCount; ++t) {
            Counts drawn = c;
            ++drawn[static_cast<std::size_t>(t)];
            if (e.nine.at(packed_of(drawn)).complete) want |= masks.mask_of(t);
        }
        e.eight.emplace(packed_of(c), want);
    }
    return e;
}

// The memo's answers for the hands in `nines` (every nine-tile count when empty) and every
// eight-tile count that one discard leaves from them, checked against `e`; returns the
// mismatches.
int check(const YakuTable& yaku, const Expected& e, const std::vector<PackedCounts>& nines) {
    int wrong = 0;
    for (const auto& [nine, want] : e.nine) {
        if (!nines.empty() && std::find(nines.begin(), nines.end(), nine) == nines.end()) continue;
        wrong += yaku.wins(nine) != want.complete ? 1 : 0;
        wrong += yaku.value_of_counts(counts_of(nine)) != (want.complete ? want.value : 0) ? 1 : 0;
        std::uint16_t discards = 0;
        for (TileId k = 0; k < kTileKindCount; ++k) {
            if (packed_count(nine, k) == 0) continue;
            const PackedCounts eight = nine - (PackedCounts{1} << (4 * k));
            const TileMask waits = e.eight.at(eight);
            const WaitResult got = yaku.analyse_waits(eight);
            wrong += got.waits != waits || got.tenpai != (waits != 0 ? 1 : 0) ? 1 : 0;
            if (waits != 0) discards = static_cast<std::uint16_t>(discards | 1u << k);
        }
        wrong += yaku.tenpai_discards(nine) != discards ? 1 : 0;
    }
    return wrong;
}

class YakuMemo : public RulesTest {};

TEST_F(YakuMemo, AnswersAgreeWithTheSlowJudgeAcrossChangesOfTheTables) {
    ASSERT_TRUE(TileCharacterTable().load_bytes(standard_tiles_csv()).ok);
    const std::string first_rows =
        csv({"三姉妹,30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI",
             "ニナの糸,25,NINA,NINA,NINA,NINA,NINA,NINA,RANDOM,RANDOM,RANDOM",
             "混成,12,AOI,KURUMI,TSUBAKI,ROSALIE,SHIORI,NINA,HONOKA,ELISE,ORCHID"});
    const std::string second_rows = csv({"七人,40,AOI,KURUMI,TSUBAKI,ROSALIE,SHIORI,NINA,HONOKA,－,－"});
    YakuTable yaku;
    ASSERT_TRUE(yaku.load_bytes(first_rows).ok);
    const Expected first = expected(yaku);
    ASSERT_TRUE(yaku.load_bytes(second_rows).ok);
    const Expected second = expected(yaku);

    // Hands the two tables judge apart: the answers that must be forgotten when they change.
    std::vector<PackedCounts> apart;
    for (const auto& [nine, want] : first.nine) {
        if (want.complete != second.nine.at(nine).complete) apart.push_back(nine);
    }
    ASSERT_GT(apart.size(), 100u);
    // Few enough that the eights they leave are forgotten one by one too.
    if (apart.size() > 250) apart.resize(250);

    ASSERT_TRUE(yaku.load_bytes(first_rows).ok);
    EXPECT_EQ(check(yaku, first, {}), 0) << "worked out";
    EXPECT_EQ(check(yaku, first, {}), 0) << "remembered";
    // Everything was known: the change forgets it all at once.
    ASSERT_TRUE(yaku.load_bytes(second_rows).ok);
    EXPECT_EQ(check(yaku, second, apart), 0) << "after forgetting all";
    EXPECT_EQ(check(yaku, second, apart), 0) << "remembered after forgetting all";
    // Few were known: the change forgets those one by one.
    ASSERT_TRUE(yaku.load_bytes(first_rows).ok);
    EXPECT_EQ(check(yaku, first, apart), 0) << "after forgetting a few";
    EXPECT_EQ(check(yaku, first, {}), 0) << "all, after forgetting a few";
}

}  // namespace
}  // namespace mosaiq::test
