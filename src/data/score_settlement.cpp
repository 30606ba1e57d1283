// Score settlement of one won hand.
#include "data/score_settlement.h"

#include <algorithm>
#include <limits>

namespace mosaiq {

namespace {

// Turns a won hand into points in a fixed order: open-hand halving, bonuses, multiplier, dealer's
// increase, first-turn bonus, then the payments between seats. The divisions drop fractions, so
// reordering the steps can change the result. With valid seats the four deltas add up to the chip
// points, because chips are credited to the winner without being charged to another seat.
constexpr int kSeats = 4;

// Worked in 64 bits so that no input can overflow; results are clamped to 32 bits.
std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool valid_seat(std::int32_t seat) { return seat >= 0 && seat < kSeats; }

// Integer division truncates toward zero, so only an inexact positive quotient needs the step up:
// 100 / 3 gives 34.
std::int64_t ceil_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a > 0) == (b > 0)) ? q + 1 : q;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a > 0) != (b > 0)) ? q - 1 : q;
}

}  // namespace

SettlementResult ScoreSettlement::settle(const SettlementInput& in) const {
    SettlementResult out;

    std::int64_t base = in.hand_points;
    // Halved before the multiplier: an open hand of 25 becomes 12, and doubling then gives 24.
    if (in.open_hand == 1) base = base / 2;

    std::int64_t extras = 0;
    std::int64_t double_reach = 0;
    std::int64_t one_shot = 0;
    if (in.double_reach == 1) {
        extras = 20;
        double_reach = 20;
    }
    if (in.one_shot == 1) {
        one_shot = 10;
        extras += 10;
    }

    std::int64_t num = 1;
    std::int64_t den = 1;
    if (in.multiplier == 0.5) {
        den = 2;
    } else if (in.multiplier == 2.0) {
        num = 2;
    }
    // Multiplies before dividing; a multiplier other than exactly 0.5 or 2.0 leaves the value
    // unchanged.
    const auto scale = [&](std::int64_t x) { return x * num / den; };
    base = scale(base);
    extras = scale(extras);
    double_reach = scale(double_reach);
    one_shot = scale(one_shot);

    if (in.winner_seat == in.dealer_seat) {
        const auto dealer = [](std::int64_t x) { return x * 3 / 2; };
        base = dealer(base);
        extras = dealer(extras);
        double_reach = dealer(double_reach);
        one_shot = dealer(one_shot);
    }

    std::int64_t first_turn = 0;
    switch (in.first_turn_bonus) {
        case kTenhou: first_turn = 150; break;
        case kChiihou: first_turn = 100; break;
        case kRenhou: first_turn = 50; break;
        default: break;
    }
    // Added after the dealer's increase, so only the multiplier touches it: a dealer's 150 stays
    // 150, or becomes 300 when doubled.
    first_turn = scale(first_turn);
    extras += first_turn;

    const std::int64_t total = base + extras;
    const std::int64_t chips = std::int64_t{in.chip_count} * kReachChipPoints;
    out.hand_points = clamp32(base);
    out.chip_points = clamp32(chips);
    out.double_reach_points = clamp32(double_reach);
    out.one_shot_points = clamp32(one_shot);
    out.first_turn_points = clamp32(first_turn);

    const auto pay = [&](std::int32_t seat, std::int64_t delta) {
        if (valid_seat(seat)) out.seat_delta[seat] = clamp32(delta);
    };
    if (in.win_kind == kWinOnDiscard) {
        pay(in.winner_seat, total + chips);
        pay(in.loser_seat, -total);
    } else if (in.win_kind == kWinSelfDrawn) {
        if (in.winner_seat == in.dealer_seat) {
            // The three equal shares are rounded up: a total of 100 costs each seat 34, the winner
            // gets 102 plus chips, and the surplus is 2.
            const std::int64_t each = ceil_div(total, 3);
            for (int seat = 0; seat < kSeats; ++seat) {
                if (seat != in.winner_seat) pay(seat, -each);
            }
            pay(in.winner_seat, 3 * each + chips);
            out.tsumo_surplus = clamp32(3 * each - total);
        } else {
            // Each non-dealer pays two sevenths rounded down and the dealer pays the remainder, so
            // nothing is lost: 100 splits into 28, 28 and 44.
            const std::int64_t non_dealer = floor_div(2 * total, 7);
            for (int seat = 0; seat < kSeats; ++seat) {
                if (seat == in.winner_seat) continue;
                pay(seat, seat == in.dealer_seat ? -(total - 2 * non_dealer) : -non_dealer);
            }
            pay(in.winner_seat, total + chips);
        }
    }
    return out;
}

}  // namespace mosaiq
