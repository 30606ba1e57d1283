// The computer player's pon decision.
#include "players/com_claim_decider.h"

#include "players/com_personality.h"

namespace players {

// Turns a character's pon threshold into a yes or no with a single percentage roll.
bool ComClaimDecider::reset() { return SeatClaims::reset(); }

bool ComClaimDecider::wants_pon() const {
    if (record() == nullptr || in_force(mosaiq::card::kTileHarvest)) return false;
    // Rolls 0..99, so a threshold of 20 accepts 0 to 19.
    return table().roll(99) < personality_of(character()).pon_threshold;
}

}  // namespace players
