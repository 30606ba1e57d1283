// The waits hint on the battle screen: a small panel of winning kinds in the felt corner left
// of the human's hand, and marks in the felt strip under the hand tiles that keep a wait.
// Both places lie clear of every tile, prompt and panel the battle screen draws.
#pragma once

#include <array>

#include "players/waits_hint.h"
#include "view/screen_rect.h"

namespace view {

// Left of the hand, under seat 3's river and right of its melds.
inline constexpr ScreenRect kWaitsPanel{62, 396, 102, 89};
inline constexpr int kWaitsPerRow = 4;
inline constexpr int kWaitsShown = 8;   // two rows; a ninth kind shows as "…"
// Under the hand tiles, above the human's area.
inline constexpr ScreenRect kKeepMarkStrip{167, 478, 38 * 9, 7};

// What the hint shows, as drawn: compared to know when to draw again.
struct WaitsHintPicture {
    bool panel = false;
    std::uint16_t waits = 0;
    std::array<int, 10> unseen{};
    std::array<bool, 9> marks{};

    bool operator==(const WaitsHintPicture&) const = default;
};

WaitsHintPicture hint_picture(const players::WaitsHint& hint, bool show_marks);

// Draws what differs from `before` (the felt goes back where a part is taken away). The
// battle screen must be loaded; false when a picture cannot be drawn.
bool draw_waits_hint(const WaitsHintPicture& now, const WaitsHintPicture& before);

}  // namespace view
