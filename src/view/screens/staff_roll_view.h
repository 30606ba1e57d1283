// The staff roll's drawing: the credits rising over the festival night.
#pragma once

#include <span>
#include <string_view>

#include "view/scene_view.h"

namespace view {

inline constexpr std::string_view kStaffRollBackground = "graphic\\story_staff_roll.png";
inline constexpr int kStaffLinePitch = 34;   // px between two lines of the roll
inline constexpr int kStaffRollTop = 24;     // the roll shows between these rows
inline constexpr int kStaffRollBottom = 490;

class StaffRollView : public SceneView {
public:
    StaffRollView() = default;
    ~StaffRollView() override;

    bool load() override;
    // The lines with line 0 at row `top` (headings start with "―"); only those wholly
    // between the roll's rows are drawn.
    virtual bool draw(std::span<const std::string_view> lines, int top);
    virtual bool present();

private:
    Handle background_ = platform::kInvalidHandle;
};

}  // namespace view
