// The title's plate offering the last kept match: white with the menu's purple edge, beside
// the menu, with its key.
#include "view/screens/title_view.h"

namespace view {

bool TitleView::draw_replay_hint() {
    const auto [x, y, w, h] = kTitleReplayHint;
    const std::uint32_t edge = platform::colour(122, 90, 168);
    if (platform::draw_box(x, y, x + w, y + h, platform::colour(251, 251, 252), true) != 0 ||
        platform::draw_box(x, y, x + w, y + h, edge, false) != 0 ||
        platform::draw_box(x + 1, y + 1, x + w - 1, y + h - 1, edge, false) != 0)
        return false;
    return draw_text_centred(x, y, w, h, "Ｒ　前回の対局を見る", platform::colour(84, 56, 128));
}

}  // namespace view
