// Tile counts packed four bits a kind, and their rank among all counts with the same total.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/tile_character_table.h"

namespace mosaiq {

// Nibble k: tiles of kind k (0 the joker). A hand holds nine tiles at most, so no nibble ever
// carries into the next, and sums of nibbles stay within one too.
using PackedCounts = std::uint64_t;

inline constexpr int kRankedTiles = 9;   // the most tiles a ranked hand holds

namespace hand_count_detail {

// One tile of each id below 256 as packed counts; ids that are no kind count nothing.
constexpr auto kUnit = [] {
    std::array<PackedCounts, 256> unit{};
    for (int id = 0; id < kTileKindCount; ++id) unit[static_cast<std::size_t>(id)] = PackedCounts{1} << (4 * id);
    return unit;
}();

}  // namespace hand_count_detail

// One tile of `t` as packed counts: 0 for an id outside 0..9.
constexpr PackedCounts unit_of(TileId t) {
    const auto id = static_cast<std::uint32_t>(t);
    return id < hand_count_detail::kUnit.size() ? hand_count_detail::kUnit[id] : 0;
}

// Tiles counted in packed counts of at most fifteen tiles.
constexpr int total_of(PackedCounts packed) {
    return static_cast<int>((packed * 0x11'1111'1111ull) >> 36 & 0xF);
}

// Counts the tiles with ids 0..9; `counted` receives how many those were. Built in a register
// from a table: every judgement of a hand counts it, and counts kept in memory make each tile
// wait for the one before it.
template <std::size_t N>
constexpr PackedCounts pack_tiles(std::span<const TileId, N> tiles, int& counted) {
    static_assert(N <= 15, "a nibble holds fifteen tiles at most");
    PackedCounts packed = 0;
    for (const TileId t : tiles) packed += unit_of(t);
    counted = total_of(packed);
    return packed;
}

constexpr int packed_count(PackedCounts packed, int kind) {
    return static_cast<int>((packed >> (4 * kind)) & 0xF);
}

namespace hand_rank_detail {

constexpr int kRows = kRankedTiles + kTileKindCount;
constexpr auto kBinomial = [] {
    std::array<std::array<std::int32_t, kRankedTiles + 1>, kRows> c{};
    for (int n = 0; n < kRows; ++n) {
        c[n][0] = 1;
        for (int k = 1; k <= kRankedTiles && k <= n; ++k)
            c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
    }
    return c;
}();

// Rank of counts among all counts of their total: the combinatorial number system over the
// sorted tiles, tile i of kind t (i counted over the whole hand from 1) adding C(t + i - 1, i).
// kStep[kind][before][count] sums one kind's terms: `before` tiles of lower kinds, then `count`.
using Steps = std::array<std::array<std::int32_t, kRankedTiles + 1>, kRankedTiles + 1>;
constexpr auto kStep = [] {
    std::array<Steps, kTileKindCount> step{};
    for (int kind = 0; kind < kTileKindCount; ++kind) {
        for (int before = 0; before <= kRankedTiles; ++before) {
            std::int32_t sum = 0;
            for (int count = 1; before + count <= kRankedTiles; ++count) {
                const int i = before + count;
                sum += kBinomial[kind + i - 1][i];
                step[kind][before][count] = sum;
            }
        }
    }
    return step;
}();

// Two kinds at a time: kPairStep[pair][before << 8 | byte] for kinds 2 pair and 2 pair + 1,
// `byte` their two count nibbles as packed. Indexed by the packed byte itself, so that a rank
// takes a shift and a mask a pair and no second lookup. Sixteen rows of `before`, so that no
// word at all reads past the table; entries of more than nine tiles stay 0 and are never
// asked. Ranks stay below 48,620: 16 bits hold every entry.
constexpr int kPairs = kTileKindCount / 2;
constexpr auto kPairStep = [] {
    std::array<std::array<std::uint16_t, 16 * 256>, kPairs> step{};
    for (int pair = 0; pair < kPairs; ++pair) {
        for (int before = 0; before <= kRankedTiles; ++before) {
            for (int low = 0; before + low <= kRankedTiles; ++low) {
                for (int high = 0; before + low + high <= kRankedTiles; ++high) {
                    step[pair][(before << 8) | (high << 4) | low] = static_cast<std::uint16_t>(
                        kStep[2 * pair][before][low] + kStep[2 * pair + 1][before + low][high]);
                }
            }
        }
    }
    return step;
}();

}  // namespace hand_rank_detail

// Rank of packed counts of at most nine tiles among all counts with the same total: 0..48,619
// for nine tiles, 0..24,309 for eight.
constexpr int rank_of(PackedCounts packed) {
    using namespace hand_rank_detail;
    // Nibble k: tiles of kinds 0..k (no nibble carries: nine tiles at most). Moved up by 12
    // bits, pair p's tiles before it (nibble 2p - 1) sit just above the pair's own byte.
    const PackedCounts before = (packed * 0x11'1111'1111ull) << 12;
    int rank = kPairStep[0][packed & 0xFF];
    for (int pair = 1; pair < kPairs; ++pair) {
        const auto at = static_cast<std::size_t>(((before >> (8 * pair)) & 0xF00) |
                                                 ((packed >> (8 * pair)) & 0xFF));
        rank += kPairStep[static_cast<std::size_t>(pair)][at];
    }
    return rank;
}

}  // namespace mosaiq
