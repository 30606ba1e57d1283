// Tile and character table: keywords, per-kind characters and values, masks.
#include "data/tile_character_table.h"

#include <array>
#include <fstream>
#include <iterator>
#include <utility>

#include "data/csv_text.h"
#include "data/rules_state.h"
#include "platform/platform.h"

namespace mosaiq {

namespace {

// Recognises character keywords and fills the one tile table that every accessor shares. The
// loaders for the platform file, a disk path or raw bytes all end in parse_tiles, where line n
// describes tile n. The constructor owns the ids, the masks and the joker's entry, while loading
// writes only characters and values of kinds 1..9. A real change to either bumps the rules
// generation, which is what makes the yaku judgements drop their remembered answers.
struct Keyword {
    std::string_view bytes;   // CP932
    CharacterId id;
};

// Tested in this order; the hyphens are the ASCII one, full-width 81 7C and long vowel 81 5B.
constexpr std::array<Keyword, 13> kKeywords{{
    {"AOI", kAoi},
    {"KURUMI", kKurumi},
    {"TSUBAKI", kTsubaki},
    {"NINA", kNina},
    {"ROSALIE", kRosalie},
    {"ELISE", kElise},
    {"HONOKA", kHonoka},
    {"SHIORI", kShiori},
    {"ORCHID", kOrchid},
    {"RANDOM", kRandomCharacter},
    {"-", kNoCharacter},
    {"\x81\x7C", kNoCharacter},
    {"\x81\x5B", kNoCharacter},
}};

// The keywords of each length, as indices into kKeywords in their order: a field is compared
// only with those that can match it (a yaku row asks nine times, a damaged file for every line).
constexpr std::size_t kLongestKeyword = 7;
// Six bytes is the fullest length, with KURUMI, HONOKA, SHIORI, ORCHID and RANDOM.
constexpr std::size_t kMostOfOneLength = 5;
struct KeywordsOfLength {
    std::array<std::uint8_t, kMostOfOneLength> index{};
    std::uint8_t count = 0;
};
constexpr auto kKeywordsByLength = [] {
    std::array<KeywordsOfLength, kLongestKeyword + 1> by{};
    for (std::size_t i = 0; i < kKeywords.size(); ++i) {
        KeywordsOfLength& of = by[kKeywords[i].bytes.size()];   // too long: not a constant
        of.index[of.count++] = static_cast<std::uint8_t>(i);    // too many: not a constant
    }
    return by;
}();

constexpr std::array<const char*, 11> kDisplayNames{
    nullptr, "アオイ", "クルミ", "ツバキ", "ロザリー", "シオリ",
    "ニナ",  "ホノカ", "エリーゼ", "オーキッド", "主人公"};

// Both arrays are indexed by character id, not by position in kKeywords: index 4 is ROSALIE here
// but NINA there. Id 10 has a display name and no keyword, and id 13 lies past the end, so
// keyword_of gives nullptr for both.
constexpr std::array<const char*, 12> kKeywordSpelling{
    nullptr, "AOI", "KURUMI", "TSUBAKI", "ROSALIE", "SHIORI",
    "NINA", "HONOKA", "ELISE", "ORCHID", nullptr, "RANDOM"};

bool valid_tile(TileId tile) { return tile >= 0 && tile < kTileKindCount; }

// Reads every line; stores rows until the first problem, keeps reading to report the rest.
LoadReport parse_tiles(csv::LineSource& lines) {
    LoadReport report;
    auto& tiles = rules_state().tiles;
    std::string_view line;
    int line_number = 0;
    bool changed = false;
    while (!lines.eof()) {
        ++line_number;
        if (!lines.read_view(line)) {
            report.problems.push_back({line_number, "read failed"});
            break;
        }
        bool present = false;
        const std::string_view keyword =
            csv::cut(csv::field(line, 0, present), TileCharacterTable::kMaxFieldBytes);
        const CharacterId character = TileCharacterTable::parse_keyword(keyword);
        if (character == kInvalidCharacter) {
            std::string message;
            if (keyword.empty()) {
                message = "empty character keyword";
            } else {
                message.reserve(96);
                message += "unknown character keyword ";
                csv::append_quoted(message, keyword);
            }
            report.problems.push_back({line_number, std::move(message)});
            continue;
        }
        if (line_number > TileCharacterTable::kMaxRows) {
            report.problems.push_back({line_number, "more than nine tile rows"});
            continue;
        }
        if (!report.problems.empty()) continue;
        const std::int32_t value =
            csv::to_int(csv::cut(csv::field(line, 1, present), TileCharacterTable::kMaxFieldBytes));
        TileEntry& entry = tiles[line_number];
        // Compared before the overwrite, since the old row is kept nowhere else. Rows stored ahead
        // of a problem count as a change too, because they are already in the table.
        if (entry.character != character || entry.value != value) changed = true;
        entry.character = character;
        entry.value = value;
        report.rows = line_number;
    }
    // Judgements worked out from the old kinds are stale now; the same rows again keep them.
    if (changed) bump_rules_generation();
    if (!lines.close()) report.problems.push_back({0, "close failed"});
    report.ok = report.problems.empty();
    return report;
}

}  // namespace

TileCharacterTable::TileCharacterTable() {
    auto& tiles = rules_state().tiles;
    for (int i = 0; i < kTileKindCount; ++i) {
        // Written only when they differ: the rules make one of these all the time, on every
        // thread, and a write of the same value would still take the line from the others.
        const TileMask mask = i == kJoker ? kJokerMask : static_cast<TileMask>(1u << (i - 1));
        if (tiles[i].id != i) tiles[i].id = i;
        if (tiles[i].mask != mask) tiles[i].mask = mask;
    }
    if (tiles[kJoker].character != kUnassignedCharacter || tiles[kJoker].value != 0) {
        tiles[kJoker].character = kUnassignedCharacter;
        tiles[kJoker].value = 0;
        bump_rules_generation();
    }
}

bool TileCharacterTable::load() { return load_report().ok; }

LoadReport TileCharacterTable::load_report() {
    platform::set_archive_key(platform::archive_key());
    csv::PlatformFileLines lines(kFilePath);
    // A failed open leaves the tile table as it was, whereas the yaku table is emptied in that
    // case.
    if (!lines.is_open()) {
        LoadReport report;
        report.problems.push_back({0, "cannot open the file"});
        return report;
    }
    return parse_tiles(lines);
}

LoadReport TileCharacterTable::load_bytes(std::string_view bytes) {
    csv::ByteLines lines(bytes);
    return parse_tiles(lines);
}

LoadReport TileCharacterTable::load_path(const std::string& path) {
    // Binary mode hands the line endings to the splitter unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LoadReport report;
        report.problems.push_back({0, "cannot open the file"});
        return report;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return load_bytes(bytes);
}

CharacterId TileCharacterTable::character_of(TileId tile) const {
    return valid_tile(tile) ? rules_state().tiles[tile].character : kInvalidCharacter;
}

std::int32_t TileCharacterTable::value_of(TileId tile) const {
    return valid_tile(tile) ? rules_state().tiles[tile].value : 0;
}

TileId TileCharacterTable::tile_of(CharacterId character) const {
    const auto& tiles = rules_state().tiles;
    // Scanning upwards makes the lowest tile win when two rows name the same character. Character
    // 0 finds the joker at once.
    for (int i = 0; i < kTileKindCount; ++i) {
        if (tiles[i].character == character) return i;
    }
    // Both fallbacks lie outside 0..9, so parse_yaku does not count such a place as a need for a
    // kind.
    return character == kRandomCharacter ? kRandomCharacter : kNoTile;
}

TileId TileCharacterTable::tile_carrying(CharacterId character) {
    if (character == kUnassignedCharacter) return kJoker;
    const auto& tiles = rules_state().tiles;
    for (int i = kFirstKind; i <= kLastKind; ++i) {
        if (tiles[i].character == character) return i;
    }
    return character == kRandomCharacter ? kRandomCharacter : kNoTile;
}

CharacterId TileCharacterTable::parse_character(std::string_view field) const {
    return parse_keyword(field);
}

TileMask TileCharacterTable::mask_of(TileId tile) const {
    return valid_tile(tile) ? rules_state().tiles[tile].mask : TileMask{0};
}

bool TileCharacterTable::tile_in_mask(TileId tile, TileMask mask) const {
    // A tile outside 0..9 has mask 0 and so is in no mask. The joker matches only where bit 0x1000
    // is set, which kAllKindsMask lacks.
    return (mask_of(tile) & mask) != 0;
}

const char* TileCharacterTable::character_name(CharacterId character) {
    return character >= 1 && character <= kProtagonist ? kDisplayNames[character] : nullptr;
}

CharacterId TileCharacterTable::parse_keyword(std::string_view field) {
    // This bounds the index into kKeywordsByLength. An empty field passes, but length 0 has no
    // keywords, so field[0] is not read for it. "ORCHID" is tried against the five keywords of six
    // bytes, skips three on their first byte and returns 9. Case and spaces count: "Aoi" is
    // invalid.
    if (field.size() > kLongestKeyword) return kInvalidCharacter;
    const KeywordsOfLength& of = kKeywordsByLength[field.size()];
    for (std::size_t i = 0; i < of.count; ++i) {
        // The first byte skips most compares: only the two hyphens share one at a length.
        const Keyword& k = kKeywords[of.index[i]];
        if (field[0] == k.bytes[0] && field == k.bytes) return k.id;
    }
    return kInvalidCharacter;
}

const char* TileCharacterTable::keyword_of(CharacterId character) {
    return character >= 0 && character < static_cast<int>(kKeywordSpelling.size())
               ? kKeywordSpelling[character]
               : nullptr;
}

// Unlike the other getters, this one does not check the range. The reference points into the
// shared table, so a later load shows through it.
const TileEntry& TileCharacterTable::entry(TileId tile) const { return rules_state().tiles[tile]; }

}  // namespace mosaiq
