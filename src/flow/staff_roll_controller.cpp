// The staff roll's rules.
#include "flow/staff_roll_controller.h"

#include "platform/platform.h"

namespace flow {

StaffRollController::StaffRollController(std::span<const std::string_view> lines) : lines_(lines) {
    start_top_ = view::kStaffRollBottom;
    // The last line comes to rest in the middle of the roll.
    const int last = static_cast<int>(lines_.size()) - 1;
    end_top_ = (view::kStaffRollTop + view::kStaffRollBottom) / 2 - view::kStaffLinePitch * last;
    top_ = start_top_;
}

StaffRollController::~StaffRollController() = default;

bool StaffRollController::redraw() { return view_->draw(lines_, top_) && view_->present(); }

int StaffRollController::update(input::CommandCode command, const input::MouseRecord& mouse) {
    // The first frame only loads and draws; its input is ignored, and the clock starts here, not
    // at construction.
    if (!entered_) {
        entered_ = true;
        view_ = std::make_unique<view::StaffRollView>();
        start_ms_ = last_step_ms_ = platform::now_ms();
        if (!view_->load() || !redraw()) return kStatusFailed;
        return kStatusRunning;
    }
    const bool confirm = command == input::CommandCode::kConfirm ||
                         (command == input::CommandCode::kNone && mouse.click == input::kClickLeft);
    const bool cancel = command == input::CommandCode::kCancel ||
                        (command == input::CommandCode::kNone && mouse.click == input::kClickRight);
    if (cancel || (confirm && at_end())) return kStatusFinished;
    if (confirm) {
        top_ = end_top_;
        return redraw() ? kStatusRunning : kStatusFailed;
    }
    // Also keeps a jump to the end in place, since the clock below would put the roll back.
    if (at_end()) return kStatusRunning;
    const int now = platform::now_ms();
    if (now - last_step_ms_ < kStepMs) return kStatusRunning;
    last_step_ms_ = now;
    // Measured from the start, not added up per step, so slow frames do not slow the roll: after
    // 2500 ms it has risen 100 pixels.
    const long risen = static_cast<long>(now - start_ms_) * kPixelsPerSecond / 1000;
    const int top = start_top_ - static_cast<int>(risen);
    top_ = top < end_top_ ? end_top_ : top;
    return redraw() ? kStatusRunning : kStatusFailed;
}

}  // namespace flow
