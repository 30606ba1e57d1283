// The spare claims role.
#include "players/seat_claims_spare.h"

namespace players {

bool SeatClaimsSpare::reset() { return SeatClaims::reset(); }
bool SeatClaimsSpare::spare_first() { return true; }
bool SeatClaimsSpare::spare_second() { return true; }

}  // namespace players
