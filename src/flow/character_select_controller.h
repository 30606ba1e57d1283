// The character screen's rules: which seat is choosing, the cursor, the four choices.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "input/frame_input.h"
#include "data/tile_character_table.h"
#include "view/delayed_action_table.h"
#include "view/screens/character_select_view.h"

namespace flow {

using mosaiq::CharacterId;

// What update reports to the flow controller.
enum CharacterSelectStatus : int {
    kSelectRunning = 0,
    kSelectChosen = 1,      // the four characters are chosen
    kSelectBackedOut = 2,   // cancelled in the first seat
    kSelectError = 3,       // a load or drawing failure
};

// Results of one step of the state handlers.
enum SelectStep : int {
    kStepNothing = 0,
    kStepChosen = 1,
    kStepCancel = 2,
    kStepError = 5,
};

enum CharacterSelectState : int {
    kSelectNotEntered = 0,
    kSelectSeat0 = 1,   // 1..4: choosing for seat state - 1
    kSelectSeat3 = 4,
    kSelectWaiting = 5,   // all four chosen, waiting a second or for a confirm
    kSelectDone = 6,
};

inline constexpr int kFinishKey = 1;
inline constexpr int kFinishDelayMs = 1000;

class CharacterSelectController;
using CharacterSelectTable = view::DelayedActionTable<CharacterSelectController, 1>;

class CharacterSelectController {
public:
    CharacterSelectController() = default;
    // Drops the pending wait and the view with its animations.
    virtual ~CharacterSelectController();
    CharacterSelectController(const CharacterSelectController&) = delete;
    CharacterSelectController& operator=(const CharacterSelectController&) = delete;

    virtual bool init();
    // One frame: a CharacterSelectStatus.
    virtual int update(input::CommandCode command, const input::MouseRecord& mouse);
    // The character chosen for the seat, 0 while none (or for a seat outside 0..3).
    virtual CharacterId result(int seat) const;

    virtual int enter();
    // States 1..4: route the frame to the key or mouse handler and move between seats.
    virtual int handle_choosing(input::CommandCode command, const input::MouseRecord& mouse);
    virtual int handle_waiting(input::CommandCode command, const input::MouseRecord& mouse);
    virtual int handle_key(input::CommandCode command);
    virtual int handle_mouse(int x, int y, int click);

    virtual void set_state(int state) { state_ = state; }
    virtual int state() const { return state_; }
    virtual void set_cursor(CharacterId cursor) { cursor_ = cursor; }
    virtual CharacterId cursor() const { return cursor_; }
    virtual void set_seat_character(int seat, CharacterId character);
    // The end of the wait after the fourth choice.
    virtual void finish();

    view::CharacterSelectView* view() { return view_.get(); }
    CharacterSelectTable* delayed_actions() { return actions_.get(); }

private:
    int choose(int seat);
    int cancel(int seat);
    int last_seat_step();
    bool finish_due(std::int32_t key, std::int32_t);

    int state_ = kSelectNotEntered;
    CharacterId cursor_ = 0;
    std::array<CharacterId, view::kSelectSeatCount> seat_character_{};
    std::unique_ptr<CharacterSelectTable> actions_;
    std::unique_ptr<view::CharacterSelectView> view_;
};

}  // namespace flow
