// The strong player's card moves: what a swap, a redraw, a harvest or a stolen pon would
// bring, weighed on the outlook against the turn played without the card.
#include <algorithm>

#include "data/spell_card_catalogue.h"
#include "players/strong_outlook.h"
#include "players/strong_player.h"

namespace players {
namespace {

using mosaiq::kJoker;
using mosaiq::kTileKindCount;

// Values the card moves by editing a copy of the held tile counts, looking up the resulting hand
// in HandOutlook and comparing it with the hand as it stands. The swap, redraw, harvest and steal
// searches return a Move with the gain over the present nine tiles and the positions the card
// needs. The two discard choosers return a hand position instead and also subtract the risk of
// dealing in. All of them rely on held_, free_ and draws_left_ describing the current turn, and
// they change neither those nor the table.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

bool in_force(const SeatRecord& r, CardId card) { return r.card_state[at(card)] == 1; }

}  // namespace

double StrongPlayer::outlook_of_nine(const TileCounts& nine, bool open) const {
    return nine_value(nine, open, draws_left_);
}

// A winning nine counts in full, as it needs no discard; otherwise the best eight left after one
// discard sets the value. The counts must total nine: rank() also accepts eight tiles, but numbers
// them separately, so the lookups here would read another hand. Counts that rank() refuses are
// worth 0.
double StrongPlayer::nine_value(const TileCounts& nine, bool open, int draws) const {
    const HandOutlook& outlook = HandOutlook::current();
    const int n = HandOutlook::rank(nine);
    if (n == HandOutlook::kNone) return 0.0;
    if (outlook.wins(n)) return scale(open) * outlook.worth(n);
    double best = 0.0;
    for (TileId k = 0; k < kTileKindCount; ++k) {
        const std::uint16_t e = outlook.without(n, k);
        // kNone marks a kind the hand does not hold. The draw count can arrive negative, since
        // harvest() subtracts two from it.
        if (e != HandOutlook::kNone) best = std::max(best, double{outlook.after_discard(e, std::max(0, draws))});
    }
    return scale(open) * best;
}

// Tries each tile the seat can give up against each kind lying free in a river. Tiles of one kind
// are equal in value, so one source per kind is enough, found in seat order and then river order.
StrongPlayer::Move StrongPlayer::best_swap() const {
    Move best;
    if (!valid_seat(seat_) || held_total_ != kHandSlots) return best;
    // The first free river tile of each kind, wherever it may be taken.
    std::array<int, kTileKindCount> seat_of{};
    std::array<int, kTileKindCount> index_of{};
    seat_of.fill(kNoSeat);
    for (int s = 0; s < kSeatCount; ++s) {
        const SeatRecord& r = table_.seats[at(s)];
        // Lockdown closes a seat's river to the other seats, while the seat may still take from
        // its own.
        if (s != seat_ && in_force(r, mosaiq::card::kLockdown)) continue;
        for (int i = 0; i < std::clamp(r.river_count, 0, kRiverSlots); ++i) {
            const TileSlot& t = r.river[at(i)];
            if (t.claimed != 0 || !valid_tile_kind(t.tile) || seat_of[at(t.tile)] != kNoSeat) continue;
            seat_of[at(t.tile)] = s;
            index_of[at(t.tile)] = i;
        }
    }
    const double now = outlook_of_nine(held_, open_);
    for (TileId h = 0; h < kTileKindCount; ++h) {
        if (free_[at(h)] == 0) continue;
        for (TileId r = 0; r < kTileKindCount; ++r) {
            if (r == h || seat_of[at(r)] == kNoSeat) continue;
            TileCounts nine = held_;
            --nine[at(h)];
            ++nine[at(r)];
            const double gain = outlook_of_nine(nine, open_) - now;
            // A strict comparison, so among equal gains the first pair found stays.
            if (gain > best.gain) best = {gain, position_of(h), seat_of[at(r)], index_of[at(r)]};
        }
    }
    return best;
}

// Averages the outlook over the tiles that could come, weighted by how many of each are unseen.
// With three unseen tiles leading to 10 and one leading to 30, the average is 60 / 4 = 15; against
// a present value of 12 the gain is 3.
StrongPlayer::Move StrongPlayer::best_redraw() const {
    Move best;
    if (!valid_seat(seat_) || held_total_ != kHandSlots) return best;
    const double now = outlook_of_nine(held_, open_);
    for (TileId h = 0; h < kTileKindCount; ++h) {
        if (free_[at(h)] == 0) continue;
        double v = 0.0;
        for (TileId d = 0; d < kTileKindCount; ++d) {
            // Drawing kind h back is not skipped: it is a real outcome and counts at the present
            // value.
            if (unseen_[at(d)] == 0) continue;
            TileCounts nine = held_;
            --nine[at(h)];
            ++nine[at(d)];
            v += unseen_[at(d)] * outlook_of_nine(nine, open_);
        }
        const double gain = v / unseen_total_ - now;
        if (gain > best.gain) best = {gain, position_of(h), kNoSeat, kNoIndex};
    }
    return best;
}

// Values two rounds of throwing a tile and drawing the kind of the hand's last tile again. Unlike
// the other searches it reports the gain even when negative, so the caller has to check the sign.
StrongPlayer::Move StrongPlayer::harvest() const {
    Move best;
    const SeatRecord& me = table_.seats[at(seat_)];
    if (!valid_seat(seat_) || held_total_ != kHandSlots || me.hand_count < 1) return best;
    const TileId k = me.hand[at(me.hand_count - 1)].tile;
    // The set has one joker, so a joker in hand cannot be drawn a second time.
    if (!valid_tile_kind(k) || k == kJoker) return best;
    const HandOutlook& outlook = HandOutlook::current();
    // Chance that the hand is still running after one go-around. It is applied once per round: at
    // 0.9, a result after two rounds counts 0.81.
    const double go_on = 1.0 - double{HandOutlook::kEndsPerGoAround};
    double v = 0.0;
    // Throw one, draw the kind; throw another, draw it again.
    for (TileId a = 0; a < kTileKindCount; ++a) {
        if (free_[at(a)] == 0) continue;
        TileCounts nine = held_;
        --nine[at(a)];
        ++nine[at(k)];
        const int n = HandOutlook::rank(nine);
        if (n == HandOutlook::kNone) continue;
        // A win on the first repeat needs no second round, hence a single go_on factor.
        if (outlook.wins(n)) {
            v = std::max(v, go_on * scale(open_) * outlook.worth(n));
            continue;
        }
        for (TileId b = 0; b < kTileKindCount; ++b) {
            // free_ still describes the hand before the first throw, so a second tile of kind a
            // needs free_ of at least 2. Kind k passes regardless, because one was just drawn.
            if (nine[at(b)] == 0 || (b != k && free_[at(b)] - (b == a ? 1 : 0) <= 0)) continue;
            TileCounts again = nine;
            --again[at(b)];
            ++again[at(k)];
            v = std::max(v, go_on * go_on * nine_value(again, open_, draws_left_ - 2));
        }
    }
    best.gain = v - outlook_of_nine(held_, open_);
    best.hand = me.hand_count - 1;
    return best;
}

// Looks for a river tile that completes a set with two free tiles of the same kind, then values
// the hand after the discards that follow.
StrongPlayer::Move StrongPlayer::best_steal() const {
    Move best;
    if (!valid_seat(seat_) || held_total_ != kHandSlots) return best;
    const HandOutlook& outlook = HandOutlook::current();
    const double now = outlook_of_nine(held_, open_);
    for (TileId k = mosaiq::kFirstKind; k <= mosaiq::kLastKind; ++k) {
        if (free_[at(k)] < 2) continue;
        int target = kNoSeat;
        int index = kNoIndex;
        for (int s = 0; s < kSeatCount && target == kNoSeat; ++s) {
            const SeatRecord& r = table_.seats[at(s)];
            if (s == seat_ || in_force(r, mosaiq::card::kLockdown)) continue;
            // The first tile of the kind is the one a pon may take.
            for (int i = 0; i < std::clamp(r.river_count, 0, kRiverSlots); ++i) {
                if (r.river[at(i)].tile != k) continue;
                // If the first tile of the kind is claimed, this seat offers nothing, even with an
                // unclaimed one further on; best_swap() would take that later one.
                if (r.river[at(i)].claimed == 0) {
                    target = s;
                    index = i;
                }
                break;
            }
        }
        if (target == kNoSeat) continue;
        TileCounts ten = held_;
        ++ten[at(k)];
        TileCounts free = free_;
        // The two tiles that join the set can no longer be thrown, and the called tile is not
        // added to free. With three free of the kind, one stays available.
        free[at(k)] -= 2;
        // Two discards follow the call, without a draw between.
        double v = 0.0;
        for (TileId a = 0; a < kTileKindCount; ++a) {
            if (free[at(a)] == 0) continue;
            --ten[at(a)];
            --free[at(a)];
            // Starts at a because the order of the two discards does not change the eight tiles
            // left, so each pair is tried once.
            for (TileId b = a; b < kTileKindCount; ++b) {
                if (free[at(b)] == 0) continue;
                --ten[at(b)];
                const int e = HandOutlook::rank(ten);
                // The call opens the hand, so the open scale applies whatever open_ says.
                if (e != HandOutlook::kNone) v = std::max(v, scale(true) * outlook.after_discard(e, draws_left_));
                ++ten[at(b)];
            }
            ++ten[at(a)];
            ++free[at(a)];
        }
        if (v - now > best.gain) best = {v - now, kNoIndex, target, index};
    }
    return best;
}

// Picks the discard from ten held tiles. Kind a is thrown now and b stands for the further discard
// that brings the hand to eight, so locks and deal-in risk are applied to a alone.
int StrongPlayer::choose_from_ten() const {
    const HandOutlook& outlook = HandOutlook::current();
    const SeatRecord& me = table_.seats[at(seat_)];
    TileId pick = mosaiq::kNoTile;
    double pick_value = 0.0;
    for (TileId a = 0; a < kTileKindCount; ++a) {
        if (free_[at(a)] == 0 || me.discard_locks[at(a)] == 1) continue;
        TileCounts nine = held_;
        --nine[at(a)];
        double v = 0.0;
        for (TileId b = 0; b < kTileKindCount; ++b) {
            if (free_[at(b)] - (b == a ? 1 : 0) <= 0) continue;
            --nine[at(b)];
            const int e = HandOutlook::rank(nine);
            if (e != HandOutlook::kNone) v = std::max(v, double{outlook.after_discard(e, draws_left_)});
            ++nine[at(b)];
        }
        v = scale(open_) * v - deal_in_risk(a);
        // The first candidate is taken whatever its value: with a hand value of 2 and a risk of 5
        // it stands at -3 and must still be able to win.
        if (pick == mosaiq::kNoTile || v > pick_value) {
            pick = a;
            pick_value = v;
        }
    }
    return pick == mosaiq::kNoTile ? kNoIndex : position_of(pick);
}

bool StrongPlayer::reach_card_ahead() const {
    const SeatRecord& me = table_.seats[at(seat_)];
    if (in_force(me, mosaiq::card::kNoiseCanon) || in_force(me, mosaiq::card::kStringDance)) return false;
    return me.deck[at(mosaiq::card::kFateCall)] > 0 || me.deck[at(mosaiq::card::kFutaiten)] > 0;
}

// Bit k of leaves permits discarding kind k, so 0b100 permits kind 2 alone. The result is a hand
// position, or kNoIndex when no permitted kind is free.
int StrongPlayer::card_reach_discard(std::uint16_t leaves) const {
    const HandOutlook& outlook = HandOutlook::current();
    const mosaiq::YakuTable yaku;
    TileId pick = mosaiq::kNoTile;
    double pick_value = 0.0;
    for (TileId k = 0; k < kTileKindCount; ++k) {
        if (free_[at(k)] == 0 || (leaves >> k & 1u) == 0) continue;
        const mosaiq::WaitResult w = yaku.analyse_waits_without(held_, k);
        // The card brings the lowest kind waited on.
        double v = 0.0;
        for (TileId d = mosaiq::kFirstKind; d <= mosaiq::kLastKind; ++d) {
            // Bit d - 1 of the mask stands for kind d: 0b100100 means kinds 3 and 6. The break
            // below ends the search at 3, and if that hand does not win, v stays 0 without 6 being
            // tried.
            if ((w.waits >> (d - 1) & 1u) == 0) continue;
            TileCounts nine = held_;
            --nine[at(k)];
            ++nine[at(d)];
            const int n = HandOutlook::rank(nine);
            if (n != HandOutlook::kNone && outlook.wins(n)) v = scale(open_) * outlook.worth(n);
            break;
        }
        v -= deal_in_risk(k);
        if (pick == mosaiq::kNoTile || v > pick_value) {
            pick = k;
            pick_value = v;
        }
    }
    return pick == mosaiq::kNoTile ? kNoIndex : position_of(pick);
}

}  // namespace players
