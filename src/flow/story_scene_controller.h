// A story scene's rules: one page at a time, confirm or a click goes on, cancel skips.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "input/frame_input.h"
#include "view/screens/story_scene_view.h"

namespace flow {

class StorySceneController {
public:
    enum Status : int { kStatusFinished = 0, kStatusRunning = 1, kStatusFailed = -1 };

    // `pages` must outlive the controller; `prompt_last` is the keys' text on the last page.
    StorySceneController(int stage, std::string_view title, std::span<const view::StoryLine> pages,
                         std::string_view prompt_last);
    virtual ~StorySceneController();
    StorySceneController(const StorySceneController&) = delete;
    StorySceneController& operator=(const StorySceneController&) = delete;

    // One frame: a Status. The first draws the first page; a page is drawn once, when shown.
    int update(input::CommandCode command, const input::MouseRecord& mouse);
    int page() const { return page_; }
    bool skipped() const { return skipped_; }
    // Who stands on the stage on page `page`: the protagonist on the left, the last one
    // else who spoke on the right; nobody on a narrated page.
    view::StoryCast cast_of(int page) const;

private:
    bool draw();

    int stage_ = 0;
    std::string_view title_;
    std::span<const view::StoryLine> pages_;
    std::string_view prompt_last_;
    int page_ = 0;
    bool entered_ = false;
    bool skipped_ = false;
    std::unique_ptr<view::StorySceneView> view_;
};

}  // namespace flow
