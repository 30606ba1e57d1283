// The strong computer player ("つよい"): discards, reach and pon weighed from what its seat sees.
#pragma once

#include <array>
#include <cstdint>

#include "data/yaku_table.h"
#include "players/table.h"

namespace players {

using mosaiq::TileCounts;

// Copies of each kind a seat cannot see: nine of each kind and one joker, less its own hand,
// every meld and every river tile no call has taken (a taken one lies in a meld already).
TileCounts unseen_counts(const Table& table, int seat);

// Whether a seat in reach could be waiting on `kind`, as far as the others can tell: never on
// the joker (nobody wins on a discarded one), never on a kind it threw after its reach (it
// would have won on it instead).
bool could_wait_on(const SeatRecord& reaching, TileId kind);
// Whether `kind` is known safe against the seat in reach: could_wait_on says no, or another
// seat threw one after the reach and was not won on.
bool passed_since_reach(const Table& table, int reaching, TileId kind);

// One decision of a strong seat, over a snapshot of what the seat sees when it is built.
// Uses no chance at all: the same table gives the same answer.
class StrongPlayer {
public:
    StrongPlayer(const Table& table, int seat);

    // The hand position to throw from the nine tiles held (melds included); kNoIndex when the
    // seat does not hold nine.
    int choose_discard() const;
    // The position of the best discard that leaves a wait; kNoIndex when none does.
    int reach_discard() const;
    // Whether declaring reach pays now, with the discard reach_discard() names.
    bool wants_reach() const;
    // Whether calling pon on `tile` (another seat's discard) raises what the hand is worth.
    bool wants_pon(TileId tile) const;

    // Points the seat expects from keeping these tiles (hand and melds counted together;
    // `free` the ones it may still throw), as a wait when they are one tile from winning,
    // else over one draw ahead.
    double keep_value(const TileCounts& held, const TileCounts& free, bool open) const;
    // Points the seat expects to lose by throwing `kind` now to the seats in reach.
    double deal_in_risk(TileId kind) const;
    // The unseen copies of the kinds in `waits`; the joker counts when the waits hold it.
    int live_count(mosaiq::TileMask waits) const;
    // The chance that a wait on `live` unseen tiles wins over the draws left, when the hand
    // ends at another seat's hands with `ends_per_turn` chance a go-around.
    double win_chance(int live, int live_on_discards, double ends_per_turn) const;
    // The chance that something with `per_turn` chance a go-around happens before the end.
    double over_turns(double per_turn, double ends_per_turn) const;
    const TileCounts& unseen() const { return unseen_; }

private:
    double wait_value(const TileCounts& eight, mosaiq::TileMask waits, bool open) const;
    double one_draw_value(const TileCounts& eight, const TileCounts& free, bool open) const;
    double worth(const TileCounts& nine, bool open) const;   // a win's points to this seat
    // Discard value of kind, given the nine held: keep_value less the risk.
    double discard_value(TileId kind) const;
    int position_of(TileId kind) const;   // the hand position of a tile of the kind

    const Table& table_;
    int seat_;
    TileCounts unseen_{};
    int unseen_total_ = 0;
    int draws_left_ = 0;    // the seat's own draws before the wall runs out
    TileCounts held_{};     // hand and melds
    TileCounts free_{};     // the hand alone: what may be thrown
    int held_total_ = 0;
    bool open_ = false;
    bool dealer_ = false;
    std::array<bool, kSeatCount> reaching_{};
};

}  // namespace players
