// Yaku table: loading rules and the judgement's worked cases.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data_test_support.h"

namespace mosaiq::test {
namespace {

// Checks the yaku table by loading rows, from bytes in memory or from a mounted file, and then
// judging nine-tile hands and the waits of eight-tile hands. The tile table comes first, because a
// row's keywords become tile kinds while the row is being loaded. Tile rows loaded through a
// temporary object still count afterwards, so the tests change shared rules state and start from
// the standard tiles set up here. Judgements are remembered between calls, which is why several
// tests judge a hand, change a table and judge the same hand again.
class YakuTableTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        ASSERT_TRUE(TileCharacterTable().load_bytes(standard_tiles_csv()).ok);
    }
    LoadReport load(std::initializer_list<std::string_view> rows) {
        return yaku.load_bytes(csv(rows));
    }
    YakuTable yaku;
};

TEST_F(YakuTableTest, LoadsNamesPointsAndPatterns) {
    // The first row uses the three spellings of a free place and has one field more than the nine
    // places; the surplus field is ignored. In the second row the points skip leading blanks and
    // stop at the first character that is no digit, so "  -3x" gives -3.
    const LoadReport r = load({"天和風,25,AOI,－,ー,-,RANDOM,RANDOM,RANDOM,ORCHID,ORCHID,extra",
                               "二,  -3x,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rows, 2);
    ASSERT_EQ(yaku.count(), 2);
    const YakuRecord& first = yaku.record(0);
    EXPECT_EQ(first.name, "天和風");
    EXPECT_EQ(first.points, 25);
    // A free place is stored as 255 and a RANDOM place as 11, both outside the kinds 0 to 9.
    const std::array<TileId, 9> pattern{1, 255, 255, 255, 11, 11, 11, 9, 9};
    EXPECT_EQ(first.pattern, pattern);
    // The needs are indexed by kind and count fixed places only: one AOI at 1 and two ORCHID at 9.
    // The three free and three RANDOM places make up the rest of the nine.
    const std::array<std::int32_t, 10> need{0, 1, 0, 0, 0, 0, 0, 0, 0, 2};
    EXPECT_EQ(first.need, need);
    EXPECT_EQ(yaku.record(1).points, -3);
    EXPECT_EQ(yaku.record(1).need[1], 9);
}

TEST_F(YakuTableTest, RowsThatFailTheLoad) {
    const struct {
        const char* what;
        std::string row;
        int line;
    } cases[] = {
        {"eight places", "八,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI", 2},
        {"empty place", "空,1,AOI,AOI,AOI,,AOI,AOI,AOI,AOI,AOI", 2},
        {"unknown keyword", "謎,1,AOI,AOI,AOI,Aoi,AOI,AOI,AOI,AOI,AOI", 2},
        {"name only", "名前", 2},
        {"blank line", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadReport r = yaku.load_bytes(csv({"良,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI"}) +
                                             cp932(c.row) + "\r\n");
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_EQ(r.problems[0].line, c.line);
        EXPECT_EQ(yaku.count(), 0);
        EXPECT_EQ(r.rows, 0);
    }
}

TEST_F(YakuTableTest, AProblemWithControlBytesStaysOnOneLine) {
    // The bare line feed does not end the row: it stays inside the field, so there is one problem
    // and not two broken rows.
    const LoadReport r = load({"良,1,AOI,AOI,AOI,AOI,AOI,A\nB\x1b,AOI,AOI,AOI"});
    ASSERT_EQ(r.problems.size(), 1u);
    // Each control byte is spelled as a backslash, an x and two upper-case hex digits. The B after
    // \x0A is the field's own letter, not a third digit.
    EXPECT_NE(r.problems[0].message.find("\"A\\x0AB\\x1B\""), std::string::npos)
        << r.problems[0].message;
    EXPECT_EQ(r.problems[0].message.find('\n'), std::string::npos);
}

TEST_F(YakuTableTest, UnfilledOrUnknownCharactersBecomeFreePlaces) {
    // Drops the standard tiles from the set-up, so that just two keywords belong to a tile kind
    // here.
    reset_rules_state();
    ASSERT_TRUE(TileCharacterTable().load_bytes("AOI,1\r\nRANDOM,2\r\n").ok);
    ASSERT_TRUE(load({"x,1,AOI,KURUMI,RANDOM,-,AOI,AOI,AOI,AOI,AOI"}).ok);
    // KURUMI is a known keyword that no kind carries now, so its place becomes free (255) instead
    // of failing the load. RANDOM is carried by kind 2, so it turns into the fixed kind 2 and
    // loses its special value 11.
    const std::array<TileId, 9> pattern{1, 255, 2, 255, 1, 1, 1, 1, 1};
    EXPECT_EQ(yaku.record(0).pattern, pattern);
}

TEST_F(YakuTableTest, TableHoldsAtMost255Rows) {
    std::string bytes;
    for (int i = 0; i < 255; ++i) bytes += "r" + std::to_string(i) + ",1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI\r\n";
    EXPECT_TRUE(yaku.load_bytes(bytes).ok);
    EXPECT_EQ(yaku.count(), 255);
    EXPECT_EQ(yaku.record(254).name, "r254");
    // One row past the limit fails the whole load; the first 255 rows are not kept as a shortened
    // table.
    bytes += "r255,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI\r\n";
    const LoadReport r = yaku.load_bytes(bytes);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].line, 256);
    EXPECT_EQ(yaku.count(), 0);
    // Rows after a problem are never kept, but they still count towards the limit.
    const LoadReport after_bad = yaku.load_bytes("bad,1,AOI\r\n" + bytes);
    ASSERT_EQ(after_bad.problems.size(), 2u);
    EXPECT_EQ(after_bad.problems[0].line, 1);
    EXPECT_EQ(after_bad.problems[1].line, 257);
    EXPECT_EQ(after_bad.problems[1].message, "more than 255 yaku rows");
}

TEST_F(YakuTableTest, LongFieldsAreCutToTheirLimit) {
    // 20 double-byte characters (40 bytes) keep 14 of them (28 bytes): never half a character.
    std::string long_name;
    for (int i = 0; i < 20; ++i) long_name += "役";
    const LoadReport r = load({long_name + ",1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI",
                               std::string(40, 'a') + ",2,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI"});
    ASSERT_TRUE(r.ok);
    // The limit is 29 bytes: single-byte names keep 29 characters, while a fifteenth double-byte
    // character would need byte 30 and is dropped whole.
    std::string fourteen;
    for (int i = 0; i < 14; ++i) fourteen += "役";
    EXPECT_EQ(yaku.record(0).name, fourteen);
    EXPECT_EQ(yaku.record(1).name, std::string(29, 'a'));
    // A keyword longer than the limit is no keyword.
    EXPECT_FALSE(load({"x,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI" + std::string(40, ' ')}).ok);
}

TEST_F(YakuTableTest, EmptyTableJudgesPlainHands) {
    // With no patterns a hand wins if jokers can fill its tiles up to three sets of one kind each,
    // and its value is the sum of one tile value per set. For 1111222JJ the sets are 111, 222 and
    // 1JJ, giving 1 + 2 + 1 = 4. For 11112222J a 1 and a 2 are left over with a single joker, so
    // it loses with value 0.
    const struct {
        const char* hand;
        int complete;
        int value;
    } cases[] = {
        {"111222333", 1, 1 + 2 + 3},
        {"11122233J", 1, 1 + 2 + 3},
        {"111222333", 1, 6},
        {"111111333", 1, 2 + 3},
        {"999999999", 1, 27},
        {"1112223JJ", 1, 1 + 2 + 3},
        {"11111222J", 1, 2 + 2},
        {"1112233JJ", 1, 1 + 2 + 3},
        {"1111222JJ", 1, 2 + 2},
        {"1111122JJ", 1, 2 + 2},
        {"111122334", 0, 0},
        {"123456789", 0, 0},
        {"11112222J", 0, 0},
        // Counts the spelled-out rules miss: seven or eight of a kind completed by jokers.
        {"1111111JJ", 1, 3},
        {"11111111J", 1, 3},
    };
    for (const auto& c : cases) {
        const YakuResult r = yaku.evaluate(hand9(c.hand));
        EXPECT_EQ(r.complete, c.complete) << c.hand;
        EXPECT_EQ(r.value, c.value) << c.hand;
        EXPECT_EQ(r.name, kNoYakuName) << c.hand;
    }
}

TEST_F(YakuTableTest, HandsWithoutNineCountedTilesNeverWin) {
    // Nine free places accept whatever nine tiles are held, so a refusal below can only come from
    // the tiles not being nine valid ones.
    ASSERT_TRUE(load({"全部,9,-,-,-,-,-,-,-,-,-"}).ok);
    EXPECT_EQ(yaku.evaluate(hand9("11122233")).complete, 0);   // ninth slot is 255
    EXPECT_EQ(yaku.evaluate(hand9("111222333")).complete, 1);
    auto h = hand9("111222333");
    // Kind 10 is just past the last kind, so the hand has nine filled slots but only eight tiles
    // that count.
    h[4] = 10;
    EXPECT_EQ(yaku.evaluate(h).complete, 0);
    EXPECT_EQ(yaku.analyse_waits(hand8("1112223")).tenpai, 0);
    EXPECT_FALSE(yaku.wins(hand9("11122233")));
    EXPECT_TRUE(yaku.wins(hand9("111222333")));
    EXPECT_FALSE(yaku.wins(h));
}

TEST_F(YakuTableTest, WaitsLeftByADiscardNeedNineTilesHoldingIt) {
    ASSERT_TRUE(load({"全部,9,-,-,-,-,-,-,-,-,-"}).ok);
    const TileCounts nine = YakuTable::count(hand9("111222334"));
    EXPECT_EQ(nine, (TileCounts{0, 3, 3, 2, 1, 0, 0, 0, 0, 0}));
    // In a wait mask kind k from 1 to 9 is bit k - 1 and the joker is bit 12, so 0x11FF means all
    // ten kinds. This differs from the discard mask below, which uses bit k for kind k.
    EXPECT_EQ(yaku.analyse_waits_without(nine, 4).waits, 0x11FF);
    EXPECT_EQ(yaku.analyse_waits_without(nine, 3).tenpai, 1);
    // Bit k for kind k: every kind held, and only those.
    EXPECT_EQ(yaku.tenpai_discards(nine), 0b11110);
    // The first three cases keep valid counts and ask for a kind that cannot be discarded. The
    // negative case still adds up to nine (-1 + 4 + 3 + 2 + 1), so checking the total is not
    // enough. In the last case the count is the largest signed 32-bit number, and adding the
    // others to it in that width would overflow.
    const struct {
        const char* why;
        TileCounts counts;
        TileId kind;
    } refused[] = {
        {"no such tile held", nine, 5},
        {"not a kind", nine, 10},
        {"a joker not held", nine, kJoker},
        {"eight tiles", YakuTable::count(hand9("11122233")), 3},
        {"ten tiles", TileCounts{0, 4, 3, 2, 1, 0, 0, 0, 0, 0}, 4},
        {"a negative count", TileCounts{-1, 4, 3, 2, 1, 0, 0, 0, 0, 0}, 4},
        {"a count too large", TileCounts{0, 2147483647, 3, 2, 1, 0, 0, 0, 0, 0}, 4},
    };
    for (const auto& c : refused) {
        const WaitResult r = yaku.analyse_waits_without(c.counts, c.kind);
        EXPECT_EQ(r.tenpai, 0) << c.why;
        EXPECT_EQ(r.waits, 0) << c.why;
        // The cases with valid counts are skipped: there only the asked kind is wrong, and the
        // hand itself does have discards that leave it waiting.
        if (c.counts != nine) {
            EXPECT_EQ(yaku.tenpai_discards(c.counts), 0) << c.why;
        }
    }
}

TEST_F(YakuTableTest, PatternPlaces) {
    ASSERT_TRUE(load({
        "自由,11,AOI,AOI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,－,ー,-",
        "三つ,22,NINA,NINA,NINA,HONOKA,HONOKA,HONOKA,RANDOM,RANDOM,RANDOM",
    }).ok);
    // Fixed places take their tiles first, with jokers filling gaps, and the rest must suit the
    // free or RANDOM places. In 1J2233999 the joker stands in for the second AOI and 999 goes on
    // the free places. A group of three RANDOM places needs one kind, so 112 fails where 11J
    // passes. A pattern also comes before the plain value: 666777111 scores 22, not 6 + 7 + 1 =
    // 14.
    const struct {
        const char* hand;
        const char* name;
        int value;
    } cases[] = {
        {"112233456", "自由", 11},     // any three tiles on the free places
        {"112233999", "自由", 11},
        {"1J2233999", "自由", 11},     // a joker on a fixed place
        {"666777111", "三つ", 22},     // the other three are one kind
        {"66677711J", "三つ", 22},     // a pair and the joker
        {"6667771JJ", "三つ", 22},     // any tile and two jokers
        {"666777666", "三つ", 22},     // a set of a fixed kind
        {"666777112", "役なし", 0},
    };
    for (const auto& c : cases) {
        const YakuResult r = yaku.evaluate(hand9(c.hand));
        EXPECT_EQ(r.name, c.name) << c.hand;
        EXPECT_EQ(r.value, c.value) << c.hand;
        // Value 0 can stand for a losing hand here because both patterns have points other than
        // zero.
        EXPECT_EQ(r.complete, c.value != 0 ? 1 : 0) << c.hand;
    }
}

TEST_F(YakuTableTest, FirstMatchingPatternInTableOrderWins) {
    // Both rows match the hand, and the first is worth less, so the result shows that position
    // decides and not points.
    ASSERT_TRUE(load({"後,5,AOI,AOI,AOI,-,-,-,-,-,-", "先,50,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,-,-,-"}).ok);
    EXPECT_EQ(yaku.evaluate(hand9("111222333")).name, "後");
    EXPECT_EQ(yaku.evaluate(hand9("111222333")).value, 5);
}

TEST_F(YakuTableTest, Waits) {
    ASSERT_TRUE(load({"七,7,ELISE,ELISE,ELISE,ORCHID,ORCHID,ORCHID,ORCHID,ORCHID,ORCHID"}).ok);
    // For 88999999 the pattern lacks one 8, so the mask is bit 7 for kind 8 plus bit 12 for the
    // joker, 0x1080. 11223344 is four pairs, which one drawn tile cannot turn into three sets.
    const struct {
        const char* hand;
        TileMask waits;
    } cases[] = {
        {"11122233", 0x1004},          // two sets and a pair: the pair's kind and the joker
        {"1112223J", 0x1004},          // two sets, a single and the joker: the single's kind
        {"111222JJ", 0x11FF},          // two sets and two jokers: anything
        {"11223344", 0},
        {"88899999", 0x1100},          // one short of the pattern
        {"8889999J", 0x1100},
        {"88999999", 0x1080},
    };
    for (const auto& c : cases) {
        const WaitResult r = yaku.analyse_waits(hand8(c.hand));
        EXPECT_EQ(r.waits, c.waits) << c.hand;
        EXPECT_EQ(r.tenpai, c.waits != 0 ? 1 : 0) << c.hand;
    }
}

TEST_F(YakuTableTest, OneShortOfAPatternDoesNotHideOtherWaits) {
    ASSERT_TRUE(load({"前,1,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI",
                      "後,2,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,NINA"}).ok);
    const WaitResult r = yaku.analyse_waits(hand8("11122233"));
    // The mask is 0x1000 for the joker, 0x20 for kind 6 and 0x4 for kind 3. Stopping at the first
    // pattern that is one tile short would lose the 0x20.
    EXPECT_EQ(r.waits, 0x1024);   // TSUBAKI for the first pattern, NINA for the second
    EXPECT_EQ(yaku.evaluate(hand9("111222336")).name, "後");
}

// Answers are remembered per hand; each change of the tables must be seen at once.
TEST_F(YakuTableTest, JudgementFollowsEveryChangeOfTheTables) {
    const YakuResult plain = yaku.evaluate(hand9("111222333"));
    ASSERT_EQ(plain.complete, 1);
    EXPECT_EQ(plain.name, kNoYakuName);
    // The 7 and the 6 are two singles, so no draw completes a plain hand. Asking now makes an
    // empty answer available to be remembered, which the later load must replace.
    EXPECT_EQ(yaku.analyse_waits(hand8("11122276")).waits, 0);

    ASSERT_TRUE(load({"三,30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI",
                      "七,7,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,NINA,NINA,HONOKA"}).ok);
    EXPECT_EQ(yaku.evaluate(hand9("111222333")).name, "三");
    EXPECT_EQ(yaku.analyse_waits(hand8("11122276")).waits, 0x1020) << "NINA now completes 七";

    ASSERT_TRUE(TileCharacterTable().load_bytes(
        "AOI,5\r\nKURUMI,5\r\nTSUBAKI,5\r\nROSALIE,5\r\nSHIORI,5\r\nNINA,5\r\nHONOKA,5\r\n"
        "ELISE,5\r\nORCHID,5\r\n").ok);
    // With the yaku rows gone the hand is judged as a plain one again. Its value becomes 5 + 5 + 5
    // = 15 instead of the earlier 1 + 2 + 3 = 6.
    yaku.clear();
    const YakuResult repriced = yaku.evaluate(hand9("111222333"));
    EXPECT_EQ(repriced.name, kNoYakuName);
    EXPECT_NE(repriced.value, plain.value) << "tile values changed";

    reset_rules_state();
    EXPECT_EQ(yaku.evaluate(hand9("111222333")).complete, 1);
}

// A plain hand's value comes from the tile table: loading new values is seen by a hand judged
// before, with the yaku table untouched; loading the same rows again forgets nothing.
TEST_F(YakuTableTest, NewTileValuesAloneAreSeenAtOnce) {
    EXPECT_EQ(yaku.evaluate(hand9("111222333")).value, 6);
    // Taken after a judgement. An unchanged number later means that the reload did not count as a
    // change of the rules.
    const std::uint64_t judged = rules_generation();
    ASSERT_TRUE(TileCharacterTable().load_bytes(standard_tiles_csv()).ok);
    EXPECT_EQ(rules_generation(), judged) << "the same rows are no change";

    ASSERT_TRUE(TileCharacterTable().load_bytes(
        csv({"AOI,10", "KURUMI,20", "TSUBAKI,30", "ROSALIE,4", "SHIORI,5", "NINA,6", "HONOKA,7",
             "ELISE,8", "ORCHID,9"})).ok);
    // The new values give 10 + 20 + 30. In the joker hand, the three jokers form the third set and
    // count as TSUBAKI, whose 30 is the highest value in the table.
    EXPECT_EQ(yaku.evaluate(hand9("111222333")).value, 60);
    EXPECT_EQ(yaku.evaluate(hand9("111222JJJ")).value, 60) << "jokers read as the best kind";
}

// After many hands were judged (a self-play run, a cross-check), a changed table must still
// be seen by every one of them, not only by the few a match judges.
TEST_F(YakuTableTest, EveryJudgedHandSeesAChangedTable) {
    std::vector<std::array<TileId, 9>> hands;
    std::array<TileId, 9> hand{};
    // Every sorted hand of nine tiles of kinds 1..9: 24,310 of them.
    const auto add = [&](auto&& self, int at, TileId from) -> void {
        if (at == 9) {
            hands.push_back(hand);
            return;
        }
        for (TileId t = from; t <= kLastKind; ++t) {
            hand[static_cast<std::size_t>(at)] = t;
            self(self, at + 1, t);
        }
    };
    add(add, 0, kFirstKind);
    const std::vector<std::array<TileId, 9>> few = {hand9("111222333"), hand9("111222789"),
                                                    hand9("112233445"), hand9("123456789")};
    // Two sizes are tried on the same table object, the short list first, so that forgetting is
    // checked after little and after much has been remembered.
    const std::array<const std::vector<std::array<TileId, 9>>*, 2> judgings = {&few, &hands};
    for (const auto* judged : judgings) {
        const char* what = judged == &few ? "a few hands judged" : "every hand judged";
        ASSERT_TRUE(load({"三,30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,-,-,-"}).ok);
        int before = 0;
        // The comparison adds 1 for each hand named by the only row. The check after it makes sure
        // that some remembered answers really point at row 0 before that row changes its meaning.
        for (const auto& h : *judged) before += yaku.evaluate(h).name == "三";
        EXPECT_GT(before, 0) << what;
        // The six fixed tiles are there and 3 and 4 lie on free places, so whatever is drawn fills
        // the last one.
        EXPECT_EQ(yaku.analyse_waits(hand8("11122234")).waits, 0x11FF);
        // A new first row: what row 0 meant before is now another yaku.
        ASSERT_TRUE(load({"前,5,NINA,NINA,NINA,-,-,-,-,-,-",
                          "参,40,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,-,-,-"})
                        .ok);
        for (const auto& h : *judged) {
            const auto count = [&](TileId t) { return std::count(h.begin(), h.end(), t); };
            // Repeats the table order: a hand such as 111222666 fits both rows and must get the
            // first. Plain counts are enough because these hands hold no jokers.
            const char* expected = count(6) >= 3                    ? "前"
                                   : count(1) >= 3 && count(2) >= 3 ? "参"
                                                                    : nullptr;
            const YakuResult r = yaku.evaluate(h);
            if (expected != nullptr) {
                EXPECT_EQ(r.name, expected) << what;
            } else {
                EXPECT_TRUE(r.name == kNoYakuName) << what << ": " << r.name.str();
            }
        }
        // All nine places are fixed now, and 11122234 lacks three NINA, so the full mask
        // remembered above has to give way to none.
        ASSERT_TRUE(load({"参,40,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,NINA,NINA,NINA"}).ok);
        EXPECT_EQ(yaku.analyse_waits(hand8("11122234")).waits, 0) << "no wait is left";
    }
}

// A match loads the table at every set-up: the same rows keep what was worked out, any
// changed row is judged afresh.
TEST_F(YakuTableTest, ReloadingTheSameRowsKeepsTheJudgementsAndAnyChangeDropsThem) {
    const std::initializer_list<std::string_view> rows = {
        "三,30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI",
        "七,7,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,NINA,NINA,HONOKA"};
    ASSERT_TRUE(load(rows).ok);
    EXPECT_EQ(yaku.evaluate(hand9("111222333")).name, "三");
    const std::uint64_t worked_out = rules_generation();
    ASSERT_TRUE(load(rows).ok);
    EXPECT_EQ(rules_generation(), worked_out);
    EXPECT_EQ(yaku.evaluate(hand9("111222333")).name, "三");

    struct Case {
        const char* what;
        std::initializer_list<std::string_view> rows;
        const char* name;
        int value;
    };
    // Each case starts from the table the previous one left and differs from it in one respect:
    // name, points, pattern, an added row, a removed row. Keep the order, or a case no longer
    // tests the change it is named after.
    const Case cases[] = {
        {"renamed", {"参,30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI"}, "参", 30},
        {"repriced", {"参,40,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI"}, "参", 40},
        {"another pattern", {"参,40,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,NINA,NINA,NINA"},
         kNoYakuName, -1},
        {"a row first",
         {"前,5,AOI,AOI,AOI,-,-,-,-,-,-", "参,40,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,NINA,NINA,NINA"},
         "前", 5},
        {"a row less", {"前,5,AOI,AOI,AOI,-,-,-,-,-,-"}, "前", 5},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(c.rows).ok) << c.what;
        const YakuResult r = yaku.evaluate(hand9("111222333"));
        EXPECT_EQ(r.name, c.name) << c.what;
        // A value of -1 leaves the points unchecked: no pattern fits in that case, and the hand
        // still wins as a plain one with a value from the tile table.
        if (c.value >= 0) {
            EXPECT_EQ(r.value, c.value) << c.what;
        }
    }
}

// The game's own path: every match sets the table up, but the file is read once a run, and
// again only after the data root is mounted again or the tables changed some other way.
TEST_F(YakuTableTest, TheFileIsReadOnceARunUntilARemountOrAChangeOfTheTables) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const auto root = std::filesystem::temp_directory_path() /
                      ("mosaiq_yaku_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    const auto write = [&](std::string_view name) {
        // Binary mode keeps the encoded bytes and line ends as they are, and truncation leaves one
        // row in the file after each write.
        std::ofstream f(root / "data" / "yaku.csv", std::ios::binary | std::ios::trunc);
        f << csv({std::string(name) + ",30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI"});
    };
    const auto remount = [&] {
        platform::unmount_data_root();
        return platform::mount_data_root(root.string());
    };
    const auto judged = [&] { return yaku.evaluate(hand9("111222333")).name; };

    write("甲");
    ASSERT_TRUE(remount());
    ASSERT_TRUE(yaku.load());
    EXPECT_EQ(judged(), "甲");
    write("乙");
    // This load succeeds without reading the file, so the rows from the first read stay in force
    // although the file now holds another name.
    ASSERT_TRUE(yaku.load());
    EXPECT_EQ(judged(), "甲") << "read again without a remount";
    ASSERT_TRUE(remount());
    ASSERT_TRUE(yaku.load());
    EXPECT_EQ(judged(), "乙");

    write("丙");
    // Loading other rows from memory counts as a change of the tables, so the next load reads the
    // file again without a remount.
    ASSERT_TRUE(load({"他,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI"}).ok);
    ASSERT_TRUE(yaku.load());
    EXPECT_EQ(judged(), "丙") << "rows from elsewhere replaced the file's";

    std::filesystem::remove(root / "data" / "yaku.csv");
    // The remount makes the next load look for the file again; that load then fails and leaves the
    // table empty instead of keeping the old rows.
    ASSERT_TRUE(remount());
    EXPECT_FALSE(yaku.load());
    EXPECT_EQ(yaku.count(), 0);
    // Unmounted before the directory is deleted, so the data root does not stay on a path that is
    // gone.
    platform::unmount_data_root();
    std::filesystem::remove_all(root);
}

TEST_F(YakuTableTest, FailedLoadEmptiesTheTable) {
    ASSERT_TRUE(load({"良,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI"}).ok);
    EXPECT_FALSE(load({"良,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI", "悪,1,AOI"}).ok);
    EXPECT_EQ(yaku.count(), 0);
    // Nine equal tiles still win as a plain hand, so the name is what shows that the row is gone.
    // It also leaves a remembered answer that the last load must replace.
    EXPECT_EQ(yaku.evaluate(hand9("111111111")).name, kNoYakuName);
    // The rows the failed load read first are not the table: loading them is a change.
    ASSERT_TRUE(load({"良,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI"}).ok);
    EXPECT_EQ(yaku.evaluate(hand9("111111111")).name, "良");
}

}  // namespace
}  // namespace mosaiq::test
