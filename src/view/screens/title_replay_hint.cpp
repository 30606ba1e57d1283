// The title's plate offering the last kept match: white with the menu's purple edge, beside
// the menu, its key on a purple cap.
#include "view/screens/title_view.h"

namespace view {

bool TitleView::draw_replay_hint() {
    const auto [x, y, w, h] = kTitleReplayHint;
    const std::uint32_t purple = platform::colour(122, 90, 168);
    const int cap = h - 14;   // the key cap, square
    if (platform::draw_box(x, y, x + w, y + h, platform::colour(251, 251, 252), true) != 0 ||
        platform::draw_box(x, y, x + w, y + h, purple, false) != 0 ||
        platform::draw_box(x + 1, y + 1, x + w - 1, y + h - 1, purple, false) != 0 ||
        platform::draw_box(x + 8, y + 7, x + 8 + cap, y + 7 + cap, purple, true) != 0)
        return false;
    return draw_text_centred(x + 8, y + 7, cap, cap, "R", platform::colour(255, 255, 255)) &&
           draw_text_centred(x + cap + 14, y + 6, w - cap - 20, h - 12, "前回の対局を見る",
                             platform::colour(84, 56, 128));
}

}  // namespace view
