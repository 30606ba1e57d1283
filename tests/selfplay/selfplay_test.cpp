// mosaiq-selfplay: its command line, and the program run as a whole process: exit statuses,
// the summary, identical records from one seed, the record check.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "record/record_check.h"
#include "record/record_json.h"
#include "selfplay_options.h"

namespace {

// The status starts at -1, a value no process can exit with, so it cannot be mistaken for a real
// exit status.
struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so callers check for emptiness where that
// matters. Binary mode keeps the bytes as written, which the comparisons of records need.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the built program through the shell, with its two output streams sent to files in a folder
// of its own. MOSAIQ_DATA is removed from the environment, so a setting on the developer's machine
// cannot stand in for the --data option.
ProcessResult run_tool(const std::string& args) {
    testutil::TempDir dir;
    const std::string out = dir.str() + "/out.txt";
    const std::string err = dir.str() + "/err.txt";
    const std::string cmd = std::string("env -u MOSAIQ_DATA ") + MOSAIQ_BINARY_DIR +
                            "/mosaiq-selfplay " + args + " > " + out + " 2> " + err;
    const int rc = std::system(cmd.c_str());
    // A program that was killed by a signal has no exit status and gives -1. Both files are read
    // while building the result, before dir goes out of scope.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(out), read_file(err)};
}

// Counts line ends, so a last line without one is not counted. An expected count of 1 therefore
// also demands that the message ends in a newline.
int lines_in(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

// Starts with a space so it can be appended directly to any argument string.
const std::string kData = std::string(" --data ") + MOSAIQ_TEST_DATA_DIR;

TEST(SelfPlayOptions, ValuesAndOneLineErrors) {
    selfplay::Options o;
    std::string error;
    ASSERT_EQ(selfplay::parse(
                  {"--matches", "7", "--seed", "4294967295", "--record", "r.jsonl", "--data", "/d",
                   "--battle-kind", "0", "--stage", "3", "--characters", "10,1,9,5", "--json",
                   "--jobs", "3"},
                  o, error),
              selfplay::Parse::kRun)
        << error;
    EXPECT_EQ(o.matches, 7);
    // This is the largest value that fits in 32 bits. The error cases below try the next one up,
    // 4294967296, and -1.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.record, "r.jsonl");
    EXPECT_EQ(o.data_root, "/d");
    EXPECT_EQ(o.battle_kind, 0);
    EXPECT_EQ(o.stage, 3);
    EXPECT_EQ(o.characters, (std::array<int, 4>{10, 1, 9, 5}));
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.jobs, 3);

    selfplay::Options d;
    ASSERT_EQ(selfplay::parse({}, d, error), selfplay::Parse::kRun);
    EXPECT_EQ(d.matches, 100);
    EXPECT_EQ(d.battle_kind, 5);
    // The three are optional values, and the single expectation holds only if none of them was
    // set.
    EXPECT_FALSE(d.seed || d.stage || d.characters);
    EXPECT_EQ(d.jobs, 0) << "one thread per core unless told";
    EXPECT_EQ(d.players, (std::array<int, 4>{0, 0, 0, 0})) << "the game's own players unless told";
    selfplay::Options k;
    ASSERT_EQ(selfplay::parse({"--players", "normal,strong,normal,strong"}, k, error),
              selfplay::Parse::kRun);
    // The names become numbers in seat order, normal as 0 and strong as 1.
    EXPECT_EQ(k.players, (std::array<int, 4>{0, 1, 0, 1}));

    struct Case {
        std::vector<std::string> args;
        // A piece of the expected message, searched for anywhere in the error, so the rest of the
        // wording can change without breaking the test.
        const char* part;
    };
    // Ranges are tried just outside their ends, such as 0 and 257 for --jobs. The lists are tried
    // too short, too long and with an empty entry, which must not be skipped: "1,2,,4" is an error
    // and not a list of three.
    const Case cases[] = {
        {{"--matches", "0"}, "--matches needs a number from 1"},
        {{"--matches", "12x"}, "--matches needs a number"},
        {{"--matches"}, "needs a value"},
        {{"--seed", "-1"}, "--seed needs a number"},
        {{"--seed", "4294967296"}, "--seed needs a number"},
        {{"--battle-kind", "6"}, "--battle-kind needs a number from 0 to 5"},
        {{"--stage", "4"}, "--stage needs a number from 0 to 3"},
        {{"--characters", "1,2,3"}, "--characters needs four characters"},
        {{"--characters", "1,2,3,4,5"}, "--characters needs four characters"},
        {{"--characters", "0,2,3,4"}, "--characters needs four characters"},
        {{"--characters", "1,2,,4"}, "--characters needs four characters"},
        {{"--characters", "1,2,3,11"}, "--characters needs four characters"},
        {{"--record", ""}, "--record needs a file name"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--jobs", "0"}, "--jobs needs a number from 1 to 256"},
        {{"--jobs", "257"}, "--jobs needs a number from 1 to 256"},
        {{"--jobs"}, "needs a value"},
        {{"--players", "strong,normal"}, "--players needs four players, normal or strong"},
        {{"--players", "strong,weak,normal,normal"}, "--players needs four players"},
        {{"--players", "strong,,normal,normal"}, "--players needs four players"},
        {{"--players", "strong,normal,normal,normal,"}, "--players needs four players"},
        {{"--players"}, "needs a value"},
        {{"--frames", "3"}, "unknown option '--frames'"},
    };
    for (const Case& c : cases) {
        selfplay::Options x;
        // Cleared for each case, so a message left by the case before cannot satisfy the search.
        error.clear();
        EXPECT_EQ(selfplay::parse(c.args, x, error), selfplay::Parse::kError) << c.part;
        EXPECT_NE(error.find(c.part), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // The bad stage stands before --help and decides the outcome: asking for help does not hide an
    // earlier error.
    EXPECT_EQ(selfplay::parse({"--stage", "9", "--help"}, o, error), selfplay::Parse::kError);
    EXPECT_EQ(selfplay::parse({"--help"}, o, error), selfplay::Parse::kHelp);
}

TEST(SelfPlayProgram, BadInputEndsWithStatus2AndOneLine) {
    testutil::TempDir dir;
    // The first two fail on the command line, the others only when a file is opened, read or
    // written. All share one status and one form of message.
    const std::vector<std::string> cases = {
        "--matches nine",
        "--battle-kind 7",
        "--record " + dir.str() + "/no/such/folder/r.jsonl" + kData,
        "--check " + dir.str() + "/missing.jsonl",
        "--matches 3 --record /dev/full" + kData,  // opens, but takes nothing
    };
    for (const std::string& args : cases) {
        const ProcessResult r = run_tool(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(lines_in(r.err), 1) << args << ": " << r.err;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // line begins with the program's name.
        EXPECT_EQ(r.err.rfind("mosaiq-selfplay: ", 0), 0u) << r.err;
    }
    // A missing data folder has a status of its own, apart from the 2 used for bad arguments and
    // files.
    const ProcessResult no_data = run_tool("--matches 1 --data " + dir.str() + "/none");
    EXPECT_EQ(no_data.status, 255);
    EXPECT_EQ(lines_in(no_data.err), 1) << no_data.err;
    EXPECT_EQ(run_tool("--help").status, 0);
}

TEST(SelfPlayProgram, OneSeedGivesTheSameRecordAndTheRecordIsSound) {
    testutil::TempDir dir;
    const std::string a = dir.str() + "/a.jsonl";
    const std::string b = dir.str() + "/b.jsonl";
    const ProcessResult first = run_tool("--matches 12 --seed 5 --record " + a + kData);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const ProcessResult second = run_tool("--matches 12 --seed 5 --record " + b + kData);
    ASSERT_EQ(second.status, 0) << second.err;
    const std::string record = read_file(a);
    ASSERT_FALSE(record.empty());
    // Compared inside EXPECT_TRUE so that a difference does not print two whole records into the
    // test log.
    EXPECT_TRUE(record == read_file(b)) << "the same seed must give a byte-identical record";
    const std::vector<match::RecordViolation> v = match::check_record(record);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(v.empty()) << match::describe(v.front());
    match::RecordChecker c;
    std::istringstream lines(record);
    // Feeds the checker one line at a time, since this use of it is for its count of matches.
    for (std::string l; std::getline(lines, l);) c.line(l);
    EXPECT_EQ(c.matches(), 12);

    // Match n of a run plays alone on the match seed its line names.
    const std::string third_match = record.substr(record.find("{\"ev\":\"match\",\"match\":3,"));
    const std::string third_line = third_match.substr(0, third_match.find('\n'));
    const std::string seed_key = ",\"match_seed\":";
    ASSERT_NE(third_line.find(seed_key), std::string::npos) << third_line;
    // Takes the digits between the key and the closing brace, so match_seed has to be the last
    // field of the line. With a line of 100 characters and the 14-character key at 80, the value
    // starts at 94 and is 100 - 1 - 80 - 14 = 5 long, leaving out the brace at 99.
    const std::string third_seed =
        third_line.substr(third_line.find(seed_key) + seed_key.size(),
                          third_line.size() - 1 - third_line.find(seed_key) - seed_key.size());
    const std::string alone = dir.str() + "/alone.jsonl";
    // The seed given to a run is also the match seed of its first match, which is what lets one
    // match out of a long run be replayed by itself.
    ASSERT_EQ(run_tool("--matches 1 --seed " + third_seed + " --record " + alone + kData).status, 0);
    const std::string alone_record = read_file(alone);
    const std::string alone_line = alone_record.substr(0, alone_record.find('\n'));
    // The same match line but for its number and the run's seed.
    EXPECT_EQ(alone_line.substr(alone_line.find(",\"battle_kind\"")),
              third_line.substr(third_line.find(",\"battle_kind\"")));
    // Both bodies start at the newline that ends their match line, since the match lines differ in
    // number and seed.
    const std::string body = third_match.substr(third_match.find('\n'));
    const std::string alone_body = alone_record.substr(alone_record.find('\n'));
    // The long record goes on with match 4, so the body is cut where the next match line begins.
    // The single match runs to the end of its file.
    EXPECT_EQ(body.substr(0, body.find("{\"ev\":\"match\"")), alone_body);

    EXPECT_EQ(run_tool("--check " + a).status, 0);
    std::string broken = record;
    // The 7 is the length of the replaced text, so the new text has the same size and just the
    // first pot in the record changes.
    broken.replace(broken.find("\"pot\":0"), 7, "\"pot\":3");
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before the program reads it.
    std::ofstream(dir.str() + "/broken.jsonl") << broken;
    const ProcessResult check = run_tool("--check " + dir.str() + "/broken.jsonl");
    // Status 1 means the record was read and breaks a rule. A record file that is missing gives 2,
    // as tested above.
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("hand: pot 3, expected 0"), std::string::npos) << check.out;
}

// The summary without the time the run took, which no two runs share.
std::string figures_of(const std::string& summary) {
    std::istringstream lines(summary);
    std::string kept;
    for (std::string l; std::getline(lines, l);) {
        const std::size_t timing = l.find(" s, ");
        // Cuts a line at the last comma before the seconds, which drops the time and everything
        // after it. "a, b, 1.5 s, 40" is kept as "a, b", and a line without " s, " is kept whole.
        kept += (timing == std::string::npos ? l : l.substr(0, l.rfind(", ", timing))) + "\n";
    }
    return kept;
}

// Matches played side by side, each on its own table, dice and clock: however many threads
// play them, the record and the figures are those of one thread, byte for byte. A record that
// cannot be written stops every thread.
TEST(SelfPlayProgram, AnyNumberOfThreadsGivesTheRecordAndFiguresOfOne) {
    testutil::TempDir dir;
    struct Run {
        std::string label;
        std::string args;
    };
    const std::string common = " --matches 60 --seed 77 --battle-kind 0" + kData;
    const std::vector<Run> runs = {
        {"one thread", "--jobs 1"}, {"two threads", "--jobs 2"}, {"seven threads", "--jobs 7"}};
    std::string first_record;
    std::string first_figures;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.label);
        // Dropping the first 7 characters, "--jobs ", leaves the number, so each run writes a file
        // of its own.
        const std::string path = dir.str() + "/jobs" + run.args.substr(7) + ".jsonl";
        const ProcessResult r = run_tool(run.args + common + " --record " + path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string record = read_file(path);
        // Finding the last match shows that the record is complete. It also shows that it is not
        // empty, which the next test relies on to recognise the first run.
        ASSERT_NE(record.find("\"match\":60,"), std::string::npos);
        if (first_record.empty()) {
            // The run with one thread comes first in the list and becomes the reference that the
            // others are held against.
            first_record = record;
            first_figures = figures_of(r.out);
            ASSERT_NE(first_figures.find("matches 60,"), std::string::npos) << r.out;
            continue;
        }
        EXPECT_TRUE(record == first_record) << "the record differs from one thread's";
        EXPECT_EQ(figures_of(r.out), first_figures);
    }
    // The device takes no data, so the write fails while three threads are at work. One line on
    // the error stream means the failure is reported once and not by each thread.
    const ProcessResult full = run_tool("--jobs 3 --matches 200 --record /dev/full" + kData);
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(lines_in(full.err), 1) << full.err;
}

// Runs on neighbouring seeds are independent samples: no match of one is a match of the other.
// Every match seats four different characters, as the character screen allows.
TEST(SelfPlayProgram, NeighbouringSeedsShareNoMatchAndEachMatchSeatsFourCharacters) {
    testutil::TempDir dir;
    constexpr int kMatches = 300;
    // Both sets are declared outside the loop over the run seeds, so a repeat is caught within a
    // run as well as between the two.
    std::set<long long> seeds;
    std::set<std::string> bodies;
    for (const char* run_seed : {"11", "12"}) {
        SCOPED_TRACE(run_seed);
        const std::string path = dir.str() + "/run" + run_seed + ".jsonl";
        const ProcessResult r = run_tool("--matches " + std::to_string(kMatches) + " --seed " +
                                         run_seed + " --record " + path + kData);
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(read_file(path));
        match::json::Document document;
        std::string body;
        int matches = 0;
        // Closes the match collected so far. It is called at every match line, and the empty check
        // covers the first one, when nothing has been collected yet.
        const auto keep_body = [&] {
            if (!body.empty()) {
                EXPECT_TRUE(bodies.insert(body).second) << "a match played twice";
            }
            body.clear();
        };
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("{\"ev\":\"match\"", 0) != 0) {
                // The body leaves out the match line on purpose: its number and seed would make
                // two otherwise equal matches look different.
                body += line + "\n";
                continue;
            }
            keep_body();
            ++matches;
            std::string error;
            const match::json::Value* v = document.parse(line, error);
            ASSERT_NE(v, nullptr) << error;
            const match::json::Value* seed = v->find("match_seed");
            ASSERT_NE(seed, nullptr) << line;
            EXPECT_TRUE(seeds.insert(seed->integer).second) << "match seed " << seed->integer;
            std::set<long long> characters;
            for (const match::json::Value& c : v->find("characters")->items) {
                EXPECT_GE(c.integer, 1);
                EXPECT_LE(c.integer, 10);
                characters.insert(c.integer);
            }
            // A set keeps one of each value, so a size of 4 means that no character sits twice.
            EXPECT_EQ(characters.size(), 4u) << line.substr(0, 120);
        }
        // No match line follows the last match, so its body has to be closed here or it would go
        // unchecked.
        keep_body();
        EXPECT_EQ(matches, kMatches);
    }
    // 600 different seeds, 300 from each run.
    EXPECT_EQ(seeds.size(), 2u * kMatches);
}

TEST(SelfPlayProgram, TheSummaryAsTextAndAsJson) {
    const ProcessResult text =
        run_tool("--matches 6 --seed 2 --battle-kind 4 --stage 1 --characters 9,8,7,6" + kData);
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* part :
         {"seed 2\n", "matches 6, hands ", "matches/s", "exhaustive draws ", "character",
          "9 オーキッド", "yaku", "share", "card", "played", "quota met\n  chapter 4: "})
        EXPECT_NE(text.out.find(part), std::string::npos) << part << "\n" << text.out;
    // The character numbered 1 is not among 9, 8, 7, 6, so a row for it would mean that the table
    // also lists characters who did not play.
    EXPECT_EQ(text.out.find("1 アオイ"), std::string::npos) << "only the four characters play";

    const ProcessResult json = run_tool("--matches 6 --seed 2 --json --characters 1,2,3,4" + kData);
    ASSERT_EQ(json.status, 0) << json.err;
    std::string error;
    match::json::Document document;
    const match::json::Value* v = document.parse(json.out, error);
    ASSERT_NE(v, nullptr) << error << "\n" << json.out;
    ASSERT_NE(v->find("matches"), nullptr);
    // Compares the number as it is written in the JSON, so 6.0 would fail.
    EXPECT_EQ(v->find("matches")->text, "6");
    for (const char* key : {"hands", "seconds", "matches_per_second", "exhaustive_rate",
                            "characters", "yaku", "cards_played", "quota"})
        EXPECT_NE(v->find(key), nullptr) << key;
    const match::json::Value& characters = *v->find("characters");
    ASSERT_EQ(characters.items.size(), 4u);
    long seats = 0;
    for (const match::json::Value& c : characters.items) {
        for (const char* key : {"id", "name", "seats", "hands", "win_rate", "deal_in_rate",
                                "reach_rate", "pon_rate", "average_points", "average_placing"})
            EXPECT_NE(c.find(key), nullptr) << key;
        seats += std::strtol(std::string(c.find("seats")->text).c_str(), nullptr, 10);
    }
    EXPECT_EQ(seats, 24) << "four seats in each of six matches";
    double share = 0;
    for (const match::json::Value& y : v->find("yaku")->items) share += y.find("share")->number();
    // The shares are parts of one whole. The tolerance leaves room for rounding in the printed
    // values.
    EXPECT_NEAR(share, 1.0, 0.01);
}

// Strong seats play from the same seed to the same record on any number of threads, and the
// record keeps every rule; the summary gives one entry per kind of player.
TEST(SelfPlayProgram, StrongSeatsPlayReproduciblySoundlyAndAreSummedByKind) {
    testutil::TempDir dir;
    const std::string common = " --matches 40 --seed 9 --players strong,normal,strong,normal" + kData;
    std::string first;
    for (const char* jobs : {"1", "2", "5"}) {
        SCOPED_TRACE(jobs);
        const std::string path = dir.str() + "/strong" + jobs + ".jsonl";
        const ProcessResult r = run_tool(std::string("--jobs ") + jobs + common + " --record " + path);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string record = read_file(path);
        // Only the first record goes through the checker. The others must equal it byte for byte,
        // so its result holds for them too.
        if (first.empty()) {
            first = record;
            const ProcessResult check = run_tool("--check " + path);
            EXPECT_EQ(check.status, 0) << check.out;
        } else {
            EXPECT_TRUE(record == first) << "the record differs from one thread's";
        }
    }
    // Same seed and number of matches but no --players, so the kind of player is the one thing
    // that can make the records differ.
    const ProcessResult normal = run_tool("--jobs 1 --matches 40 --seed 9 --record " + dir.str() +
                                          "/normal.jsonl" + kData);
    ASSERT_EQ(normal.status, 0) << normal.err;
    EXPECT_FALSE(read_file(dir.str() + "/normal.jsonl") == first) << "the strong seats play otherwise";

    const ProcessResult json = run_tool("--matches 6 --seed 2 --json --players normal,strong,strong,strong" + kData);
    ASSERT_EQ(json.status, 0) << json.err;
    std::string error;
    match::json::Document document;
    const match::json::Value* v = document.parse(json.out, error);
    ASSERT_NE(v, nullptr) << error << "\n" << json.out;
    ASSERT_NE(v->find("players"), nullptr);
    const match::json::Value& players = *v->find("players");
    ASSERT_EQ(players.items.size(), 2u);
    // One normal and three strong seats over six matches make 6 and 18 seats. The order is fixed
    // as well, with normal first.
    const std::pair<const char*, long> want[] = {{"normal", 6}, {"strong", 18}};
    double placing_sum = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const match::json::Value& p = players.items[i];
        for (const char* key : {"kind", "seats", "average_placing", "first_place_share", "win_rate",
                                "deal_in_rate", "average_points", "decision_us"})
            ASSERT_NE(p.find(key), nullptr) << key;
        EXPECT_EQ(p.find("kind")->text, want[i].first);
        EXPECT_EQ(p.find("seats")->text, std::to_string(want[i].second));
        EXPECT_GT(p.find("decision_us")->number(), 0.0) << "every seat decides something";
        // An average times its number of seats gives back the sum of placings. If both kinds
        // average 2.5, that is 15 + 45 = 60, the sum of 1 + 2 + 3 + 4 over six matches.
        placing_sum += p.find("average_placing")->number() * static_cast<double>(want[i].second);
    }
    // Placings 1..4 in every match, ties sharing the better one: at most 10 a match.
    EXPECT_LE(placing_sum, 60.0 + 0.01);
    // The lower bound is 24 seats that all placed first.
    EXPECT_GE(placing_sum, 24.0);

    const ProcessResult plain = run_tool("--matches 3 --seed 2 --json" + kData);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const match::json::Value* pv = document.parse(plain.out, error);
    ASSERT_NE(pv, nullptr) << error;
    ASSERT_NE(pv->find("players"), nullptr);
    // Without --players every seat is normal, so strong must be left out of the list and not shown
    // with zero seats.
    ASSERT_EQ(pv->find("players")->items.size(), 1u) << "only the kinds that played";
}

}  // namespace
