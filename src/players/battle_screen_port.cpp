// The battle-screen slot of the seats and its test recorder.
#include "players/battle_screen_port.h"

namespace players {
namespace {
BattleScreenPort* g_port = nullptr;
}  // namespace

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

BattleScreenPort& battle_screen_port() {
    static NullBattleScreen none;
    return g_port != nullptr ? *g_port : none;
}

void set_battle_screen_port(BattleScreenPort* port) { g_port = port; }

}  // namespace players
