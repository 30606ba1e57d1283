// The record that defines one match: per seat the character and deck, then the
// kind of battle and the stage. The screens fill it; the match receives a copy.
#pragma once

#include <array>
#include <cstdint>

#include "data/spell_card_catalogue.h"

namespace match {

inline constexpr int kSettingsSeats = 4;
inline constexpr std::int32_t kFreeBattle = 5;  // no quota; the only kind the title produces
inline constexpr int kDefaultDeckSize = 6;

// Who plays a computer seat: the game's own players, or the strong ones that weigh every
// choice by the points it is expected to bring. Kept beside the settings, by seat position.
inline constexpr std::int32_t kNormalPlayer = 0;
inline constexpr std::int32_t kStrongPlayer = 1;
using SeatPlayers = std::array<std::int32_t, kSettingsSeats>;

struct SeatSettings {
    std::int32_t character = 0;
    std::array<std::int32_t, mosaiq::kCardCount> card_count{};
    std::int32_t deck_size = 0;

    bool operator==(const SeatSettings&) const = default;
};

// 106 signed 32-bit values in this order; the layout is what the screens write
// into.
struct MatchSettings {
    std::array<SeatSettings, kSettingsSeats> seats{};
    std::int32_t battle_kind = 0;
    std::int32_t stage = 0;

    bool operator==(const MatchSettings&) const = default;
};
static_assert(sizeof(MatchSettings) == 106 * sizeof(std::int32_t));

}  // namespace match
