// The match record writer: the exact lines, when they reach the file, and write
// failures.
#include <gtest/gtest.h>

#include <fstream>
#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "record/match_record.h"
#include "selfplay/self_play.h"
#include "platform/platform.h"

namespace {

using match::DrawSource;
using match::MatchRecordWriter;
using match::SwapSource;

// Copy counts indexed by card id, one row per seat, six cards in each. Seat 0 uses ids 22 and 23,
// the last two of the 24 counts in the expected match line, so a list written one entry short
// would show up.
std::array<std::array<int, mosaiq::kCardCount>, 4> sample_decks() {
    std::array<std::array<int, mosaiq::kCardCount>, 4> d{};
    d[0][22] = 3;
    d[0][23] = 3;
    d[1][10] = 3;
    d[1][11] = 3;
    d[2][4] = 3;
    d[2][5] = 3;
    d[3][18] = 2;
    d[3][19] = 2;
    d[3][20] = 2;
    return d;
}

// std::getline drops the newline and also returns a last line that has none, so a caller that
// cares whether the text ends in a complete line must check that itself. Empty text gives no lines
// at all.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Makes 26 event calls and compares them by position with 26 literal lines, so a new event needs
// its call and its expected line at the same place in both lists.
TEST(MatchRecordWriter, EveryEventWritesItsFieldsInOrder) {
    std::ostringstream out;
    MatchRecordWriter w(out, 7);
    const std::array<int, 4> points{300, 300, 300, 300};
    const std::vector<int> none;
    w.on_match(5, 1, {10, 5, 2, 9}, sample_decks());
    // Id 25 lies past the 24 counts of a deck, and the writer leaves it out: these two played
    // cards come out as an empty list. The collect event further down shows the same in the middle
    // of a list, where 10, 25, 4 becomes [10,4].
    w.on_hand(1, 1, 0, points, 0, std::vector<mosaiq::CardId>{25, 25});
    const std::array<mosaiq::TileId, 8> dealt{1, 1, 2, 3, 4, 5, 6, 7};
    w.on_dealt(0, dealt);
    w.on_draw(0, 5, 49, DrawSource::kWall);
    w.on_draw(0, 6, 48, DrawSource::kCard);
    w.on_draw(0, 9, 47, DrawSource::kPlanned);
    w.on_discard(1, 9, 0, 5);
    w.on_reach(0, true, 0);
    w.on_pon(3, 1, 9, 0);
    w.on_broken(2, match::BrokenCall::kPon, 1);
    w.on_broken(2, match::BrokenCall::kWin, 1);
    // The two lists are the targets and the seats that absorbed the card. An absent river place
    // must be written as null, while the next call's RiverPlace{1, 3} becomes [1,3].
    w.on_card(1, 10, std::vector<int>{2}, none, std::nullopt);
    w.on_card(2, 4, std::vector<int>{2}, std::vector<int>{}, match::RiverPlace{1, 3});
    w.on_card(3, 20, std::vector<int>{0, 1, 2}, std::vector<int>{1}, std::nullopt);
    w.on_expire(2, 4);
    w.on_swap(0, 3, 4, 7, SwapSource::kRiver, match::RiverPlace{2, 1});
    w.on_swap(0, 2, 4, 7, SwapSource::kWall, std::nullopt);
    w.on_swap(0, 8, 7, 0, SwapSource::kJoker, std::nullopt);
    // The held tiles and the tiles as counted for the win are written separately, each as passed:
    // the eighth entry is 0 in one and 255 in the other. The yaku name carries a quote and a
    // backslash to show that it goes through the escaping.
    w.on_win(0, 5, {9, 9, 9, 1, 1, 2, 2, 0, 3}, {9, 9, 9, 1, 1, 2, 2, 255, 3}, "七色\"大\\好き",
             36);
    // The source 7 is not a seat, and the expected line has "from":5 for it. A self-drawn
    // settlement writes its loser as 5 as well.
    w.on_win(0, 7, {1, 1, 1, 2, 2, 2, 3, 3, 3}, {1, 1, 1, 2, 2, 2, 3, 3, 3}, "x", 0);
    // One event is reused for three settlements, so the three expected lines differ only in the
    // fields changed between the calls.
    match::SettleEvent s;
    s.input.winner_seat = 0;
    s.input.loser_seat = 2;
    s.input.dealer_seat = 0;
    // With a self-drawn win the loser seat set above must not reach the record: the line has
    // "loser":5, although the input says 2.
    s.input.win_kind = mosaiq::kWinSelfDrawn;
    s.input.hand_points = 36;
    s.input.open_hand = 1;
    s.input.one_shot = 0;
    s.input.double_reach = 1;
    s.input.chip_count = 1;
    s.input.first_turn_bonus = 2;
    s.input.multiplier = 0.5;
    // The changes and the resulting points are both copied as given; the writer does not work out
    // one from the other, so the numbers here need not add up.
    s.delta = {94, -28, -28, -28};
    s.points = {384, 272, 272, 272};
    w.on_settle(s);
    // Now the loser counts, and the same input gives "loser":2 with "kind":0.
    s.input.win_kind = mosaiq::kWinOnDiscard;
    s.input.multiplier = 2.0;
    w.on_settle(s);
    s.input.multiplier = 1.25;  // no such multiplier: the settlement pays it as 1.0
    w.on_settle(s);
    w.on_exhaustive(points, 2);
    w.on_collect(0, std::vector<mosaiq::CardId>{10, 25, 4});
    w.on_end({384, 300, 211, 300}, 1, true);
    ASSERT_TRUE(w.flush());

    // Raw strings, so the JSON stands here exactly as it is in the file. The comparison is by
    // text, not by parsed value: the order of the keys, the missing spaces and forms such as 2.0
    // instead of 2 are all part of the format.
    const std::vector<std::string> want = {
        R"({"ev":"match","match":1,"seed":7,"battle_kind":5,"stage":1,"characters":[10,5,2,9],"decks":[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,3],[0,0,0,0,0,0,0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,2,2,0,0,0]],"match_seed":7})",
        R"({"ev":"hand","cycle":1,"hand":1,"dealer":0,"points":[300,300,300,300],"pot":0,"played":[]})",
        R"({"ev":"dealt","seat":0,"hand":[1,1,2,3,4,5,6,7]})",
        R"({"ev":"draw","seat":0,"tile":5,"left":49,"source":"wall"})",
        R"({"ev":"draw","seat":0,"tile":6,"left":48,"source":"card"})",
        R"({"ev":"draw","seat":0,"tile":9,"left":47,"source":"planned"})",
        R"({"ev":"discard","seat":1,"tile":9,"index":0,"charge":5})",
        R"({"ev":"reach","seat":0,"double":true,"index":0})",
        R"({"ev":"pon","seat":3,"from":1,"tile":9,"index":0})",
        R"({"ev":"broken","seat":2,"call":"pon","from":1})",
        R"({"ev":"broken","seat":2,"call":"win","from":1})",
        R"({"ev":"card","seat":1,"card":10,"targets":[2],"absorbed_by":[],"river":null})",
        R"({"ev":"card","seat":2,"card":4,"targets":[2],"absorbed_by":[],"river":[1,3]})",
        R"({"ev":"card","seat":3,"card":20,"targets":[0,1,2],"absorbed_by":[1],"river":null})",
        R"({"ev":"expire","seat":2,"card":4})",
        R"({"ev":"swap","seat":0,"index":3,"out":4,"in":7,"source":"river","river":[2,1]})",
        R"({"ev":"swap","seat":0,"index":2,"out":4,"in":7,"source":"wall","river":null})",
        R"({"ev":"swap","seat":0,"index":8,"out":7,"in":0,"source":"joker","river":null})",
        R"({"ev":"win","seat":0,"from":5,"held":[9,9,9,1,1,2,2,0,3],"tiles":[9,9,9,1,1,2,2,255,3],"yaku":"七色\"大\\好き","value":36})",
        R"({"ev":"win","seat":0,"from":5,"held":[1,1,1,2,2,2,3,3,3],"tiles":[1,1,1,2,2,2,3,3,3],"yaku":"x","value":0})",
        R"({"ev":"settle","winner":0,"loser":5,"dealer":0,"kind":1,"hand_points":36,"open":1,"one_shot":0,"double_reach":1,"chips":1,"bonus":2,"multiplier":0.5,"delta":[94,-28,-28,-28],"points":[384,272,272,272]})",
        R"({"ev":"settle","winner":0,"loser":2,"dealer":0,"kind":0,"hand_points":36,"open":1,"one_shot":0,"double_reach":1,"chips":1,"bonus":2,"multiplier":2.0,"delta":[94,-28,-28,-28],"points":[384,272,272,272]})",
        R"({"ev":"settle","winner":0,"loser":2,"dealer":0,"kind":0,"hand_points":36,"open":1,"one_shot":0,"double_reach":1,"chips":1,"bonus":2,"multiplier":1.0,"delta":[94,-28,-28,-28],"points":[384,272,272,272]})",
        R"({"ev":"exhaustive","points":[300,300,300,300],"pot":2})",
        R"({"ev":"collect","seat":0,"cards":[10,4]})",
        R"({"ev":"end","points":[384,300,211,300],"placing":1,"quota_met":true})",
    };
    const std::string text = out.str();
    // back() on an empty string is undefined, so the test must stop here if nothing was written.
    // The newline check is needed because lines_of would accept an unfinished last line.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> got = lines_of(text);
    // The loop below indexes got by the size of want, so a differing count has to end the test
    // here.
    ASSERT_EQ(got.size(), want.size()) << text;
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

// Each match of a run plays on its own seed: the first on the run's, the others mixed from the
// run's and their number, so neighbouring run seeds share none. The record names each.
TEST(MatchSeeds, EachMatchIsSeededAfreshAndTheRecordNamesItsSeed) {
    std::ostringstream out;
    match::MatchRecordWriter w(out, 11);
    // The seeder gets the writer so that the seed it picks in on_setup appears in the match line
    // that follows; on_setup therefore has to come before on_match.
    match::MatchSeeder seeder(11, &w);
    std::vector<std::uint32_t> seeds;
    std::vector<int> first_draws;
    for (int n = 1; n <= 3; ++n) {
        seeder.on_setup();
        // The first number drawn after on_setup serves as a fingerprint of the generator's state.
        // It is compared further down with the first draw after seeding by hand.
        first_draws.push_back(platform::random(1'000'000));
        w.on_match(5, 0, {1, 2, 3, 4}, {});
        seeds.push_back(match::match_seed(11, n));
    }
    EXPECT_EQ(seeder.matches(), 3);
    ASSERT_TRUE(w.flush());
    EXPECT_EQ(seeds[0], 11u) << "a match run alone with its seed plays as in the run";
    const std::vector<std::string> lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(lines[i].find(",\"seed\":11,"), std::string::npos);
        // The closing brace pins match_seed as the last field and stops a longer number from
        // matching: 11 is not found in "match_seed":110}.
        EXPECT_NE(lines[i].find(",\"match_seed\":" + std::to_string(seeds[i]) + "}"), std::string::npos)
            << lines[i];
        // Reseeding the shared generator with the recorded seed must repeat the match's first
        // draw, which is what lets one match of a run be played again alone.
        platform::seed_random(seeds[i]);
        EXPECT_EQ(platform::random(1'000'000), first_draws[i]) << "the match started from its seed";
    }

    // Runs on neighbouring seeds share no match seed, and the seeds of one run are all different.
    std::set<std::uint32_t> all;
    // Five runs of 4,000 matches give 20,000 seeds. The set drops duplicates, so its size reaches
    // 20,000 only if no two are equal, within a run or between runs. Even ideal random 32-bit
    // values would collide here about one time in twenty, so a changed mixing function can fail
    // this by chance.
    for (std::uint32_t run = 11; run <= 15; ++run) {
        for (long n = 1; n <= 4000; ++n) all.insert(match::match_seed(run, n));
    }
    EXPECT_EQ(all.size(), 5u * 4000u);
}

TEST(MatchRecordWriter, TextsAreEscapedAndKeptValidUtf8) {
    struct Case {
        std::string in;
        const char* json;
    };
    const Case cases[] = {
        {"役なし", R"("役なし")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"line\nnext\ttab\r", R"("line\nnext\ttab\r")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"bad\xff byte", R"("bad\ufffd byte")"},
        {"cut \xe3\x81", R"("cut \ufffd\ufffd")"},    // a sequence cut short
        {"over \xc0\xaf", R"("over \ufffd\ufffd")"},  // an overlong form
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
        {"\xf0\x9f\x80\x84", "\"\xf0\x9f\x80\x84\""},  // four bytes pass as they are
    };
    for (const Case& c : cases) {
        std::string out;
        // The function appends to the string it is given and writes the surrounding quotes itself,
        // which is why the expected texts include them.
        match::append_json_string(out, c.in);
        EXPECT_EQ(out, c.json) << c.in;
    }
}

// A text of any length fits its line, however much each byte grows when escaped (six bytes
// for a bad one), and the lines around it come out whole.
TEST(MatchRecordWriter, LongTextsOfEveryKindFitTheirLine) {
    struct Case {
        std::string byte;     // the text is 3,000 of these
        std::string escaped;  // each written as this
    };
    const Case cases[] = {
        {"a", "a"}, {"\xff", "\\ufffd"}, {"\x01", "\\u0001"}, {"\"", "\\\""},
        {"\xe5\xbd\xb9", "\xe5\xbd\xb9"},
    };
    for (const Case& c : cases) {
        // The text and its expected form grow side by side. The bad byte and the control byte
        // become six characters each, so 3,000 of them make 18,000; the three-byte character stays
        // as it is and makes 9,000.
        std::string text, escaped;
        for (int i = 0; i < 3000; ++i) {
            text += c.byte;
            escaped += c.escaped;
        }
        std::ostringstream out;
        MatchRecordWriter w(out, 1);
        // The draw line before the long one and the end line after it would show text spilling
        // over or getting lost. The end event also writes out what is pending, so no flush is
        // needed before reading.
        w.on_draw(0, 5, 49, DrawSource::kWall);
        w.on_win(0, 5, {1, 1, 1, 2, 2, 2, 3, 3, 3}, {1, 1, 1, 2, 2, 2, 3, 3, 3}, text, 123456);
        w.on_end({300, 300, 300, 300}, 1, true);
        const std::vector<std::string> lines = lines_of(out.str());
        ASSERT_EQ(lines.size(), 3u) << c.escaped;
        EXPECT_EQ(lines[0], R"({"ev":"draw","seat":0,"tile":5,"left":49,"source":"wall"})");
        // The value behind the name proves that the line was not cut off after the long text.
        EXPECT_EQ(lines[1], R"({"ev":"win","seat":0,"from":5,"held":[1,1,1,2,2,2,3,3,3],)"
                            R"("tiles":[1,1,1,2,2,2,3,3,3],"yaku":")" +
                                escaped + R"(","value":123456})");
        EXPECT_EQ(lines[2], R"({"ev":"end","points":[300,300,300,300],"placing":1,"quota_met":true})");
    }
}

// A writer without a stream keeps its lines, flushes or not, until they are taken; then it
// starts again from none, and a run's writer writes them out as they are.
TEST(MatchRecordWriter, AWriterWithoutAStreamKeepsItsLinesForItsOwner) {
    const std::array<int, 4> p{300, 300, 300, 300};
    // Writes 404 lines per call: match, hand, 400 draws, exhaustive and end. That gives the writer
    // a good deal to keep before anything is taken.
    const auto play = [&](MatchRecordWriter& w) {
        w.on_match(5, 0, {1, 2, 3, 4}, sample_decks());
        w.on_hand(1, 1, 0, p, 0, {});
        for (int i = 0; i < 400; ++i) w.on_draw(i % 4, i % 10, 49, DrawSource::kCard);
        w.on_exhaustive(p, 0);
        w.on_end(p, 1, false);
    };
    // The reference is a writer with a stream that plays both matches in a row, on the same seed,
    // since the seed is part of each match line.
    std::ostringstream want;
    MatchRecordWriter direct(want, 9);
    play(direct);
    play(direct);

    MatchRecordWriter kept(9);
    play(kept);
    EXPECT_TRUE(kept.flush());
    const std::string first = kept.take_lines();
    // The second match goes through the same writer after its lines were taken. Taking must empty
    // the lines but not restart the match count, or this match would be numbered 1 again and
    // differ from the reference.
    play(kept);
    const std::string second = kept.take_lines();
    // Taking hands each line over once; without new events there is nothing left.
    EXPECT_EQ(kept.take_lines(), "");
    EXPECT_EQ(first + second, want.str());

    std::ostringstream file;
    MatchRecordWriter run(file, 9);
    // The lines go through unchanged, with the match numbers they already have. The text is
    // compared without a flush, so they must be in the stream when write_lines returns.
    EXPECT_TRUE(run.write_lines(first));
    EXPECT_TRUE(run.write_lines(second));
    EXPECT_EQ(file.str(), want.str());
}

TEST(MatchRecordWriter, LinesReachTheFileAtTheEndOfEachHandAndOfTheMatch) {
    std::ostringstream out;
    MatchRecordWriter w(out, 1);
    const std::array<int, 4> p{300, 300, 300, 300};
    const std::array<mosaiq::TileId, 8> dealt{1, 1, 2, 3, 4, 5, 6, 7};
    // One event and whether all lines so far must be in the stream right after it. The actions
    // capture by reference, so the writer and the data they use must be declared before the list
    // and outlive it.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool flushed;
    };
    match::SettleEvent settle;
    // The hand, exhaustive, settle and end events push out everything pending; the others wait.
    // After "match" 0 of 1 lines are written, after "hand" 2 of 2, then the count stays at 2
    // through dealt, draw and discard until "exhaustive" brings it to 6.
    const std::vector<Step> steps = {
        {"match",
         [&] {
             w.on_match(5, 0, {1, 2, 3, 4}, {});
         },
         false},
        {"hand", [&] { w.on_hand(1, 1, 0, p, 0, {}); }, true},
        {"dealt", [&] { w.on_dealt(0, dealt); }, false},
        {"draw", [&] { w.on_draw(0, 1, 49, DrawSource::kWall); }, false},
        {"discard", [&] { w.on_discard(0, 1, 0, 0); }, false},
        {"exhaustive", [&] { w.on_exhaustive(p, 0); }, true},
        {"hand", [&] { w.on_hand(1, 2, 1, p, 0, {}); }, true},
        {"win", [&] { w.on_win(1, 5, {}, {}, "x", 1); }, false},
        {"settle", [&] { w.on_settle(settle); }, true},
        {"collect", [&] { w.on_collect(1, std::vector<mosaiq::CardId>{3}); }, false},
        {"end", [&] { w.on_end(p, 1, true); }, true},
    };
    int lines = 0;
    for (const Step& s : steps) {
        s.act();
        // Each step makes exactly one line, so this count is what a fully flushed stream must
        // hold.
        ++lines;
        const std::vector<std::string> written = lines_of(out.str());
        if (s.flushed) {
            EXPECT_EQ(static_cast<int>(written.size()), lines) << s.what;
        } else {
            EXPECT_LT(static_cast<int>(written.size()), lines) << s.what << " is held back";
        }
    }
}

TEST(MatchRecordWriter, MatchesAreNumberedWithinTheFileAndCarryTheRunsSeed) {
    std::ostringstream out;
    // The largest 32-bit unsigned value: a seed passed through a signed int on its way to the text
    // would not come out as this number.
    MatchRecordWriter w(out, 4294967295u);
    for (int i = 0; i < 3; ++i) {
        w.on_match(5, 0, {1, 2, 3, 4}, {});
        w.on_end({300, 300, 300, 300}, 1, true);
    }
    const std::vector<std::string> lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        // A match takes two lines here, so the match lines are 0, 2 and 4 and carry the numbers 1,
        // 2 and 3. rfind with position 0 looks only at the start of the line, and 0 means the line
        // begins with this text.
        EXPECT_EQ(
            lines[static_cast<std::size_t>(2 * i)].rfind(
                "{\"ev\":\"match\",\"match\":" + std::to_string(i + 1) + ",\"seed\":4294967295,",
                0),
            0u)
            << lines[static_cast<std::size_t>(2 * i)];
    }
    EXPECT_EQ(w.matches(), 3);
}

// A stream buffer that takes `room` bytes and then refuses.
class FullBuffer : public std::streambuf {
public:
    explicit FullBuffer(std::size_t room) : room_(room) {}
    // Open to the test, so that it can see how much got through before the refusal.
    std::string taken;

protected:
    // No put area is ever set, so single characters arrive here too. An eof argument carries no
    // character and is answered with success; for a real one, returning eof tells the stream that
    // the write failed.
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (taken.size() >= room_) return traits_type::eof();
        taken += static_cast<char>(c);
        return c;
    }
    // Sends each character through overflow, so a long write is cut exactly at the limit and not
    // refused whole. Returning fewer than n makes std::ostream::write mark the stream as bad.
    // to_int_type keeps a 0xff byte from looking like eof.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize k = 0;
        while (k < n && overflow(traits_type::to_int_type(s[k])) != traits_type::eof()) ++k;
        return k;
    }

private:
    std::size_t room_;
};

TEST(MatchRecordWriter, AFailedWriteIsReportedAndNothingMoreIsWritten) {
    FullBuffer buffer(150);
    std::ostream out(&buffer);
    MatchRecordWriter w(out, 1);
    const std::array<int, 4> p{300, 300, 300, 300};
    w.on_match(5, 0, {1, 2, 3, 4}, {});
    w.on_hand(1, 1, 0, p, 0, {});  // match and hand lines: more than 150 bytes
    // No flush was called: the hand event's own write ran into the limit, and the writer must have
    // noticed it by itself.
    EXPECT_FALSE(w.ok());
    EXPECT_NE(w.error().find("cannot write the match record"), std::string::npos);
    // The message has to stay on a single line.
    EXPECT_EQ(w.error().find('\n'), std::string::npos);
    const std::size_t taken = buffer.taken.size();
    w.on_exhaustive(p, 0);
    w.on_end(p, 1, true);
    // The failure is lasting: events may still be sent to the writer, but flush goes on returning
    // false.
    EXPECT_FALSE(w.flush());
    EXPECT_EQ(buffer.taken.size(), taken);
}

TEST(MatchRecordWriter, OpeningAFile) {
    testutil::TempDir dir;
    std::string error;
    // Opening does not create missing folders. It returns null and puts a message with the path
    // into the error text.
    EXPECT_EQ(MatchRecordWriter::open(dir.str() + "/no/such/folder/r.jsonl", 1, error), nullptr);
    EXPECT_NE(error.find("cannot open the match record"), std::string::npos) << error;
    EXPECT_NE(error.find("r.jsonl"), std::string::npos) << error;
    // Cleared so that the check after the next call sees only that call's message.
    error.clear();
    EXPECT_EQ(MatchRecordWriter::open("", 1, error), nullptr);
    EXPECT_FALSE(error.empty());

    // An existing file is emptied; a hand still going on is written when the writer goes.
    const std::string path = dir.str() + "/r.jsonl";
    dir.write("r.jsonl", "old contents\n");
    {
        // The writer lives only in this block. Its destructor has to write what is pending before
        // the file is read back below.
        auto w = MatchRecordWriter::open(path, 9, error);
        ASSERT_NE(w, nullptr) << error;
        w->on_match(5, 0, {1, 2, 3, 4}, {});
        w->on_hand(1, 1, 0, {300, 300, 300, 300}, 0, {});
        // The hand event has already written the first two lines, and a draw alone writes nothing,
        // so this line can reach the file only when the writer is destroyed.
        w->on_draw(0, 1, 49, DrawSource::kWall);
    }
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::vector<std::string> lines = lines_of(ss.str());
    // Exactly three lines also shows that the old contents are gone.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], R"({"ev":"draw","seat":0,"tile":1,"left":49,"source":"wall"})");

    // A device that takes nothing: the first flush reports it.
    auto full = MatchRecordWriter::open("/dev/full", 1, error);
    // On Linux this device can be opened, but writes to it fail as if the disk were full. Where it
    // cannot be opened, the checks are skipped.
    if (full != nullptr) {
        full->on_match(5, 0, {1, 2, 3, 4}, {});
        full->on_end({300, 300, 300, 300}, 1, true);
        // A file stream may accept a few bytes into its own buffer without an error, so the end
        // event has to push them on to the device for the failure to show here.
        EXPECT_FALSE(full->ok());
        EXPECT_NE(full->error().find("/dev/full"), std::string::npos) << full->error();
    }
}

}  // namespace
