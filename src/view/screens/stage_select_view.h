// The stage screen's drawing: the map with one stage highlighted, the stage's name, and the
// two buttons of the opponents' strength.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "view/scene_view.h"
#include "view/screen_rect.h"

namespace view {

// Each picture is the whole map with that stage highlighted.
inline constexpr std::array<std::string_view, kStageCount> kStageSelectFiles{
    "graphic\\stage_select_sakakijinja.png",
    "graphic\\stage_select_kurosagikanmae.png",
    "graphic\\stage_select_kurosagikannai.png",
    "graphic\\stage_select_kurumitaku.png",
};
inline constexpr std::array<std::string_view, kStageCount> kStageNames{
    "榊神社", "黒鷺館 門", "黒鷺館", "クルミ邸"};

// The box the stage's name is fitted into, black on the map's light panel.
inline constexpr int kStageNameX = 32;
inline constexpr int kStageNameY = 180;
inline constexpr int kStageNameW = 320;
inline constexpr int kStageNameH = 80;

// The opponents' strength beside the map's "相手の強さ" label, by kind (0 "ふつう", 1 "つよい"):
// each button plain, and lit when it is the choice. The pictures are the buttons' click areas.
inline constexpr int kOpponentKinds = 2;
inline constexpr std::array<ScreenRect, kOpponentKinds> kOpponentButtons{{
    {152, 128, 96, 36},
    {256, 128, 96, 36},
}};
inline constexpr std::array<std::string_view, kOpponentKinds> kOpponentFiles{
    "graphic\\stage_select_opponents_normal.png",
    "graphic\\stage_select_opponents_strong.png",
};
inline constexpr std::array<std::string_view, kOpponentKinds> kOpponentLitFiles{
    "graphic\\stage_select_opponents_normal_f.png",
    "graphic\\stage_select_opponents_strong_f.png",
};

class StageSelectView : public SceneView {
public:
    StageSelectView();
    ~StageSelectView() override;

    // Loads the four stage pictures; false when any is missing.
    bool load() override;

    // Room for drawing before and after the stage; nothing to do yet.
    virtual bool before_stage();
    // The stage's picture over the whole screen, then its name in the name box.
    virtual bool draw_stage(int stage);
    // Both strength buttons over the map, `kind`'s lit; false for a kind outside 0..1.
    virtual bool draw_opponents(int kind);
    virtual bool after_stage();
    virtual bool present();

    // A stage off the map has no picture (the invalid handle) and an empty name.
    Handle stage_image(int stage) const {
        if (stage < 0 || stage >= kStageCount) return platform::kInvalidHandle;
        return stage_image_[static_cast<std::size_t>(stage)];
    }
    std::string_view stage_name(int stage) const {
        if (stage < 0 || stage >= kStageCount) return {};
        return stage_name_[static_cast<std::size_t>(stage)];
    }

private:
    std::array<Handle, kStageCount> stage_image_;
    std::array<Handle, kOpponentKinds> opponent_image_;
    std::array<Handle, kOpponentKinds> opponent_lit_image_;
    std::array<std::string_view, kStageCount> stage_name_{};
};

}  // namespace view
