// Tile and character identifiers, the per-kind table read from data\pai_to_char.csv.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/load_report.h"

namespace mosaiq {

using TileId = std::int32_t;       // 0 joker, 1..9 character kinds, 255 none
using CharacterId = std::int32_t;  // see the constants below
using TileMask = std::uint16_t;    // OR of tile masks; bits 9..11 and 13..15 unused

inline constexpr TileId kJoker = 0;
inline constexpr TileId kFirstKind = 1;
inline constexpr TileId kLastKind = 9;
inline constexpr TileId kNoTile = 255;
inline constexpr int kTileKindCount = 10;  // ids 0..9, joker included

inline constexpr TileMask kJokerMask = 0x1000;
inline constexpr TileMask kAllKindsMask = 0x01FF;

inline constexpr CharacterId kUnassignedCharacter = 0;  // the joker, and unfilled kinds
inline constexpr CharacterId kAoi = 1;
inline constexpr CharacterId kKurumi = 2;
inline constexpr CharacterId kTsubaki = 3;
inline constexpr CharacterId kRosalie = 4;
inline constexpr CharacterId kShiori = 5;
inline constexpr CharacterId kNina = 6;
inline constexpr CharacterId kHonoka = 7;
inline constexpr CharacterId kElise = 8;
inline constexpr CharacterId kOrchid = 9;
inline constexpr CharacterId kProtagonist = 10;
inline constexpr CharacterId kRandomCharacter = 11;   // any character, in a yaku pattern
inline constexpr CharacterId kNoCharacter = 13;       // "-", "－", "ー"
inline constexpr CharacterId kInvalidCharacter = 14;  // unrecognised keyword

// One entry per tile id 0..9.
struct TileEntry {
    TileId id = 0;
    TileMask mask = 0;
    CharacterId character = kUnassignedCharacter;
    std::int32_t value = 0;
};

// Accessor over the one tile table of the program (see rules_state.h). Creating one re-writes
// the ids and masks and clears the joker's character and value; kinds 1..9 keep what was
// loaded, so accessors may be created anywhere at any time.
class TileCharacterTable {
public:
    static constexpr const char* kFilePath = "data\\pai_to_char.csv";
    // Rows the table can hold; a tenth row rejects the file (see load_bytes).
    static constexpr int kMaxRows = 9;
    // The first field holds at most this many bytes; longer ones are cut (and then never
    // match a keyword).
    static constexpr std::size_t kMaxFieldBytes = 254;

    TileCharacterTable();
    virtual ~TileCharacterTable() = default;

    // Reads kFilePath through the platform file layer (plain folder or archive).
    virtual bool load();
    virtual CharacterId character_of(TileId tile) const;   // 14 outside 0..9
    virtual std::int32_t value_of(TileId tile) const;      // 0 outside 0..9
    // Lowest tile carrying the character; else 11 for RANDOM, 255 otherwise.
    virtual TileId tile_of(CharacterId character) const;
    // tile_of's answer without making a table, as a table made now would give it (the joker
    // carries no character then): the computers ask it on every draw.
    static TileId tile_carrying(CharacterId character);
    // Exact byte comparison of the whole CP932 field: 1..9, 11, 13 or 14.
    virtual CharacterId parse_character(std::string_view field) const;
    virtual TileMask mask_of(TileId tile) const;           // 0 outside 0..9
    virtual bool tile_in_mask(TileId tile, TileMask mask) const;

    // Same as load(), with every problem found (the file is read to the end for them).
    LoadReport load_report();
    // The file's CP932 bytes, split into lines the way the platform reads them.
    LoadReport load_bytes(std::string_view bytes);
    // A plain file on disk (tools); a missing file is a problem of line 0.
    LoadReport load_path(const std::string& path);

    // Display name in UTF-8 for 1..10, nullptr for every other value.
    static const char* character_name(CharacterId character);
    // Keyword table alone, usable without an accessor.
    static CharacterId parse_keyword(std::string_view field);
    // The keyword spelling for 1..9 and 11 ("AOI" ... "RANDOM"), nullptr otherwise.
    static const char* keyword_of(CharacterId character);

    const TileEntry& entry(TileId tile) const;             // tile must be 0..9
};

}  // namespace mosaiq
