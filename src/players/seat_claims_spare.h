// A claims role kept per seat beside the used ones; its two additions do nothing.
#pragma once

#include "players/seat_claims.h"

namespace players {

class SeatClaimsSpare : public SeatClaims {
public:
    SeatClaimsSpare(Table& table, int seat) : SeatClaims(table, seat) {}

    bool reset() override;
    // Placeholders the match never relies on; both succeed without effect.
    virtual bool spare_first();
    virtual bool spare_second();
};

}  // namespace players
