// The waits hint's drawing, in the colours of the battle screen's status panels.
#include "view/battle/waits_hint_view.h"

#include <string>

#include "view/battle/battle_assets.h"
#include "view/battle/battle_layout.h"

namespace view {
namespace {

// Turns a waits hint into a picture of plain values and paints only the parts of it that changed.
// The picture comes from hint_picture, and draw_waits_hint compares it with the one drawn before,
// panel and marks separately. A part that differs gets the table's felt laid over its place first,
// then its new content on top. The first failing step ends the drawing with false, so what was
// painted up to then stays on the screen.
const std::uint32_t kPanelEdge = platform::colour(0x2c, 0x25, 0x46);
const std::uint32_t kPanelFill = platform::colour(0x3d, 0x34, 0x62);
const std::uint32_t kPanelLine = platform::colour(0x8a, 0x7a, 0xc0);
const std::uint32_t kTileFace = platform::colour(0xff, 0xfa, 0xf0);
const std::uint32_t kTileEdge = platform::colour(0xc8, 0xb8, 0x8a);
const std::uint32_t kWhite = platform::colour(255, 255, 255);
const std::uint32_t kGrey = platform::colour(0xa8, 0xa2, 0xb8);
const std::uint32_t kGold = platform::colour(0xe8, 0xb0, 0x4a);
const std::uint32_t kGoldDark = platform::colour(0x8e, 0x5a, 0x10);

// A cell holds a 24-pixel-high tile with its count below; four cells take 96 of the panel's 102
// pixels.
constexpr int kCellW = 24;
constexpr int kCellH = 36;
constexpr double kPortraitScale = 0.6;

// The felt of the table back over a rectangle of the screen.
bool felt_back(const ScreenRect& r) {
    const Handle table = battle::assets().current_table_background();
    if (table == platform::kInvalidHandle) return false;
    // The source position is the screen position less 5 on both axes, so the felt lines up with
    // the table picture around it.
    return platform::draw_sub_image(r.x, r.y, r.x - 5, r.y - 5, r.w, r.h, table, false) == 0;
}

// Puts the font size back to 10 after the text, as draw_kind also does, so a size chosen here does
// not carry over to later text.
bool draw_text(int x, int y, std::string_view text, std::uint32_t colour, int size) {
    if (platform::set_font_size(size) != 0) return false;
    platform::draw_text(x, y, text, colour, kPanelEdge);
    return platform::set_font_size(10) == 0;
}

bool draw_kind(int kind, int unseen, int x, int y) {
    // A small tile: the face, the portrait, and under it the copies still unseen.
    if (platform::draw_box(x + 1, y, x + 23, y + 24, kTileEdge, true) != 0) return false;
    if (platform::draw_box(x + 2, y + 1, x + 22, y + 23, kTileFace, true) != 0) return false;
    const Handle portrait = battle::assets().portrait[static_cast<std::size_t>(kind)];
    platform::set_sampling(platform::Sampling::kBilinear);
    const bool ok = platform::draw_rotated(x + 12, y + 12, kPortraitScale, 0.0, portrait, true) == 0;
    // Nearest sampling comes back before the result is checked, so a failed portrait does not
    // leave bilinear on for later drawing.
    platform::set_sampling(platform::Sampling::kNearest);
    if (!ok) return false;
    const std::string n = std::to_string(unseen);
    if (platform::set_font_size(11) != 0) return false;
    // Measured after the size is set to 11, since the width centres the count under the tile.
    const int w = platform::text_width(n);
    platform::draw_text(x + 12 - w / 2, y + 24, n, unseen == 0 ? kGrey : kWhite, kPanelEdge);
    return platform::set_font_size(10) == 0;
}

bool draw_panel(const WaitsHintPicture& p) {
    int kinds = 0;
    // Bit k of waits stands for kind k; bit 0 is not looked at.
    for (int kind = 1; kind <= 9; ++kind) kinds += (p.waits >> kind & 1u) != 0 ? 1 : 0;
    // As tall as its rows: one or two.
    const int rows = kinds > kWaitsPerRow ? 2 : 1;
    const ScreenRect r{kWaitsPanel.x, kWaitsPanel.y, kWaitsPanel.w, 19 + kCellH * rows};
    if (platform::draw_box(r.x, r.y, r.x + r.w, r.y + r.h, kPanelEdge, true) != 0) return false;
    if (platform::draw_box(r.x + 1, r.y + 1, r.x + r.w - 1, r.y + r.h - 1, kPanelLine, false) != 0) return false;
    if (platform::draw_box(r.x + 2, r.y + 2, r.x + r.w - 2, r.y + r.h - 2, kPanelFill, true) != 0) return false;
    if (!draw_text(r.x + 6, r.y + 3, "待ち", kGold, 12) || !draw_text(r.x + 38, r.y + 5, "残り枚数", kGrey, 10)) return false;
    int shown = 0;
    for (int kind = 1; kind <= 9; ++kind) {
        if ((p.waits >> kind & 1u) == 0) continue;
        // Cells fill left to right, then down: the fifth kind has shown = 4, which gives column 0
        // of row 1.
        const int x = r.x + 3 + kCellW * (shown % kWaitsPerRow);
        const int y = r.y + 17 + kCellH * (shown / kWaitsPerRow);
        // With all nine kinds, 1 to 7 get tiles and the eighth cell holds the "…" for 8 and 9.
        // With exactly eight, nothing higher is left at the last one, so it is drawn as a tile.
        if (shown == kWaitsShown - 1 && kind < 9 && (p.waits >> (kind + 1)) != 0) {
            return draw_text(x + 6, y + 6, "…", kWhite, 14);
        }
        if (!draw_kind(kind, p.unseen[static_cast<std::size_t>(kind)], x, y)) return false;
        ++shown;
    }
    return true;
}

bool draw_marks(const WaitsHintPicture& p) {
    for (int i = 0; i < 9; ++i) {
        if (!p.marks[static_cast<std::size_t>(i)]) continue;
        // A gold bar under the tile, narrower than it.
        const int x = seat_rows(0).hand.at(i).x + 9;
        const int y = kKeepMarkStrip.y + 1;
        if (platform::draw_box(x, y, x + 20, y + 5, kGoldDark, true) != 0) return false;
        if (platform::draw_box(x + 1, y + 1, x + 19, y + 4, kGold, true) != 0) return false;
    }
    return true;
}

}  // namespace

WaitsHintPicture hint_picture(const players::WaitsHint& hint, bool show_marks) {
    WaitsHintPicture p;
    p.panel = hint.waits != 0;
    p.waits = hint.waits;
    // Counts stay zero without a panel, so a change in them alone causes no redraw.
    if (p.panel) p.unseen = hint.unseen;
    if (show_marks) p.marks = hint.keeps_waiting;
    return p;
}

bool draw_waits_hint(const WaitsHintPicture& now, const WaitsHintPicture& before) {
    const bool panel_changed = now.panel != before.panel || now.waits != before.waits || now.unseen != before.unseen;
    if (panel_changed) {
        if (!felt_back(kWaitsPanel)) return false;
        if (now.panel && !draw_panel(now)) return false;
    }
    // One changed mark redraws the whole strip, because the felt covers all nine places.
    if (now.marks != before.marks) {
        if (!felt_back(kKeepMarkStrip)) return false;
        if (!draw_marks(now)) return false;
    }
    return true;
}

}  // namespace view
