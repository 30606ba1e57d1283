// The quota of the story chapters and the end of a match: the quota table, the
// panel before the first deal, the planned quota tiles, the yaku condition, the
// final standings with the human's placing, the quota result and verdict.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "record/match_record.h"
#include "match_test_support.h"

namespace {

using match::MatchTestAccess;
using namespace match_test;

// The human is character 10 on seat 0, against characters 4, 5 and 6. The kind is passed through
// unchecked, so the quota table test can also feed it -1 and 6.
match::MatchSettings chapter(int battle_kind) {
    match::MatchSettings s = free_battle(10, 4, 5, 6);
    s.battle_kind = battle_kind;
    return s;
}

// A scenario runs in a fixed order: set_up builds a new match, end_with then jumps that match to
// its final standings, and the test's own frame() calls do the work of the state reached.
class QuotaTest : public MatchTest {
protected:
    // Set up the match and stand at its first hand start.
    void set_up(int battle_kind, match::MatchObserver* observer = nullptr) {
        // Computer seats keep their order in the story chapters.
        platform::testing::script_random([](int) { return 0; });
        // Each start replaces the controller, so a test can call set_up once per case and begin
        // with a fresh quota. The recording screen belongs to the fixture and outlives the match,
        // which is why the case loops clear it themselves.
        start(chapter(battle_kind), observer);
        ASSERT_EQ(frame(), match::kUpdateContinue);
        ASSERT_EQ(m().state(), match::kHandStart);
        // The all-zero script covers the setup frame alone. From here on random numbers come from
        // the generator again, until a test installs its own script.
        platform::testing::script_random(nullptr);
    }
    // Seat points as given, then the final standings.
    void end_with(const std::array<int, 4>& points) {
        // Taking away a seat's whole balance brings it to 0, so the add that follows lands exactly
        // on the wanted total whatever the starting stake was. It also lets end_with run twice on
        // one match.
        for (int s = 0; s < 4; ++s) {
            m().roles(s)->status.sub_points(m().roles(s)->status.points());
            m().roles(s)->status.add_points(points[static_cast<std::size_t>(s)]);
        }
        // This only selects the state. The placing and the rank flag are worked out by the next
        // frame(), so callers run one before they check anything.
        m().set_state(match::kFinalStandings);
    }
    int count(const std::string& op) const { return static_cast<int>(screen.calls_of(op).size()); }
};

// Kinds 0 to 4 carry a quota; 5, -1 and 6 carry none and start with both flags already done, so
// quota_met() is true from the beginning. Chapter 0 asks only for a rank, so its yaku flag starts
// done as well.
TEST_F(QuotaTest, TheQuotaTableByBattleKind) {
    struct Case {
        int kind;
        int rank;
        bool rank_done, yaku_done;
        const char* yaku;
        std::array<mosaiq::TileId, 9> tiles;
        const char* panel;  // what the quota panel shows; "" none
    };
    // A short name that keeps the nine-slot tile rows readable: six quota tiles where the chapter
    // has a yaku, the rest empty.
    constexpr mosaiq::TileId N = mosaiq::kNoTile;
    const Case cases[] = {
        {0, 3, false, true, "", {N, N, N, N, N, N, N, N, N}, "３位以内になること"},
        {1,
         3,
         false,
         false,
         "七色大好き",
         {9, 7, 7, 6, 9, 6, N, N, N},
         "３位以内になること|「七色大好き」であがること"},
        {2,
         2,
         false,
         false,
         "黒鷺館",
         {8, 3, 8, 4, 4, 8, N, N, N},
         "２位以内になること|「黒鷺館」であがること"},
        {3,
         2,
         false,
         false,
         "今日は厄日",
         {2, 8, 5, 8, 2, 5, N, N, N},
         "２位以内になること|「今日は厄日」であがること"},
        {4,
         1,
         false,
         false,
         "魔女っ娘",
         {6, 6, 2, 5, 5, 2, N, N, N},
         "１位になること|「魔女っ娘」であがること"},
        {5, 0, true, true, "", {N, N, N, N, N, N, N, N, N}, ""},
        {-1, 0, true, true, "", {N, N, N, N, N, N, N, N, N}, ""},
        {6, 0, true, true, "", {N, N, N, N, N, N, N, N, N}, ""},
    };
    for (const Case& c : cases) {
        screen.clear();
        set_up(c.kind);
        EXPECT_EQ(m().quota().rank, c.rank) << c.kind;
        EXPECT_EQ((m().quota().rank_done == 1), c.rank_done) << c.kind;
        EXPECT_EQ((m().quota().yaku_done == 1), c.yaku_done) << c.kind;
        EXPECT_EQ(m().quota().yaku_name, c.yaku) << c.kind;
        EXPECT_EQ(m().quota().tiles, c.tiles) << c.kind;
        // Both conditions must hold. Chapter 0 starts with its yaku flag set but its rank open,
        // which gives false here.
        EXPECT_EQ(m().quota_met(), c.rank_done && c.yaku_done) << c.kind;

        // run_until returns as soon as the state is reached, before that state has run, so the
        // frame after it is the one that shows the panel.
        ASSERT_TRUE(run_until(match::kQuotaPanel));
        ASSERT_EQ(frame(), match::kUpdateContinue);
        const auto shown = screen.calls_of("show_quota");
        // Without a quota the panel state draws nothing and moves on to the cycle banner within
        // the same frame, with no click to wait for.
        if (std::string(c.panel).empty()) {
            EXPECT_TRUE(shown.empty()) << c.kind;
            EXPECT_EQ(m().state(), match::kCycleBanner) << c.kind;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.kind;
        EXPECT_EQ(shown[0].text, c.panel);
        EXPECT_EQ(m().state(), match::kWaitClick);
        // The click closes the panel, and the cycle banner follows.
        ASSERT_EQ(frame(click_at(400, 300)), match::kUpdateContinue);
        EXPECT_EQ(m().state(), match::kCycleBanner);
        // Every saved screen centre must have been restored once the panel is closed; unequal
        // counts mean a panel was left open or closed twice.
        EXPECT_EQ(count("save_centre"), count("restore_centre")) << c.kind;
    }
}

// The placing is one plus the number of seats with strictly more points than the human, so ties
// favour the human: 300 against 310, 320 and 300 has two seats ahead and is third. The rank is
// done when the placing is no greater than the quota's rank. In free battle the flag starts done
// and stays so even at placing 4.
TEST_F(QuotaTest, TheHumansPlacingAtTheFinalStandings) {
    struct Case {
        const char* name;
        int kind;
        std::array<int, 4> points;
        int placing;
        bool rank_done;
    };
    const Case cases[] = {
        {"third with two ahead fulfils chapter 0", 0, {290, 310, 320, 280}, 3, true},
        {"fourth misses chapter 0", 0, {280, 290, 300, 310}, 4, false},
        {"a tie does not push the human down", 0, {300, 310, 320, 300}, 3, true},
        {"three ties keep the human first", 4, {300, 300, 300, 300}, 1, true},
        {"equal with the best other seat is first", 4, {310, 310, 300, 290}, 1, true},
        {"second misses chapter 4", 4, {300, 310, 290, 290}, 2, false},
        {"tied for second fulfils chapter 2", 2, {300, 310, 300, 290}, 2, true},
        {"third misses chapter 3", 3, {290, 310, 300, 290}, 3, false},
        {"at zero points the placing still counts", 1, {0, 400, 350, 450}, 4, false},
        {"free battle has nothing to fulfil", 5, {280, 290, 300, 310}, 4, true},
    };
    for (const Case& c : cases) {
        // The stream is local to the case, so the text examined below holds the record of one
        // match only.
        std::ostringstream out;
        match::MatchRecordWriter writer(out, 3);
        screen.clear();
        set_up(c.kind, &writer);
        end_with(c.points);
        ASSERT_EQ(frame(), match::kUpdateContinue) << c.name;
        EXPECT_EQ(m().state(), match::kWaitClick) << c.name;
        EXPECT_EQ((m().quota().rank_done == 1), c.rank_done) << c.name;

        const auto standings = screen.calls_of("show_final_standings");
        ASSERT_EQ(standings.size(), 1u) << c.name;
        // The expected text lists character and points in seat order, not sorted by points, with a
        // space after each pair: the first case gives "10:290 4:310 5:320 6:280 ".
        std::string shown;
        const int characters[4] = {10, 4, 5, 6};
        for (int s = 0; s < 4; ++s)
            shown += std::to_string(characters[s]) + ":" +
                     std::to_string(c.points[static_cast<std::size_t>(s)]) + " ";
        EXPECT_EQ(standings[0].text, shown) << c.name;

        // The record's end line carries the placing and the verdict the match reaches.
        const std::string text = out.str();
        // The substring runs from the last end event to the end of the text, so the comparison
        // below also proves that nothing is written after that line.
        const std::string end_line = text.substr(text.rfind("{\"ev\":\"end\""));
        std::string points;
        for (int s = 0; s < 4; ++s) {
            if (s > 0) points += ',';
            points += std::to_string(c.points[static_cast<std::size_t>(s)]);
        }
        // No yaku is won in these cases, so chapters 1 to 4 are never met here: first place in
        // chapter 4 sets the rank flag, yet the record says quota_met false. Chapter 0 and free
        // battle depend on the rank flag alone.
        const bool met = c.rank_done && (m().quota().yaku_done == 1);
        EXPECT_EQ(end_line, "{\"ev\":\"end\",\"points\":[" + points +
                                "],\"placing\":" + std::to_string(c.placing) +
                                ",\"quota_met\":" + (met ? "true" : "false") + "}\n")
            << c.name;
        EXPECT_EQ(m().quota_met(), met) << c.name;
    }
}

// With 300 against 310 the human is second and chapter 4 asks for first, so the flag stays down.
// The second match, with 320, raises it.
TEST_F(QuotaTest, APlacingOnceReachedIsKept) {
    set_up(4);
    end_with({300, 310, 290, 290});
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_FALSE((m().quota().rank_done == 1));

    set_up(4);
    end_with({320, 310, 290, 290});
    ASSERT_EQ(frame(), match::kUpdateContinue);
    ASSERT_TRUE((m().quota().rank_done == 1));
    // Standings shown again on the same match: the flag does not drop back.
    end_with({300, 310, 290, 290});
    // The human is second again in these standings, so a flag recomputed from scratch would fall
    // back to 0 here.
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_TRUE((m().quota().rank_done == 1));
}

TEST_F(QuotaTest, AFreeBattleGoesFromTheStandingsToTheRetryPromptWithoutAQuota) {
    set_up(match::kFreeBattle);
    end_with({300, 300, 300, 300});
    ASSERT_EQ(frame(), match::kUpdateContinue);
    ASSERT_EQ(m().state(), match::kWaitClick);
    // The confirm command closes the standings just as the click does in the other tests.
    ASSERT_EQ(frame(command(input::CommandCode::kConfirm)), match::kUpdateContinue);
    EXPECT_EQ(m().state(), match::kQuotaResult);
    // Without a quota the result and the verdict take one frame each and start no timer, unlike
    // the chapters, which wait in both.
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(m().state(), match::kQuotaVerdict);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_EQ(m().state(), match::kRetryPrompt);
    // The screen has not been cleared since the match was set up, so these checks cover the whole
    // run and not just the ending.
    for (const char* op : {"show_quota", "draw_quota_marks", "draw_quota_mark",
                           "show_quota_cleared", "show_quota_missed"})
        EXPECT_FALSE(screen.called(op)) << op;
    EXPECT_EQ(count("save_centre"), count("restore_centre"));
    EXPECT_TRUE(m().quota_met());
}

TEST_F(QuotaTest, TheVerdictEndsAMetChapterAndOffersTheRetryOtherwise) {
    // The marks are 1 for fulfilled and 0 for missed. Chapter 0 has a single condition and draws a
    // single mark, so its yaku_mark is a filler that is not checked.
    struct Case {
        const char* name;
        int kind;
        bool yaku_done;
        std::array<int, 4> points;
        const char* panel;
        const char* marks_op;
        int rank_mark, yaku_mark;
        const char* verdict_op;
        int after;
    };
    const Case cases[] = {
        {"chapter 0 met",
         0,
         true,
         {300, 310, 320, 280},
         "３位以内になること",
         "draw_quota_mark",
         1,
         0,
         "show_quota_cleared",
         match::kFinished},
        {"chapter 0 missed",
         0,
         true,
         {280, 310, 320, 300},
         "３位以内になること",
         "draw_quota_mark",
         0,
         0,
         "show_quota_missed",
         match::kRetryPrompt},
        {"chapter 3 met",
         3,
         true,
         {320, 310, 300, 280},
         "２位以内になること|「今日は厄日」であがること",
         "draw_quota_marks",
         1,
         1,
         "show_quota_cleared",
         match::kFinished},
        {"chapter 3 without the yaku",
         3,
         false,
         {320, 310, 300, 280},
         "２位以内になること|「今日は厄日」であがること",
         "draw_quota_marks",
         1,
         0,
         "show_quota_missed",
         match::kRetryPrompt},
        {"chapter 1 with the yaku but placed last",
         1,
         true,
         {270, 310, 300, 280},
         "３位以内になること|「七色大好き」であがること",
         "draw_quota_marks",
         0,
         1,
         "show_quota_missed",
         match::kRetryPrompt},
    };
    for (const Case& c : cases) {
        screen.clear();
        set_up(c.kind);
        // Passing the current name back changes only the flag. The call has to follow set_up,
        // which would otherwise replace the match and lose the change.
        MatchTestAccess::set_quota_yaku(m(), c.yaku_done, m().quota().yaku_name);
        end_with(c.points);
        ASSERT_EQ(frame(), match::kUpdateContinue) << c.name;
        ASSERT_EQ(frame(click_at(10, 10)), match::kUpdateContinue) << c.name;
        ASSERT_EQ(m().state(), match::kQuotaResult) << c.name;

        ASSERT_EQ(frame(), match::kUpdateContinue) << c.name;
        EXPECT_EQ(m().state(), match::kWaitTimer) << c.name;
        const auto panel = screen.calls_of("show_quota");
        // end_with jumped from the hand start straight to the standings, past the opening panel,
        // so the one call recorded here comes from the quota result.
        ASSERT_EQ(panel.size(), 1u) << c.name;
        EXPECT_EQ(panel[0].text, c.panel) << c.name;
        const auto marks = screen.calls_of(c.marks_op);
        ASSERT_EQ(marks.size(), 1u) << c.name;
        EXPECT_EQ(marks[0].a, c.rank_mark) << c.name;
        if (c.kind != 0) {
            EXPECT_EQ(marks[0].b, c.yaku_mark) << c.name;
        }

        // The 2000 ms wait, then the verdict and its own wait.
        EXPECT_TRUE(run_until(match::kQuotaVerdict)) << c.name;
        ASSERT_EQ(frame(), match::kUpdateContinue) << c.name;
        EXPECT_TRUE(screen.called(c.verdict_op)) << c.name;
        EXPECT_TRUE(run_until(c.after)) << c.name;
        EXPECT_EQ(count("save_centre"), count("restore_centre")) << c.name;
        // Reaching kFinished still returns kUpdateContinue; the frame after it reports that the
        // match is over.
        if (c.after == match::kFinished) {
            EXPECT_EQ(frame(), match::kUpdateMatchOver) << c.name;
            EXPECT_TRUE(m().quota_met()) << c.name;
        } else {
            EXPECT_FALSE(m().quota_met()) << c.name;
        }
    }
}

TEST_F(QuotaTest, PlayingAgainResetsTheQuotaAndShowsItsPanelAgain) {
    set_up(2);
    MatchTestAccess::set_quota_yaku(m(), true, m().quota().yaku_name);
    end_with({320, 300, 300, 300});
    ASSERT_EQ(frame(), match::kUpdateContinue);
    ASSERT_TRUE((m().quota().rank_done == 1));
    screen.clear();
    // Setup is entered again on the same controller, because a new match from set_up would start
    // with a fresh quota anyway and prove nothing about the reset.
    m().set_state(match::kSetup);
    ASSERT_TRUE(run_until(match::kQuotaPanel));
    EXPECT_FALSE((m().quota().rank_done == 1));
    EXPECT_FALSE((m().quota().yaku_done == 1));
    ASSERT_EQ(frame(), match::kUpdateContinue);
    EXPECT_TRUE(screen.called("show_quota"));
}

// Seat `winner` won on seat `loser`'s discard holding `nine`; the settlement runs.
class QuotaYakuTest : public QuotaTest {
protected:
    // The hand results name the winner and the loser for the settlement, which is entered directly
    // without playing the discard. The nine tiles replace the winner's hand and clear its called
    // sets. On return the settlement has run and waits for a click.
    void settle_win(int winner, int loser, std::string_view nine) {
        give(winner, nine);
        m().roles(winner)->status.set_hand_result(players::kWonOnDiscard);
        m().roles(loser)->status.set_hand_result(players::kDealtIn);
        m().set_state(match::kSettlement);
        ASSERT_EQ(frame(), match::kUpdateContinue);
        ASSERT_EQ(m().state(), match::kWaitClick);
    }
    // Reads the first six planned draws of seat 0, the human, which is where the hand start puts
    // the quota tiles.
    std::array<mosaiq::TileId, 6> planned() {
        std::array<mosaiq::TileId, 6> p{};
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = m().record(0).planned_draws[i];
        return p;
    }
};

// The winner must be seat 0 and the yaku must be the chapter's own: 黒鷺館 counts in chapter 2 but
// not in chapter 1. Which seat discarded makes no difference.
TEST_F(QuotaYakuTest, OnlyTheHumanWinningWithExactlyThatYakuFulfilsIt) {
    struct Case {
        const char* name;
        int kind;
        int winner, loser;
        const char* nine;
        bool done;
    };
    const Case cases[] = {
        {"the human with 七色大好き", 1, 0, 1, "977696612", true},
        {"a computer seat with 七色大好き", 1, 2, 1, "977696612", false},
        {"the human with another yaku", 1, 0, 1, "883448812", false},
        {"the human with 黒鷺館 in chapter 2", 2, 0, 3, "838448312", true},
        {"the human with 黒鷺館 in chapter 1", 1, 0, 3, "838448312", false},
        {"the human with 魔女っ娘 on seat 2", 4, 0, 2, "662552612", true},
    };
    for (const Case& c : cases) {
        set_up(c.kind);
        ASSERT_TRUE(run_until(match::kQuotaPanel));  // the hand start wrote the quota tiles
        // The quota has nine slots, but the last three are empty in every chapter, so only six are
        // compared.
        const std::array<mosaiq::TileId, 6> quota{m().quota().tiles[0], m().quota().tiles[1],
                                                  m().quota().tiles[2], m().quota().tiles[3],
                                                  m().quota().tiles[4], m().quota().tiles[5]};
        EXPECT_EQ(planned(), quota) << c.name;
        settle_win(c.winner, c.loser, c.nine);
        EXPECT_EQ((m().quota().yaku_done == 1), c.done) << c.name;
        // The settlement frame itself clears the plan once the yaku is won. After a win that does
        // not count, the tiles stay planned.
        const std::array<mosaiq::TileId, 6> cleared{255, 255, 255, 255, 255, 255};
        EXPECT_EQ(planned(), c.done ? cleared : quota) << c.name;
    }
}

TEST_F(QuotaYakuTest, AYakuOnceWonStaysWonAndTheQuotaTilesStop) {
    set_up(1);
    ASSERT_TRUE(run_until(match::kQuotaPanel));
    settle_win(0, 1, "977696612");
    ASSERT_TRUE((m().quota().yaku_done == 1));
    // A later loss by the human changes nothing, and the next hands plan no tiles.
    ASSERT_EQ(frame(click_at(10, 10)), match::kUpdateContinue);
    // Another hand starts on the same match. It goes directly to the deal, since the quota panel
    // belongs to the first hand only.
    m().set_state(match::kHandStart);
    ASSERT_EQ(frame(), match::kUpdateContinue);
    ASSERT_EQ(m().state(), match::kDeal);
    constexpr mosaiq::TileId N = mosaiq::kNoTile;
    EXPECT_EQ(planned(), (std::array<mosaiq::TileId, 6>{N, N, N, N, N, N}));
    // The same nine tiles now win for seat 2 on the human's discard, so the yaku matches but the
    // winner does not.
    settle_win(2, 0, "977696612");
    EXPECT_TRUE((m().quota().yaku_done == 1));
}

// The deal gives the human the six quota tiles first when its roll is below 50.
TEST_F(QuotaTest, TheDealPlansTheQuotaTilesOnHalfTheDeals) {
    struct Case {
        const char* name;
        int kind;
        bool yaku_done;
        int roll;  // the deal's roll, 0..99
        bool planned;
    };
    const Case cases[] = {
        {"roll 0", 1, false, 0, true},
        {"roll 49", 3, false, 49, true},
        {"roll 50", 1, false, 50, false},
        {"yaku already won", 1, true, 0, false},
        {"chapter 0 has no tiles", 0, true, 0, false},
    };
    for (const Case& c : cases) {
        set_up(c.kind);
        // The flag is set while the hand start is still to run, so that the hand start already
        // finds the yaku won and plans no tiles.
        if (c.yaku_done) MatchTestAccess::set_quota_yaku(m(), true, m().quota().yaku_name);
        // The repeated click carries the match through the quota panel and the banner. The run
        // stops before the deal's own frame, so the script below catches its first random number.
        ASSERT_TRUE(run_until(match::kDeal, click_at(10, 10)));
        // The deal's roll is its first random number; the draws after it come from a
        // seeded generator of the test's own.
        int calls = 0;
        // A fixed seed gives every case the same sequence of draws. The cases that expect no plan
        // rely on those draws not covering the quota by chance, so check them again if the seed
        // changes.
        std::mt19937 draws(5);
        platform::testing::script_random([&](int n) {
            // The first call returns the case's roll and ignores n; later calls give a number from
            // 0 to n inclusive.
            return calls++ == 0 ? c.roll : std::uniform_int_distribution<int>(0, n)(draws);
        });
        ASSERT_TRUE(run_until(match::kHumanDraw));
        // The script refers to locals of this loop pass, so it is removed before they go out of
        // scope.
        platform::testing::script_random(nullptr);
        // Counts are indexed by tile value, which must therefore stay below 10.
        std::array<int, 10> held{};
        const players::SeatRecord r = m().record(0);
        ASSERT_EQ(r.hand_count, 8) << c.name;
        for (int i = 0; i < r.hand_count; ++i) ++held[static_cast<std::size_t>(r.hand[i].tile)];
        std::array<int, 10> quota{};
        for (int i = 0; i < 6; ++i) {
            const mosaiq::TileId t = m().quota().tiles[static_cast<std::size_t>(i)];
            if (t != mosaiq::kNoTile) ++quota[static_cast<std::size_t>(t)];
        }
        // Chapter 0 has no quota tiles, and any hand would cover an empty quota, so it starts as
        // false.
        bool holds_quota = c.kind != 0;
        // The hand must hold at least as many of each kind as the quota does. Chapter 1 needs two
        // each of 9, 7 and 6, which leaves two of the eight tiles free.
        for (int k = 0; k < 10; ++k)
            holds_quota = holds_quota &&
                          held[static_cast<std::size_t>(k)] >= quota[static_cast<std::size_t>(k)];
        std::string h;
        for (int i = 0; i < r.hand_count; ++i) h += std::to_string(r.hand[i].tile);
        EXPECT_EQ(holds_quota, c.planned) << c.name << " " << h;
    }
}

}  // namespace
