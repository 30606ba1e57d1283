// Parsing the self-play command line.
#include "selfplay_options.h"

#include <cerrno>
#include <cstdlib>

namespace selfplay {
namespace {

// Turns the argument list into Options in one left-to-right pass. The helpers here check a value's
// text, and parse picks the option, takes its value and stores the result. Each helper returns
// false on bad text, and parse then builds the message that names the option. This one accepts a
// decimal number only if the whole text is used and it lies within low..high, both ends included;
// out stays untouched otherwise.
bool number(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text[0] == ' ' || text[0] == '+') return false;
    // strtoll sets errno on overflow but never clears it, so a stale value would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The end check refuses trailing text: "12x" stops at 'x' and fails instead of passing as 12.
    if (errno != 0 || end == nullptr || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

// Needs exactly four fields, each 1 to 10; repeats such as "3,3,3,3" pass. On failure the earlier
// seats may already be written, so callers should pass a scratch array.
bool characters(const std::string& text, std::array<int, 4>& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i + 1 == out.size();
        // A comma must follow each of the first three fields and none the fourth: "1,2,3" fails at
        // i = 2, "1,2,3,4,5" at i = 3.
        if (last != (comma == std::string::npos)) return false;
        long long v = 0;
        if (!number(text.substr(start, last ? std::string::npos : comma - start), 1, 10, v))
            return false;
        out[i] = static_cast<int>(v);
        // After the fourth field comma is npos and this wraps to 0, which is harmless because the
        // loop ends there.
        start = comma + 1;
    }
    return true;
}

// Four player kinds, `normal` or `strong`, separated by commas.
bool player_kinds(const std::string& text, std::array<int, 4>& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i + 1 == out.size();
        if (last != (comma == std::string::npos)) return false;
        const std::string word = text.substr(start, last ? std::string::npos : comma - start);
        // The match is exact, so "Normal" or " strong" is refused.
        if (word == "normal") {
            out[i] = 0;
        } else if (word == "strong") {
            out[i] = 1;
        } else {
            return false;
        }
        start = comma + 1;
    }
    return true;
}

}  // namespace

// The defaults and ranges in this text are typed by hand; keep them in step with the initialisers
// in Options and the limits in parse.
const char* usage() {
    return "usage: mosaiq-selfplay [options]\n"
           "  --matches N         matches to play (default 100)\n"
           "  --seed S            seed of the run, 0..4294967295 (default: random)\n"
           "  --record FILE       write the match record (JSON Lines) to FILE\n"
           "  --data DIR          data folder (default: $MOSAIQ_DATA, beside the program, "
           "installed)\n"
           "  --battle-kind K     0..4 a quota chapter, 5 free battle (default 5)\n"
           "  --stage S           stage 0..3 (default: drawn per match)\n"
           "  --characters A,B,C,D  characters 1..10 of seats 0..3 (default: drawn per match)\n"
           "  --players K0,K1,K2,K3  player of seats 0..3, each normal or strong (default: all\n"
           "                      normal)\n"
           "  --jobs N            play on N threads, 1..256 (default: one per core); the record\n"
           "                      and the figures are the same whatever N is\n"
           "  --json              print the summary as one JSON object\n"
           "  --check FILE        check a match record's bookkeeping instead of playing\n"
           "  --help, -h, help    show this help\n"
           "  --version           show the version\n"
           "Exit status: 0 done; 1 a match failed (its seed is printed); 2 bad options or an\n"
           "unwritable record; 255 no data set.\n";
}

// A repeated option overwrites the earlier one. Options stored before an error or a help request
// remain in out, so use it only on kRun.
Parse parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound before value() advances i, so messages still name the option and not its value.
        const std::string& a = args[i];
        std::string v;
        const auto value = [&] {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Advancing i keeps the loop from reading the value as an option. The value is taken
            // as is: "--record --json" records to a file called "--json".
            v = args[++i];
            return true;
        };
        // Quotes v, so it is only useful after value() has succeeded.
        const auto bad = [&](const std::string& what) {
            error = "option " + a + " needs " + what + ", not '" + v + "'";
            return Parse::kError;
        };
        long long n = 0;
        // Returns at once, so later arguments go unchecked, while an earlier bad one has already
        // ended the parse.
        if (a == "--help" || a == "-h" || a == "help") return Parse::kHelp;
        if (a == "--version") return Parse::kVersion;
        if (a == "--json") {
            out.json = true;
        } else if (a == "--matches") {
            if (!value()) return Parse::kError;
            if (!number(v, 1, 1000000000LL, n)) return bad("a number from 1 to 1000000000");
            out.matches = static_cast<long>(n);
        } else if (a == "--jobs") {
            if (!value()) return Parse::kError;
            if (!number(v, 1, 256, n)) return bad("a number from 1 to 256");
            out.jobs = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value()) return Parse::kError;
            if (!number(v, 0, 4294967295LL, n)) return bad("a number from 0 to 4294967295");
            // Storing 0 still engages the optional, which keeps "--seed 0" distinct from no seed.
            out.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--battle-kind") {
            if (!value()) return Parse::kError;
            if (!number(v, 0, 5, n)) return bad("a number from 0 to 5");
            out.battle_kind = static_cast<int>(n);
        } else if (a == "--stage") {
            if (!value()) return Parse::kError;
            if (!number(v, 0, 3, n)) return bad("a number from 0 to 3");
            out.stage = static_cast<int>(n);
        } else if (a == "--characters") {
            if (!value()) return Parse::kError;
            // Parsed into a temporary so that a bad list leaves out.characters unset.
            std::array<int, 4> c{};
            if (!characters(v, c)) return bad("four characters 1..10 separated by commas");
            out.characters = c;
        } else if (a == "--players") {
            if (!value()) return Parse::kError;
            std::array<int, 4> k{};
            if (!player_kinds(v, k)) return bad("four players, normal or strong, separated by commas");
            out.players = k;
        } else if (a == "--record" || a == "--data" || a == "--check") {
            if (!value()) return Parse::kError;
            // An empty string is also what these fields hold when the option is absent, so it
            // can't count as a choice.
            if (v.empty()) {
                error = "option " + a + (a == "--data" ? " needs a folder" : " needs a file name");
                return Parse::kError;
            }
            (a == "--record" ? out.record : a == "--data" ? out.data_root : out.check) = v;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return Parse::kError;
        }
    }
    return Parse::kRun;
}

}  // namespace selfplay
