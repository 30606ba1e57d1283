// A soak of whole self-play matches over every character, stage and battle kind, each record
// read back by the checker.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "flow/flow_controller.h"
#include "record/match_record.h"
#include "record/record_check.h"
#include "selfplay/self_play.h"
#include "match/match_test_support.h"

namespace {

// Every event kind of the record, so the soak proves it went through all of them.
const std::set<std::string> kEventKinds = {
    "match", "hand",   "dealt", "draw", "discard", "reach",      "pon",     "broken",
    "card",  "expire", "swap",  "win",  "settle",  "exhaustive", "collect", "end"};

// Finds the kinds by plain text search rather than by parsing, so it relies on "ev" being the
// first key of an object and on there being no spaces around it. A line starting {"ev":"draw"
// gives draw, the text from the end of the tag to the next quote. A record without the tag gives
// an empty set.
std::set<std::string> event_kinds_in(const std::string& record) {
    std::set<std::string> kinds;
    const std::string tag = "{\"ev\":\"";
    for (std::size_t at = record.find(tag); at != std::string::npos;
         at = record.find(tag, at + 1)) {
        const std::size_t from = at + tag.size();
        kinds.insert(record.substr(from, record.find('"', from) - from));
    }
    return kinds;
}

TEST(SelfPlaySoak, EveryCharacterStageAndBattleKindPlaysToTheEndWithASoundRecord) {
    ASSERT_TRUE(match_test::platform_ready());
    match::NullMatchScreen screen;
    std::set<std::string> seen;
    int matches = 0;
    int replayed = 0;
    for (int kind = 0; kind <= match::kFreeBattle; ++kind) {
        for (int stage = 0; stage < 4; ++stage) {
            for (int turn = 0; turn < 10; ++turn) {
                // Each character sits at every seat over the ten turns.
                match::SelfPlayChoice choice;
                // The three loops give 6 kinds, 4 stages and 10 turns, the 240 matches expected at
                // the end.
                choice.battle_kind = kind;
                choice.stage = stage;
                // The offsets 0, 3, 5 and 7 differ modulo 10, so the four characters of a match
                // are always different. Turn 0 seats 1, 4, 6, 8 and turn 9 seats 10, 3, 5, 7.
                choice.characters = std::array<int, 4>{1 + turn, 1 + (turn + 3) % 10,
                                                       1 + (turn + 5) % 10, 1 + (turn + 7) % 10};
                // Each combination has its own seed, which also names it in a failure: kind 2,
                // stage 3, turn 4 gives 2304. Stage and turn together stay below 1000, so they
                // never run into the kind.
                const std::uint32_t seed =
                    static_cast<std::uint32_t>(1000 * kind + 100 * stage + turn);
                // Seeding comes before draw_settings, so whatever that draws at random is covered
                // by the seed as well.
                platform::seed_random(seed);
                match::MatchSettings settings = match::draw_settings(choice);
                for (match::SeatSettings& seat : settings.seats)
                    flow::default_deck(seat.character, seat.card_count);

                std::ostringstream out;
                match::MatchRecordWriter writer(out, seed);
                match::Autopilot pilot;
                // Now and then the match is played again from the retry prompt.
                const int replays = turn == 0 ? 1 : 0;
                // Turn 0 comes round once for each kind and stage, so 24 of the 240 matches ask
                // for a replay.
                const match::SelfPlayOutcome r =
                    match::play_match(settings, screen, pilot, &writer, replays);
                ++matches;
                replayed += r.replays;
                const std::string where = "seed " + std::to_string(seed) + " kind " +
                                          std::to_string(kind) + " stage " + std::to_string(stage);
                ASSERT_EQ(r.result, match::kUpdateMatchOver)
                    << where << ": state " << r.state << " after " << r.prev_state;
                // The writer is flushed before the string is read, so the checker gets the whole
                // record and a failed write is reported as such.
                ASSERT_TRUE(writer.flush()) << where;
                const std::vector<match::RecordViolation> v = match::check_record(out.str());
                ASSERT_TRUE(v.empty()) << where << ": " << match::describe(v.front());
                const std::set<std::string> kinds = event_kinds_in(out.str());
                seen.insert(kinds.begin(), kinds.end());
                EXPECT_EQ(writer.matches(), 1 + r.replays) << where;
            }
        }
    }
    EXPECT_EQ(matches, 240);
    EXPECT_GT(replayed, 0);
    // Comparing whole sets fails both ways: when a listed kind never came up and when the record
    // holds a kind that the list lacks.
    EXPECT_EQ(seen, kEventKinds);
}

}  // namespace
