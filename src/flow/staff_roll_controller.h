// The staff roll's rules: the credits rise at a steady pace; confirm jumps to the end, and
// at the end confirm, cancel or a click closes it. Cancel closes it at any time.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "input/frame_input.h"
#include "view/screens/staff_roll_view.h"

namespace flow {

class StaffRollController {
public:
    enum Status : int { kStatusFinished = 0, kStatusRunning = 1, kStatusFailed = -1 };
    static constexpr int kPixelsPerSecond = 40;
    static constexpr int kStepMs = 50;   // at most one redraw per step

    explicit StaffRollController(std::span<const std::string_view> lines);
    virtual ~StaffRollController();
    StaffRollController(const StaffRollController&) = delete;
    StaffRollController& operator=(const StaffRollController&) = delete;

    int update(input::CommandCode command, const input::MouseRecord& mouse);
    // Row of line 0 now; it starts below the roll and stops where the last line is centred.
    int top() const { return top_; }
    bool at_end() const { return top_ <= end_top_; }

private:
    bool redraw();

    std::span<const std::string_view> lines_;
    int start_ms_ = 0;
    int last_step_ms_ = 0;
    int top_ = 0;
    int start_top_ = 0;
    int end_top_ = 0;
    bool entered_ = false;
    std::unique_ptr<view::StaffRollView> view_;
};

}  // namespace flow
