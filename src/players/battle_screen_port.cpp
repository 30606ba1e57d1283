// The battle-screen slot of the seats and its headless recorder.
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

RecordingBattleScreen& headless_battle_screen() {
    static RecordingBattleScreen recorder;
    return recorder;
}

BattleScreenPort& battle_screen_port() {
    return g_port != nullptr ? *g_port : headless_battle_screen();
}

void set_battle_screen_port(BattleScreenPort* port) {
    g_port = port;
    if (port == nullptr) headless_battle_screen().clear();
}

}  // namespace players
