// The chapter list's rules.
#include "flow/chapter_list_controller.h"

#include "flow/story_script.h"

namespace flow {

// Gives -1 when the point is on no plaque; callers must pass the result through open() before
// using it as an index.
int chapter_at(int x, int y) {
    for (int n = 0; n < view::kListedChapters; ++n) {
        if (view::chapter_plaque_rect(n).contains(x, y)) return n;
    }
    return -1;
}

ChapterListController::ChapterListController(const StoryProgress& progress) : progress_(progress) {
    // With next_chapter() at kChapterCount or beyond there is no row to point at, so the cursor
    // starts on chapter 0.
    const int next = progress_.next_chapter();
    cursor_ = next < kChapterCount ? next : 0;
}

ChapterListController::~ChapterListController() = default;

bool ChapterListController::open(int n) const {
    // Must come before the lookup: a -1 from chapter_at would turn into a huge index.
    if (!valid_chapter(n)) return false;
    return progress_.cleared[static_cast<std::size_t>(n)] || n == progress_.next_chapter();
}

bool ChapterListController::redraw() {
    std::array<view::ChapterRow, view::kListedChapters> rows{};
    for (int n = 0; n < kChapterCount; ++n) {
        const Chapter& c = chapter(n);
        rows[static_cast<std::size_t>(n)] = {c.title, c.goal, c.stage, c.opponents, open(n),
                                             progress_.cleared[static_cast<std::size_t>(n)]};
    }
    return view_->draw(rows, cursor_) && view_->present();
}

void ChapterListController::step(int direction) {
    for (int i = 1; i <= kChapterCount; ++i) {
        // Adding twice the count keeps the left side of % from going negative. With 5 chapters,
        // cursor 0 and direction -1, i = 1 gives 9 % 5 = 4, the last row. The final i comes back
        // to the cursor itself, so it stays put when no other chapter is open.
        const int n = (cursor_ + direction * i + kChapterCount * 2) % kChapterCount;
        if (open(n)) {
            cursor_ = n;
            return;
        }
    }
}

int ChapterListController::update(input::CommandCode command, const input::MouseRecord& mouse) {
    // The first call only loads and draws; its command and mouse input are dropped.
    if (!entered_) {
        entered_ = true;
        view_ = std::make_unique<view::ChapterListView>();
        if (!view_->load() || !redraw()) return kStatusFailed;
        return kStatusRunning;
    }
    switch (command) {
        case input::CommandCode::kConfirm:
            return kStatusChosen;
        case input::CommandCode::kCancel:
            return kStatusCancel;
        case input::CommandCode::kUp:
        case input::CommandCode::kLeft:
            step(-1);
            return redraw() ? kStatusRunning : kStatusFailed;
        case input::CommandCode::kDown:
        case input::CommandCode::kRight:
            step(1);
            return redraw() ? kStatusRunning : kStatusFailed;
        // Only kNone reaches the mouse handling, so a command takes precedence over a click in the
        // same call.
        case input::CommandCode::kNone:
            break;
        default:
            return kStatusRunning;
    }
    if (mouse.click == input::kClickRight) return kStatusCancel;
    if (!input::pointer_acts(mouse)) return kStatusRunning;
    const int n = chapter_at(mouse.x, mouse.y);
    if (!open(n)) return kStatusRunning;
    // Redraws only on a change, so a resting pointer costs no drawing.
    if (n != cursor_) {
        cursor_ = n;
        if (!redraw()) return kStatusFailed;
    }
    return mouse.click == input::kClickLeft ? kStatusChosen : kStatusRunning;
}

}  // namespace flow
