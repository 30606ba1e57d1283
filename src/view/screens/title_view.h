// The title screen's drawing: the background and the three full-screen item pictures.
#pragma once

#include <array>
#include <string_view>

#include "view/scene_view.h"

namespace view {

inline constexpr int kTitleItemCount = 4;   // free battle, window / full screen, quit, story

inline constexpr std::string_view kTitleBackgroundFile = "graphic\\title_no_cursor.png";
// Each is a whole title picture with that item highlighted.
inline constexpr std::array<std::string_view, kTitleItemCount> kTitleItemFiles{
    "graphic\\title_free_battle_mode___.png",
    "graphic\\title_window_fullscreen___.png",
    "graphic\\title_quit___.png",
    "graphic\\title_story_mode___.png",
};

// The plate offering the last kept match: x, y, w, h on the title.
inline constexpr std::array<int, 4> kTitleReplayHint{12, 544, 172, 40};

class TitleView : public SceneView {
public:
    TitleView();
    ~TitleView() override;

    // Loads the background and the three item pictures; false when any is missing.
    bool load() override;

    virtual bool draw_background();
    // Only a highlighted item draws anything: its picture covers the whole screen.
    virtual bool draw_item(int item, bool highlighted);
    // The plate offering the last kept match, over the picture (title_replay_hint.cpp).
    virtual bool draw_replay_hint();
    // Room for drawing between the items and the present; nothing to do yet.
    virtual bool finish_menu();
    virtual bool present();

    Handle background() const { return background_; }
    // An item outside the menu has no picture: the invalid handle.
    Handle item_image(int item) const {
        if (item < 0 || item >= kTitleItemCount) return platform::kInvalidHandle;
        return item_image_[static_cast<std::size_t>(item)];
    }

private:
    Handle background_ = platform::kInvalidHandle;
    std::array<Handle, kTitleItemCount> item_image_;
};

}  // namespace view
