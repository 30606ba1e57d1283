// The staff roll's drawing.
#include "view/screens/staff_roll_view.h"

#include "view/image_handles.h"

namespace view {

// Draws one frame of the roll from a position the caller supplies; the view keeps no scroll state,
// so movement comes from calling draw with a changing top and then present.
StaffRollView::~StaffRollView() { release_handle(background_); }

bool StaffRollView::load() {
    platform::set_archive_key(platform::archive_key());
    background_ = platform::load_image(kStaffRollBackground);
    return background_ != platform::kInvalidHandle;
}

bool StaffRollView::draw(std::span<const std::string_view> lines, int top) {
    if (platform::draw_image(0, 0, background_, false) != 0) return false;
    const std::uint32_t white = platform::colour(0xf4, 0xf0, 0xff);
    const std::uint32_t gold = platform::colour(0xe8, 0xb0, 0x4a);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = top + kStaffLinePitch * static_cast<int>(i);
        if (y < kStaffRollTop || y + kStaffLinePitch > kStaffRollBottom) continue;
        const std::string_view line = lines[i];
        // Blank lines draw nothing but still take up their pitch.
        if (line.empty()) continue;
        const bool heading = line.starts_with("―");
        const int size = i == 0 ? 30 : heading ? 18 : 22;
        if (!draw_text_centred(0, y, 800, size, line, heading ? gold : white)) return false;
    }
    return true;
}

bool StaffRollView::present() {
    platform::present();
    return true;
}

}  // namespace view
