// The rules tables' process-wide state, kept in one place so tests can reset it.
#pragma once

#include <array>
#include <cstdint>

#include "data/tile_character_table.h"
#include "data/yaku_table.h"

namespace mosaiq {

// A yaku record reduced to what the judgement needs, built when the table loads.
struct YakuPlan {
    std::array<std::uint8_t, 9> kinds{};   // tile kinds with need > 0
    std::array<std::uint8_t, 9> needs{};   // need of each of those kinds
    std::uint8_t kind_count = 0;
    std::uint8_t free_places = 0;
    std::uint8_t any_places = 0;           // 0, 3 or 6 can match; other counts never do
    // The needs again for judging many plans against one hand at once: byte k - 1 holds
    // 0x80 + the need of kind k for kinds 1..8, the ninth kind apart. No place names the joker.
    std::uint64_t guarded_needs = 0x8080'8080'8080'8080ull;
    std::uint8_t ninth_need = 0;
};

struct RulesState {
    std::array<TileEntry, kTileKindCount> tiles{};
    std::array<YakuRecord, YakuTable::kMaxRecords> yaku{};
    std::array<YakuPlan, YakuTable::kMaxRecords> plans{};
    std::int32_t yaku_count = 0;
};

RulesState& rules_state();
// Changes whenever a load or clear changes the tile or yaku table and at every reset, so what
// was worked out from the tables can tell it is stale.
std::uint64_t rules_generation();
void bump_rules_generation();
// Back to the state at program start: kinds unfilled, no yaku.
void reset_rules_state();

}  // namespace mosaiq
