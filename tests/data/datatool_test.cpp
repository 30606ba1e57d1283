// mosaiq-data end to end: the output contract, exit statuses and batch mode.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data_set_manifest.h"
#include "data_test_support.h"

namespace mosaiq::test {
namespace {

namespace fs = std::filesystem;

// Runs the built mosaiq-data program through the shell and compares its exit status, output and
// messages with exact expectations. DataToolTest writes two small tables into a temporary
// directory, and run() keeps the redirected streams there too. Each run is a new process that
// reads the tables afresh, so a test may rewrite or delete one between runs. Status 0 means an
// answer, 1 that a check found problems, and 2 unusable input. BuiltDataSetTest adds the generated
// data set and damages a copy of it. A status of -1 stands for a program that did not exit
// normally.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// getline treats the newline as an end, not a separator, so "a\n" is one line and empty text gives
// none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened yields an
// empty string.
std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class DataToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = fs::path(MOSAIQ_BINARY_DIR) / "mosaiq-data";
        ASSERT_TRUE(fs::exists(tool_)) << "build the mosaiq-data target";
        // Tests within one process share this name in turn, which works because TearDown removes
        // the directory after each.
        dir_ = fs::temp_directory_path() / ("mosaiq_datatool_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "data");
        // Kinds 1 to 9 are worth 1 to 9 points here, and the expected scores below rely on it.
        write("pai_to_char.csv", standard_tiles_csv());
        // Rows of 30, 25 and 5 points: one names all nine places, one mixes a character with
        // RANDOM, and one leaves places open with three different dash characters.
        write("yaku.csv", csv({"三姉妹,30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI",
                               "ニナの糸,25,NINA,NINA,NINA,NINA,NINA,NINA,RANDOM,RANDOM,RANDOM",
                               "自由,5,ELISE,ELISE,ELISE,ー,ー,ー,－,－,-"}));
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces the whole table if it exists, which lets a test swap in a broken one.
    void write(const char* name, const std::string& bytes) {
        std::ofstream(dir_ / "data" / name, std::ios::binary) << bytes;
    }

    // The arguments go to the shell as they are, so callers must quote any path in them. Standard
    // input is a file even when empty, so the program cannot wait for a terminal. A later run
    // overwrites the same files, hence the copies into ToolRun.
    ToolRun run(const std::string& args, const std::string& input = "") {
        const fs::path in = dir_ / "stdin.txt";
        // The temporary stream closes here, before the command starts, so the program sees the
        // complete input.
        std::ofstream(in, std::ios::binary) << input;
        const std::string command = "'" + tool_.string() + "' " + args + " <'" + in.string() +
                                    "' >'" + (dir_ / "out.txt").string() + "' 2>'" +
                                    (dir_ / "err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        ToolRun r;
        // system() returns a wait status, not the exit code, so it has to be unpacked first.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir_ / "out.txt");
        r.err = slurp(dir_ / "err.txt");
        return r;
    }
    // Ends in a space so that tile ids can be appended directly.
    std::string data() const { return "--data '" + dir_.string() + "' "; }

    fs::path tool_;
    fs::path dir_;
};

// A hand that fits no named row scores its triples: 4 4 4 2 2 2 3 3 0 gives 4 + 2 + 3 = 9, with
// the 0 filling the third 3. A hand that is not complete still exits with 0, as "0 0" is an answer
// too.
TEST_F(DataToolTest, AnswersTheWorkedExamples) {
    // For settle, a winning dealer's 7 points become 10 (7 * 1.5 rounded down). Three payers give
    // 4 each, so 12 come in and the surplus is 2. In the discard case 45 + 20 + 30 = 95 go to the
    // winner, while the loser pays 75, without the 20 chip points. When seat 1 wins with dealer 3,
    // the dealer pays 3 and the others 2, together 7.
    const struct {
        std::string args;
        std::string out;
    } cases[] = {
        {"evaluate " + data() + "1 1 1 2 2 2 3 3 3", "1 30 三姉妹\n"},
        {"evaluate " + data() + "4 4 4 2 2 2 3 3 0", "1 9 役なし\n"},
        {"evaluate " + data() + "6 6 6 6 6 6 1 1 0", "1 25 ニナの糸\n"},
        {"evaluate " + data() + "8 8 8 1 2 3 4 5 6", "1 5 自由\n"},
        {"evaluate " + data() + "1 2 3 4 5 6 7 9 9", "0 0 役なし\n"},
        {"waits " + data() + "1 1 1 2 2 2 4 4", "1 0x1008\n"},
        {"waits " + data() + "1 2 3 4 5 6 7 9", "0 0x0000\n"},
        {"settle winner=0 loser=1 dealer=0 kind=1 points=7 open=0 one_shot=0 double_reach=0 "
         "chips=0 bonus=0 multiplier=1",
         "hand_points=10 tsumo_surplus=2 chip_points=0 double_reach_points=0 one_shot_points=0 "
         "first_turn_points=0 delta=12,-4,-4,-4\n"},
        {"settle winner=0 loser=3 dealer=0 kind=0 points=30 open=0 one_shot=0 double_reach=1 "
         "chips=2 bonus=0 multiplier=1.0",
         "hand_points=45 tsumo_surplus=0 chip_points=20 double_reach_points=30 one_shot_points=0 "
         "first_turn_points=0 delta=95,0,0,-75\n"},
        {"settle winner=1 loser=0 dealer=3 kind=1 points=7 open=0 one_shot=0 double_reach=0 "
         "chips=0 bonus=0 multiplier=1",
         "hand_points=7 tsumo_surplus=0 chip_points=0 double_reach_points=0 one_shot_points=0 "
         "first_turn_points=0 delta=-2,7,-2,-3\n"},
        {"check --tables '" + dir_.string() + "'", "ok 9 3\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args << '\n' << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
        // Stderr has to stay empty on success, so a stray warning fails the case as well.
        EXPECT_EQ(r.err, "") << c.args;
    }
}

TEST_F(DataToolTest, BatchModeAnswersLineByLine) {
    // Without tile ids on the command line the hands come from standard input. The blank line gets
    // no answer, and the CR before the last newline is accepted. The second hand scores 9 + 6 + 7
    // = 22.
    const ToolRun e = run("evaluate " + data(), "1 1 1 2 2 2 3 3 3\n\n9 9 9 6 6 6 7 7 7\r\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.out, "1 30 三姉妹\n1 22 役なし\n");
    const ToolRun w = run("waits " + data(), "1 1 1 2 2 2 4 4\n1 1 1 2 2 2 0 0\n");
    // Two 0 tiles leave any kind able to complete the hand, so the low nine bits, 0x1ff, are set
    // where the first hand has 0x008.
    EXPECT_EQ(w.out, "1 0x1008\n1 0x11ff\n");
    // The second line is one tile short. The answer already given for the first line stays in the
    // output, and the message counts input lines from 1.
    const ToolRun bad = run("waits " + data(), "1 1 1 2 2 2 4 4\n1 1 1 2 2 2 0\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "1 0x1008\n");
    EXPECT_EQ(bad.err, "mosaiq-data: stdin:2: expected 8 tile ids, got 7\n");
}

TEST_F(DataToolTest, BadInputIsOneLineAndStatusTwo) {
    // Each list breaks a rule: too few or too many tiles, an id of 10 or a letter, no data folder,
    // a missing, unknown or repeated key, a value out of range or with trailing text, a discard
    // without a loser, or a winner who is also the loser.
    const std::string bad[] = {
        "",
        "frobnicate",
        "evaluate " + data() + "1 1 1 2 2 2 3 3",
        "evaluate " + data() + "1 1 1 2 2 2 3 3 10",
        "evaluate " + data() + "1 1 1 2 2 2 3 3 x",
        "waits " + data() + "1 1 1 2 2 2 3 3 3",
        "evaluate --data /nonexistent/mosaiq 1 1 1 2 2 2 3 3 3",
        "settle winner=0 dealer=0 kind=1",
        "settle winner=0 dealer=0 kind=1 points=5 open=2",
        "settle winner=0 dealer=0 kind=1 points=5 bogus=1",
        "settle winner=0 dealer=0 kind=1 points=5 points=6",
        "settle winner=0 dealer=0 kind=1 points=5x",
        "settle winner=0 dealer=0 kind=1 points=5 multiplier=half",
        "settle winner=0 dealer=0 kind=0 points=5",
        "settle winner=4 dealer=0 kind=1 points=5",
        "settle winner=0 loser=0 dealer=0 kind=0 points=5",
        "cards extra",
    };
    for (const std::string& args : bad) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        // Nothing may reach stdout, so a caller reading it cannot take a partial result for an
        // answer.
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << '\n' << r.err;
    }
    // A broken table is a missing answer, not a wrong one.
    write("yaku.csv", "x,1,AOI\r\n");
    // The row just written names one place instead of nine. The tiles alone would form a valid
    // hand, yet evaluate must refuse and point to the table and its line.
    const ToolRun r = run("evaluate " + data() + "1 1 1 2 2 2 3 3 3");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("data/yaku.csv:1: "), std::string::npos) << r.err;
}

// The match passes loser=5 ("no seat") for a self-drawn win; only a discard needs a payer.
TEST_F(DataToolTest, SettleTakesNoSeatLoserOnlyWithoutADiscard) {
    // Shared by three cases, since with kind=1 the result is the same whether the loser is 5, a
    // real seat or left out.
    const std::string self_drawn_dealer =
        "hand_points=10 tsumo_surplus=2 chip_points=0 double_reach_points=0 one_shot_points=0 "
        "first_turn_points=0 delta=12,-4,-4,-4\n";
    // 5 is accepted for kinds 1 and 2 and refused for kind 0. The values 4, 6 and -1 are refused
    // even where no payer is needed, so the range is checked separately from the need. With kind=2
    // the hand points are reported but no points move.
    const struct {
        std::string args;
        int status;
        std::string out;   // empty: one line on stderr instead
    } cases[] = {
        {"winner=0 loser=5 dealer=0 kind=1 points=7", 0, self_drawn_dealer},
        {"winner=0 loser=1 dealer=0 kind=1 points=7", 0, self_drawn_dealer},
        {"winner=0 dealer=0 kind=1 points=7", 0, self_drawn_dealer},
        {"winner=1 loser=5 dealer=3 kind=1 points=7", 0,
         "hand_points=7 tsumo_surplus=0 chip_points=0 double_reach_points=0 one_shot_points=0 "
         "first_turn_points=0 delta=-2,7,-2,-3\n"},
        {"winner=3 loser=5 dealer=0 kind=2 points=7", 0,
         "hand_points=7 tsumo_surplus=0 chip_points=0 double_reach_points=0 one_shot_points=0 "
         "first_turn_points=0 delta=0,0,0,0\n"},
        {"winner=0 loser=5 dealer=0 kind=0 points=7", 2, ""},
        {"loser=5 winner=2 dealer=0 kind=0 points=30", 2, ""},
        {"winner=0 loser=4 dealer=0 kind=1 points=7", 2, ""},
        {"winner=0 loser=6 dealer=0 kind=1 points=7", 2, ""},
        {"winner=0 loser=-1 dealer=0 kind=1 points=7", 2, ""},
    };
    for (const auto& c : cases) {
        const ToolRun r = run("settle " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << '\n' << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
        if (c.status == 0) {
            EXPECT_EQ(r.err, "") << c.args;
        } else {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << '\n' << r.err;
            // The message must name the offending key, not merely fail.
            EXPECT_NE(r.err.find("loser"), std::string::npos) << c.args << '\n' << r.err;
        }
    }
}

TEST_F(DataToolTest, CheckReportsEveryProblemWithItsLine) {
    // Keywords are case-sensitive, so the second row fails although "AOI" is known.
    write("pai_to_char.csv", "AOI,1\r\naoi,2\r\n");
    write("yaku.csv", csv({"良,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI", "悪,1,AOI,AOI",
                           "謎,1,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI,FOO"}));
    const ToolRun r = run("check --tables '" + dir_.string() + "'");
    // Problems found by check give status 1, unlike the 2 for a command that cannot be carried
    // out.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::string tiles = dir_.string() + "/data/pai_to_char.csv:2: ";
    const std::string yaku = dir_.string() + "/data/yaku.csv:";
    EXPECT_NE(r.err.find(tiles + "unknown character keyword \"aoi\"\n"), std::string::npos) << r.err;
    // Row 2 has a name, points and two places, so the third is the first one missing. Places count
    // from 1, like lines.
    EXPECT_NE(r.err.find(yaku + "2: place 3: missing"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(yaku + "3: place 9: unknown character keyword \"FOO\""),
              std::string::npos)
        << r.err;
    // One problem in the tile table and two in the yaku table: checking goes on past the first,
    // and the kinds absent from the short tile table add no line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3);

    // For check a missing table is a finding with status 1, whereas evaluate answers a missing
    // data folder with 2.
    fs::remove(dir_ / "data" / "yaku.csv");
    const ToolRun missing = run("check --tables '" + dir_.string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(dir_.string() + "/data/yaku.csv: cannot open the file"),
              std::string::npos)
        << missing.err;
}

TEST_F(DataToolTest, CheckWithoutTablesFlagNamesEveryMissingFile) {
    // The fixture holds the two tables and nothing else.
    const ToolRun tables = run("check --tables '" + dir_.string() + "'");
    EXPECT_EQ(tables.status, 0) << tables.err;
    EXPECT_EQ(tables.out, "ok 9 3\n");

    const ToolRun all = run("check '" + dir_.string() + "'");
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.out, "");
    // Built from the manifest itself, so a file added there needs no change here. Tables are left
    // out because the fixture provides them.
    std::vector<std::string> expected;
    for (const auto& e : datatool::data_set_manifest()) {
        if (e.kind != datatool::FileKind::kTable) {
            expected.push_back(datatool::slash_path(e.path) + ": missing");
        }
    }
    // Compared without sorting, so the messages must also follow the manifest's order.
    EXPECT_EQ(lines_of(all.err), expected);
    EXPECT_EQ(expected.front(), "other/dummy.dat: missing");
}

// A copy of the data set the build generates, which the tests may break.
class BuiltDataSetTest : public DataToolTest {
protected:
    void SetUp() override {
        // Has to come first, as it sets tool_ and makes dir_, which the tests here use as well.
        DataToolTest::SetUp();
        source_ = MOSAIQ_TEST_DATA_DIR;
        // The marker file stands for the whole set: if it is absent the test is skipped, not
        // failed.
        if (!fs::exists(source_ / "other" / "dummy.dat")) {
            GTEST_SKIP() << "build the mosaiq_data target for " << source_;
        }
    }
    // Read but never written; tests that do damage copy it to dir_ / "set", which the base
    // TearDown removes.
    fs::path source_;
};

TEST_F(BuiltDataSetTest, BuiltDataSetPasses) {
    const ToolRun r = run("check '" + source_.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // rfind with position 0 tests for a prefix. The second number is left open, as it depends on
    // the generated yaku table.
    EXPECT_EQ(r.out.rfind("ok 9 ", 0), 0u) << r.out;
    EXPECT_EQ(lines_of(r.out).size(), 1u);
}

TEST_F(BuiltDataSetTest, BrokenFilesAreNamedOnePerLine) {
    const fs::path set = dir_ / "set";
    fs::copy(source_, set, fs::copy_options::recursive);
    fs::remove(set / "graphic" / "face_icon_aoi.bmp");
    // The signature is a correct PNG one, so a check that looked at the first bytes alone would
    // let this pass.
    std::ofstream(set / "graphic" / "battle_dealer_icon.png", std::ios::binary)
        << "\x89PNG\r\n\x1a\n not really";
    // The length of 16 is given because the literal contains zero bytes, at which a plain string
    // would stop. The header has no format chunk to decode by.
    std::ofstream(set / "sound" / "pai_sute.wav", std::ios::binary)
        << std::string("RIFF\x24\0\0\0WAVEdata", 16);
    // The wanted line is present but second, which shows that the file must begin with it.
    std::ofstream(set / "other" / "dummy.dat", std::ios::binary)
        << "MOSAIQ DATA 1.03\r\nMOSAIQ DATA 1.04\r\n";
    // Each broken file with the start of its message.
    const std::vector<std::string> expected{
        "sound/pai_sute.wav: does not decode as a sound",
        "other/dummy.dat: does not begin with the line \"MOSAIQ DATA 1.04\"",
        "graphic/face_icon_aoi.bmp: missing",
        "graphic/battle_dealer_icon.png: does not decode as a picture",
    };
    // Sorts both lists, so the order of messages is free here. Equal sizes make sure that no
    // undamaged file is reported, and each line need only start with its expected text.
    const auto expect_broken = [&](const ToolRun& r, const std::string& layout) {
        EXPECT_EQ(r.status, 1) << layout;
        EXPECT_EQ(r.out, "") << layout;
        auto lines = lines_of(r.err);
        ASSERT_EQ(lines.size(), expected.size()) << layout << '\n' << r.err;
        std::vector<std::string> sorted = expected;
        std::sort(lines.begin(), lines.end());
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(sorted[i], 0), 0u) << layout << ": " << lines[i];
        }
    };
    expect_broken(run("check '" + set.string() + "'"), "plain folders");

    // The tables pass alone ignores the other files.
    const ToolRun tables = run("check --tables '" + set.string() + "'");
    EXPECT_EQ(tables.status, 0) << tables.err;
    EXPECT_EQ(tables.out.rfind("ok 9 ", 0), 0u);

    // Folders packed as zips (their contents at the top) are read through the same file layer.
    const std::string pack = "cd '" + set.string() +
                             "/sound' && zip -qr ../sound.zip . && cd ../other && zip -qr ../other.zip .";
    // By now the checks on plain folders have run, so skipping loses the packed case alone.
    if (std::system(pack.c_str()) != 0) GTEST_SKIP() << "zip is not available";
    // With the folders gone, the files can come from the zips only, and the same four findings
    // must appear.
    fs::remove_all(set / "sound");
    fs::remove_all(set / "other");
    expect_broken(run("check '" + set.string() + "'"), "sound and other packed");
}

TEST_F(DataToolTest, Listings) {
    const ToolRun y = run("yaku " + data());
    EXPECT_EQ(y.status, 0);
    // Keywords are listed under their display names, RANDOM stays as it is, and the three dash
    // characters from the table all print as one.
    EXPECT_EQ(y.out,
              "三姉妹 30 アオイ アオイ アオイ クルミ クルミ クルミ ツバキ ツバキ ツバキ\n"
              "ニナの糸 25 ニナ ニナ ニナ ニナ ニナ ニナ RANDOM RANDOM RANDOM\n"
              "自由 5 エリーゼ エリーゼ エリーゼ － － － － － －\n");
    // The card list needs no --data, since it does not come from the tables.
    const ToolRun c = run("cards");
    EXPECT_EQ(c.status, 0);
    // One line for each of the 24 cards.
    EXPECT_EQ(std::count(c.out.begin(), c.out.end(), '\n'), 24);
    EXPECT_NE(c.out.find("0 common リーチ self instant リーチすることができる\n"),
              std::string::npos);
    EXPECT_NE(c.out.find("21 orchid トリオフィナーレ all-others lasting ロカ・ミユ・セナの / "
                         "スペカを同時に出すと…\n"),
              std::string::npos);
}

}  // namespace
}  // namespace mosaiq::test
