// The character screen's layout by number: where each grid cell is drawn and which pixels
// point at it, and where each seat's portrait, name strip, caption and card panel go.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "character_select_test_support.h"

namespace character_select_test {
namespace {

TEST_F(CharacterSelectTest, GridIconsAreDrawnAtTheirCellsRowByRow) {
    std::vector<pt::DrawCall> icons;
    for (const auto& d : pt::draws()) {
        if (d.image.find("face_icon_") != std::string::npos &&
            d.image.find("cursol") == std::string::npos) {
            icons.push_back(d);
        }
    }
    ASSERT_EQ(icons.size(), kGridCells.size());
    for (std::size_t i = 0; i < kGridCells.size(); ++i) {
        const GridCell& c = kGridCells[i];
        SCOPED_TRACE(c.icon);
        EXPECT_NE(icons[i].image.find(c.icon), std::string::npos) << icons[i].image;
        EXPECT_EQ(icons[i].x, c.x);
        EXPECT_EQ(icons[i].y, c.y);
        EXPECT_EQ(icons[i].w, kIconSpan);
        EXPECT_EQ(icons[i].h, kIconSpan);
    }
    const auto grid = showing("char_select_background");
    ASSERT_FALSE(grid.empty());
    bool grid_piece = false;
    for (const auto& d : grid) {
        grid_piece = grid_piece || (d.x == 300 && d.y == 245 && d.w == 200 && d.h == 150);
    }
    EXPECT_TRUE(grid_piece);
    // The cursor starts on aoi, one pixel above and left of the icon.
    const auto cursor = showing("face_icon_cursol_1.");
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].x, 300);
    EXPECT_EQ(cursor[0].y, 245);
}

// Each icon's square reacts to the mouse from its top-left to 48 pixels right and down, both
// borders included; the pixel beyond any border belongs to no cell.
TEST_F(CharacterSelectTest, EachCellReactsToItsOwnSquareOnly) {
    for (const GridCell& c : kGridCells) {
        if (c.id == 0) continue;
        SCOPED_TRACE(c.icon);
        const std::array<std::array<int, 2>, 5> inside{{{c.x, c.y},
                                                         {c.x + kIconSpan, c.y},
                                                         {c.x, c.y + kIconSpan},
                                                         {c.x + kIconSpan, c.y + kIconSpan},
                                                         {c.x + 24, c.y + 24}}};
        for (const auto& p : inside) {
            screen->set_cursor(0);
            EXPECT_EQ(hover(p[0], p[1]), flow::kSelectRunning);
            EXPECT_EQ(screen->cursor(), c.id) << "(" << p[0] << ", " << p[1] << ")";
        }
        const std::array<std::array<int, 2>, 4> outside{{{c.x - 1, c.y},
                                                          {c.x, c.y - 1},
                                                          {c.x + kIconSpan + 1, c.y + kIconSpan},
                                                          {c.x + kIconSpan, c.y + kIconSpan + 1}}};
        for (const auto& p : outside) {
            screen->set_cursor(0);
            EXPECT_EQ(hover(p[0], p[1]), flow::kSelectRunning);
            EXPECT_EQ(screen->cursor(), 0) << "(" << p[0] << ", " << p[1] << ")";
        }
    }
    EXPECT_EQ(screen->state(), flow::kSelectSeat0);
}

struct Point {
    int x, y;
};
struct SeatPlaces {
    int seat;
    const char* caption;
    Point portrait;   // 135 x 180
    Point name;       // 40 x 180
    Point cards;      // 300 x 190
};
constexpr std::array<SeatPlaces, 4> kSeatPlaces{{
    {0, "打手選択：１Ｐ", {310, 415}, {450, 415}, {495, 412}},
    {1, "打手選択：ＣＯＭ１", {515, 210}, {655, 210}, {495, 9}},
    {2, "打手選択：ＣＯＭ２", {355, 5}, {310, 5}, {0, 9}},
    {3, "打手選択：ＣＯＭ３", {150, 210}, {105, 210}, {0, 412}},
}};

bool has_draw(const std::vector<pt::DrawCall>& calls, Point at, int w, int h) {
    for (const auto& c : calls) {
        if (c.x == at.x && c.y == at.y && c.w == w && c.h == h) return true;
    }
    return false;
}
bool has_draw_at(const std::vector<pt::DrawCall>& calls, Point at) {
    for (const auto& c : calls) {
        if (c.x == at.x && c.y == at.y) return true;
    }
    return false;
}

// Each seat's preview of kurumi: its areas erased with the background's pieces, the face,
// the name, the caption and her two cards in their places.
TEST_F(CharacterSelectTest, EachSeatsPreviewGoesToItsOwnPlaces) {
    for (const SeatPlaces& s : kSeatPlaces) {
        SCOPED_TRACE(s.caption);
        pt::clear_draws();
        ASSERT_TRUE(screen->view()->show_seat(s.seat, 2));
        const auto pieces = showing("char_select_background");
        EXPECT_TRUE(has_draw(pieces, s.portrait, 135, 180));
        EXPECT_TRUE(has_draw(pieces, s.name, 40, 180));
        EXPECT_TRUE(has_draw(pieces, s.cards, 300, 190));
        EXPECT_TRUE(has_draw(pieces, {301, 204}, 200, 40));
        EXPECT_TRUE(has_draw_at(showing("face_graphic_kurumi."), s.portrait));
        EXPECT_TRUE(has_draw_at(showing("char_select_name_kurumi."), s.name));
        EXPECT_TRUE(has_draw_at(showing("spel_card_kurumi_silt_drift."),
                                {s.cards.x + 30, s.cards.y}));
        EXPECT_TRUE(has_draw_at(showing("spel_card_kurumi_tile_harvest."),
                                {s.cards.x + 30, s.cards.y + 100}));
        int captions = 0;
        for (const auto& t : texts()) {
            if (t.text != s.caption) continue;
            ++captions;
            EXPECT_GE(t.x, 301);
            EXPECT_LE(t.x + t.w, 501);
            EXPECT_GE(t.y, 204);
            EXPECT_LE(t.y + t.h, 244);
        }
        EXPECT_EQ(captions, 1);
    }
}

}  // namespace
}  // namespace character_select_test
