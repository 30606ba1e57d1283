// The record checker: a small hand-written record passes, and each planted fault
// is found on its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "record/record_check.h"

namespace {

using match::RecordViolation;

// One match of two hands: a double reach, card 10 on seat 2, a pon, a win on a
// discard with the pot, the cards collected; then an exhaustive draw.
const std::vector<std::string> kSample = {
    /* 1 */
    R"({"ev":"match","match":1,"seed":7,"battle_kind":5,"stage":1,"characters":[10,5,2,9],"decks":[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,3],[0,0,0,0,0,0,0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,2,2,0,0,0]]})",
    /* 2 */
    R"({"ev":"hand","cycle":1,"hand":1,"dealer":0,"points":[300,300,300,300],"pot":0,"played":[]})",
    /* 3 */ R"({"ev":"dealt","seat":0,"hand":[1,1,2,3,4,5,6,7]})",
    /* 4 */ R"({"ev":"dealt","seat":1,"hand":[2,2,3,4,5,6,7,8]})",
    /* 5 */ R"({"ev":"dealt","seat":2,"hand":[3,3,4,5,6,7,8,9]})",
    /* 6 */ R"({"ev":"dealt","seat":3,"hand":[1,2,3,8,8,9,9,9]})",
    /* 7 */ R"({"ev":"draw","seat":0,"tile":5,"left":49,"source":"wall"})",
    /* 8 */ R"({"ev":"discard","seat":0,"tile":7,"index":0,"charge":0})",
    /* 9 */ R"({"ev":"reach","seat":0,"double":true,"index":0})",
    /* 10 */ R"({"ev":"draw","seat":1,"tile":9,"left":48,"source":"wall"})",
    /* 11 */ R"({"ev":"card","seat":1,"card":10,"targets":[2],"absorbed_by":[],"river":null})",
    /* 12 */ R"({"ev":"discard","seat":1,"tile":9,"index":0,"charge":0})",
    /* 13 */ R"({"ev":"pon","seat":3,"from":1,"tile":9,"index":0})",
    /* 14 */ R"({"ev":"discard","seat":3,"tile":1,"index":0,"charge":0})",
    /* 15 */ R"({"ev":"draw","seat":0,"tile":8,"left":47,"source":"wall"})",
    /* 16 */ R"({"ev":"discard","seat":0,"tile":8,"index":1,"charge":0})",
    /* 17 */ R"({"ev":"draw","seat":1,"tile":6,"left":46,"source":"wall"})",
    /* 18 */ R"({"ev":"discard","seat":1,"tile":6,"index":1,"charge":0})",
    /* 19 */ R"({"ev":"draw","seat":2,"tile":2,"left":45,"source":"wall"})",
    /* 20 */ R"({"ev":"discard","seat":2,"tile":2,"index":0,"charge":5})",
    /* 21 */
    R"({"ev":"win","seat":0,"from":2,"held":[1,1,2,2,3,4,5,5,6],"tiles":[1,1,2,2,3,4,5,5,6],"yaku":"役なし","value":36})",
    /* 22 */
    R"({"ev":"settle","winner":0,"loser":2,"dealer":0,"kind":0,"hand_points":36,"open":0,"one_shot":0,"double_reach":1,"chips":1,"bonus":0,"multiplier":1.0,"delta":[94,0,-84,0],"points":[384,300,211,300]})",
    /* 23 */ R"({"ev":"collect","seat":0,"cards":[10]})",
    /* 24 */
    R"({"ev":"hand","cycle":1,"hand":1,"dealer":0,"points":[384,300,211,300],"pot":0,"played":[]})",
    /* 25 */ R"({"ev":"dealt","seat":0,"hand":[0,1,2,3,4,5,6,7]})",
    /* 26 */ R"({"ev":"dealt","seat":1,"hand":[1,2,3,4,5,6,7,8]})",
    /* 27 */ R"({"ev":"dealt","seat":2,"hand":[2,3,4,5,6,7,8,9]})",
    /* 28 */ R"({"ev":"dealt","seat":3,"hand":[1,1,1,9,9,9,8,8]})",
    /* 29 */ R"({"ev":"draw","seat":0,"tile":1,"left":49,"source":"wall"})",
    /* 30 */ R"({"ev":"card","seat":0,"card":10,"targets":[1],"absorbed_by":[],"river":null})",
    /* 31 */ R"({"ev":"swap","seat":0,"index":8,"out":1,"in":4,"source":"wall","river":null})",
    /* 32 */ R"({"ev":"discard","seat":0,"tile":4,"index":0,"charge":0})",
    /* 33 */ R"({"ev":"draw","seat":1,"tile":3,"left":48,"source":"wall"})",
    /* 34 */ R"({"ev":"discard","seat":1,"tile":3,"index":0,"charge":5})",
    /* 35 */ R"({"ev":"exhaustive","points":[384,295,211,300],"pot":0})",
    /* 36 */ R"({"ev":"end","points":[384,295,211,300],"placing":1,"quota_met":true})",
};

// Ends every line with '\n', the last one too, since the checker reports a record whose last line
// has no line end. An empty string in the list becomes a blank line, which is how the blank-line
// faults are planted.
std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// Puts one described violation on each line, for the failure messages: when a check fails, the
// whole list is wanted and not just its first entry.
std::string show(const std::vector<RecordViolation>& v) {
    std::string s;
    for (const RecordViolation& x : v) s += match::describe(x) + "\n";
    return s;
}

// The other tests plant faults in this record, so it must pass first, or their first violation
// could come from the sample itself. Its points add up: seat 0 pays 10 for the double reach and
// gains 94, 300 - 10 + 94 = 384, while seat 2 pays a charge of 5 and then 84, 300 - 5 - 84 = 211.
// The 94 is the 84 from the loser plus the 10 in the pot.
TEST(RecordCheck, TheSampleRecordIsSound) {
    const std::vector<RecordViolation> v = match::check_record(join_lines(kSample));
    EXPECT_TRUE(v.empty()) << show(v);
    match::RecordChecker c;
    // Feeds the checker by hand, without line ends, instead of through check_record, because the
    // counts of matches and hands are kept on the checker. finish() goes last, after the final
    // line has been given.
    for (const std::string& l : kSample) c.line(l);
    c.finish();
    EXPECT_EQ(c.matches(), 1);
    EXPECT_EQ(c.hands(), 2);

    // Seeds take the whole unsigned 32-bit range.
    std::vector<std::string> big_seed = kSample;
    // Replaces exactly the eight characters of "seed":7, so the rest of the line stays as it was.
    // 4294967295 would not fit a signed 32-bit integer and must still be accepted.
    big_seed[0].replace(big_seed[0].find("\"seed\":7"), 8, "\"seed\":4294967295");
    EXPECT_TRUE(match::check_record(join_lines(big_seed)).empty())
        << show(match::check_record(join_lines(big_seed)));
}

// Changes or drops one line of the sample per case and looks at the first violation only. One
// fault can upset the state that later lines are checked against and so bring further violations
// after it, and these are left open here. What is fixed is where the trouble is first noticed and
// which rule reports it.
TEST(RecordCheck, EachPlantedFaultIsFoundOnItsLine) {
    struct Case {
        const char* name;
        // Also the line's index in the sample plus one, so it agrees with the numbers in the
        // comments of kSample.
        int line;                 // the sample line replaced (1-based)
        const char* replacement;  // nullptr: the line is left out
        int found_on;             // the first violation's line
        // A part of the violation's text, enough to tell which rule spoke. If a message is
        // reworded in the checker, this has to follow.
        const char* what;
    };
    const Case cases[] = {
        {"not JSON", 10, R"({"ev":"draw","seat":1,)", 10, "not JSON"},
        {"blank line", 10, "", 10, "blank line"},
        {"no ev first", 10, R"({"seat":1,"ev":"draw","tile":9,"left":48,"source":"wall"})", 10,
         "starting with \"ev\""},
        {"keys out of order", 10, R"({"ev":"draw","tile":9,"seat":1,"left":48,"source":"wall"})",
         10, "field 2 should be \"seat\""},
        {"tile out of range", 10, R"({"ev":"draw","seat":1,"tile":10,"left":48,"source":"wall"})",
         10, "\"tile\" holds a value out of its range"},
        {"a river place beyond any int", 13,
         R"({"ev":"pon","seat":3,"from":1,"tile":9,"index":4294967296})", 13, "\"index\""},
        // Past 64 bits too: the number must not wrap round into range.
        {"a river place beyond 64 bits", 13,
         R"({"ev":"pon","seat":3,"from":1,"tile":9,"index":18446744073709551625})", 13,
         "\"index\""},
        {"tile written with a decimal point", 10,
         R"({"ev":"draw","seat":1,"tile":9.0,"left":48,"source":"wall"})", 10, "\"tile\""},
        {"tile written with an exponent", 10,
         R"({"ev":"draw","seat":1,"tile":9e0,"left":48,"source":"wall"})", 10, "\"tile\""},
        {"a negative pot", 2,
         R"({"ev":"hand","cycle":1,"hand":1,"dealer":0,"points":[300,300,300,300],"pot":-1,"played":[]})",
         2, "\"pot\""},
        {"unknown draw source", 10, R"({"ev":"draw","seat":1,"tile":9,"left":48,"source":"deck"})",
         10, "\"source\""},
        {"multiplier as an integer", 22,
         R"({"ev":"settle","winner":0,"loser":2,"dealer":0,"kind":0,"hand_points":36,"open":0,"one_shot":0,"double_reach":1,"chips":1,"bonus":0,"multiplier":1,"delta":[94,0,-84,0],"points":[384,300,211,300]})",
         22, "\"multiplier\""},
        {"not UTF-8", 21,
         "{\"ev\":\"win\",\"seat\":0,\"from\":2,\"held\":[1,1,2,2,3,4,5,5,6],\"tiles\":[1,1,2,2,3,"
         "4,"
         "5,5,6],\"yaku\":\"\xff\",\"value\":36}",
         21, "not UTF-8"},
        {"first match numbered 2", 1,
         R"({"ev":"match","match":2,"seed":7,"battle_kind":5,"stage":1,"characters":[10,5,2,9],"decks":[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,3],[0,0,0,0,0,0,0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,2,2,0,0,0]]})",
         1, "match number 2"},
        {"a match seed beyond 32 bits", 1,
         R"({"ev":"match","match":1,"seed":7,"battle_kind":5,"stage":1,"characters":[10,5,2,9],"decks":[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,3],[0,0,0,0,0,0,0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,2,2,0,0,0]],"match_seed":4294967296})",
         1, "\"match_seed\" holds a value out of its range"},
        {"no match line", 1, nullptr, 1, "before the first match line"},
        {"seat 1 dealt twice", 5, R"({"ev":"dealt","seat":1,"hand":[3,3,4,5,6,7,8,9]})", 5,
         "seat 2 was due"},
        {"seven tiles dealt", 4, R"({"ev":"dealt","seat":1,"hand":[2,2,3,4,5,6,7]})", 4,
         "7 tiles, not 8"},
        {"two jokers", 26, R"({"ev":"dealt","seat":1,"hand":[0,2,3,4,5,6,7,8]})", 26,
         "tile 0 came out of the wall 2 times"},
        {"a tenth 9", 5, R"({"ev":"dealt","seat":2,"hand":[3,3,9,9,9,9,9,9]})", 10,
         "tile 9 came out of the wall 10 times"},
        {"draw out of turn", 10, R"({"ev":"draw","seat":2,"tile":9,"left":48,"source":"wall"})", 10,
         "draws out of turn"},
        {"wall grows", 10, R"({"ev":"draw","seat":1,"tile":9,"left":49,"source":"wall"})", 10,
         "tiles left"},
        {"discard of a tile not held", 12,
         R"({"ev":"discard","seat":1,"tile":1,"index":0,"charge":0})", 12, "holds 0 of tile 1"},
        {"discard out of turn", 12, R"({"ev":"discard","seat":2,"tile":9,"index":0,"charge":0})",
         12, "discards out of turn"},
        {"river place skipped", 16, R"({"ev":"discard","seat":0,"tile":8,"index":2,"charge":0})",
         16, "river place 2, expected 1"},
        {"card 10 charge missing", 20, R"({"ev":"discard","seat":2,"tile":2,"index":0,"charge":0})",
         20, "charge 0, expected 5"},
        {"a charge without card 10", 18,
         R"({"ev":"discard","seat":1,"tile":6,"index":1,"charge":5})", 18, "charge 5, expected 0"},
        {"reach by another seat", 9, R"({"ev":"reach","seat":1,"double":true,"index":0})", 9,
         "not right after"},
        {"double reach on a later discard", 9,
         R"({"ev":"reach","seat":0,"double":false,"index":0})", 9, "a reach at river place 0"},
        {"reach not paid", 9, nullptr, 21, "double_reach 1, expected 0"},
        {"pon of an older discard", 13, R"({"ev":"pon","seat":3,"from":0,"tile":7,"index":0})", 13,
         "not the last discard"},
        {"pon without the pair", 13, R"({"ev":"pon","seat":2,"from":1,"tile":9,"index":0})", 13,
         "holds 1 of tile 9, needs 2"},
        {"card not in the deck", 11,
         R"({"ev":"card","seat":1,"card":4,"targets":[1],"absorbed_by":[],"river":[0,0]})", 11,
         "without holding it"},
        {"card with a river tile it does not use", 30,
         R"({"ev":"card","seat":0,"card":23,"targets":[1],"absorbed_by":[],"river":[1,0]})", 30,
         "card 23 with a river tile"},
        {"absorbed by a seat it was not aimed at", 11,
         R"({"ev":"card","seat":1,"card":10,"targets":[2],"absorbed_by":[3],"river":null})", 11,
         "absorbs a card not aimed at it"},
        {"expire of a card not in force", 11, R"({"ev":"expire","seat":1,"card":10})", 11,
         "was not in force"},
        {"swap of a tile not held", 31,
         R"({"ev":"swap","seat":0,"index":8,"out":9,"in":4,"source":"wall","river":null})", 31,
         "holds 0 of tile 9"},
        {"win holding other tiles", 21,
         R"({"ev":"win","seat":0,"from":2,"held":[1,1,2,2,3,4,5,5,5],"tiles":[1,1,2,2,3,4,5,5,5],"yaku":"役なし","value":36})",
         21, "held tiles differ"},
        {"win on an old discard", 21,
         R"({"ev":"win","seat":0,"from":1,"held":[1,1,2,2,3,4,5,5,6],"tiles":[1,1,2,2,3,4,5,5,6],"yaku":"役なし","value":36})",
         21, "not the last discard"},
        {"a joker resolved to two tiles", 21,
         R"({"ev":"win","seat":0,"from":2,"held":[1,1,2,2,3,4,5,5,6],"tiles":[1,1,2,2,3,4,5,5,255],"yaku":"役なし","value":36})",
         21, "jokers resolved"},
        {"self-drawn win out of turn", 21,
         R"({"ev":"win","seat":1,"from":5,"held":[1,1,2,2,3,4,5,5,6],"tiles":[1,1,2,2,3,4,5,5,6],"yaku":"役なし","value":36})",
         21, "self-draw out of turn"},
        {"delta not the settlement's", 22,
         R"({"ev":"settle","winner":0,"loser":2,"dealer":0,"kind":0,"hand_points":36,"open":0,"one_shot":0,"double_reach":1,"chips":1,"bonus":0,"multiplier":1.0,"delta":[93,0,-83,0],"points":[383,300,212,300]})",
         22, "the settlement gives [94,0,-84,0]"},
        {"points after the settlement", 22,
         R"({"ev":"settle","winner":0,"loser":2,"dealer":0,"kind":0,"hand_points":36,"open":0,"one_shot":0,"double_reach":1,"chips":1,"bonus":0,"multiplier":1.0,"delta":[94,0,-84,0],"points":[384,300,212,300]})",
         22, "settle: points"},
        {"a halved multiplier without card 18", 22,
         R"({"ev":"settle","winner":0,"loser":2,"dealer":0,"kind":0,"hand_points":36,"open":0,"one_shot":0,"double_reach":1,"chips":1,"bonus":0,"multiplier":0.5,"delta":[52,0,-42,0],"points":[342,300,253,300]})",
         22, "multiplier does not follow"},
        {"settle without a win", 21, nullptr, 21, "settle out of place"},
        {"collect of other cards", 23, R"({"ev":"collect","seat":0,"cards":[11]})", 23,
         "the table holds [10]"},
        {"collect by a loser", 23, R"({"ev":"collect","seat":2,"cards":[10]})", 23,
         "did not win the hand"},
        {"cards left on the table", 23, nullptr, 23, "hand: played [], expected [10]"},
        {"points at the next hand", 24,
         R"({"ev":"hand","cycle":1,"hand":1,"dealer":0,"points":[384,300,221,300],"pot":0,"played":[]})",
         24, "hand: points"},
        {"exhaustive changes points", 35,
         R"({"ev":"exhaustive","points":[384,300,211,300],"pot":0})", 35, "exhaustive: points"},
        {"pot at the exhaustive draw", 35,
         R"({"ev":"exhaustive","points":[384,295,211,300],"pot":1})", 35, "exhaustive: pot"},
        {"hand inside a hand", 35,
         R"({"ev":"hand","cycle":1,"hand":2,"dealer":1,"points":[384,295,211,300],"pot":0,"played":[]})",
         35, "hand out of place"},
        {"placing", 36, R"({"ev":"end","points":[384,295,211,300],"placing":2,"quota_met":true})",
         36, "the points say 1"},
        {"free battle missing its quota", 36,
         R"({"ev":"end","points":[384,295,211,300],"placing":1,"quota_met":false})", 36,
         "without a quota missed it"},
    };
    // Kept outside the loop on purpose: it goes through every faulty record in turn, so anything
    // left from an earlier check would show up in a later case.
    match::RecordChecker reused;
    for (const Case& c : cases) {
        // A fresh copy for each case, so that faults do not pile up from one case to the next.
        std::vector<std::string> lines = kSample;
        // Turns the 1-based line into an iterator. It is used once, for the erase or for the
        // assignment, and not after the erase, which makes it invalid.
        const auto at = lines.begin() + (c.line - 1);
        if (c.replacement == nullptr)
            lines.erase(at);
        else
            *at = c.replacement;
        const std::vector<RecordViolation> v = match::check_record(join_lines(lines));
        // Must end the test if nothing was found, since front() on an empty vector is undefined.
        ASSERT_FALSE(v.empty()) << c.name;
        EXPECT_EQ(v.front().line, c.found_on) << c.name << "\n" << show(v);
        EXPECT_NE(v.front().what.find(c.what), std::string::npos) << c.name << "\n" << show(v);

        // A checker used record after record keeps nothing of the last one but its memory:
        // the faulty record reads as it does alone, and the sound one after it stays sound.
        reused.check(join_lines(lines));
        // Compares the whole lists, not just their first entries. The new checker inside
        // check_record sets the standard, and the used one must agree with it on every line number
        // and text.
        EXPECT_EQ(reused.violations(), v) << c.name;
        reused.check(join_lines(kSample));
        EXPECT_TRUE(reused.violations().empty()) << "after " << c.name << "\n"
                                                 << show(reused.violations());
        // The counts belong to the last record checked and do not add up over calls: after many
        // checks it is still one match and two hands.
        EXPECT_EQ(reused.matches(), 1) << c.name;
        EXPECT_EQ(reused.hands(), 2) << c.name;
    }
}

// Card 8 on seat 0 takes in the card 4 aimed at its river; seat 1's pon by the card is
// followed by two discards, the second after card 4 ends.
const std::vector<std::string> kAbsorbed = {
    /* 1 */
    R"({"ev":"match","match":1,"seed":2,"battle_kind":5,"stage":0,"characters":[4,2,1,3],"decks":[[0,0,0,0,0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]})",
    /* 2 */
    R"({"ev":"hand","cycle":1,"hand":1,"dealer":0,"points":[300,300,300,300],"pot":0,"played":[]})",
    /* 3 */ R"({"ev":"dealt","seat":0,"hand":[1,1,2,2,3,3,4,4]})",
    /* 4 */ R"({"ev":"dealt","seat":1,"hand":[5,5,6,6,7,7,8,8]})",
    /* 5 */ R"({"ev":"dealt","seat":2,"hand":[1,2,3,4,5,6,7,8]})",
    /* 6 */ R"({"ev":"dealt","seat":3,"hand":[1,2,3,4,5,9,9,9]})",
    /* 7 */ R"({"ev":"draw","seat":0,"tile":5,"left":49,"source":"wall"})",
    /* 8 */ R"({"ev":"card","seat":0,"card":8,"targets":[0],"absorbed_by":[],"river":null})",
    /* 9 */ R"({"ev":"discard","seat":0,"tile":5,"index":0,"charge":0})",
    /* 10 */ R"({"ev":"draw","seat":1,"tile":9,"left":48,"source":"wall"})",
    /* 11 */ R"({"ev":"card","seat":1,"card":4,"targets":[1],"absorbed_by":[0],"river":[0,0]})",
    /* 12 */ R"({"ev":"expire","seat":0,"card":8})",
    /* 13 */ R"({"ev":"pon","seat":1,"from":0,"tile":5,"index":0})",
    /* 14 */ R"({"ev":"discard","seat":1,"tile":9,"index":0,"charge":0})",
    /* 15 */ R"({"ev":"expire","seat":1,"card":4})",
    /* 16 */ R"({"ev":"discard","seat":1,"tile":8,"index":1,"charge":0})",
    /* 17 */ R"({"ev":"exhaustive","points":[300,300,300,300],"pot":0})",
    /* 18 */
    R"({"ev":"hand","cycle":1,"hand":2,"dealer":1,"points":[300,300,300,300],"pot":0,"played":[8]})",
};

// The sound record comes first, then faults around card 4. Seat 1 draws to nine tiles before it
// plays the card, so the pon takes two 5s from nine and two discards are needed to get down to
// five. A usual pon, as in kSample, starts from eight tiles and needs one discard: 8 - 2 - 1 = 5.
// Seat 0 absorbs the card through its card 8, which is used up by that, and the next hand lists
// only card 8 as played.
TEST(RecordCheck, CardFourAbsorbedAndItsSecondDiscard) {
    EXPECT_TRUE(match::check_record(join_lines(kAbsorbed)).empty())
        << show(match::check_record(join_lines(kAbsorbed)));
    struct Case {
        const char* name;
        int line;
        // nullptr leaves the line out, as in the test above, and the lines after it move up by
        // one.
        const char* replacement;
        int found_on;
        const char* what;
    };
    const Case cases[] = {
        {"absorbed without card 8", 8, nullptr, 10, "without card 8 in force"},
        {"absorbed by the player", 11,
         R"({"ev":"card","seat":1,"card":4,"targets":[1],"absorbed_by":[1],"river":[0,0]})", 11,
         "absorbs a card not aimed at it"},
        {"a second discard without card 4 ending", 15, nullptr, 15, "discards out of turn"},
        {"absorbed card left on the table", 18,
         R"({"ev":"hand","cycle":1,"hand":2,"dealer":1,"points":[300,300,300,300],"pot":0,"played":[8,4]})",
         18, "expected [8]"},
        {"pon of another tile than card 4 aimed at", 11,
         R"({"ev":"card","seat":1,"card":4,"targets":[1],"absorbed_by":[0],"river":[0,1]})", 11,
         "river place 1 of seat 0 is empty"},
    };
    // The same scheme as for the main sample: copy, plant one fault, and compare the line and the
    // text of the first violation. Here every check uses a new checker.
    for (const Case& c : cases) {
        std::vector<std::string> lines = kAbsorbed;
        if (c.replacement == nullptr)
            lines.erase(lines.begin() + (c.line - 1));
        else
            lines[static_cast<std::size_t>(c.line - 1)] = c.replacement;
        const std::vector<RecordViolation> v = match::check_record(join_lines(lines));
        ASSERT_FALSE(v.empty()) << c.name;
        EXPECT_EQ(v.front().line, c.found_on) << c.name << "\n" << show(v);
        EXPECT_NE(v.front().what.find(c.what), std::string::npos) << c.name << "\n" << show(v);
    }
}

// Covers what no single line shows: how a record may end, how one match follows another, and what
// an empty or missing file gives.
TEST(RecordCheck, FileLevelFaults) {
    // A record cut inside a line; a record ended mid-match without its end line is fine.
    std::string cut = join_lines(kSample);
    // Takes off only the final '\n'. The last line is still complete JSON and is still read, so
    // the missing line end is the one violation.
    cut.pop_back();
    std::vector<RecordViolation> v = match::check_record(cut);
    ASSERT_EQ(v.size(), 1u) << show(v);
    EXPECT_EQ(v[0].what, "the last line has no line end");

    // The first 20 lines stop after seat 2's discard, in the middle of the first hand. A record
    // may end like this as long as its last line is whole, as happens when a run is stopped.
    const std::vector<std::string> unfinished(kSample.begin(), kSample.begin() + 20);
    EXPECT_TRUE(match::check_record(join_lines(unfinished)).empty());

    // A second match must follow the end of the first and carry the same seed.
    std::vector<std::string> two = kSample;
    two.push_back(
        R"({"ev":"match","match":2,"seed":8,"battle_kind":5,"stage":1,"characters":[10,5,2,9],"decks":[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,3],[0,0,0,0,0,0,0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,3,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,2,2,0,0,0]]})");
    v = match::check_record(join_lines(two));
    ASSERT_EQ(v.size(), 1u) << show(v);
    EXPECT_EQ(v[0].line, 37);
    EXPECT_NE(v[0].what.find("seed changed"), std::string::npos);

    std::vector<std::string> early = kSample;
    early.insert(early.begin() + 23, kSample[0]);
    v = match::check_record(join_lines(early));
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].line, 24);
    EXPECT_NE(v[0].what.find("before the last one ended"), std::string::npos) << show(v);

    // An empty text is a fault in itself and not a record of zero matches.
    EXPECT_EQ(match::check_record("").size(), 1u);
    testutil::TempDir dir;
    v = match::check_record_file(dir.str() + "/missing.jsonl");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].line, 0);
    dir.write("r.jsonl", join_lines(kSample));
    EXPECT_TRUE(match::check_record_file(dir.str() + "/r.jsonl").empty());
}

// A file is read in blocks: lines across their edges, and a last line without its end,
// must come out as the same text checked in memory.
TEST(RecordCheck, AFileReadsAsItsText) {
    std::vector<std::string> long_yaku = kSample;
    const std::string yaku = R"("yaku":"役なし")";
    long_yaku[20].replace(long_yaku[20].find(yaku), yaku.size(),
                          "\"yaku\":\"" + std::string(150000, 'y') + "\"");
    std::vector<std::string> broken = long_yaku;
    broken[9] = R"({"ev":"draw","seat":1,)";
    broken[21] = "";
    const std::string sample = join_lines(kSample);
    // The sizes are set around 65536. The cut at 65536 + 100 falls inside the long name, so the
    // last line is both unfinished and longer than one such block. With 65535 x's the line end is
    // byte 65536, and the sample starts exactly at the edge. The run of 65536 line ends gives as
    // many blank lines. The others are the plain sample, the same without its last line end, the
    // two long records, and an empty file.
    const std::string cases[] = {
        sample,
        sample.substr(0, sample.size() - 1),
        join_lines(long_yaku),
        join_lines(broken),
        join_lines(broken).substr(0, 65536 + 100),
        std::string(65535, 'x') + "\n" + sample,
        std::string(65536, '\n'),
        "",
    };
    testutil::TempDir dir;
    for (const std::string& text : cases) {
        dir.write("r.jsonl", text);
        // The check in memory gives the expected list, so this test holds no fixed messages of its
        // own. It asks only that reading from a file makes no difference, for sound and faulty
        // texts alike.
        const std::vector<RecordViolation> expected = match::check_record(text);
        EXPECT_EQ(match::check_record_file(dir.str() + "/r.jsonl"), expected)
            << text.size() << " bytes:\n"
            << show(expected);
    }
}

}  // namespace
