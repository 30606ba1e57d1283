// mosaiq-data commands: check, evaluate, waits, settle, yaku, cards.
#include "datatool.h"

#include "data_set_check.h"
#include "data_set_manifest.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "data/rules_state.h"
#include "data/score_settlement.h"
#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"
#include "data/yaku_table.h"
#include "platform/data_root.h"
#include "platform/platform.h"

namespace mosaiq::datatool {

namespace {

// Goes to the error stream through fail, with status kBadInput, while the longer help below is a
// normal answer on the output with status kOk.
constexpr const char* kUsage =
    "usage: mosaiq-data check [--tables] [DIR] | evaluate [--data DIR] [T1..T9] | "
    "waits [--data DIR] [T1..T8] | settle key=value... | yaku [--data DIR] | cards | help";

constexpr const char* kHelp =
    "usage: mosaiq-data COMMAND [ARGUMENTS]\n"
    "Checks and explores a Mosaiq data set; UTF-8 output, one line per answer.\n"
    "\n"
    "  check [--tables] [DIR]           check the tables (and, without --tables, every file);\n"
    "                                   prints: ok <tile rows> <yaku rows>\n"
    "  evaluate [--data DIR] [T1..T9]   judge a nine-tile hand: <complete> <value> <name>\n"
    "  waits [--data DIR] [T1..T8]      an eight-tile hand's waits: <tenpai> <waits as 0x....>\n"
    "                                   (evaluate and waits without tiles read one hand a line)\n"
    "  settle KEY=VALUE...              the payments of one won hand; keys: winner, loser,\n"
    "                                   dealer, kind (0 discard, 1 self-draw), points, open,\n"
    "                                   one_shot, double_reach, chips, bonus, multiplier\n"
    "  yaku [--data DIR]                the yaku table, patterns as character names\n"
    "  cards                            the 24 spell cards\n"
    "  help, --help, -h                 show this help\n"
    "  --version                        show the version\n"
    "\n"
    "Tiles are 0 (the joker) to 9. Without DIR or --data the game's own data set is used.\n"
    "Exit status: 0 done, 1 check found problems, 2 bad arguments or unreadable files.\n";

// Returns the exit status so that callers can report and leave in one statement. Everything sent
// through here counts as bad input, not as a problem found in the data.
int fail(std::ostream& err, const std::string& message) {
    err << "mosaiq-data: " << message << '\n';
    return kBadInput;
}

// Joins root and table path for a message: "a" and "b\c.csv" give "a/b/c.csv". A root already
// ending in a slash gets no second one, and an empty root leaves the path relative.
std::string display_path(const std::string& root, const char* table_path) {
    std::string p = root;
    if (!p.empty() && p.back() != '/') p += '/';
    for (const char* c = table_path; *c != '\0'; ++c) p += *c == '\\' ? '/' : *c;
    return p;
}

// The data root: --data/DIR when given, else the game's own lookup.
std::optional<std::string> data_root(const std::string& explicit_root, const char* argv0,
                                     std::string& error) {
    // Filled by the lookup with the places it searched. It is shown only when no folder was named,
    // since otherwise the named folder says enough.
    std::string tried;
    const std::string root = platform::find_data_root(explicit_root, argv0, &tried);
    if (root.empty()) {
        error = explicit_root.empty() ? "no data folder found (tried " + tried + ")"
                                      : "data folder not found: " + explicit_root;
        return std::nullopt;
    }
    // From here on the tables are read through the mounted root. The string returned serves to
    // build message paths, and run undoes the mount once the command ends.
    if (!platform::mount_data_root(root)) {
        error = "cannot open the data folder " + root + ": " + platform::last_error();
        return std::nullopt;
    }
    return root;
}

// Loads both tables of the mounted root; the first problem as one line on failure.
bool load_tables(const std::string& root, std::string& error) {
    // Clears the rules state before loading, so the tables start from a known state. The table
    // objects here are local: callers read the rows through table objects of their own, after this
    // has succeeded.
    reset_rules_state();
    TileCharacterTable tiles;
    const LoadReport t = tiles.load_report();
    if (!t.ok) {
        const LoadProblem& p = t.problems.front();
        // A line number of 0 or less belongs to the file as a whole, and then the ":line" part is
        // left out.
        error = display_path(root, TileCharacterTable::kFilePath) +
                (p.line > 0 ? ":" + std::to_string(p.line) : "") + ": " + p.message;
        return false;
    }
    // Reached only when the tile table is good, so a single fault is reported even if both tables
    // have some. The check command reports them all instead.
    YakuTable yaku;
    const LoadReport y = yaku.load_report();
    if (!y.ok) {
        const LoadProblem& p = y.problems.front();
        error = display_path(root, YakuTable::kFilePath) +
                (p.line > 0 ? ":" + std::to_string(p.line) : "") + ": " + p.message;
        return false;
    }
    return true;
}

// Splits off "--data DIR"; the rest are positional.
bool take_data_option(std::span<const std::string> args, std::string& dir,
                      std::vector<std::string>& rest, std::string& error) {
    // If the option is given more than once, the last folder wins. Unknown options are not refused
    // here: they land among the positional words, and the caller rejects them as tiles or as
    // surplus arguments.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data") {
            if (i + 1 >= args.size()) {
                error = "--data needs a folder";
                return false;
            }
            // Steps over the folder name so that it isn't taken for a positional word.
            dir = args[++i];
        } else if (args[i].rfind("--data=", 0) == 0) {
            // Skips the seven characters of "--data=". Nothing after the sign leaves the folder
            // empty, which means the game's own lookup, as without the option.
            dir = args[i].substr(7);
        } else {
            rest.push_back(args[i]);
        }
    }
    return true;
}

bool parse_int(std::string_view text, long long& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand.
    const auto r = std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), end, value);
    // The whole text must be used up: "3x" stops early and is refused, and a number too large for
    // long long sets an error code.
    return r.ec == std::errc() && r.ptr == end;
}

// Tile ids on a command line or a batch line: 0..9 each, exactly `count` of them.
template <std::size_t N>
bool parse_tiles(const std::vector<std::string_view>& words, std::array<TileId, N>& hand,
                 std::string& error) {
    // The count is checked first, so the loop below can index the words freely and a successful
    // call fills the whole hand.
    if (words.size() != N) {
        error = "expected " + std::to_string(N) + " tile ids, got " + std::to_string(words.size());
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        long long v = 0;
        // The range is checked on the wide type, before the cast to a tile id could cut a large
        // number down to a valid one.
        if (!parse_int(words[i], v) || v < 0 || v > kLastKind) {
            error = "unknown tile id '" + std::string(words[i]) + "' (0 joker, 1..9 kinds)";
            return false;
        }
        hand[i] = static_cast<TileId>(v);
    }
    return true;
}

// The words are views into the line, valid only while the caller keeps it unchanged. A carriage
// return counts as a blank, so batch input with CRLF endings reads the same.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave an empty stretch here, which is not a word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The name comes last, so the two numbers before it can be split off at spaces whatever the name
// contains.
void append_evaluation(std::string& out, const YakuResult& r) {
    out += std::to_string(r.complete);
    out += ' ';
    out += std::to_string(r.value);
    out += ' ';
    out += r.name.view();
    out += '\n';
}

void append_waits(std::string& out, const WaitResult& r) {
    char buffer[32];
    // The mask is padded to at least four hex digits. Even the widest values, 11 characters for
    // the number and 10 for the mask, fit the buffer with their separators and the terminator.
    std::snprintf(buffer, sizeof buffer, "%d 0x%04x\n", r.tenpai, static_cast<unsigned>(r.waits));
    out += buffer;
}

// One hand per command line, or a batch from the input, one answer per line.
template <std::size_t N, typename Answer>
int judge(std::span<const std::string> args, const char* argv0, std::istream& in,
          std::ostream& out, std::ostream& err, Answer answer) {
    std::string dir;
    std::vector<std::string> rest;
    std::string error;
    if (!take_data_option(args, dir, rest, error)) return fail(err, error);
    std::array<TileId, N> hand{};
    if (!rest.empty()) {
        // The words point into the strings of rest, which stays untouched while they are in use. A
        // bad hand on the command line is refused here, before any data folder is looked up.
        std::vector<std::string_view> words(rest.begin(), rest.end());
        if (!parse_tiles(words, hand, error)) return fail(err, error);
    }
    const auto root = data_root(dir, argv0, error);
    if (!root) return fail(err, error);
    // Must come before the first answer, because the callback reads the table loaded here through
    // an object made earlier in run.
    if (!load_tables(*root, error)) return fail(err, error);
    std::string text;
    if (!rest.empty()) {
        answer(text, hand);
        out << text;
        return kOk;
    }
    std::string line;
    long line_number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the input.
        ++line_number;
        const auto words = split_words(line);
        if (words.empty()) continue;
        if (!parse_tiles(words, hand, error)) {
            // Writes the answers to the good lines before the bad one, then stops the batch. Later
            // lines are not read.
            out << text;
            return fail(err, "stdin:" + std::to_string(line_number) + ": " + error);
        }
        answer(text, hand);
        // Answers are gathered and written in blocks once they pass 65536 bytes, so a long batch
        // neither writes line by line nor holds everything in memory.
        if (text.size() > (1u << 16)) {
            out << text;
            text.clear();
        }
    }
    out << text;
    return kOk;
}

int check(std::span<const std::string> args, const char* argv0, std::ostream& out,
          std::ostream& err) {
    std::string dir;
    bool tables_only = false;
    for (const std::string& a : args) {
        if (a == "--tables") {
            tables_only = true;
            continue;
        }
        // Refuses a second folder and unknown options. A lone "-" is only one character long and
        // is taken as a folder name.
        if (!dir.empty() || (a.size() > 1 && a[0] == '-')) return fail(err, kUsage);
        dir = a;
    }
    std::string error;
    const auto root = data_root(dir, argv0, error);
    if (!root) return fail(err, error);
    reset_rules_state();
    // Prints all problems of a table, unlike load_tables, which stops at the first. It runs for
    // good tables too and then has nothing to print.
    const auto report = [&](const char* table, const LoadReport& r) {
        for (const LoadProblem& p : r.problems) {
            err << display_path(*root, table);
            if (p.line > 0) err << ':' << p.line;
            err << ": " << p.message << '\n';
        }
    };
    TileCharacterTable tiles;
    const LoadReport t = tiles.load_report();
    report(TileCharacterTable::kFilePath, t);
    YakuTable yaku;
    // Loaded even when the tile table has failed, so one run shows the faults of both tables.
    const LoadReport y = yaku.load_report();
    report(YakuTable::kFilePath, y);
    bool problems = !t.ok || !y.ok;
    if (!tables_only) {
        std::vector<FileProblem> files;
        // False means the decoders could not be started and no file was judged. That ends with
        // kBadInput, not with kProblems.
        if (!check_data_files(data_set_manifest(), files, error)) return fail(err, error);
        // These paths are relative to the data root and already use forward slashes, so they need
        // no display_path.
        for (const FileProblem& p : files) err << p.file << ": " << p.message << '\n';
        problems = problems || !files.empty();
    }
    if (problems) return kProblems;
    // Printed only when nothing was wrong, with the row counts of the tile table and then of the
    // yaku table.
    out << "ok " << t.rows << ' ' << y.rows << '\n';
    return kOk;
}

int settle(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // key -> (lowest, highest) allowed value
    const std::map<std::string, std::pair<long long, long long>, std::less<>> kKeys{
        {"winner", {0, 3}},        {"loser", {0, kNoLoserSeat}}, {"dealer", {0, 3}},
        {"kind", {INT32_MIN, INT32_MAX}},                 {"points", {0, INT32_MAX}},
        {"open", {0, 1}},          {"one_shot", {0, 1}},  {"double_reach", {0, 1}},
        {"chips", {0, INT32_MAX}}, {"bonus", {0, 3}},
    };
    std::map<std::string, long long, std::less<>> values;
    double multiplier = 1.0;
    bool have_multiplier = false;
    for (const std::string& a : args) {
        const std::size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0) return fail(err, "malformed key=value: '" + a + "'");
        const std::string key = a.substr(0, eq);
        const std::string value = a.substr(eq + 1);
        // The only key with a fraction, so it is parsed apart from the integer table, and a flag
        // detects its repetition.
        if (key == "multiplier") {
            char* end = nullptr;
            multiplier = std::strtod(value.c_str(), &end);
            // strtod must stop at the terminator, so "1.5x" is refused. Empty text would also stop
            // there, hence the separate test for it.
            if (value.empty() || *end != '\0' || have_multiplier) {
                return fail(err, "malformed key=value: '" + a + "'");
            }
            have_multiplier = true;
            continue;
        }
        const auto k = kKeys.find(key);
        if (k == kKeys.end()) return fail(err, "unknown key '" + key + "'");
        long long v = 0;
        // A key given twice is refused as malformed, so no value is silently replaced.
        if (!parse_int(value, v) || values.count(key) != 0) {
            return fail(err, "malformed key=value: '" + a + "'");
        }
        // 4 is no seat at all; 5 is the settlement's "no seat", checked against kind= below.
        if (v < k->second.first || v > k->second.second || (key == "loser" && v == 4)) {
            return fail(err, "value out of range: '" + a + "'");
        }
        // The limits above all lie within 32 bits, so the narrowing cast in get below loses
        // nothing.
        values[key] = v;
    }
    for (const char* required : {"winner", "dealer", "kind", "points"}) {
        if (values.count(required) == 0) return fail(err, std::string("missing ") + required + "=");
    }
    // An optional key that was not given counts as 0, which is why the required ones are checked
    // first.
    const auto get = [&](const char* key) {
        const auto it = values.find(key);
        return it == values.end() ? 0 : static_cast<std::int32_t>(it->second);
    };
    SettlementInput in;
    in.winner_seat = get("winner");
    in.dealer_seat = get("dealer");
    in.win_kind = get("kind");
    // On a discard the loser has to be named, must not be the winner, and must be a real seat. For
    // other kinds of win, loser= may be left out or be 5.
    if (in.win_kind == kWinOnDiscard) {
        if (values.count("loser") == 0) return fail(err, "missing loser= for a win on a discard");
        if (get("loser") == in.winner_seat) return fail(err, "loser= must differ from winner=");
        if (get("loser") == kNoLoserSeat) {
            return fail(err, "loser=5 (no seat) cannot pay a win on a discard");
        }
    }
    // Without loser= the seat after the winner stands in, wrapping round the table: winner 3 gives
    // (3 + 1) % 4 = 0. Only wins that are not on a discard get this far without one.
    in.loser_seat = values.count("loser") != 0 ? get("loser") : (in.winner_seat + 1) % 4;
    in.hand_points = get("points");
    in.open_hand = static_cast<std::uint8_t>(get("open"));
    in.one_shot = static_cast<std::uint8_t>(get("one_shot"));
    in.double_reach = static_cast<std::uint8_t>(get("double_reach"));
    in.chip_count = get("chips");
    in.first_turn_bonus = get("bonus");
    in.multiplier = multiplier;
    const SettlementResult r = ScoreSettlement().settle(in);
    // One line of key=value pairs. The four deltas follow in seat order, 0 to 3, not in order from
    // the winner or dealer.
    out << "hand_points=" << r.hand_points << " tsumo_surplus=" << r.tsumo_surplus
        << " chip_points=" << r.chip_points << " double_reach_points=" << r.double_reach_points
        << " one_shot_points=" << r.one_shot_points
        << " first_turn_points=" << r.first_turn_points << " delta=" << r.seat_delta[0] << ','
        << r.seat_delta[1] << ',' << r.seat_delta[2] << ',' << r.seat_delta[3] << '\n';
    return kOk;
}

// A pattern place as a reader knows it: the character's name, RANDOM, or a free place.
std::string place_name(TileId place) {
    // The two special places are handled before the lookup because they stand for no single
    // character.
    if (place == kAnyTriplePlace) return "RANDOM";
    if (place == kFreePlace) return "－";
    const TileCharacterTable tiles;
    const CharacterId c = tiles.character_of(place);
    // Falls back in steps: the character's name, else its keyword, else the tile character
    // followed by the number, so a place never prints as blank.
    if (const char* name = TileCharacterTable::character_name(c)) return name;
    if (const char* keyword = TileCharacterTable::keyword_of(c)) return keyword;
    return "牌" + std::to_string(place);
}

int list_yaku(std::span<const std::string> args, const char* argv0, std::ostream& out,
              std::ostream& err) {
    std::string dir;
    std::vector<std::string> rest;
    std::string error;
    if (!take_data_option(args, dir, rest, error)) return fail(err, error);
    // Whatever is left after the data option is surplus here, including misspelt options.
    if (!rest.empty()) return fail(err, kUsage);
    const auto root = data_root(dir, argv0, error);
    if (!root) return fail(err, error);
    if (!load_tables(*root, error)) return fail(err, error);
    const YakuTable yaku;
    for (int i = 0; i < yaku.count(); ++i) {
        const YakuRecord& r = yaku.record(i);
        out << r.name.view() << ' ' << r.points;
        // The places are separated by single spaces in pattern order, behind the name and the
        // points.
        for (TileId p : r.pattern) out << ' ' << place_name(p);
        out << '\n';
    }
    return kOk;
}

// Works from the built-in catalogue alone: no data folder is looked up or mounted, so it takes no
// --data option.
int list_cards(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) return fail(err, kUsage);
    const SpellCardCatalogue cards;
    for (CardId id = 0; id < kCardCount; ++id) {
        int owner = 0;
        int variant = 0;
        cards.owner_of(id, owner, variant);
        // Stays "self" for target kinds other than the two named in the switch.
        const char* kind = "self";
        switch (cards.target_kind_by_id(id)) {
            case TargetKind::kOneOther: kind = "one-other"; break;
            case TargetKind::kAllOthers: kind = "all-others"; break;
            default: break;
        }
        std::string text = cards.card_text_by_id(id);
        // Keeps each card on one output line. The replacement holds no line break, so searching
        // again from the same position moves on to the next one and the loop ends.
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
            text.replace(at, 1, " / ");
        }
        out << id << ' ' << SpellCardCatalogue::owner_key(owner) << ' '
            << cards.card_name_by_id(id) << ' ' << kind << ' '
            << (cards.lasting_by_id(id) ? "lasting" : "instant") << ' ' << text << '\n';
    }
    return kOk;
}

}  // namespace

int run(const std::vector<std::string>& args, const char* argv0, std::istream& in,
        std::ostream& out, std::ostream& err) {
    if (args.empty()) return fail(err, kUsage);
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out << kHelp;
        return kOk;
    }
    if (command == "--version") {
        out << "mosaiq-data " << MOSAIQ_VERSION << '\n';
        return kOk;
    }
    // A view of the arguments behind the command word, with no copying. It relies on the caller's
    // vector staying unchanged until the command returns.
    const std::span<const std::string> rest(args.begin() + 1, args.end());
    int status = kBadInput;
    if (command == "check") {
        status = check(rest, argv0, out, err);
    } else if (command == "evaluate") {
        // Made before any data is loaded, and the callback holds it by reference. That works
        // because judge calls back only after load_tables has succeeded.
        const YakuTable yaku;
        status = judge<9>(rest, argv0, in, out, err,
                          [&](std::string& text, const std::array<TileId, 9>& hand) {
                              append_evaluation(text, yaku.evaluate(hand));
                          });
    } else if (command == "waits") {
        const YakuTable yaku;
        status = judge<8>(rest, argv0, in, out, err,
                          [&](std::string& text, const std::array<TileId, 8>& hand) {
                              append_waits(text, yaku.analyse_waits(hand));
                          });
    } else if (command == "settle") {
        status = settle(rest, out, err);
    } else if (command == "yaku") {
        status = list_yaku(rest, argv0, out, err);
    } else if (command == "cards") {
        status = list_cards(rest, out, err);
    } else {
        status = fail(err, "unknown command '" + command + "'; " + kUsage);
    }
    // The single place where the data root is released, so the commands can return early on an
    // error without doing it themselves. It also runs for settle and cards, which never mount one.
    // Help and version leave before this point.
    platform::unmount_data_root();
    return status;
}

}  // namespace mosaiq::datatool
