// The title screen's rules: the four items, the cursor, and which item was chosen.
#pragma once

#include <cstdint>
#include <memory>

#include "input/frame_input.h"
#include "view/screens/title_view.h"

namespace flow {

class TitleController {
public:
    // What update reports to the flow controller.
    enum Status : int {
        kStatusFinished = 0,   // an item was chosen; result() says which
        kStatusRunning = 1,
        kStatusEnterFailed = -1,
    };
    enum State : int { kNotEntered = 0, kWaitingForInput = 1, kFinished = 2 };
    // Menu items, also the values of result(). On screen the story item is the first.
    enum Item : int { kFreeBattle = 0, kWindowToggle = 1, kQuit = 2, kStory = 3 };

    TitleController() = default;
    virtual ~TitleController();
    TitleController(const TitleController&) = delete;
    TitleController& operator=(const TitleController&) = delete;

    virtual bool init();
    // One frame: a Status.
    virtual int update(input::CommandCode command, const input::MouseRecord& mouse);
    // The item under the cursor.
    virtual int result() const;

    // Loads the view on first use and draws the whole menu.
    virtual bool enter();
    // True when an item was chosen. A frame with a key command ignores the mouse.
    virtual bool handle_input(input::CommandCode command, const input::MouseRecord& mouse);
    virtual bool handle_key(input::CommandCode command);
    virtual bool handle_mouse(int x, int y, int click);
    virtual void set_state(int state);
    virtual int state() const;
    virtual bool set_cursor(int item);
    virtual bool redraw_menu();

    // Null until the screen is entered.
    view::TitleView* view() const { return view_.get(); }

    // Whether the title offers the last kept match (its plate is drawn with the menu).
    void set_replay_offered(bool offered) { replay_offered_ = offered; }
    bool replay_offered() const { return replay_offered_; }

private:
    int state_ = kNotEntered;
    bool replay_offered_ = false;
    std::unique_ptr<view::TitleView> view_;
};

// The highlighted item; kept for the whole run, so a new title screen opens where the last
// one left off.
int title_cursor();

// Item of the menu area under the point, -1 for none.
int title_item_at(int x, int y);

// Whether the point is on the plate offering the last match.
bool title_replay_hint_at(int x, int y);

}  // namespace flow
