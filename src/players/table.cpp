// The table's screen and sounds.
#include "players/table.h"

namespace players {

BattleScreenPort& Table::screen_port() {
    // Static, because the reference handed back must outlive the call; tables without a screen all
    // share this one object.
    static NullBattleScreen none;
    return screen != nullptr ? *screen : none;
}

bool Table::play_shared_effect(int effect) {
    audio::SoundEffectManager shared;
    return shared.play(effect);
}

}  // namespace players
