// The test recorder of the seats' screen calls.
#include "players/battle_screen_port.h"

namespace players {

bool RecordingBattleScreen::flash_table_white() {
    ++flashes;
    return succeed;
}

bool RecordingBattleScreen::draw_points(int seat, int points) {
    points_calls.push_back({seat, points});
    return succeed;
}

void RecordingBattleScreen::clear() {
    flashes = 0;
    points_calls.clear();
    succeed = true;
}

}  // namespace players
