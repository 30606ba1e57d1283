// The rules tables' process-wide state.
#include "data/rules_state.h"

namespace mosaiq {

namespace {

RulesState make_initial_state() {
    RulesState s;
    for (int i = 0; i < kTileKindCount; ++i) {
        s.tiles[i].id = i;
        s.tiles[i].mask = i == kJoker ? kJokerMask : static_cast<TileMask>(1u << (i - 1));
    }
    s.wall.drawn.fill(kNoTile);
    return s;
}

}  // namespace

RulesState& rules_state() {
    static RulesState state = make_initial_state();
    return state;
}

namespace {
std::uint64_t generation = 1;
}  // namespace

std::uint64_t rules_generation() { return generation; }
void bump_rules_generation() { ++generation; }

void reset_rules_state() {
    rules_state() = make_initial_state();
    bump_rules_generation();
}

}  // namespace mosaiq
