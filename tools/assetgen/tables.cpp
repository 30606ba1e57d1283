// The two CSV tables and the data-set marker: UTF-8 sources checked, then written as CP932 with CR LF.
#include "job.h"
#include "text_util.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace assetgen {

namespace {

// Builds three data files from UTF-8 sources: the tile-to-character table, the yaku table and the
// data-set marker. Each generator loads its source through source_rows, checks it, and hands the
// accepted rows to write_cp932, which encodes and writes them. A failed check prints the source
// path, mostly with a line number, and returns false before anything is written. The order of the
// keywords below is itself data: make_pai_to_char requires its rows to follow it.
constexpr std::array<std::string_view, 9> kCharacterKeywords = {
    "AOI", "KURUMI", "TSUBAKI", "ROSALIE", "SHIORI", "NINA", "HONOKA", "ELISE", "ORCHID"};
// Measured after conversion to CP932, not in UTF-8: 14 double-byte characters take 28 bytes and
// fit, 15 take 30 and are refused.
constexpr std::size_t kMaxFieldBytes = 29;   // the game's field buffers hold 29 bytes and a NUL

bool is_character(std::string_view k) {
    for (auto c : kCharacterKeywords)
        if (c == k) return true;
    return false;
}

bool is_free_place(std::string_view k) { return k == "-" || k == "－" || k == "ー"; }

struct Lines {
    // Still holds the blank and '#' rows, so that index + 1 is the source line number in messages;
    // the two table generators skip them in their own loops.
    std::vector<std::string> rows;
    bool ok = true;
};

// Splits a UTF-8 source into rows, skipping blank lines and '#' comments (the generated file has
// neither: a blank line would fail the game's loader).
Lines source_rows(const std::string& path) {
    Lines out;
    auto text = read_text(path);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        out.ok = false;
        return out;
    }
    out.rows = split(*text, '\n');
    for (auto& r : out.rows)
        if (!r.empty() && r.back() == '\r') r.pop_back();
    return out;
}

// Encodes all rows into one buffer before writing, so a character that cannot be converted leaves
// the output untouched. Every row gets CR LF, the last one included: rows "a" and "b" become 6
// bytes.
bool write_cp932(const std::string& src, const std::vector<std::string>& rows, const std::string& path) {
    std::string body;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string enc;
        if (!to_cp932(rows[i], enc)) {
            std::fprintf(stderr, "%s: a row has a character without a CP932 form: %s\n", src.c_str(),
                         rows[i].c_str());
            return false;
        }
        body += enc;
        body += "\r\n";
    }
    return write_bytes(path, body);
}

bool make_pai_to_char(const Context& ctx, const std::string& path) {
    const std::string src = ctx.assets + "/tables/pai_to_char.csv";
    auto lines = source_rows(src);
    if (!lines.ok) return false;
    std::vector<std::string> rows;
    for (std::size_t n = 0; n < lines.rows.size(); ++n) {
        const std::string& line = lines.rows[n];
        // The blank test comes first so that line[0] is only read on a non-empty row. A '#' counts
        // as a comment only in the first column; an indented one is parsed as data.
        if (trim(line).empty() || line[0] == '#') continue;
        auto f = split(line, ',');
        const std::size_t kind = rows.size() + 1;
        if (f.size() < 2 || !is_character(f[0])) {
            std::fprintf(stderr, "%s:%zu: expected KEYWORD,VALUE with a character keyword\n", src.c_str(), n + 1);
            return false;
        }
        // Kind k carries character k: the quota tiles of the story chapters rely on it.
        if (f[0] != kCharacterKeywords[kind - 1]) {
            std::fprintf(stderr, "%s:%zu: kind %zu must carry %s\n", src.c_str(), n + 1, kind,
                         std::string(kCharacterKeywords[kind - 1]).c_str());
            return false;
        }
        const int value = std::atoi(f[1].c_str());
        if (value < 0 || value > 99) {
            std::fprintf(stderr, "%s:%zu: value %d outside 0..99 (the tile shows two digits)\n", src.c_str(),
                         n + 1, value);
            return false;
        }
        // Rebuilt from the parsed number, so "07" is written as "7" and any columns after the
        // second are dropped.
        rows.push_back(f[0] + "," + std::to_string(value));
    }
    if (rows.size() != 9) {
        std::fprintf(stderr, "%s: %zu rows, the game needs exactly 9\n", src.c_str(), rows.size());
        return false;
    }
    return write_cp932(src, rows, path);
}

bool make_yaku(const Context& ctx, const std::string& path) {
    const std::string src = ctx.assets + "/tables/yaku.csv";
    auto lines = source_rows(src);
    if (!lines.ok) return false;
    std::vector<std::string> rows;
    for (std::size_t n = 0; n < lines.rows.size(); ++n) {
        const std::string& line = lines.rows[n];
        if (trim(line).empty() || line[0] == '#') continue;
        auto f = split(line, ',');
        // Prints the reason with the source line and returns false, which lets each check below be
        // a single return statement.
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "%s:%zu: %s\n", src.c_str(), n + 1, why.c_str());
            return false;
        };
        if (f.size() != 11) return fail("expected NAME,POINTS and nine places, got " + std::to_string(f.size()) + " fields");
        for (const auto& field : f) {
            std::string enc;
            if (!to_cp932(field, enc)) return fail("field without a CP932 form: " + field);
            if (enc.size() > kMaxFieldBytes) return fail("field longer than 29 CP932 bytes: " + field);
            if (enc.empty()) return fail("empty field");
        }
        const int points = std::atoi(f[1].c_str());
        // The row is later written exactly as it stands, so the points must already be in plain
        // form. Converting back and comparing rejects "012", "+12", " 12" and "12x", all of which
        // atoi reads as 12.
        if (points <= 0 || std::to_string(points) != f[1]) return fail("points must be a positive integer");
        // Counts RANDOM among the nine places only; character keywords and free places may fill
        // the rest in any mix.
        int any = 0;
        for (std::size_t p = 2; p < 11; ++p) {
            if (f[p] == "RANDOM") ++any;
            else if (!is_character(f[p]) && !is_free_place(f[p])) return fail("unknown place keyword " + f[p]);
        }
        if (any != 0 && any != 3 && any != 6) return fail("RANDOM places come in threes or sixes");
        rows.push_back(line);
    }
    if (rows.empty() || rows.size() > 255) {
        std::fprintf(stderr, "%s: %zu yaku, the table holds 1..255\n", src.c_str(), rows.size());
        return false;
    }
    return write_cp932(src, rows, path);
}

bool make_marker(const Context& ctx, const std::string& path) {
    const std::string src = ctx.assets + "/other/dummy.dat.txt";
    auto lines = source_rows(src);
    if (!lines.ok) return false;
    while (!lines.rows.empty() && lines.rows.back().empty()) lines.rows.pop_back();
    // An exact match, so even a trailing space fails. Unlike in the tables, '#' has no special
    // meaning here, and blank rows between others are kept; only those at the end are removed.
    if (lines.rows.empty() || lines.rows[0] != "MOSAIQ DATA 1.04") {
        std::fprintf(stderr, "%s:1: the first line must be the data-set marker MOSAIQ DATA 1.04\n", src.c_str());
        return false;
    }
    return write_cp932(src, lines.rows, path);
}

}  // namespace

// Each source path appears here as the job's input and again inside its generator, where it is
// joined to ctx.assets; renaming a source means changing both.
void add_table_jobs(std::vector<Job>& jobs) {
    jobs.push_back({"data/pai_to_char.csv", {"tables/pai_to_char.csv"}, "", 1, make_pai_to_char});
    jobs.push_back({"data/yaku.csv", {"tables/yaku.csv"}, "", 1, make_yaku});
    jobs.push_back({"other/dummy.dat", {"other/dummy.dat.txt"}, "", 1, make_marker});
}

}  // namespace assetgen
