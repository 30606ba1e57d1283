// A claims role kept per seat beside the used ones; its two additions do nothing.
#pragma once

#include "players/seat_claims.h"

namespace players {

class SeatClaimsSpare : public SeatClaims {
public:
    explicit SeatClaimsSpare(int seat) : SeatClaims(seat) {}

    bool reset() override;
    // Placeholders the match never relies on; both succeed without effect.
    virtual bool spare_first();
    virtual bool spare_second();
};

}  // namespace players
