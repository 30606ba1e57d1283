// The quota a match may carry: the placing the human must reach and the yaku to win with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "match/match_states.h"

namespace match {

// Battle kinds 0..4 carry a quota; every other kind plays without one.
constexpr bool has_quota(int battle_kind) { return battle_kind >= 0 && battle_kind <= 4; }

struct Quota {
    std::uint8_t yaku_done = 0;
    std::string yaku_name;  // empty: no yaku to win with
    // The first six tiles dealt to the human while the yaku is open; 255 where none.
    std::array<TileId, 9> tiles{mosaiq::kNoTile, mosaiq::kNoTile, mosaiq::kNoTile,
                                mosaiq::kNoTile, mosaiq::kNoTile, mosaiq::kNoTile,
                                mosaiq::kNoTile, mosaiq::kNoTile, mosaiq::kNoTile};
    std::uint8_t rank_done = 0;
    std::int32_t rank = 0;       // the placing to reach, 1..3; 0 without a quota
    std::string_view rank_text;  // the panel's first line; empty without a quota

    // The quota of a battle kind; one without a quota is met from the start.
    static Quota of(int battle_kind);
    bool met() const { return yaku_done == 1 && rank_done == 1; }
    // The panel's second line; empty without a yaku.
    std::string yaku_line() const;
};

}  // namespace match
