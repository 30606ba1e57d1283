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

// The screen of a table that shows none (engine-only play, tools): draws nothing, records
// nothing, and answers true so the seats carry on.
class NullBattleScreen final : public BattleScreenPort {
public:
    bool flash_table_white() override { return true; }
    bool draw_points(int, int) override { return true; }
};

// Test stand-in: records the calls and answers `succeed`. Installed explicitly by a test.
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

}  // namespace players
