// Yaku table loading: the rows of data\yaku.csv, their names and the plans the judgement uses.
#include "data/yaku_table.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "data/csv_text.h"
#include "data/rules_state.h"
#include "platform/platform.h"

namespace mosaiq {

namespace {

constexpr int kPatternFields = 9;

bool same_row(const YakuRecord& a, const YakuRecord& b) {
    return a.name == b.name && a.points == b.points && a.pattern == b.pattern;
}

LoadReport parse_yaku(csv::LineSource& lines) {
    LoadReport report;
    RulesState& state = rules_state();
    // Loading the same rows again keeps what was worked out from them. Each stored row is
    // compared with the one it replaces, so the old table needs no copy.
    const int old_count = state.yaku_count;
    bool rows_changed = false;
    state.yaku_count = 0;
    const TileCharacterTable tiles;
    // Each keyword's tile, looked up once per load instead of at every place of every row.
    std::array<TileId, kInvalidCharacter + 1> tile_for{};
    for (CharacterId c = 0; c <= kInvalidCharacter; ++c) {
        tile_for[static_cast<std::size_t>(c)] = tiles.tile_of(c);
    }
    std::string_view line;
    int line_number = 0;
    int stored = 0;
    while (!lines.eof()) {
        ++line_number;
        if (!lines.read_view(line)) {
            report.problems.push_back({line_number, "read failed"});
            break;
        }
        YakuRecord record;
        // Split once: a long line is not walked again for every field.
        std::array<std::string_view, 2 + kPatternFields> fields{};
        const std::size_t field_count = csv::split(line, fields);
        record.points = csv::to_int(csv::cut(fields[1], YakuTable::kMaxFieldBytes));
        bool row_ok = true;
        for (int place = 0; place < kPatternFields; ++place) {
            const auto index = static_cast<std::size_t>(2 + place);
            const bool present = index < field_count;
            const std::string_view raw = fields[index];
            const std::string_view keyword = csv::cut(raw, YakuTable::kMaxFieldBytes);
            const CharacterId character = tiles.parse_character(keyword);
            if (character == kInvalidCharacter) {
                // Built in one string: a damaged file has a problem on nearly every line.
                std::string message;
                message.reserve(96);
                message += "place ";
                message += std::to_string(place + 1);
                message += ": ";
                if (!present) {
                    message += "missing (nine place keywords are needed)";
                } else if (keyword.empty()) {
                    message += "empty character keyword";
                } else {
                    message += "unknown character keyword ";
                    csv::append_quoted(message, raw);
                }
                report.problems.push_back({line_number, std::move(message)});
                row_ok = false;
                break;
            }
            record.pattern[place] = tile_for[static_cast<std::size_t>(character)];
        }
        if (!row_ok) continue;
        if (stored >= YakuTable::kMaxRecords) {
            report.problems.push_back({line_number, "more than 255 yaku rows"});
            continue;
        }
        // After a problem no row is kept: only the count of rows still matters.
        if (!report.problems.empty()) {
            ++stored;
            continue;
        }
        record.name =
            YakuName(platform::cp932_to_utf8(csv::cut(fields[0], YakuTable::kMaxFieldBytes)));
        for (TileId p : record.pattern) {
            if (p >= 0 && p < kTileKindCount) ++record.need[p];
        }
        YakuPlan plan;
        for (int d = 0; d < kTileKindCount; ++d) {
            if (record.need[d] > 0) {
                plan.kinds[plan.kind_count] = static_cast<std::uint8_t>(d);
                plan.needs[plan.kind_count] = static_cast<std::uint8_t>(record.need[d]);
                ++plan.kind_count;
            }
        }
        for (int d = kFirstKind; d < kLastKind; ++d) {
            const auto need = static_cast<std::uint64_t>(record.need[d]);
            plan.guarded_needs += need << (8 * (d - kFirstKind));
        }
        plan.ninth_need = static_cast<std::uint8_t>(record.need[kLastKind]);
        for (TileId p : record.pattern) {
            if (p == kAnyTriplePlace) ++plan.any_places;
            if (p == kFreePlace) ++plan.free_places;
        }
        if (stored >= old_count || !same_row(state.yaku[stored], record)) rows_changed = true;
        state.yaku[stored] = record;
        state.plans[stored] = plan;
        ++stored;
    }
    if (!lines.close()) report.problems.push_back({0, "close failed"});
    report.ok = report.problems.empty();
    state.yaku_count = report.ok ? stored : 0;
    if (state.yaku_count != old_count || (state.yaku_count > 0 && rows_changed)) {
        bump_rules_generation();
    }
    report.rows = state.yaku_count;
    return report;
}

}  // namespace

YakuName::YakuName(std::string_view utf8) {
    if (utf8.size() >= kCapacity) {
        // Cut on a UTF-8 character boundary.
        std::size_t n = kCapacity - 1;
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        utf8 = utf8.substr(0, n);
    }
    std::copy(utf8.begin(), utf8.end(), bytes_.begin());
    length_ = static_cast<std::uint8_t>(utf8.size());
}

bool YakuTable::load() { return load_report().ok; }

LoadReport YakuTable::load_report() {
    // The file is read once a run: every match sets the table up, but after the first read
    // the rows stand until the data root is mounted again or the tables change some other way
    // (a tile table with new kinds, rows loaded from elsewhere). The same bytes read again give
    // the same rows, so such a repeat keeps them and its report.
    struct LastLoad {
        std::string bytes;
        std::uint64_t generation = 0;
        std::uint64_t mounts = 0;
        LoadReport report;
        bool valid = false;
    };
    static LastLoad last;
    const bool rows_current = last.valid && last.generation == rules_generation();
    const std::uint64_t mounts = platform::mount_generation();
    if (rows_current && last.mounts == mounts) return last.report;
    platform::set_archive_key(platform::archive_key());
    std::optional<std::string> bytes = platform::read_file(kFilePath);
    if (!bytes) {
        last.valid = false;
        clear();
        LoadReport report;
        report.problems.push_back({0, "cannot open the file"});
        return report;
    }
    if (rows_current && last.bytes == *bytes) {
        last.mounts = mounts;
        return last.report;
    }
    last.report = load_bytes(*bytes);
    last.bytes = std::move(*bytes);
    last.generation = rules_generation();
    last.mounts = mounts;
    last.valid = true;
    return last.report;
}

LoadReport YakuTable::load_bytes(std::string_view bytes) {
    csv::ByteLines lines(bytes);
    return parse_yaku(lines);
}

LoadReport YakuTable::load_path(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        clear();
        LoadReport report;
        report.problems.push_back({0, "cannot open the file"});
        return report;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return load_bytes(bytes);
}

void YakuTable::clear() {
    RulesState& state = rules_state();
    state.yaku.fill(YakuRecord{});
    state.plans.fill(YakuPlan{});
    state.yaku_count = 0;
    bump_rules_generation();
}

int YakuTable::count() const { return rules_state().yaku_count; }

const YakuRecord& YakuTable::record(int index) const { return rules_state().yaku[index]; }

}  // namespace mosaiq
