// The waits hint on the battle screen: it draws only inside its two places, which no tile,
// prompt, button, card or panel of the battle screen reaches, and redraws only what changed.
#include <gtest/gtest.h>

#include <vector>

#include "battle_test_support.h"
#include "view/battle/battle_layout.h"
#include "view/battle/waits_hint_view.h"

namespace {

using battle_test::BattleScreen;
using view::ScreenRect;

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What else the battle screen draws: every hand, meld and river place of every seat at its
// fullest, the human's area, the buttons, the status panels, the centre and cut-in areas.
std::vector<ScreenRect> battle_places() {
    std::vector<ScreenRect> places;
    for (int p = 0; p < 9; ++p) places.push_back(view::hand_tile_rect(p));
    places.push_back({547 - 38 * 5, 425, 38 * 6, 52});      // seat 0's melds, six tiles
    places.push_back({591, 291 - 30 * 8, 46, 30 * 8 + 76});  // seat 1's hand
    places.push_back({591, 11, 46, 30 * 9 + 40});            // seat 1's melds
    places.push_back({53, 7, 38 * 12, 58});                   // seat 2's hand and melds
    places.push_back({13, 81, 46, 30 * 9 + 76});              // seat 3's hand
    places.push_back({13, 391 - 30 * 9, 46, 30 * 9 + 70});    // seat 3's melds, to y 461
    std::vector<std::uint8_t> orients(16, 0x11);
    orients[7] = 0x88;   // a reach tile turned in each line pushes the line on
    orients[15] = 0x88;
    for (int seat = 0; seat < 4; ++seat) {
        for (int i = 0; i < 16; ++i) places.push_back(view::river_tile_rect(seat, i, orients));
    }
    places.push_back({5, 490, 640, 110});                     // the human's area and cards
    places.push_back({650, 490, 150, 110});                   // the message area
    for (int b = 0; b < 4; ++b) places.push_back(view::button_rect(b));
    places.push_back({189, 163, 272, 164});                   // centre panels
    places.push_back({85, 125, 480, 240});                    // the yaku panel
    places.push_back({205, 100, 240, 300});                   // the action cut-in
    places.push_back({650, 5, 150, 482});                     // the status panels
    return places;
}

TEST(WaitsHintPlaces, LieClearOfEverythingElseOnTheBattleScreen) {
    for (const ScreenRect& p : battle_places()) {
        EXPECT_FALSE(overlaps(view::kWaitsPanel, p)) << p.x << "," << p.y << " " << p.w << "x" << p.h;
        EXPECT_FALSE(overlaps(view::kKeepMarkStrip, p)) << p.x << "," << p.y << " " << p.w << "x" << p.h;
    }
    // On the felt of the table (5, 5, 640 x 480).
    for (const ScreenRect& r : {view::kWaitsPanel, view::kKeepMarkStrip}) {
        EXPECT_GE(r.x, 5);
        EXPECT_GE(r.y, 5);
        EXPECT_LE(r.x + r.w, 645);
        EXPECT_LE(r.y + r.h, 485);
    }
}

class WaitsHintView : public BattleScreen {
protected:
    static bool inside(const platform::testing::DrawCall& d, const ScreenRect& r) {
        return d.x >= r.x && d.y >= r.y && d.x <= r.x + r.w && d.y <= r.y + r.h;
    }
};

TEST_F(WaitsHintView, DrawsTheKindsWithTheirCountsAndTheMarksInTheirPlaces) {
    players::WaitsHint hint;
    hint.waits = static_cast<std::uint16_t>(1u << 4 | 1u << 9);
    hint.unseen[4] = 3;
    hint.unseen[9] = 0;
    hint.keeps_waiting[2] = true;
    hint.keeps_waiting[8] = true;
    const view::WaitsHintPicture now = view::hint_picture(hint, true);
    ASSERT_TRUE(view::draw_waits_hint(now, {}));
    int portraits = 0;
    int mark_boxes = 0;
    std::vector<std::string> texts;
    for (const auto& d : draws()) {
        if (d.op == "present") continue;
        const bool in_panel = inside(d, view::kWaitsPanel);
        const bool in_strip = inside(d, view::kKeepMarkStrip);
        EXPECT_TRUE(in_panel || in_strip) << d.op << " at " << d.x << "," << d.y;
        if (d.op == "rotate") ++portraits;
        if (d.op == "box" && in_strip && d.filled) ++mark_boxes;
        if (d.op == "text") texts.push_back(d.text);
    }
    EXPECT_EQ(portraits, 2);
    EXPECT_EQ(mark_boxes, 4) << "two marks of two boxes each";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0"), texts.end());
    // Nothing changed: nothing drawn. Marks gone: only the strip is drawn again.
    platform::testing::clear_draws();
    ASSERT_TRUE(view::draw_waits_hint(now, now));
    EXPECT_TRUE(draws().empty());
    const view::WaitsHintPicture no_marks = view::hint_picture(hint, false);
    ASSERT_TRUE(view::draw_waits_hint(no_marks, now));
    for (const auto& d : draws()) EXPECT_TRUE(inside(d, view::kKeepMarkStrip)) << d.op;
    EXPECT_FALSE(draws().empty());
}

}  // namespace
