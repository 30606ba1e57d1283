// The stage screen's rules: the cursor over the four stages, the stage chosen, and the
// opponents' strength the match is played at.
#pragma once

#include <cstdint>
#include <memory>

#include "input/frame_input.h"
#include "view/screens/stage_select_view.h"

namespace flow {

class StageSelectController {
public:
    // What update reports to the flow controller.
    enum Status : int {
        kStatusRunning = 0,
        kStatusChosen = 1,   // result() holds the stage
        kStatusCancel = 2,
        kStatusError = 3,    // a load or drawing failure
    };
    // Results of the input and entry steps.
    enum Step : int { kStepNothing = 0, kStepChosen = 1, kStepCancel = 2, kStepError = 5 };
    enum State : int { kNotEntered = 0, kWaitingForInput = 1, kFinished = 2 };

    StageSelectController() = default;
    virtual ~StageSelectController();
    StageSelectController(const StageSelectController&) = delete;
    StageSelectController& operator=(const StageSelectController&) = delete;

    virtual bool init();
    // One frame: a Status.
    virtual int update(input::CommandCode command, const input::MouseRecord& mouse);
    // The chosen stage, 0..3.
    virtual int result() const;
    // The strength shown and chosen for the computer seats: match::kNormalPlayer ("ふつう") or
    // kStrongPlayer ("つよい"). Left and right, or a click on one, choose it.
    void set_opponents(std::int32_t kind);
    std::int32_t opponents() const { return opponents_; }

    // Loads the view on first use, blacks the screen and draws the stage under the cursor.
    virtual int enter();
    // A frame with a key command ignores the mouse. A Step.
    virtual int handle_input(input::CommandCode command, const input::MouseRecord& mouse);
    virtual int handle_key(input::CommandCode command);
    virtual int handle_mouse(int x, int y, int click);
    virtual void set_state(int state);
    virtual int state() const;
    virtual void set_cursor(int stage);
    virtual int cursor() const;
    virtual void set_chosen(int stage);
    virtual bool redraw(int stage);
    // Nothing to do on this screen yet.
    virtual bool idle();

    // Null until the screen is entered.
    view::StageSelectView* view() const { return view_.get(); }

private:
    int state_ = kNotEntered;
    int cursor_ = 0;
    int chosen_ = 0;
    std::int32_t opponents_ = 0;
    std::unique_ptr<view::StageSelectView> view_;
};

// The stage whose map area holds the point (borders included), -1 for none.
int stage_at(int x, int y);
// The strength whose button holds the point (borders included), -1 for none.
int opponents_at(int x, int y);

}  // namespace flow
