// The character screen's rules: which seat is choosing, the cursor, the four choices.
#include "flow/character_select_controller.h"

#include "platform/platform.h"

namespace flow {

namespace {

using input::CommandCode;
using view::kCharacterGrid;
using view::kGridColumns;
using view::kGridRows;

// A position in kCharacterGrid. The default (0, 0) doubles as the answer of cell_of for a
// character that has no cell.
struct Cell {
    int row = 0;
    int column = 0;
};

// The last cell holding the character; (0, 0) when none does (the protagonist).
Cell cell_of(CharacterId character) {
    // The search runs on after a match, so a later cell overrides an earlier one. When the cursor
    // holds a character without a cell, the next arrow starts from (0, 0).
    Cell found;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            if (kCharacterGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] ==
                character) {
                found = {r, c};
            }
        }
    }
    return found;
}

// There is no bounds check: callers pass loop indices inside the grid or a cell that moved has
// already wrapped.
CharacterId at(const Cell& cell) {
    return kCharacterGrid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)];
}

// One step in the arrow's direction, wrapping at the edges and passing over empty cells.
Cell moved(Cell cell, CommandCode arrow) {
    int dr = 0, dc = 0;
    switch (arrow) {
        case CommandCode::kUp: dr = -1; break;
        case CommandCode::kDown: dr = 1; break;
        case CommandCode::kLeft: dc = -1; break;
        // Right is the default, so a caller has to test is_arrow first, as handle_key does.
        default: dc = 1; break;
    }
    // A full line round is enough: no row or column of the grid is empty.
    for (int step = 0; step < kGridRows * kGridColumns; ++step) {
        // Adding the size before % keeps a step of -1 from going negative: up from row 0 gives (0
        // - 1 + kGridRows) % kGridRows, the last row.
        cell.row = (cell.row + dr + kGridRows) % kGridRows;
        cell.column = (cell.column + dc + kGridColumns) % kGridColumns;
        if (at(cell) != view::kEmptyCell) break;
    }
    return cell;
}

bool is_arrow(CommandCode c) {
    return c == CommandCode::kUp || c == CommandCode::kDown || c == CommandCode::kLeft ||
           c == CommandCode::kRight;
}

constexpr CharacterId kDrawFirst = 1;   // the random cell draws from 1..10
constexpr int kDrawSpan = 9;            // random(9) is 0..9

}  // namespace

// Left to themselves the members would go in reverse order, view_ first. The resets drop actions_,
// whose entry points back at this controller, before the view.
CharacterSelectController::~CharacterSelectController() {
    actions_.reset();
    view_.reset();
}

bool CharacterSelectController::init() { return true; }

// The first call only enters the screen and ignores its input. A confirm during the wait is
// reported in the same frame, while the end of the timer shows at the next update through
// kSelectDone.
int CharacterSelectController::update(CommandCode command, const input::MouseRecord& mouse) {
    switch (state_) {
        case kSelectNotEntered:
            return enter() == kStepError ? kSelectError : kSelectRunning;
        case kSelectWaiting: {
            const int r = handle_waiting(command, mouse);
            if (r == kStepChosen) return kSelectChosen;
            return r == kStepError ? kSelectError : kSelectRunning;
        }
        case kSelectDone:
            return kSelectChosen;
        default:
            break;
    }
    if (state_ < kSelectSeat0 || state_ > kSelectSeat3) return kSelectError;
    // Read before the handler changes state_: cancelling seat 1 goes from state 2 to 1 and also
    // returns kStepCancel, which a later test would take for backing out of seat 0.
    const bool first_seat = state_ == kSelectSeat0;
    const int r = handle_choosing(command, mouse);
    // The state is already kSelectDone here, so the caller has to drop the controller on this
    // status; one more update would answer kSelectChosen.
    if (first_seat && r == kStepCancel) return kSelectBackedOut;
    return r == kStepError ? kSelectError : kSelectRunning;
}

CharacterId CharacterSelectController::result(int seat) const {
    if (seat < 0 || seat >= view::kSelectSeatCount) return view::kEmptyCell;
    return seat_character_[static_cast<std::size_t>(seat)];
}

// The state moves on only after everything is loaded and drawn, so a failure leaves
// kSelectNotEntered. The action table and the view are reused when they already exist.
int CharacterSelectController::enter() {
    if (!actions_) {
        actions_ = std::make_unique<CharacterSelectTable>(
            view::SceneTableSlot::kCharacterSelectController);
    }
    if (!view_) {
        view_ = std::make_unique<view::CharacterSelectView>();
        if (!view_->load()) return kStepError;
    }
    if (!view_->draw_background()) return kStepError;
    set_cursor(1);
    if (!view_->show_seat(0, cursor_)) return kStepError;
    set_state(kSelectSeat0);
    return kStepNothing;
}

int CharacterSelectController::handle_choosing(CommandCode command,
                                               const input::MouseRecord& mouse) {
    // A key wins over the mouse: in a frame that carries a command the pointer and the click are
    // ignored.
    const int r = command != CommandCode::kNone ? handle_key(command)
                                                : handle_mouse(mouse.x, mouse.y, mouse.click);
    if (r == kStepChosen) {
        if (state_ == kSelectSeat3) return last_seat_step();
        set_state(state_ + 1);
    } else if (r == kStepCancel) {
        // Cancelling the first seat leaves the screen.
        set_state(state_ == kSelectSeat0 ? kSelectDone : state_ - 1);
    }
    return r;
}

// Holds the result back for kFinishDelayMs so that the fourth choice can still be undone. The
// kStepChosen returned here makes update report a running frame, not kSelectChosen. If the entry
// cannot be added, the state stays at seat 3.
int CharacterSelectController::last_seat_step() {
    view_->stop_animations();
    if (!actions_->add(kFinishDelayMs, kFinishKey, this, &CharacterSelectController::finish_due,
                       {0})) {
        return kStepError;
    }
    set_state(kSelectWaiting);
    return kStepChosen;
}

int CharacterSelectController::handle_waiting(CommandCode command,
                                              const input::MouseRecord& mouse) {
    if (command == CommandCode::kConfirm || mouse.click == input::kClickLeft) {
        actions_->cancel(kFinishKey);
        set_state(kSelectDone);
        return kStepChosen;
    }
    if (command == CommandCode::kCancel || mouse.click == input::kClickRight) {
        // Seat 3 reopens with its character freed and under the cursor. The timer entry must go
        // too, or finish would set kSelectDone while the seat is choosing again.
        const CharacterId c = seat_character_[3];
        set_cursor(c);
        view_->set_taken(c, false);
        if (!view_->show_seat(3, c)) return kStepError;
        actions_->cancel(kFinishKey);
        set_state(kSelectSeat3);
        return kStepCancel;
    }
    return kStepNothing;
}

// Picks the cursor's character (a free one drawn at random for the random cell) for the seat
// and previews the cursor in the next seat.
int CharacterSelectController::choose(int seat) {
    CharacterId character = cursor_;
    if (cursor_ == view::kRandomCell) {
        bool any_free = false;
        for (CharacterId c = kDrawFirst; c <= view::kProtagonistId; ++c) {
            any_free = any_free || !view_->is_taken(c);
        }
        // Nothing left to draw: refuse rather than draw for ever.
        if (!any_free) return kStepNothing;
        // Draws again until a free character comes up: with 2 taken, random giving 1 makes 1 + 1 =
        // 2 and is rejected. The check above guarantees that a free one exists.
        do {
            character = platform::random(kDrawSpan) + kDrawFirst;
        } while (view_->is_taken(character));
    }
    set_seat_character(seat, character);
    view_->set_taken(character, true);
    if (!view_->show_seat(seat, character)) return kStepError;
    // The cursor stays where it was, so after a random pick the next seat previews the random
    // cell, not the drawn character. The last seat has no next one to preview.
    if (seat + 1 < view::kSelectSeatCount && !view_->show_seat(seat + 1, cursor_)) {
        return kStepError;
    }
    return kStepChosen;
}

// Clears the seat and reopens the previous one with its character freed.
int CharacterSelectController::cancel(int seat) {
    set_seat_character(seat, view::kEmptyCell);
    if (!view_->show_seat(seat, view::kEmptyCell)) return kStepError;
    if (seat > 0) {
        // The character is read from the seat, not the cursor, so a random pick frees the one
        // actually drawn. The seat keeps its old value until the next choice overwrites it.
        const CharacterId previous = seat_character_[static_cast<std::size_t>(seat - 1)];
        set_cursor(previous);
        view_->set_taken(previous, false);
        if (!view_->show_seat(seat - 1, previous)) return kStepError;
    }
    return kStepCancel;
}

// Valid only in states 1..4, which give seats 0..3. Arrows may rest on a taken character; only
// confirming one is refused.
int CharacterSelectController::handle_key(CommandCode command) {
    const int seat = state_ - 1;
    const Cell cell = cell_of(cursor_);
    if (command == CommandCode::kConfirm) {
        if (view_->is_taken(cursor_)) return kStepNothing;
        return choose(seat);
    }
    if (command == CommandCode::kCancel) return cancel(seat);
    if (is_arrow(command)) {
        set_cursor(at(moved(cell, command)));
        return view_->show_seat(seat, cursor_) ? kStepNothing : kStepError;
    }
    return kStepNothing;
}

int CharacterSelectController::handle_mouse(int x, int y, int click) {
    const int seat = state_ - 1;
    int result = kStepNothing;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const CharacterId f = at({r, c});
            if (f == view::kEmptyCell || !view::cell_rect(r, c).contains(x, y)) {
                continue;
            }
            // The seat is redrawn only when the pointer reaches another character, not in each
            // frame it rests on a cell.
            if (f != cursor_) {
                set_cursor(f);
                if (!view_->show_seat(seat, f)) return kStepError;
            }
            if (click == input::kClickLeft) {
                if (view_->is_taken(f)) return kStepNothing;
                result = choose(seat);
                if (result == kStepError) return kStepError;
            }
        }
    }
    // A right click cancels wherever the pointer is, even outside the cells; a left click needs a
    // cell under it.
    if (click == input::kClickRight) return cancel(seat);
    return result;
}

void CharacterSelectController::set_seat_character(int seat, CharacterId character) {
    if (seat < 0 || seat >= view::kSelectSeatCount) return;
    seat_character_[static_cast<std::size_t>(seat)] = character;
}

// Only the state changes here; the next update turns it into kSelectChosen.
void CharacterSelectController::finish() { set_state(kSelectDone); }

bool CharacterSelectController::finish_due(std::int32_t, std::int32_t) {
    finish();
    return true;
}

}  // namespace flow
