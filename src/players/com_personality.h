// The computer players' per-character numbers: tenpai acceptance, favourite kinds, last
// resort and pon willingness.
#pragma once

#include <array>
#include <cstdint>

#include "data/tile_character_table.h"

namespace players {

inline constexpr int kMaxFavourites = 3;

struct ComPersonality {
    int accept_threshold = 50;     // % chance to take a tenpai discard
    int river_limit = -1;          // favourites count while the river holds no more than this
    std::array<mosaiq::CharacterId, kMaxFavourites> favourites{};   // 0 ends the list
    int last_resort_threshold = 50;   // %
    int pon_threshold = 5;            // %

    int favourite_count() const;
};

// The personality of a character; every value outside 1..9 gets the default one.
const ComPersonality& personality_of(mosaiq::CharacterId character);

}  // namespace players
