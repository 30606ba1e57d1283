// Handlers not written yet: each answers failure, so the match ends at once if
// it gets there. Each phase file takes its functions out of here as it lands.
#include "match/match_controller.h"

namespace match {}  // namespace match
