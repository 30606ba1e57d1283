// How a strong computer seat chooses a spell card: only a card whose effect pays now, judged
// from what the seat sees, aimed where it hurts most; no chance involved.
#pragma once

#include "match/match_controller.h"

namespace match {

class StrongCardPolicy {
public:
    explicit StrongCardPolicy(const MatchController& match) : match_(match) {}

    // The card `seat` plays now: the first in order of worth that pays when `wanted` is the
    // empty slot, else `wanted` or none. kEmptyCardSlot for none.
    CardId pick(int seat, CardId wanted, CardAim& aim) const;
    // Whether `card` pays for the seat now, aiming it on the way.
    bool wants(int seat, CardId card, CardAim& aim) const;

private:
    // The other seat with the most points (the first such), in reach or not as asked;
    // kNoSeat when none.
    int leader_other_than(int seat, bool in_reach) const;

    const MatchController& match_;
};

}  // namespace match
