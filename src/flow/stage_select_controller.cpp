// The stage screen's rules.
#include "flow/stage_select_controller.h"

#include <array>

#include "match/match_settings.h"
#include "view/screen_rect.h"

namespace flow {

namespace {


// Mouse areas on the map by stage, each taking in its right and bottom border lines; they
// do not overlap.
constexpr std::array<view::ScreenRect, view::kStageCount> kStageAreas{{
    {613, 244, 123, 123},
    {460, 150, 160, 34},
    {494, 48, 148, 97},
    {460, 436, 66, 75},
}};

constexpr int kLastStage = view::kStageCount - 1;

bool in_area(int x, int y, int stage) {
    return kStageAreas[static_cast<std::size_t>(stage)].contains(x, y);
}

}  // namespace

// The index is used by handle_mouse as the strength itself, so the order of the buttons has to
// match the values of the match's player kinds. -1 means no button.
int opponents_at(int x, int y) {
    for (std::size_t k = 0; k < view::kOpponentButtons.size(); ++k) {
        if (view::kOpponentButtons[k].contains(x, y)) return static_cast<int>(k);
    }
    return -1;
}

// Gives the index of the area holding the point: (500, 160) lies in the second one and gives 1. As
// the areas do not overlap, the search order does not matter.
int stage_at(int x, int y) {
    for (int s = 0; s < view::kStageCount; ++s) {
        if (in_area(x, y, s)) return s;
    }
    return -1;
}

StageSelectController::~StageSelectController() = default;

bool StageSelectController::init() { return true; }

// The first frame enters the screen and ignores its input; later ones wait for a choice. A cancel
// leaves the state alone, so the caller may go on updating the same screen.
int StageSelectController::update(input::CommandCode command, const input::MouseRecord& mouse) {
    switch (state_) {
    case kNotEntered:
        return enter() == kStepError ? kStatusError : kStatusRunning;
    case kWaitingForInput:
        switch (handle_input(command, mouse)) {
        case kStepChosen:
            // Later frames keep reporting the choice instead of moving the cursor on.
            state_ = kFinished;
            return kStatusChosen;
        case kStepCancel:
            return kStatusCancel;
        case kStepError:
            return kStatusError;
        default:
            return kStatusRunning;
        }
    default:
        return kStatusChosen;
    }
}

int StageSelectController::result() const { return chosen_; }

// Any kind other than strong becomes normal, so the screen has one of its two buttons to mark.
void StageSelectController::set_opponents(std::int32_t kind) {
    opponents_ = kind == match::kStrongPlayer ? match::kStrongPlayer : match::kNormalPlayer;
}

// The view is kept only once it has loaded, and the state moves on only after the first drawing
// succeeds. After a failure the screen is still not entered, and another update would try again.
int StageSelectController::enter() {
    if (!view_) {
        auto fresh = std::make_unique<view::StageSelectView>();
        if (!fresh->load()) return kStepError;
        view_ = std::move(fresh);
    }
    if (!view_->fill_black_box(0, 0, platform::kScreenWidth, platform::kScreenHeight)) {
        return kStepError;
    }
    if (!redraw(cursor_)) return kStepError;
    state_ = kWaitingForInput;
    return kStepNothing;
}

// A key command wins over the mouse: in such a frame the pointer and its clicks are ignored.
int StageSelectController::handle_input(input::CommandCode command, const input::MouseRecord& mouse) {
    if (command != input::CommandCode::kNone) return handle_key(command);
    return handle_mouse(mouse.x, mouse.y, mouse.click);
}

int StageSelectController::handle_key(input::CommandCode command) {
    switch (command) {
    case input::CommandCode::kConfirm:
        chosen_ = cursor_;
        return kStepChosen;
    case input::CommandCode::kCancel:
        return kStepCancel;
    case input::CommandCode::kUp:
        // Up goes to the next higher stage and wraps: with four stages, 0, 1, 2, 3, then 0 again.
        // Down runs the other way, from 0 to 3.
        cursor_ = cursor_ >= kLastStage ? 0 : cursor_ + 1;
        return redraw(cursor_) ? kStepNothing : kStepError;
    case input::CommandCode::kDown:
        cursor_ = cursor_ <= 0 ? kLastStage : cursor_ - 1;
        return redraw(cursor_) ? kStepNothing : kStepError;
    case input::CommandCode::kLeft:
    case input::CommandCode::kRight: {
        // The two buttons lie side by side: each arrow goes to its own side.
        const std::int32_t kind = command == input::CommandCode::kLeft ? match::kNormalPlayer
                                                                      : match::kStrongPlayer;
        if (kind == opponents_) return kStepNothing;
        opponents_ = kind;
        return redraw(cursor_) ? kStepNothing : kStepError;
    }
    default:
        return kStepNothing;
    }
}

int StageSelectController::handle_mouse(int x, int y, int click) {
    // Buttons come before the map, and a left click on one ends the frame's handling even if that
    // strength is already set. Merely pointing at a button, or right-clicking it, falls through to
    // the checks below.
    if (const int kind = opponents_at(x, y); kind >= 0 && click == input::kClickLeft) {
        if (kind == opponents_) return kStepNothing;
        opponents_ = kind;
        return redraw(cursor_) ? kStepNothing : kStepError;
    }
    const int stage = stage_at(x, y);
    if (stage >= 0) {
        // Pointing is enough to move the cursor, so a later confirm key takes the stage last
        // pointed at.
        cursor_ = stage;
        // Redrawn on every frame the pointer rests on a stage.
        if (!redraw(stage)) return kStepError;
        if (click == input::kClickLeft) {
            chosen_ = stage;
            return kStepChosen;
        }
    }
    // A right click cancels wherever the pointer is, on a stage or off the map.
    return click == input::kClickRight ? kStepCancel : kStepNothing;
}

void StageSelectController::set_state(int state) { state_ = state; }

int StageSelectController::state() const { return state_; }

void StageSelectController::set_cursor(int stage) { cursor_ = stage; }

int StageSelectController::cursor() const { return cursor_; }

void StageSelectController::set_chosen(int stage) { chosen_ = stage; }

// Fails until enter has loaded the view. The drawing runs in a fixed order and stops at the first
// failure, so a frame that is only partly drawn is not presented.
bool StageSelectController::redraw(int stage) {
    if (!view_) return false;
    return view_->before_stage() && view_->draw_stage(stage) &&
           view_->draw_opponents(opponents_) && view_->after_stage() && view_->present();
}

bool StageSelectController::idle() { return true; }

}  // namespace flow
