// Score settlement: one won hand turned into the four seats' point changes and a breakdown.
#pragma once

#include <array>
#include <cstdint>

namespace mosaiq {

inline constexpr std::int32_t kWinOnDiscard = 0;
inline constexpr std::int32_t kWinSelfDrawn = 1;   // any other win_kind: breakdown, no payments

inline constexpr std::int32_t kNoFirstTurnBonus = 0;
inline constexpr std::int32_t kTenhou = 1;   // "天和"
inline constexpr std::int32_t kChiihou = 2;  // "地和"
inline constexpr std::int32_t kRenhou = 3;   // "人和"

inline constexpr std::int32_t kReachChipPoints = 10;

// "No seat": the loser the match passes for a self-drawn win, where nobody single pays.
inline constexpr std::int32_t kNoLoserSeat = 5;

struct SettlementInput {
    std::int32_t winner_seat = 0;
    std::int32_t loser_seat = 0;       // read only for a win on a discard
    std::int32_t dealer_seat = 0;
    std::int32_t win_kind = kWinOnDiscard;
    std::int32_t hand_points = 0;      // not negative
    std::uint8_t open_hand = 0;        // flags count only when exactly 1
    std::uint8_t one_shot = 0;
    std::uint8_t double_reach = 0;
    std::int32_t chip_count = 0;
    std::int32_t first_turn_bonus = kNoFirstTurnBonus;
    double multiplier = 1.0;           // exactly 0.5 halves, exactly 2.0 doubles
};

struct SettlementResult {
    std::int32_t hand_points = 0;
    std::int32_t tsumo_surplus = 0;
    std::int32_t chip_points = 0;
    std::int32_t double_reach_points = 0;
    std::int32_t one_shot_points = 0;
    std::int32_t first_turn_points = 0;
    std::array<std::int32_t, 4> seat_delta{};   // seats 0..3, positive receives
};

// Stateless calculator. Seats must be 0..3 and, on a discard, the loser differs from the
// winner; other seat numbers are ignored rather than written out of range.
class ScoreSettlement {
public:
    SettlementResult settle(const SettlementInput& input) const;
};

}  // namespace mosaiq
