// The strong computer player: expected points of each choice from the seat's own view.
#include "players/strong_player.h"

#include <algorithm>
#include <cmath>

#include "data/rules_state.h"
#include "data/spell_card_catalogue.h"
#include "players/strong_outlook.h"

namespace players {
namespace {

using mosaiq::kJoker;
using mosaiq::kTileKindCount;
using mosaiq::TileMask;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

constexpr int kCopiesPerKind = 9;
// What a deal-in costs, before the dealer's share: a reaching seat's win on us averages about
// a hundred points in self-play.
constexpr double kDealInCost = 100.0;
// Seats not in reach: how likely each is to be waiting already, per tile in its river, and
// how much that weighs against a reach.
constexpr double kSilentRisk = 0.5;
constexpr double kSilentWaitingPerDiscard = 0.05;
constexpr double kMostSilentWaiting = 0.5;
// A kind a seat threw before its reach (or at all, when it has not reached) was a lone tile
// then: waiting on it now is far less likely (self-play: deal-ins 11 % to 8.5 %).
constexpr double kThrownBeforeShare = 0.3;
// A kind nobody has left unseen can still be a wait only through a named pattern.
constexpr double kDeadKindRisk = 0.25;
// Kinds a seat in reach waits on, on average (a set-of-three wait often takes two kinds).
constexpr double kWaitsPerReach = 1.6;
constexpr double kDealerShare = 1.5;
constexpr double kOpenShare = 0.5;   // an open hand is paid half
// Reach: the one-shot and the first-go-around bonuses, and what a reach must gain over
// staying silent. Its discards to come are weighed already, so self-play favoured a reach
// even a little short of the silent hand (the chips the others pay it back in cards).
constexpr double kOneShotBonus = 10.0;
constexpr double kDoubleReachBonus = 20.0;
constexpr double kReachMargin = -5.0;
// Pon only when the open hand is clearly worth more: an open hand cannot reach, and pons
// at parity placed the seat worse (pons in 28 % of hands, 50 % first; in 13 %, 51 %).
constexpr double kPonMargin = 1.2;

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

void StrongPlayer::prepare() { (void)HandOutlook::current(); }

StrongPlayer::StrongPlayer(const Table& table, int seat) : table_(table), seat_(seat) {
    if (!valid_seat(seat)) return;
    const SeatRecord& me = table.seats[at(seat)];
    unseen_ = unseen_counts(table, seat);
    unseen_total_ = std::max(1, total(unseen_));
    const int wall_left = std::max(0, mosaiq::kWallSize - table.wall.drawn_count);
    draws_left_ = wall_left / kSeatCount;   // after this turn: the other three draw first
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
    for (int s = 0; s < kSeatCount; ++s) {
        const SeatRecord& r = table.seats[at(s)];
        // A reaching seat whose wins are broken, or a river nobody may win on, deals no loss.
        reaching_[at(s)] = s != seat && reaching(r) && r.card_state[at(mosaiq::card::kRainbowSnap)] != 1 &&
                           me.card_state[at(mosaiq::card::kLockdown)] != 1;
        silent_[at(s)] = s != seat && !reaching(r) && r.card_state[at(mosaiq::card::kRainbowSnap)] != 1 &&
                         me.card_state[at(mosaiq::card::kLockdown)] != 1;
        if (silent_[at(s)]) {
            std::uint16_t thrown = 0;
            for (int i = 0; i < std::clamp(r.river_count, 0, kRiverSlots); ++i) {
                if (valid_tile_kind(r.river[at(i)].tile)) thrown = static_cast<std::uint16_t>(thrown | 1u << r.river[at(i)].tile);
            }
            thrown_before_[at(s)] = thrown;
        }
        if (!reaching_[at(s)]) continue;
        std::uint16_t safe = 1u << kJoker;
        for (TileId k = mosaiq::kFirstKind; k <= mosaiq::kLastKind; ++k) {
            if (passed_since_reach(table, s, k)) safe = static_cast<std::uint16_t>(safe | 1u << k);
        }
        safe_[at(s)] = safe;
        std::uint16_t before = 0;
        for (int i = 0; i < std::min(r.reach_discard_index + 1, std::clamp(r.river_count, 0, kRiverSlots)); ++i) {
            if (valid_tile_kind(r.river[at(i)].tile)) before = static_cast<std::uint16_t>(before | 1u << r.river[at(i)].tile);
        }
        thrown_before_[at(s)] = before;
    }

}

int StrongPlayer::live_count(TileMask waits) const {
    int live = 0;
    for (TileId k = 0; k < kTileKindCount; ++k) {
        if (in_mask(k, waits)) live += unseen_[at(k)];
    }
    return live;
}

double StrongPlayer::scale(bool open) const {
    return (open ? kOpenShare : 1.0) * (dealer_ ? kDealerShare : 1.0);
}

double StrongPlayer::keep_value(const TileCounts& held, const TileCounts& free, bool open) const {
    const HandOutlook& outlook = HandOutlook::current();
    const int h = HandOutlook::rank(held);
    if (h == HandOutlook::kNone || total(held) != kHandSlots - 1) return 0.0;
    const double unseen = unseen_total_;
    // A win on another seat's discard during the go-around, on the copies still unseen.
    double hit = 0.0;
    double gain = 0.0;
    for (TileId k = mosaiq::kFirstKind; k <= mosaiq::kLastKind; ++k) {
        if (unseen_[at(k)] == 0) continue;
        const int w = outlook.with(h, k);
        if (!outlook.wins(w)) continue;
        const double p = unseen_[at(k)] / unseen;
        hit += p;
        gain += p * outlook.worth(w);
    }
    const double take = std::min(0.95, double{HandOutlook::kDiscardsToWin} * hit);
    const double on_discard = hit > 0.0 ? take * gain / hit : 0.0;
    double next = 0.0;
    if (draws_left_ > 0) {
        for (TileId d = 0; d < kTileKindCount; ++d) {
            if (unseen_[at(d)] == 0) continue;
            const int nine = outlook.with(h, d);
            double v = 0.0;
            if (!open || outlook.wins(nine)) {
                v = outlook.after_draw(nine, draws_left_ - 1);
            } else {
                // An open hand may only throw what is not laid down.
                for (TileId k = 0; k < kTileKindCount; ++k) {
                    if (free[at(k)] == 0 && k != d) continue;
                    const std::uint16_t e = outlook.without(nine, k);
                    if (e != HandOutlook::kNone) v = std::max(v, double{outlook.after_discard(e, draws_left_ - 1)});
                }
            }
            next += unseen_[at(d)] / unseen * v;
        }
    }
    return scale(open) * (on_discard + (1.0 - take) * (1.0 - double{HandOutlook::kEndsPerGoAround}) * next);
}

double StrongPlayer::locked_chance(const TileCounts& eight, TileMask waits, double& worth) const {
    const HandOutlook& outlook = HandOutlook::current();
    const int h = HandOutlook::rank(eight);
    worth = 0.0;
    if (h == HandOutlook::kNone) return 0.0;
    int live = 0;
    int on_discards = 0;
    double sum = 0.0;
    for (TileId k = 0; k < kTileKindCount; ++k) {
        const int n = unseen_[at(k)];
        if (n == 0 || !in_mask(k, waits)) continue;
        const int w = outlook.with(h, k);
        if (!outlook.wins(w)) continue;
        sum += n * double{outlook.worth(w)};
        live += n;
        if (k != kJoker) on_discards += n;
    }
    if (live == 0) return 0.0;
    worth = sum / live;
    const double draw = static_cast<double>(live) / unseen_total_;
    const double take = std::min(0.95, double{HandOutlook::kDiscardsToWin} * on_discards / unseen_total_);
    // Discards first, then each own draw, the hand ending elsewhere between go-arounds.
    double chance = take;
    double still = (1.0 - take);
    for (int i = 0; i < draws_left_; ++i) {
        still *= 1.0 - double{HandOutlook::kEndsPerGoAround};
        chance += still * draw;
        still *= 1.0 - draw;
        chance += still * take;
        still *= 1.0 - take;
    }
    return chance;
}

double StrongPlayer::deal_in_risk(TileId kind) const {
    double risk = reach_risk(kind);
    if (kind == kJoker) return risk;
    for (int s = 0; s < kSeatCount; ++s) {
        if (!silent_[at(s)]) continue;
        // A seat that has not reached may be waiting all the same, more so the longer its
        // river; on a kind the more of it is unseen.
        const SeatRecord& r = table_.seats[at(s)];
        const double waiting = std::min(kMostSilentWaiting, kSilentWaitingPerDiscard * r.river_count);
        const double thrown = (thrown_before_[at(s)] >> kind & 1u) != 0 ? kThrownBeforeShare : 1.0;
        risk += kSilentRisk * waiting * thrown * kWaitsPerReach * unseen_[at(kind)] / unseen_total_ * kDealInCost *
                (r.is_dealer != 0 ? kDealerShare : 1.0);
    }
    return risk;
}

double StrongPlayer::reach_risk(TileId kind) const {
    double risk = 0.0;
    for (int s = 0; s < kSeatCount; ++s) {
        if (!reaching_[at(s)]) continue;
        const std::uint16_t safe = safe_[at(s)];
        if ((safe >> kind & 1u) != 0) continue;
        int open_kinds = 0;
        int open_unseen = 0;
        for (TileId k = mosaiq::kFirstKind; k <= mosaiq::kLastKind; ++k) {
            if ((safe >> k & 1u) != 0) continue;
            ++open_kinds;
            open_unseen += unseen_[at(k)];
        }
        // A wait is likelier on a kind of which many copies may lie in the reaching hand,
        // and less likely on one the seat threw before its reach: a lone tile then.
        double share = open_unseen > 0 ? static_cast<double>(unseen_[at(kind)]) * open_kinds / open_unseen : 1.0;
        if ((thrown_before_[at(s)] >> kind & 1u) != 0) share *= kThrownBeforeShare;
        double p = std::min(0.6, kWaitsPerReach / std::max(1, open_kinds) * share);
        if (unseen_[at(kind)] == 0) p = kWaitsPerReach / std::max(1, open_kinds) * kDeadKindRisk;
        risk += p * kDealInCost * (table_.seats[at(s)].is_dealer != 0 ? kDealerShare : 1.0);
    }
    return risk;
}

double StrongPlayer::discard_value(TileId kind) const {
    return keep_after(kind) - deal_in_risk(kind);
}

namespace {

// One turn asks the same discards again and again (the discard itself, reach, each card):
// what keeping the rest is worth depends only on what this key holds, so it is kept.
struct KeepKey {
    TileCounts held{};
    TileCounts free{};
    TileCounts unseen{};
    int draws = 0;
    bool dealer = false;
    bool open = false;
    std::uint64_t generation = 0;
    bool operator==(const KeepKey&) const = default;
};

struct KeepMemo {
    KeepKey key;
    std::array<double, kTileKindCount> value{};
    std::uint16_t known = 0;   // bit k: value[k] is worked out
    bool used = false;
};

constexpr std::size_t kMemoSlots = 8;
thread_local std::array<KeepMemo, kMemoSlots> memos;
thread_local std::size_t next_memo = 0;

}  // namespace

double StrongPlayer::keep_after(TileId kind) const {
    KeepKey key{held_, free_, unseen_, draws_left_, dealer_, open_, mosaiq::rules_generation()};
    KeepMemo* memo = nullptr;
    for (KeepMemo& m : memos) {
        if (m.used && m.key == key) {
            memo = &m;
            break;
        }
    }
    if (memo == nullptr) {
        memo = &memos[next_memo];
        next_memo = (next_memo + 1) % kMemoSlots;
        *memo = KeepMemo{key, {}, 0, true};
    }
    if ((memo->known >> kind & 1u) == 0) {
        TileCounts held = held_;
        TileCounts free = free_;
        --held[at(kind)];
        --free[at(kind)];
        memo->value[at(kind)] = keep_value(held, free, open_);
        memo->known = static_cast<std::uint16_t>(memo->known | 1u << kind);
    }
    return memo->value[at(kind)];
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
    if (valid_seat(seat_) && held_total_ == kHandSlots + 1) return choose_from_ten();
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
    if (leaves != 0 && reach_card_ahead()) return card_reach_discard(leaves);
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
    if (me.points < kReachCost || open_ || draws_left_ < 1) return false;
    const TileId thrown = me.hand[at(p)].tile;
    TileCounts eight = held_;
    --eight[at(thrown)];
    const mosaiq::WaitResult w = mosaiq::YakuTable{}.analyse_waits_without(held_, thrown);
    double worth = 0.0;
    const double chance = locked_chance(eight, w.waits, worth);
    int pot = 0;
    for (const SeatRecord& r : table_.seats) pot += reaching(r) ? 1 : 0;
    const double dealer = dealer_ ? kDealerShare : 1.0;
    // Within the go-around: the discards after the reach, then the seat's own next draw.
    const double draw = static_cast<double>(live_count(w.waits)) / unseen_total_;
    const double one_shot = std::min(1.0, draw * (1.0 + double{HandOutlook::kDiscardsToWin}));
    const bool first_discard = me.river_count == 0;
    // The chip comes back with a win, with every other chip on the table and the bonuses;
    // staying silent keeps the hand free to grow into a better one.
    const double reach = chance * (scale(false) * worth + kReachCost * (1 + pot) +
                                   (first_discard ? kDoubleReachBonus * dealer : 0.0)) +
                         one_shot * kOneShotBonus * dealer - kReachCost - deal_in_risk(thrown);
    // In reach every later discard is the tile drawn: no folding against the others.
    double blind = 0.0;
    for (TileId k = mosaiq::kFirstKind; k <= mosaiq::kLastKind; ++k) blind += unseen_[at(k)] * deal_in_risk(k);
    const double go_on = 1.0 - double{HandOutlook::kEndsPerGoAround};
    const double later = go_on * (1.0 - std::pow(go_on, draws_left_)) / (1.0 - go_on);
    const double reach_after = reach - later * blind / unseen_total_;
    double silent = discard_value(thrown);
    for (TileId k = 0; k < kTileKindCount; ++k) {
        if (free_[at(k)] > 0 && me.discard_locks[at(k)] != 1) silent = std::max(silent, discard_value(k));
    }
    return reach_after > silent + kReachMargin;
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
