// How a computer seat chooses a spell card: the candidate drawn from its usable cards, the
// thresholds scaled by the cycle, and the seat, river place and hand tile each card aims at.
#pragma once

#include "match/match_controller.h"

namespace match {

class ComCardPolicy {
public:
    // Starts as the match has it; the policy changes only what the card it looks at needs,
    // as the match keeps what a card leaves alone.
    using Aim = CardAim;

    // Reads the match and draws on its dice; moves only the seats' discard choosers.
    explicit ComCardPolicy(MatchController& match) : match_(match) {}

    // The card `seat` plays now: one of its usable cards drawn at random when `wanted` is the
    // empty slot, else `wanted` or none. kEmptyCardSlot for none; -1 for a card that has no
    // target kind.
    CardId pick(int seat, CardId wanted, Aim& aim);
    // Whether the seat plays `card` now, aiming it on the way.
    bool wants(int seat, CardId card, Aim& aim);

private:
    // wants() for a card already known to be usable now.
    bool wants_usable(int seat, CardId card, Aim& aim);
    // Up to five random seats other than `seat`, in reach or not as asked; kNoSeat when none
    // turned up.
    int random_other_seat(int seat, bool in_reach);
    bool wants_silt_drift(int seat, Aim& aim);
    bool wants_time_pivot(int seat, int a, Aim& aim);
    int roll(int n) { return match_.table().roll(n); }

    MatchController& match_;
};

}  // namespace match
