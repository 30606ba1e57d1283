// What a closed hand is worth with so many draws to come, worked out once over every hand.
#pragma once

#include <cstdint>
#include <vector>

#include "data/yaku_table.h"

namespace players {

// Hands of eight and nine tiles, numbered by their counts per kind (there are only 24,310
// and 48,620 of them), and the points a seat can expect from each when it plays on to the
// end of the hand: every draw it may make, the best discard after each, the wins it is
// forced to take on the way (a computer seat always wins when it can). Draw chances are
// those of a fresh wall less the hand itself; the caller plays the first draw with the
// counts it really sees.
class HandOutlook {
public:
    static constexpr int kEight = 24310;
    static constexpr int kNine = 48620;
    static constexpr int kMaxDraws = 14;   // a seat's draws after the deal never exceed this
    static constexpr std::uint16_t kNone = 0xFFFF;

    // The calling thread's outlook for the rules tables as loaded now (built on first use
    // and again after a table changes: about 20 ms).
    static const HandOutlook& current();
    // Whether the calling thread's outlook is worked out for the tables as loaded now.
    static bool ready();

    // Numbers of hands of eight and nine counted tiles; kNone when the counts are not that many.
    static int rank(const mosaiq::TileCounts& counts);
    // The nine-tile hand after drawing `kind` to the eight-tile hand `eight`.
    std::uint16_t with(int eight, int kind) const;
    // The eight-tile hand left when `kind` leaves the nine-tile hand `nine`; kNone without one.
    std::uint16_t without(int nine, int kind) const;

    bool wins(int nine) const { return worth_[nine] >= 0.0f; }
    // The hand's points when it wins (yaku or plain), else -1.
    float worth(int nine) const { return worth_[nine]; }
    // The points expected from nine tiles just drawn with `draws` more own draws to come
    // after this turn: the win when they win, else the best discard's outlook.
    float after_draw(int nine, int draws) const;
    // The points expected from eight tiles after a discard with `draws` own draws to come.
    float after_discard(int eight, int draws) const;

    // How often the hand ends at another seat's win in one go-around, and how many of the
    // other seats' discards in a go-around a wait may take (the seat between may call first).
    // Against these opponents hands end fast, and a quick win also keeps the others from
    // winning: self-play favoured a steep end and a bonus on every win over longer plans
    // (first places 42 % with 0.1 and no bonus, 50 % with 0.4 and 30).
    static constexpr float kEndsPerGoAround = 0.4f;
    static constexpr float kDiscardsToWin = 1.8f;
    // Points a win is worth beyond its own, for deciding only: what the others do not win.
    static constexpr float kWinBonus = 30.0f;

private:
    HandOutlook() = default;
    static HandOutlook& thread_outlook();
    void build();

    std::uint64_t generation_ = ~std::uint64_t{0};
    std::vector<float> worth_;            // kNine
    std::vector<float> nine_;             // (kMaxDraws + 1) x kNine: after_draw
    std::vector<float> eight_;            // (kMaxDraws + 1) x kEight: after_discard
};

}  // namespace players
