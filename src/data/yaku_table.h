// The yaku table read from data\yaku.csv and the judgement of nine- and eight-tile hands.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/hand_counts.h"
#include "data/load_report.h"
#include "data/tile_character_table.h"

namespace mosaiq {

// A yaku name held by value: UTF-8 converted from at most 29 CP932 bytes, so 87 bytes at most.
class YakuName {
public:
    static constexpr std::size_t kCapacity = 88;
    YakuName() = default;
    explicit YakuName(std::string_view utf8);   // cut at kCapacity - 1 bytes
    std::string_view view() const { return {bytes_.data(), length_}; }
    std::string str() const { return std::string(view()); }
    bool operator==(const YakuName& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }

private:
    std::array<char, kCapacity> bytes_{};
    std::uint8_t length_ = 0;
};

// Pattern place values besides the tile kinds 1..9.
inline constexpr TileId kAnyTriplePlace = 11;   // RANDOM: one of three places of a set
inline constexpr TileId kFreePlace = 255;       // any tile

struct YakuRecord {
    YakuName name;
    std::int32_t points = 0;
    std::array<TileId, 9> pattern{};   // 1..9 fixed, 11 any-triple, 255 free
    std::array<std::int32_t, 10> need{};   // pattern entries per tile id; need[0] is 0
};

inline constexpr const char* kNoYakuName = "役なし";

struct YakuResult {
    YakuName name;          // the yaku, or "役なし"
    std::int32_t value = 0; // its points; the plain hand's value; 0 when not winning
    std::int32_t complete = 0;
};

struct WaitResult {
    TileMask waits = 0;     // kinds that complete the hand; 0x1000 the joker
    std::int32_t tenpai = 0;
};

// Tiles per kind id 0..9.
using TileCounts = std::array<std::int32_t, kTileKindCount>;

// Accessor over the one yaku table of the program (see rules_state.h).
class YakuTable {
public:
    static constexpr const char* kFilePath = "data\\yaku.csv";
    // Rows the table holds; a 256th row rejects the file.
    static constexpr int kMaxRecords = 255;
    // Bytes per field; a longer name is cut on a character boundary, a longer keyword is
    // invalid anyway and a longer number is read from its first 29 bytes.
    static constexpr std::size_t kMaxFieldBytes = 29;

    YakuTable() = default;
    virtual ~YakuTable() = default;

    // Reads kFilePath through the platform file layer. Uses the tile table as it is now,
    // so load the tile table first. On failure the table is left empty.
    virtual bool load();
    // Nine tiles in any order (called sets included). Ids outside 0..9 are not counted, and a
    // hand with fewer than nine counted tiles never wins.
    virtual YakuResult evaluate(std::span<const TileId, 9> hand) const;
    // Eight tiles: which kinds would make the hand win.
    virtual WaitResult analyse_waits(std::span<const TileId, 8> hand) const;
    // The same for packed counts of eight tiles (see pack_tiles); no waits for any other word.
    WaitResult analyse_waits(PackedCounts eight) const;

    // Tiles per kind; ids outside 0..9 are not counted.
    static TileCounts count(std::span<const TileId> tiles);
    // Packed counts of nine tiles, for asking several questions of one hand; kNotNine when
    // fewer than nine have ids 0..9. The packed questions below answer as for such a hand
    // (not winning, no waits) for any word that is not the counts of nine tiles.
    static constexpr PackedCounts kNotNine = ~PackedCounts{0};
    static PackedCounts pack(std::span<const TileId, 9> nine);
    // Whether nine tiles win: evaluate's `complete`, without naming the yaku.
    bool wins(std::span<const TileId, 9> hand) const;
    bool wins(PackedCounts nine) const;
    // analyse_waits of the eight tiles left when one tile of `kind` leaves the nine tiles
    // counted in `nine`; not tenpai when those are not nine or hold no such tile. Judging every
    // discard of a hand this way counts the hand once.
    WaitResult analyse_waits_without(const TileCounts& nine, TileId kind) const;
    WaitResult analyse_waits_without(PackedCounts nine, TileId kind) const;
    // The kinds (bit k for kind k, the joker bit 0) of which one discard leaves the nine tiles
    // counted in `nine` tenpai; 0 when those are not nine. Remembered per hand, so a seat
    // that cannot reach learns it without judging each discard.
    std::uint16_t tenpai_discards(const TileCounts& nine) const;
    std::uint16_t tenpai_discards(PackedCounts nine) const;
    // evaluate's value for nine counted tiles, without naming the yaku: a look-ahead asks it
    // for every tile it might draw. 0 when the counts are not nine or do not win.
    std::int32_t value_of_counts(const TileCounts& nine) const;

    LoadReport load_report();
    LoadReport load_bytes(std::string_view bytes);   // CP932 file content
    LoadReport load_path(const std::string& path);
    // Empties the table (an empty table judges every hand as a plain hand).
    void clear();

    int count() const;
    const YakuRecord& record(int index) const;       // index must be 0..count()-1
};

}  // namespace mosaiq
