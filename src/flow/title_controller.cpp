// The title screen's rules.
#include "flow/title_controller.h"

#include <array>

#include "input/hit_test.h"

namespace flow {

namespace {

// Runs the title menu: arrow keys or the pointer move a cursor, and a confirm or left click picks
// the item under it. The first update enters the screen; later ones read a key or, without one,
// the mouse. The cursor is kept here, outside the controller, so it serves as the result as well
// and keeps its place when a new controller is made. redraw_menu reads it to decide which item to
// highlight.
int g_title_cursor = TitleController::kFreeBattle;

struct Quad {
    int x1, y1, x2, y2, x3, y3, x4, y4;   // clockwise from the top-left
    int item;
};

constexpr int kInactive = -1;

// The items as they stand on screen, top to bottom: the arrows walk this order.
constexpr std::array<int, 4> kScreenOrder{TitleController::kStory, TitleController::kFreeBattle,
                                          TitleController::kWindowToggle, TitleController::kQuit};

// Wraps at both ends. Adding n keeps the index from going negative: from the top item a step of -1
// gives (0 - 1 + 4) % 4 = 3, the last one. An item not in the order counts as the top one.
int step_cursor(int item, int step) {
    int at = 0;
    for (int i = 0; i < static_cast<int>(kScreenOrder.size()); ++i) {
        if (kScreenOrder[static_cast<std::size_t>(i)] == item) at = i;
    }
    const int n = static_cast<int>(kScreenOrder.size());
    return kScreenOrder[static_cast<std::size_t>((at + step + n) % n)];
}

// Tested in this order; they do not overlap.
constexpr std::array<Quad, 5> kMenuAreas{{
    {190, 402, 412, 380, 412, 422, 190, 444, TitleController::kStory},
    {190, 448, 412, 424, 412, 466, 190, 492, TitleController::kFreeBattle},
    {190, 495, 412, 470, 412, 510, 190, 538, TitleController::kWindowToggle},
    {413, 450, 448, 446, 448, 506, 413, 510, TitleController::kWindowToggle},
    {190, 542, 412, 516, 412, 554, 190, 586, TitleController::kQuit},
}};

}  // namespace

int title_cursor() { return g_title_cursor; }

// The window item has two areas, its label and a narrow strip to the right of it, and both return
// the same item.
int title_item_at(int x, int y) {
    for (const Quad& q : kMenuAreas) {
        if (input::point_in_quad(x, y, q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4)) return q.item;
    }
    return kInactive;
}

TitleController::~TitleController() = default;

bool TitleController::init() { return true; }

int TitleController::update(input::CommandCode command, const input::MouseRecord& mouse) {
    switch (state_) {
    case kNotEntered:
        // The input of the entering frame is ignored.
        return enter() ? kStatusRunning : kStatusEnterFailed;
    case kWaitingForInput:
        return handle_input(command, mouse) ? kStatusFinished : kStatusRunning;
    default:
        return kStatusFinished;
    }
}

int TitleController::result() const { return g_title_cursor; }

bool TitleController::enter() {
    if (!view_) {
        auto fresh = std::make_unique<view::TitleView>();
        // A view that fails to load is never stored, so a later enter starts again with a fresh
        // one.
        if (!fresh->load()) return false;
        view_ = std::move(fresh);
    }
    if (!view_->draw_background() || !redraw_menu()) return false;
    // Set only after the menu is on screen; a drawing failure leaves the state as it was, and the
    // next update enters again.
    state_ = kWaitingForInput;
    return true;
}

bool TitleController::handle_input(input::CommandCode command, const input::MouseRecord& mouse) {
    // A key hides the mouse for its frame, so a pointer resting on an item cannot undo an arrow
    // key within that frame.
    if (command != input::CommandCode::kNone) return handle_key(command);
    return handle_mouse(mouse.x, mouse.y, mouse.click);
}

bool TitleController::handle_key(input::CommandCode command) {
    switch (command) {
    case input::CommandCode::kConfirm:
        // The window item stays waiting: the flow controller restarts everything for it.
        if (g_title_cursor != kWindowToggle) state_ = kFinished;
        return true;
    case input::CommandCode::kCancel:
        // Only moves to quit; quitting takes a confirm.
        g_title_cursor = kQuit;
        redraw_menu();
        return false;
    case input::CommandCode::kUp:
        g_title_cursor = step_cursor(g_title_cursor, -1);
        redraw_menu();
        return false;
    case input::CommandCode::kDown:
        g_title_cursor = step_cursor(g_title_cursor, 1);
        redraw_menu();
        return false;
    default:
        return false;
    }
}

bool TitleController::handle_mouse(int x, int y, int click) {
    const int item = title_item_at(x, y);
    if (item == kInactive) return false;
    // Set before the redraw, which reads it to highlight the item. Hovering alone therefore moves
    // the cursor, and only a left click chooses.
    g_title_cursor = item;
    // Redrawn on every frame the pointer rests on an item.
    if (!redraw_menu()) return false;
    if (click != input::kClickLeft) return false;
    state_ = kFinished;
    return true;
}

void TitleController::set_state(int state) { state_ = state; }

int TitleController::state() const { return state_; }

// Only stores the item; the highlight follows at the next redraw_menu.
bool TitleController::set_cursor(int item) {
    g_title_cursor = item;
    return true;
}

// Every item is drawn again, as moving the cursor changes two of them. Finishing and presenting
// come last, so a failed item or hint means the menu is not presented. Before the view exists the
// result is false.
bool TitleController::redraw_menu() {
    if (!view_) return false;
    for (int item = 0; item < view::kTitleItemCount; ++item) {
        if (!view_->draw_item(item, item == g_title_cursor)) return false;
    }
    if (replay_offered_ && !view_->draw_replay_hint()) return false;
    return view_->finish_menu() && view_->present();
}

}  // namespace flow
