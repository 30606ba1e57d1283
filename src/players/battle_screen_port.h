// The two calls the seats make into the battle screen, behind an interface the screen implements.
#pragma once

#include <vector>

namespace players {

class BattleScreenPort {
public:
    virtual ~BattleScreenPort() = default;
    // Flashes the play area white (a spell card made the draw a winning one).
    virtual bool flash_table_white() = 0;
    // Redraws the seat's points panel with `points`.
    virtual bool draw_points(int seat, int points) = 0;
};

// Headless stand-in: records the calls and answers `succeed`.
class RecordingBattleScreen final : public BattleScreenPort {
public:
    struct PointsCall {
        int seat = 0;
        int points = 0;
        bool operator==(const PointsCall&) const = default;
    };

    bool flash_table_white() override;
    bool draw_points(int seat, int points) override;
    void clear();

    int flashes = 0;
    std::vector<PointsCall> points_calls;
    bool succeed = true;
};

// The screen the seats call. Without one set, a process-wide RecordingBattleScreen answers.
BattleScreenPort& battle_screen_port();
// nullptr puts the process-wide recorder back. The caller keeps `port` alive while it is set.
void set_battle_screen_port(BattleScreenPort* port);
// The process-wide recorder (cleared by set_battle_screen_port(nullptr)).
RecordingBattleScreen& headless_battle_screen();

}  // namespace players
