// The title's plate offering the last kept match: a dark lacquer plate edged in gold, as the
// battle table's panels are, with its key.
#include "view/screens/title_view.h"

namespace view {

bool TitleView::draw_replay_hint() {
    const auto [x, y, w, h] = kTitleReplayHint;
    const std::uint32_t gold = platform::colour(214, 178, 92);
    const std::uint32_t lacquer = platform::colour(46, 20, 28);
    if (platform::draw_box(x, y, x + w - 1, y + h - 1, lacquer, true) != 0) return false;
    if (platform::draw_box(x, y, x + w - 1, y + h - 1, gold, false) != 0) return false;
    if (platform::draw_box(x + 2, y + 2, x + w - 3, y + h - 3, gold, false) != 0) return false;
    return draw_text_centred(x, y, w, h, "Ｒ　前回の対局をふりかえる", platform::colour(255, 240, 200));
}

}  // namespace view
