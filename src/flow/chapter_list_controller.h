// The chapter list's rules: the cleared chapters and the next one can be chosen.
#pragma once

#include <memory>

#include "flow/story_progress.h"
#include "input/frame_input.h"
#include "view/screens/chapter_list_view.h"

namespace flow {

class ChapterListController {
public:
    enum Status : int { kStatusRunning = 0, kStatusChosen = 1, kStatusCancel = 2, kStatusFailed = 3 };

    explicit ChapterListController(const StoryProgress& progress);
    virtual ~ChapterListController();
    ChapterListController(const ChapterListController&) = delete;
    ChapterListController& operator=(const ChapterListController&) = delete;

    // One frame: a Status. Keys first; the pointer moves the cursor only when it moves.
    int update(input::CommandCode command, const input::MouseRecord& mouse);
    int cursor() const { return cursor_; }
    // The chosen chapter.
    int result() const { return cursor_; }
    // Whether chapter n can be chosen.
    bool open(int n) const;

private:
    bool redraw();
    void step(int direction);

    StoryProgress progress_;
    int cursor_ = 0;
    bool entered_ = false;
    std::unique_ptr<view::ChapterListView> view_;
};

// The chapter whose plaque holds the point, -1 for none.
int chapter_at(int x, int y);

}  // namespace flow
