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

    // Works out the calling thread's hand outlook for the rules tables as loaded now, so that
    // no decision pays for it (it takes a few milliseconds, once a thread and table set).
    static void prepare();

    // The hand position to throw from the nine tiles held (melds included); kNoIndex when the
    // seat does not hold nine.
    int choose_discard() const;
    // The position of the best discard that leaves a wait; kNoIndex when none does.
    int reach_discard() const;
    // Whether declaring reach pays now, with the discard reach_discard() names.
    bool wants_reach() const;
    // Whether calling pon on `tile` (another seat's discard) raises what the hand is worth.
    bool wants_pon(TileId tile) const;

    // Points the seat expects from keeping these eight tiles (hand and melds counted
    // together; `free` the ones it may still throw) to the end of the hand: the first draw
    // and the discards of the go-around from what it sees, the draws after it from the outlook.
    double keep_value(const TileCounts& held, const TileCounts& free, bool open) const;
    // Points the seat expects to lose by throwing `kind` now: to the seats in reach, and
    // less to those that may be waiting without a reach.
    double deal_in_risk(TileId kind) const;
    double reach_risk(TileId kind) const;   // the part owed to the seats in reach
    // The unseen copies of the kinds in `waits`; the joker counts when the waits hold it.
    int live_count(mosaiq::TileMask waits) const;
    const TileCounts& unseen() const { return unseen_; }

    // Card moves, each with what it gains over the turn played without it (points; 0 or
    // less when it does not pay). Judged on the outlook alone, so the cards cost little.
    struct Move {
        double gain = 0.0;
        int hand = kNoIndex;     // the hand position given up
        int seat = kNoSeat;      // the river's seat
        int river = kNoIndex;    // the river position taken
    };
    // A hand tile for a river tile of any seat whose river can be taken.
    Move best_swap() const;
    // A hand tile back to the wall for the next one.
    Move best_redraw() const;
    // The next two draws bring the kind just drawn.
    Move harvest() const;
    // A pon on a river tile of a kind held twice, then two discards.
    Move best_steal() const;
    // Points the nine tiles held are worth now on the outlook: the win when they win.
    double outlook_of_nine(const TileCounts& nine, bool open) const;

private:
    // The chance that a wait tied by a reach wins before the hand ends; `worth` gets the
    // average points of its winning tiles.
    double locked_chance(const TileCounts& eight, mosaiq::TileMask waits, double& worth) const;
    double scale(bool open) const;   // dealer's and open hand's share of a hand's points
    // Discard value of kind, given the nine held: keep_value less the risk.
    double discard_value(TileId kind) const;
    double keep_after(TileId kind) const;   // keep_value of the nine held less one `kind`
    double nine_value(const TileCounts& nine, bool open, int draws) const;
    int choose_from_ten() const;   // after a card's pon: the discard that leaves the best nine
    // The reach discard when a card will make the next draws bring the lowest wait.
    int card_reach_discard(std::uint16_t leaves) const;
    bool reach_card_ahead() const;   // a card that wins on the lowest wait will be played
    int position_of(TileId kind) const;   // the hand position of a tile of the kind

    const Table& table_;
    int seat_;
    TileCounts unseen_{};
    int unseen_total_ = 0;
    int draws_left_ = 0;    // the seat's own draws after this turn before the wall runs out
    TileCounts held_{};     // hand and melds
    TileCounts free_{};     // the hand alone: what may be thrown
    int held_total_ = 0;
    bool open_ = false;
    bool dealer_ = false;
    std::array<bool, kSeatCount> reaching_{};   // other seats in reach that can win on us
    std::array<bool, kSeatCount> silent_{};      // other seats not in reach that can win on us
    std::array<std::uint16_t, kSeatCount> safe_{};
    std::array<std::uint16_t, kSeatCount> thrown_before_{};   // kinds a reaching seat threw up to its reach   // bit k: kind k cannot deal in to it
};

}  // namespace players
