// The stage screen's drawing.
#include "view/screens/stage_select_view.h"

#include "view/image_handles.h"

namespace view {

// Shows the stage map and the two strength buttons from images this view loads and releases
// itself. The stage picture covers the whole screen, so draw_stage has to run before
// draw_opponents, and present comes last. The selection isn't stored here: stage and kind arrive
// with each call.
StageSelectView::StageSelectView() {
    stage_image_.fill(platform::kInvalidHandle);
    opponent_image_.fill(platform::kInvalidHandle);
    opponent_lit_image_.fill(platform::kInvalidHandle);
}

StageSelectView::~StageSelectView() {
    release_handles(stage_image_);
    release_handles(opponent_image_);
    release_handles(opponent_lit_image_);
}

bool StageSelectView::load() {
    platform::set_archive_key(platform::archive_key());
    load_handles(stage_image_, kStageSelectFiles);
    // Stops before the button images are requested; whatever loaded is left to the destructor.
    if (!all_loaded(stage_image_)) return false;
    load_handles(opponent_image_, kOpponentFiles);
    load_handles(opponent_lit_image_, kOpponentLitFiles);
    if (!all_loaded(opponent_image_) || !all_loaded(opponent_lit_image_)) return false;
    // Set only once every image is in, so stage_name gives an empty text until a load succeeds.
    stage_name_ = kStageNames;
    return true;
}

bool StageSelectView::before_stage() { return true; }

bool StageSelectView::draw_stage(int stage) {
    if (stage < 0 || stage >= kStageCount) return false;
    const auto s = static_cast<std::size_t>(stage);
    if (platform::draw_image(0, 0, stage_image_[s], false) != 0) return false;
    return draw_text_centred_gap(kStageNameX, kStageNameY, kStageNameW, kStageNameH,
                                 stage_name_[s], platform::colour(0, 0, 0), 0);
}

bool StageSelectView::draw_opponents(int kind) {
    if (kind < 0 || kind >= kOpponentKinds) return false;
    for (std::size_t k = 0; k < kOpponentButtons.size(); ++k) {
        // The lit picture replaces the plain one at the same place, so exactly one of the two
        // buttons is lit.
        const Handle image =
            static_cast<int>(k) == kind ? opponent_lit_image_[k] : opponent_image_[k];
        if (platform::draw_image(kOpponentButtons[k].x, kOpponentButtons[k].y, image, true) != 0)
            return false;
    }
    return true;
}

bool StageSelectView::after_stage() { return true; }

bool StageSelectView::present() {
    platform::present();
    return true;
}

}  // namespace view
