// The replay's reading of a record: a real self-play record plays back to its own end lines,
// damaged records are refused at the right line, and the cursor lands on the same table
// however it gets there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "record_text.h"
#include "record/replay_cursor.h"
#include "record/replay_record.h"
#include "record/replay_table.h"

namespace {

// Runs a self-play record through the reader, the table and the cursor, and checks each against
// the record's own lines. The suite makes the record once and keeps it both as raw text and as
// lines; tests that damage it work on copies, because the other tests share it. Whole records go
// through read_replay_record or load_replay_record, while the table test applies events built by
// hand. The cursor test reaches the same positions by stepping, seeking and going back. The last
// test compares the fields written with the format page.
std::string read_file(const std::string& path) {
    // Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string,
    // which the format page test relies on to notice a missing page.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every line gets a newline, the last one too, so a case that needs a cut-off line has to add its
// piece after joining.
std::string join_lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + '\n';
    return s;
}

// A self-play record of 40 matches, made once by the program itself.
class ReplayRecordTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so forty matches are not played again for each test. What it
    // makes therefore lives in static members.
    static void SetUpTestSuite() {
        dir_ = new testutil::TempDir;
        const std::string path = dir_->str() + "/r.jsonl";
        const std::string cmd = std::string("env -u MOSAIQ_DATA ") + MOSAIQ_BINARY_DIR +
                                "/mosaiq-selfplay --matches 40 --seed 11 --jobs 1 --data " +
                                MOSAIQ_TEST_DATA_DIR + " --record " + path + " > /dev/null";
        const int rc = std::system(cmd.c_str());
        // The exit status is checked before the file is read, so a failed run is reported as such
        // and not as a damaged record.
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
        text_ = new std::string(read_file(path));
        lines_ = new std::vector<std::string>(record_text::split_lines(*text_));
    }
    // The pointers start as null and deleting null does nothing, so this also works when the setup
    // stopped early.
    static void TearDownTestSuite() {
        delete lines_;
        delete text_;
        delete dir_;
    }
    // The 1-based number of the n-th line (from 0) holding `ev`, after line `after`.
    static int line_of(const std::string& ev, int after = 0) {
        // The closing quote is part of the key, so an event whose name merely begins with `ev`
        // does not match. The line has to start with the key, in exactly this spacing.
        const std::string key = "{\"ev\":\"" + ev + "\"";
        for (std::size_t i = static_cast<std::size_t>(after); i < lines_->size(); ++i) {
            if ((*lines_)[i].rfind(key, 0) == 0) return static_cast<int>(i) + 1;
        }
        // Lines count from 1, so 0 is free to mean that there is no such line.
        return 0;
    }

    static testutil::TempDir* dir_;
    static std::string* text_;
    static std::vector<std::string>* lines_;
};
// Static members need a definition outside the class; null until SetUpTestSuite fills them.
testutil::TempDir* ReplayRecordTest::dir_ = nullptr;
std::string* ReplayRecordTest::text_ = nullptr;
std::vector<std::string>* ReplayRecordTest::lines_ = nullptr;

using record_text::bump_first;
using record_text::split_lines;

TEST_F(ReplayRecordTest, EveryMatchEndsOnItsOwnEndLine) {
    const match::ReplayRecord r = match::read_replay_record(*text_, "r.jsonl");
    ASSERT_TRUE(r.ok()) << r.damage;
    ASSERT_EQ(r.matches.size(), 40u);
    const std::vector<std::array<int, 4>> points = match::final_points(r);
    std::size_t m = 0;
    // The end lines stand in match order, so the m-th one is compared with the m-th match's
    // points.
    for (const std::string& l : *lines_) {
        if (record_text::ev_of(l) != "end") continue;
        // Stops before points[m] would be read past its end.
        ASSERT_LT(m, points.size());
        EXPECT_EQ(points[m], record_text::four(l, "points")) << "match " << m + 1;
        EXPECT_TRUE(r.matches[m].ended);
        ++m;
    }
    // Proves that the text held an end line for each match; without it, missing lines would leave
    // matches unchecked.
    EXPECT_EQ(m, 40u);
}

TEST_F(ReplayRecordTest, DamagedRecordsAreRefusedAtTheirLine) {
    const int settle = line_of("settle", 200);
    const int exhaustive = line_of("exhaustive");
    const int end = line_of("end");
    const int discard = line_of("discard", 100);
    ASSERT_GT(settle, 0);
    ASSERT_GT(exhaustive, 0);
    ASSERT_GT(end, 0);
    // `damage` takes the lines by value, so each case spoils its own copy of the good record.
    // `line` counts from 1, while the cases index the vector from 0.
    struct Case {
        const char* name;
        std::function<std::string(std::vector<std::string>)> damage;
        int line;
        const char* why;   // part of the message
    };
    const std::vector<Case> cases = {
        {"not JSON", [](std::vector<std::string> l) { l[9] = "{\"ev\":\"draw\",\"seat\":"; return join_lines(l); }, 10, "not JSON"},
        {"a blank line", [](std::vector<std::string> l) { l[4].clear(); return join_lines(l); }, 5, "blank line"},
        {"cut off mid-line",
         [](std::vector<std::string> l) {
             l.resize(30);
             std::string t = join_lines(l);
             t += l[29].substr(0, 10);   // line 31 starts again and stops half-way
             return t;
         },
         31, ""},
        {"a settle's points changed",
         [settle](std::vector<std::string> l) {
             // settle is a line number, so the index is one less.
             l[static_cast<std::size_t>(settle - 1)] = bump_first(l[static_cast<std::size_t>(settle - 1)], "points", 1);
             return join_lines(l);
         },
         settle, "settle: points"},
        {"a settle's delta changed",
         [settle](std::vector<std::string> l) {
             l[static_cast<std::size_t>(settle - 1)] = bump_first(l[static_cast<std::size_t>(settle - 1)], "delta", 1);
             return join_lines(l);
         },
         settle, "settle: delta"},
        {"an exhaustive draw's points changed",
         [exhaustive](std::vector<std::string> l) {
             l[static_cast<std::size_t>(exhaustive - 1)] = bump_first(l[static_cast<std::size_t>(exhaustive - 1)], "points", -3);
             return join_lines(l);
         },
         exhaustive, "exhaustive: points"},
        {"the end's points changed",
         [end](std::vector<std::string> l) {
             l[static_cast<std::size_t>(end - 1)] = bump_first(l[static_cast<std::size_t>(end - 1)], "points", 7);
             return join_lines(l);
         },
         end, "end: points"},
        {"a discard by a seat not at the table (the contract broken)",
         [discard](std::vector<std::string> l) {
             std::string& d = l[static_cast<std::size_t>(discard - 1)];
             // The text searched for is seven characters long, so adding 7 to its start lands on
             // the seat's digit.
             d.replace(d.find("\"seat\":") + 7, 1, "7");
             return join_lines(l);
         },
         discard, "seat"},
        {"a discard out of turn (the contract broken)",
         [discard](std::vector<std::string> l) {
             // The discard line comes twice: the second is not that seat's to make.
             l.insert(l.begin() + discard, l[static_cast<std::size_t>(discard - 1)]);
             return join_lines(l);
         },
         discard + 1, "discard"},
        {"an event before any match", [](std::vector<std::string> l) { l.erase(l.begin()); return join_lines(l); }, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const match::ReplayRecord r = match::read_replay_record(c.damage(*lines_), "bad.jsonl");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.damaged_line, c.line) << r.damage;
        // The message has to begin with the file's name and the line, so finding them at position
        // 0 is required.
        EXPECT_EQ(r.damage.rfind("bad.jsonl:" + std::to_string(c.line) + ": ", 0), 0u) << r.damage;
        EXPECT_NE(r.damage.find(c.why), std::string::npos) << r.damage;
        EXPECT_EQ(r.damage.find('\n'), std::string::npos) << "one line";
        // What came before the damaged line is still there to watch.
        for (const match::ReplayMatch& m : r.matches) {
            // Events keep the line they were read from. Damage must not throw away the events
            // before it, and must not let through any from the damaged line on.
            for (const match::ReplayEvent& e : m.events) EXPECT_LT(e.line, c.line);
        }
    }
}

TEST_F(ReplayRecordTest, AFileThatCannotBeReadIsLineZero) {
    const match::ReplayRecord r = match::load_replay_record(dir_->str() + "/absent.jsonl");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.damaged_line, 0);
    EXPECT_NE(r.damage.find("absent.jsonl:0:"), std::string::npos) << r.damage;
    // The same directory with the real name loads in full, so the refusal above comes from the
    // absent file and not from the path.
    const match::ReplayRecord whole = match::load_replay_record(dir_->str() + "/r.jsonl");
    EXPECT_TRUE(whole.ok()) << whole.damage;
    EXPECT_EQ(whole.matches.size(), 40u);
}

// The replay's own table refuses points that do not add up, whatever the checker said.
TEST(ReplayTable, RefusesPointsThatDisagreeWithIt) {
    // The events go straight into the table, with no text and no reader in between, so a refusal
    // here is the table's own.
    match::ReplayMatch m;
    m.number = 1;
    m.characters = {1, 2, 3, 4};
    match::ReplayTable t;
    t.start_match(m);
    std::string why;
    // ReplayEvent uses the same plain fields for every kind of event, so what a, b, c and four
    // hold depends on `ev`.
    match::ReplayEvent hand;
    hand.ev = match::ReplayEv::kHand;
    hand.a = hand.b = 1;
    hand.seat = 0;
    hand.four = {300, 300, 300, 300};
    ASSERT_TRUE(t.apply(hand, why)) << why;
    match::ReplayEvent settle;
    settle.ev = match::ReplayEv::kSettle;
    settle.seat = 2;        // winner
    settle.a = 0;           // loser
    settle.b = 0;           // dealer
    settle.c = 36;          // hand points
    // Seat 0 pays 36 to seat 2: 300 - 36 = 264 and 300 + 36 = 336. four holds the changes and
    // four2 the totals after them.
    settle.four = {-36, 0, 36, 0};
    settle.four2 = {264, 300, 336, 300};
    // A copy from before the payment, so each wrong settle below starts from the same 300 points a
    // seat.
    match::ReplayTable before = t;
    ASSERT_TRUE(t.apply(settle, why)) << why;
    EXPECT_EQ(t.points(), (std::array<int, 4>{264, 300, 336, 300}));

    match::ReplayEvent wrong_points = settle;
    // The changes are right and only the winner's total is one too high, so this has to be caught
    // by the totals.
    wrong_points.four2 = {264, 300, 337, 300};
    match::ReplayTable u = before;
    EXPECT_FALSE(u.apply(wrong_points, why));
    EXPECT_NE(why.find("settle: points [264,300,337,300], the table holds [264,300,336,300]"), std::string::npos) << why;
    EXPECT_EQ(u.points(), before.points()) << "a refused settle pays nothing";

    match::ReplayEvent wrong_delta = settle;
    // These numbers agree with each other, 300 - 30 = 270 and 300 + 30 = 330, but not with the 36
    // hand points. The refusal shows that the table works out the payment itself.
    wrong_delta.four = {-30, 0, 30, 0};
    wrong_delta.four2 = {270, 300, 330, 300};
    u = before;
    EXPECT_FALSE(u.apply(wrong_delta, why));
    EXPECT_NE(why.find("settle: delta"), std::string::npos) << why;

    match::ReplayEvent drawn;
    drawn.ev = match::ReplayEv::kExhaustive;
    // The last seat is one point over what `t` holds after the settle. The corrected event is then
    // accepted by the same table, so the refusal left its points as they were.
    drawn.four = {264, 300, 336, 301};
    EXPECT_FALSE(t.apply(drawn, why));
    drawn.four = {264, 300, 336, 300};
    EXPECT_TRUE(t.apply(drawn, why)) << why;
    match::ReplayEvent end;
    end.ev = match::ReplayEv::kEnd;
    // One point short for the last seat, so the end line is held to the table's points as well.
    end.four = {264, 300, 336, 299};
    EXPECT_FALSE(t.apply(end, why));
    EXPECT_NE(why.find("end: points"), std::string::npos);
}

// Going back rebuilds from the hand's start: every way to a position gives the same table.
TEST_F(ReplayRecordTest, EveryWayToAPositionGivesTheSameTable) {
    const match::ReplayRecord r = match::read_replay_record(*text_, "r.jsonl");
    ASSERT_TRUE(r.ok()) << r.damage;
    // The first and last of the forty matches, and one from between.
    for (int m : {0, 7, 39}) {
        SCOPED_TRACE("match " + std::to_string(m + 1));
        // Three cursors on one record: `forward` steps and sets the standard, `jump` seeks to each
        // position, and `back` starts at the end and steps down.
        match::ReplayCursor forward(r);
        match::ReplayCursor jump(r);
        match::ReplayCursor back(r);
        ASSERT_TRUE(forward.select_match(m));
        ASSERT_TRUE(jump.select_match(m));
        ASSERT_TRUE(back.select_match(m));
        const int n = forward.event_count();
        ASSERT_TRUE(back.seek(n));
        // seen[p] is the table after p events, with seen[0] the match's start, so a match of n
        // events gives n + 1 tables.
        std::vector<match::ReplayTable> seen{forward.table()};
        for (int p = 1; p <= n; ++p) {
            ASSERT_TRUE(forward.next_event());
            seen.push_back(forward.table());
            ASSERT_TRUE(jump.seek(p));
            ASSERT_TRUE(jump.table() == forward.table()) << "seek to " << p;
        }
        EXPECT_FALSE(forward.next_event()) << "nothing after the end";
        // p is the position before the step, so the table to match afterwards is seen[p - 1]; the
        // last step, from 1, lands on seen[0].
        for (int p = n; p > 0; --p) {
            ASSERT_TRUE(back.previous_event());
            ASSERT_EQ(back.position(), p - 1);
            ASSERT_TRUE(back.table() == seen[static_cast<std::size_t>(p - 1)]) << "back to " << p - 1;
        }
        // At position 0 there is nothing to take back, and the cursor says so by returning false.
        EXPECT_FALSE(back.previous_event());

        // Hand by hand: right after each hand line, then the match's end; and back again.
        match::ReplayCursor hands(r);
        ASSERT_TRUE(hands.select_match(m));
        // A hand start is the index of the hand's own event. That event is applied on arrival, so
        // a hand at index 40 leaves the cursor at position 41.
        for (const int start : hands.hand_starts()) {
            ASSERT_TRUE(hands.next_hand());
            EXPECT_EQ(hands.position(), start + 1);
            EXPECT_TRUE(hands.table() == seen[static_cast<std::size_t>(start + 1)]);
            EXPECT_EQ(hands.last_event()->ev, match::ReplayEv::kHand);
        }
        // After the last hand, one more step goes to the match's end, and only the step after that
        // is refused.
        ASSERT_TRUE(hands.next_hand());
        EXPECT_TRUE(hands.at_end());
        EXPECT_FALSE(hands.next_hand());
        const std::vector<int>& starts = hands.hand_starts();
        // Starting at the end, the first step back reaches the beginning of the last hand, so the
        // starts are expected in reverse.
        for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
            ASSERT_TRUE(hands.previous_hand());
            EXPECT_EQ(hands.position(), *it + 1);
        }
        // From the first hand there is still one step back, to the match's start with no event
        // applied.
        ASSERT_TRUE(hands.previous_hand());
        EXPECT_EQ(hands.position(), 0);
        // From the middle of a hand, back goes to that hand's start first.
        ASSERT_TRUE(hands.seek(starts[0] + 6));
        ASSERT_TRUE(hands.previous_hand());
        EXPECT_EQ(hands.position(), starts[0] + 1);
        hands.home();
        EXPECT_EQ(hands.position(), 0);
        EXPECT_TRUE(hands.table() == seen[0]);
    }
}

}  // namespace

namespace {

// The record's documentation is kept in step with the writer: every event kind the writer
// wrote has its row in docs/record-format.md, naming every field it wrote.
TEST_F(ReplayRecordTest, TheFormatPageNamesEveryFieldWritten) {
    const std::string doc = read_file(std::string(MOSAIQ_SOURCE_DIR) + "/docs/record-format.md");
    // A page that could not be read arrives as an empty string and has to fail here, before its
    // rows are searched.
    ASSERT_FALSE(doc.empty());
    std::set<std::string> checked;
    for (const std::string& line : *lines_) {
        const std::string ev = record_text::ev_of(line);
        ASSERT_FALSE(ev.empty()) << line;
        // The bars and backquotes are part of the search, so the name is found as a table cell and
        // not as a word in the text or part of a longer name.
        const std::size_t row = doc.find("| `" + ev + "` |");
        ASSERT_NE(row, std::string::npos) << "no row for " << ev;
        // Cuts out the one row. If the page ends without a newline, find gives npos and substr
        // simply stops at the end of the text.
        const std::string text = doc.substr(row, doc.find('\n', row) - row);
        for (const std::string& key : record_text::keys_of(line)) {
            // insert reports true just for a pair not seen before, so each field of each event is
            // looked up once however many lines repeat it. `ev` is skipped because it names the
            // row itself.
            if (key == "ev" || !checked.insert(ev + "." + key).second) continue;
            EXPECT_NE(text.find("`" + key + "`"), std::string::npos)
                << "docs/record-format.md: the " << ev << " row does not name " << key;
        }
    }
    // Makes sure that the loop really compared a good number of different fields.
    EXPECT_GT(checked.size(), 40u);
}

}  // namespace
