// The computer player's decision whether to pon a discard, by character.
#pragma once

#include "players/seat_claims.h"

namespace players {

class ComClaimDecider : public SeatClaims {
public:
    ComClaimDecider(Table& table, int seat) : SeatClaims(table, seat) {}

    bool reset() override;
    // Never while card 5 is in force on the seat; otherwise a roll below the pon threshold.
    virtual bool wants_pon() const;
};

}  // namespace players
