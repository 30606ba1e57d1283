// The rules tables' process-wide state.
#include "data/rules_state.h"

namespace mosaiq {

namespace {

constexpr RulesState make_initial_state() {
    RulesState s;
    for (int i = 0; i < kTileKindCount; ++i) {
        s.tiles[i].id = i;
        s.tiles[i].mask = i == kJoker ? kJokerMask : static_cast<TileMask>(1u << (i - 1));
    }
    return s;
}

// Constant-initialised, so the accessor needs no first-use check.
constinit RulesState state = make_initial_state();
std::uint64_t generation = 1;

}  // namespace

RulesState& rules_state() { return state; }

std::uint64_t rules_generation() { return generation; }
void bump_rules_generation() { ++generation; }

void reset_rules_state() {
    state = make_initial_state();
    bump_rules_generation();
}

}  // namespace mosaiq
