// The title screen's drawing.
#include "view/screens/title_view.h"

namespace view {

TitleView::TitleView() { item_image_.fill(platform::kInvalidHandle); }

TitleView::~TitleView() {
    if (background_ != platform::kInvalidHandle) platform::delete_image(background_);
    for (const Handle h : item_image_) {
        if (h != platform::kInvalidHandle) platform::delete_image(h);
    }
}

bool TitleView::load() {
    platform::set_archive_key(platform::archive_key());
    background_ = platform::load_image(kTitleBackgroundFile);
    for (std::size_t i = 0; i < item_image_.size(); ++i) {
        item_image_[i] = platform::load_image(kTitleItemFiles[i]);
    }
    if (background_ == platform::kInvalidHandle) return false;
    for (const Handle h : item_image_) {
        if (h == platform::kInvalidHandle) return false;
    }
    return true;
}

bool TitleView::draw_background() { return platform::draw_image(0, 0, background_, false) == 0; }

bool TitleView::draw_item(int item, bool highlighted) {
    if (item < 0 || item >= kTitleItemCount) return false;
    if (!highlighted) return true;
    return platform::draw_image(0, 0, item_image_[static_cast<std::size_t>(item)], false) == 0;
}

bool TitleView::finish_menu() { return true; }

bool TitleView::present() {
    platform::present();
    return true;
}

}  // namespace view
