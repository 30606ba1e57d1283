// A story scene's rules.
#include "flow/story_scene_controller.h"

namespace flow {
namespace {
// Shows a scene's pages one by one and redraws only when the page changes. The first update loads
// the view and draws page 0 without looking at the input; later ones turn a key or a click into
// going on or skipping. A page_ equal to the page count means finished, and update keeps reporting
// kStatusFinished from then on.
constexpr int kProtagonist = 10;
}

StorySceneController::StorySceneController(int stage, std::string_view title,
                                           std::span<const view::StoryLine> pages,
                                           std::string_view prompt_last)
    : stage_(stage), title_(title), pages_(pages), prompt_last_(prompt_last) {}

StorySceneController::~StorySceneController() = default;

view::StoryCast StorySceneController::cast_of(int page) const {
    view::StoryCast cast;
    if (page < 0 || page >= static_cast<int>(pages_.size())) return cast;
    if (pages_[static_cast<std::size_t>(page)].speaker == view::kNarration) return cast;
    cast.left = kProtagonist;
    // Walks back from the page itself to the nearest speaker who is neither narrator nor
    // protagonist. If Aoi speaks on page 1 and the protagonist on page 2, page 2 still shows Aoi
    // on the right. If nobody else has spoken yet, the right side keeps its default.
    for (int p = page; p >= 0; --p) {
        const int s = pages_[static_cast<std::size_t>(p)].speaker;
        if (s != view::kNarration && s != kProtagonist) {
            cast.right = s;
            break;
        }
    }
    return cast;
}

bool StorySceneController::draw() {
    if (page_ >= static_cast<int>(pages_.size())) return true;
    const bool last = page_ + 1 == static_cast<int>(pages_.size());
    const std::string_view title = page_ == 0 ? title_ : std::string_view{};
    const std::string_view prompt = last ? prompt_last_ : std::string_view("決定：次へ ▼　　キャンセル：とばす");
    // The page is presented only when drawing it succeeded.
    return view_->draw_page(stage_, pages_[static_cast<std::size_t>(page_)], cast_of(page_), title,
                            prompt) &&
           view_->present();
}

int StorySceneController::update(input::CommandCode command, const input::MouseRecord& mouse) {
    if (!entered_) {
        entered_ = true;
        view_ = std::make_unique<view::StorySceneView>();
        if (!view_->load()) return kStatusFailed;
        if (pages_.empty()) return kStatusFinished;
        return draw() ? kStatusRunning : kStatusFailed;
    }
    if (page_ >= static_cast<int>(pages_.size())) return kStatusFinished;
    // Clicks count only on frames without a key command, so one frame never acts on both.
    const bool go_on = command == input::CommandCode::kConfirm ||
                       (command == input::CommandCode::kNone && mouse.click == input::kClickLeft);
    const bool skip = command == input::CommandCode::kCancel ||
                      (command == input::CommandCode::kNone && mouse.click == input::kClickRight);
    if (skip) {
        skipped_ = true;
        page_ = static_cast<int>(pages_.size());
        return kStatusFinished;
    }
    if (!go_on) return kStatusRunning;
    ++page_;
    if (page_ >= static_cast<int>(pages_.size())) return kStatusFinished;
    return draw() ? kStatusRunning : kStatusFailed;
}

}  // namespace flow
