// The title screen's drawing.
#include "view/screens/title_view.h"

#include "view/image_handles.h"

namespace view {

// Loads the title background and one full-screen picture per menu item and draws them on request;
// load() comes first, then the background, the items and present().
TitleView::TitleView() { item_image_.fill(platform::kInvalidHandle); }

TitleView::~TitleView() {
    release_handle(background_);
    release_handles(item_image_);
}

bool TitleView::load() {
    platform::set_archive_key(platform::archive_key());
    background_ = platform::load_image(kTitleBackgroundFile);
    load_handles(item_image_, kTitleItemFiles);
    return background_ != platform::kInvalidHandle && all_loaded(item_image_);
}

bool TitleView::draw_background() { return platform::draw_image(0, 0, background_, false) == 0; }

bool TitleView::draw_item(int item, bool highlighted) {
    if (item < 0 || item >= kTitleItemCount) return false;
    // Drawing nothing counts as success here, so false means a bad index or a failed draw.
    if (!highlighted) return true;
    return platform::draw_image(0, 0, item_image_[static_cast<std::size_t>(item)], false) == 0;
}

bool TitleView::finish_menu() { return true; }

bool TitleView::present() {
    platform::present();
    return true;
}

}  // namespace view
