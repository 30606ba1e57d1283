// The strong computer player: expected points of each choice from the seat's own view.
#include "players/strong_player.h"

#include <algorithm>
#include <cmath>

namespace players {
namespace {

using mosaiq::kJoker;
using mosaiq::kTileKindCount;
using mosaiq::TileMask;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

constexpr int kCopiesPerKind = 9;
// Share of the other seats' discards that could still reach us: the seat between may pon or
// win first, and late in a hand the discards are fewer than the draws.
constexpr double kDiscardReach = 0.6;
// How soon a wait must come in to count: a go-around survives at one chance in ten. Hands
// against these opponents end fast, so speed beats a far-off bigger hand (self-play settled
// this: from 0.15 to 0.9 first places rose from 43 % to 47 %).
constexpr double kHandEndsPerTurn = 0.9;
// A reach, once made, is seen through to the hand's end: its chance is the real one, with a
// hand ending in about six go-arounds.
constexpr double kReachHandEndsPerTurn = 0.15;
// Kinds a seat in reach waits on, on average (a set-of-three wait often takes two kinds).
constexpr double kWaitsPerReach = 1.6;
// What a deal-in costs, before the dealer's share: a typical winning hand of the table.
constexpr double kDealInCost = 60.0;
// A kind nobody has left unseen can still be a wait only through a named pattern.
constexpr double kDeadKindRisk = 0.25;
// How much a hand far from winning gains from its shape alone, per point of shape.
constexpr double kShapeWeight = 0.05;
constexpr double kDealerShare = 1.5;
constexpr double kOpenShare = 0.5;
// Reach: the win's extra for a first-go-around reach, and the one-shot bonus.
constexpr double kOneShotBonus = 10.0;
constexpr double kDoubleReachBonus = 20.0;
constexpr int kOneShotDraws = 1;
// Pon even when the open hand looks a little less: the call also wins a turn, which the
// hand's value does not show.
constexpr double kPonMargin = 0.9;

// The waits' bit of a kind, as the tile table numbers them.
constexpr TileMask mask_of(TileId k) {
    return k == kJoker ? mosaiq::kJokerMask : static_cast<TileMask>(1u << (k - 1));
}
bool in_mask(TileId k, TileMask m) { return (mask_of(k) & m) != 0; }

bool reaching(const SeatRecord& r) {
    return r.reach_state == kReach || r.reach_state == kDoubleReach;
}

int total(const TileCounts& c) {
    int n = 0;
    for (const int v : c) n += v;
    return n;
}

// Sets of three already held count most, pairs next, a lone joker stands in anywhere.
double shape(const TileCounts& held) {
    double s = 0.0;
    for (int k = mosaiq::kFirstKind; k <= mosaiq::kLastKind; ++k) {
        const int c = held[at(k)];
        s += c >= 3 ? 3.0 : c == 2 ? 1.5 : 0.0;
    }
    return s + 2.0 * held[at(kJoker)];
}

}  // namespace

TileCounts unseen_counts(const Table& table, int seat) {
    TileCounts unseen{};
    unseen.fill(kCopiesPerKind);
    unseen[at(kJoker)] = 1;
    const auto seen = [&](TileId t) {
        if (valid_tile_kind(t) && unseen[at(t)] > 0) --unseen[at(t)];
    };
    for (int s = 0; s < kSeatCount; ++s) {
        const SeatRecord& r = table.seats[at(s)];
        for (int i = 0; i < std::clamp(r.meld_count, 0, kMeldSlots); ++i) seen(r.melds[at(i)].tile);
        for (int i = 0; i < std::clamp(r.river_count, 0, kRiverSlots); ++i) {
            if (r.river[at(i)].claimed == 0) seen(r.river[at(i)].tile);
        }
        if (s != seat) continue;
        for (int i = 0; i < std::clamp(r.hand_count, 0, kHandSlots); ++i) seen(r.hand[at(i)].tile);
    }
    return unseen;
}

bool could_wait_on(const SeatRecord& r, TileId kind) {
    if (kind == kJoker || !valid_tile_kind(kind)) return false;
    for (int i = r.reach_discard_index + 1; i < std::clamp(r.river_count, 0, kRiverSlots); ++i) {
        if (r.river[at(i)].tile == kind) return false;
    }
    return true;
}

bool passed_since_reach(const Table& table, int reaching, TileId kind) {
    const SeatRecord& r = table.seats[at(reaching)];
    if (!could_wait_on(r, kind)) return true;
    // A river place beyond the reach's own was filled after it, by a seat that would have
    // been won on had the tile been a wait (calls aside).
    for (int s = 0; s < kSeatCount; ++s) {
        if (s == reaching) continue;
        const SeatRecord& o = table.seats[at(s)];
        for (int i = r.reach_discard_index + 1; i < std::clamp(o.river_count, 0, kRiverSlots); ++i) {
            if (o.river[at(i)].tile == kind) return true;
        }
    }
    return false;
}

StrongPlayer::StrongPlayer(const Table& table, int seat) : table_(table), seat_(seat) {
    if (!valid_seat(seat)) return;
    const SeatRecord& me = table.seats[at(seat)];
    unseen_ = unseen_counts(table, seat);
    unseen_total_ = std::max(1, total(unseen_));
    const int wall_left = std::max(0, mosaiq::kWallSize - table.wall.drawn_count);
    draws_left_ = (wall_left + kSeatCount - 1) / kSeatCount;
    for (int i = 0; i < std::clamp(me.hand_count, 0, kHandSlots); ++i) {
        const TileId t = me.hand[at(i)].tile;
        if (!valid_tile_kind(t)) continue;
        ++held_[at(t)];
        ++free_[at(t)];
    }
    for (int i = 0; i < std::clamp(me.meld_count, 0, kMeldSlots); ++i) {
        const TileId t = me.melds[at(i)].tile;
        if (valid_tile_kind(t)) ++held_[at(t)];
    }
    held_total_ = total(held_);
    open_ = me.meld_count > 0;
    dealer_ = me.is_dealer != 0;
    for (int s = 0; s < kSeatCount; ++s) reaching_[at(s)] = s != seat && reaching(table.seats[at(s)]);
}

int StrongPlayer::live_count(TileMask waits) const {
    int live = 0;
    for (TileId k = 0; k < kTileKindCount; ++k) {
        if (in_mask(k, waits)) live += unseen_[at(k)];
    }
    return live;
}

double StrongPlayer::win_chance(int live, int live_on_discards, double ends_per_turn) const {
    const double miss_draw = 1.0 - static_cast<double>(live) / unseen_total_;
    const double miss_discard = 1.0 - static_cast<double>(live_on_discards) / unseen_total_;
    const double per_turn =
        1.0 - miss_draw * std::pow(miss_discard, kDiscardReach * (kSeatCount - 1));
    return over_turns(per_turn, ends_per_turn);
}

double StrongPlayer::over_turns(double per_turn, double ends_per_turn) const {
    // Each go-around the hand may end at another seat's win first.
    const double go_on = (1.0 - per_turn) * (1.0 - ends_per_turn);
    if (go_on >= 1.0) return 0.0;
    return per_turn * (1.0 - std::pow(go_on, draws_left_)) / (1.0 - go_on);
}

double StrongPlayer::worth(const TileCounts& nine, bool open) const {
    double v = mosaiq::YakuTable{}.value_of_counts(nine);
    if (open) v *= kOpenShare;
    if (dealer_) v *= kDealerShare;
    return v;
}

double StrongPlayer::wait_value(const TileCounts& eight, TileMask waits, bool open) const {
    int live = 0;
    int on_discards = 0;
    double sum = 0.0;
    TileCounts nine = eight;
    for (TileId k = 0; k < kTileKindCount; ++k) {
        const int n = unseen_[at(k)];
        if (n == 0 || !in_mask(k, waits)) continue;
        ++nine[at(k)];
        sum += n * worth(nine, open);
        --nine[at(k)];
        live += n;
        if (k != kJoker) on_discards += n;
    }
    if (live == 0) return 0.0;
    return win_chance(live, on_discards, kHandEndsPerTurn) * sum / live;
}

double StrongPlayer::one_draw_value(const TileCounts& eight, const TileCounts& free, bool open) const {
    const mosaiq::YakuTable yaku;
    double gain = 0.0;
    int improving = 0;
    TileCounts nine = eight;
    TileCounts hand = free;
    for (TileId d = 0; d < kTileKindCount; ++d) {
        const int n = unseen_[at(d)];
        if (n == 0) continue;
        ++nine[at(d)];
        ++hand[at(d)];
        double best = worth(nine, open);
        if (best == 0.0) {
            const std::uint16_t leaves = yaku.tenpai_discards(nine);
            for (TileId k = 0; k < kTileKindCount && leaves != 0; ++k) {
                if ((leaves >> k & 1u) == 0 || hand[at(k)] == 0) continue;
                const mosaiq::WaitResult w = yaku.analyse_waits_without(nine, k);
                --nine[at(k)];
                best = std::max(best, wait_value(nine, w.waits, open));
                ++nine[at(k)];
            }
        }
        if (best > 0.0) {
            gain += n * best;
            improving += n;
        }
        --nine[at(d)];
        --hand[at(d)];
    }
    if (improving == 0) return 0.0;
    // The chance to draw one of them in the draws left, times what such a draw is worth.
    const double q = static_cast<double>(improving) / unseen_total_;
    return over_turns(q, kHandEndsPerTurn) * gain / improving;
}

double StrongPlayer::keep_value(const TileCounts& held, const TileCounts& free, bool open) const {
    const mosaiq::WaitResult w = mosaiq::YakuTable{}.analyse_waits(
        [&] {
            std::array<TileId, 8> eight{};
            std::size_t i = 0;
            for (TileId k = 0; k < kTileKindCount; ++k) {
                for (int c = 0; c < held[at(k)] && i < eight.size(); ++c) eight[i++] = k;
            }
            for (; i < eight.size(); ++i) eight[i] = mosaiq::kNoTile;
            return eight;
        }());
    const double base = w.tenpai == 1 ? wait_value(held, w.waits, open)
                                      : one_draw_value(held, free, open);
    return base + kShapeWeight * shape(held);
}

double StrongPlayer::deal_in_risk(TileId kind) const {
    double risk = 0.0;
    for (int s = 0; s < kSeatCount; ++s) {
        if (!reaching_[at(s)]) continue;
        const SeatRecord& r = table_.seats[at(s)];
        if (passed_since_reach(table_, s, kind)) continue;
        int open_kinds = 0;
        int open_unseen = 0;
        for (TileId k = mosaiq::kFirstKind; k <= mosaiq::kLastKind; ++k) {
            if (passed_since_reach(table_, s, k)) continue;
            ++open_kinds;
            open_unseen += unseen_[at(k)];
        }
        // A wait is likelier on a kind of which many copies may lie in the reaching hand.
        const double share = open_unseen > 0 ? static_cast<double>(unseen_[at(kind)]) * open_kinds / open_unseen
                                             : 1.0;
        double p = std::min(0.6, kWaitsPerReach / std::max(1, open_kinds) * share);
        if (unseen_[at(kind)] == 0) p = kWaitsPerReach / std::max(1, open_kinds) * kDeadKindRisk;
        risk += p * kDealInCost * (r.is_dealer != 0 ? kDealerShare : 1.0);
    }
    return risk;
}

double StrongPlayer::discard_value(TileId kind) const {
    TileCounts held = held_;
    TileCounts free = free_;
    --held[at(kind)];
    --free[at(kind)];
    return keep_value(held, free, open_) - deal_in_risk(kind);
}

int StrongPlayer::position_of(TileId kind) const {
    const SeatRecord& me = table_.seats[at(seat_)];
    // The last such tile: most often the one just drawn.
    for (int i = std::clamp(me.hand_count, 0, kHandSlots) - 1; i >= 0; --i) {
        if (me.hand[at(i)].tile == kind) return i;
    }
    return kNoIndex;
}

int StrongPlayer::choose_discard() const {
    if (!valid_seat(seat_) || held_total_ != kHandSlots) return kNoIndex;
    const SeatRecord& me = table_.seats[at(seat_)];
    TileId best = mosaiq::kNoTile;
    double best_value = 0.0;
    for (int pass = 0; pass < 2 && best == mosaiq::kNoTile; ++pass) {
        for (TileId k = 0; k < kTileKindCount; ++k) {
            // A locked kind only when every kind held is locked.
            if (free_[at(k)] == 0 || (pass == 0 && me.discard_locks[at(k)] == 1)) continue;
            const double v = discard_value(k);
            if (best == mosaiq::kNoTile || v > best_value) {
                best = k;
                best_value = v;
            }
        }
    }
    return best == mosaiq::kNoTile ? kNoIndex : position_of(best);
}

int StrongPlayer::reach_discard() const {
    if (!valid_seat(seat_) || held_total_ != kHandSlots) return kNoIndex;
    const std::uint16_t leaves = mosaiq::YakuTable{}.tenpai_discards(held_);
    TileId best = mosaiq::kNoTile;
    double best_value = 0.0;
    for (TileId k = 0; k < kTileKindCount; ++k) {
        if (free_[at(k)] == 0 || (leaves >> k & 1u) == 0) continue;
        const double v = discard_value(k);
        if (best == mosaiq::kNoTile || v > best_value) {
            best = k;
            best_value = v;
        }
    }
    return best == mosaiq::kNoTile ? kNoIndex : position_of(best);
}

bool StrongPlayer::wants_reach() const {
    const int p = reach_discard();
    if (p == kNoIndex) return false;
    const SeatRecord& me = table_.seats[at(seat_)];
    if (me.points < kReachCost || open_ || draws_left_ < 2) return false;
    // The reach discard must be the one the seat would throw anyway.
    if (me.hand[at(p)].tile != me.hand[at(choose_discard())].tile) return false;
    const mosaiq::WaitResult w = mosaiq::YakuTable{}.analyse_waits_without(held_, me.hand[at(p)].tile);
    int live = 0;
    int on_discards = 0;
    for (TileId k = 0; k < kTileKindCount; ++k) {
        if (!in_mask(k, w.waits)) continue;
        live += unseen_[at(k)];
        if (k != kJoker) on_discards += unseen_[at(k)];
    }
    const double chance = win_chance(live, on_discards, kReachHandEndsPerTurn);
    const double first = static_cast<double>(live) / unseen_total_;
    const double one_shot = 1.0 - std::pow(1.0 - first, kOneShotDraws);
    int pot = 0;
    for (const SeatRecord& r : table_.seats) pot += reaching(r) ? 1 : 0;
    const bool first_discard = me.river_count == 0;
    // The chip comes back with a win, with every other chip on the table and the bonuses.
    const double gain = chance * (kReachCost * (1 + pot) + (first_discard ? kDoubleReachBonus : 0.0)) +
                        one_shot * kOneShotBonus - kReachCost;
    return gain > 0.0;
}

bool StrongPlayer::wants_pon(TileId tile) const {
    if (!valid_seat(seat_) || !valid_tile_kind(tile) || tile == kJoker || free_[at(tile)] < 2 ||
        held_total_ != kHandSlots - 1)
        return false;
    const double keep = keep_value(held_, free_, open_);
    TileCounts held = held_;
    TileCounts free = free_;
    ++held[at(tile)];
    free[at(tile)] -= 2;   // the called set is laid open
    double best = 0.0;
    for (TileId k = 0; k < kTileKindCount; ++k) {
        if (free[at(k)] == 0) continue;
        --held[at(k)];
        --free[at(k)];
        best = std::max(best, keep_value(held, free, true) - deal_in_risk(k));
        ++held[at(k)];
        ++free[at(k)];
    }
    return best > keep * kPonMargin && best > 0.0;
}

}  // namespace players
