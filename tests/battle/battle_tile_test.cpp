// Drawing one tile: bodies, portrait and value centres, dimming, erasing patches, cursors.
#include <numbers>

#include "battle_test_support.h"

namespace battle_test {
namespace {

// Offsets in the tables below are added to this corner, so the expected values do not depend on
// where the tile lies.
constexpr int kX = 100;
constexpr int kY = 100;
constexpr mosaiq::TileId kOneDigit = 1;   // value 5
constexpr mosaiq::TileId kTwoDigit = 2;   // value 12
constexpr mosaiq::TileId kNoValue = 3;    // value 100

using TileDraw = BattleScreen;

struct CentreCase {
    // The low hex digit is the shape (1 upright, 4 lying, 2 and 8 sideways) and the high digit the
    // direction, which sets the angle of portrait and value.
    std::uint8_t orient;
    int portrait_dx, portrait_dy;
    double angle;
    // Both value sizes keep the same left edge on an upright tile: 3 - 5 / 2 = 1 and 5 - 8 / 2 = 1
    // in whole pixels. This is why the centre moves with the width.
    int one_dx, one_dy;   // value centre of a 5 x 5 value
    int two_dx, two_dy;   // value centre of an 8 x 5 value
    const char* body;
};

TEST_F(TileDraw, PortraitAndValueCentresForEveryShapeAndDirection) {
    const double pi = std::numbers::pi;
    const CentreCase cases[] = {
        {0x11, 19, 33, 0.0, 3, 14, 5, 14, "pai_head.png"},
        {0x14, 19, 23, 0.0, 3, 4, 5, 4, "pai_head_rota_reverse.png"},
        {0x44, 19, 19, pi, 35, 38, 33, 37, "pai_head_rota_reverse.png"},
        {0x22, 23, 15, 3 * pi / 2, 5, 27, 5, 25, "pai_head_rota_side.png"},
        {0x88, 23, 15, pi / 2, 42, 4, 42, 5, "pai_head_rota_side.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "orient 0x" << std::hex << int(c.orient));
        for (const bool two : {false, true}) {
            clear();
            ASSERT_TRUE(view.draw_tile(kX, kY, two ? kTwoDigit : kOneDigit, 0, c.orient, 0, 0, false));
            const auto& d = draws();
            // The order matters as much as the number: portrait and value lie on the body, and the
            // checks below index the three records directly.
            ASSERT_EQ(d.size(), 3u) << "body, portrait, value";
            EXPECT_EQ(d[0].image, file_of(c.body));
            EXPECT_EQ(d[0].x, kX);
            EXPECT_EQ(d[0].y, kY);
            // Rotated draws are recorded by their centre, so x and y here are compared with centre
            // offsets, whereas the body above is compared by its corner.
            EXPECT_EQ(d[1].op, "rotate");
            EXPECT_EQ(d[1].image, file_of(two ? "pai_char_kurumi.png" : "pai_char_aoi.png"));
            EXPECT_EQ(d[1].x, kX + c.portrait_dx);
            EXPECT_EQ(d[1].y, kY + c.portrait_dy);
            EXPECT_NEAR(d[1].angle, c.angle, 1e-9);
            EXPECT_EQ(d[2].op, "rotate");
            EXPECT_EQ(d[2].x, kX + (two ? c.two_dx : c.one_dx));
            EXPECT_EQ(d[2].y, kY + (two ? c.two_dy : c.one_dy));
            EXPECT_NEAR(d[2].angle, c.angle, 1e-9);
            // Only the shape digit decides the scaling: 30 * 0.9 = 27 for shapes 2 and 8, whatever
            // the direction digit says.
            const bool sideways = (c.orient & 0x0F) == 2 || (c.orient & 0x0F) == 8;
            EXPECT_EQ(d[1].w, sideways ? 27 : 30) << "sideways portraits are scaled to 0.9";
        }
    }
}

TEST_F(TileDraw, ValueImagesOneDigitTwoDigitsJokerAndOutOfRange) {
    ASSERT_TRUE(view.draw_tile(kX, kY, kOneDigit, 0, 0x11, 0, 0, false));
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[2].image, file_of("battle_pai_score_number.png")) << "a digit cell";
    EXPECT_EQ(draws()[2].w, 5);

    clear();
    ASSERT_TRUE(view.draw_tile(kX, kY, kTwoDigit, 0, 0x11, 0, 0, false));
    ASSERT_EQ(draws().size(), 3u);
    // The two-digit picture is put together in memory and has no file, so its recorded name is
    // empty and only its size identifies it.
    EXPECT_EQ(draws()[2].image, "") << "the composed two-digit image";
    EXPECT_EQ(draws()[2].w, 8);
    EXPECT_EQ(draws()[2].h, 5);

    clear();
    ASSERT_TRUE(view.draw_tile(kX, kY, mosaiq::kJoker, 0, 0x11, 0, 0, false));
    ASSERT_EQ(draws().size(), 2u) << "the joker has a portrait and no value";
    EXPECT_EQ(draws()[1].image, file_of("pai_char_all.png"));

    clear();
    // A value that has no picture is not an error: the call still succeeds and the tile shows body
    // and portrait.
    ASSERT_TRUE(view.draw_tile(kX, kY, kNoValue, 0, 0x11, 0, 0, false));
    EXPECT_EQ(draws().size(), 2u) << "a value of 100 has no image";
}

TEST_F(TileDraw, ComposedValueShowsBothDigitCells) {
    // The digit strip is one colour: both halves of the composed image carry it, and the
    // column between the two cells (x 4 is the second cell's first column) too.
    platform::draw_box(0, 0, 800, 600, platform::colour(0, 0, 0), true);
    ASSERT_TRUE(view.draw_tile(200, 200, kTwoDigit, 0, 0x14, 0, 0, false));
    const int cx = 200 + 5;   // value centre of an 8 x 5 value on a lying tile
    const int cy = 200 + 4;
    // The 8-wide value starts at cx - 4, so cx - 3 is its column 1, in the first cell, and cx + 3
    // its column 7, in the second. The point 20 pixels further right and down lies on the tile but
    // outside the value. A missing second digit would make the equality below fail.
    EXPECT_NE(platform::testing::pixel(cx - 3, cy), platform::testing::pixel(cx + 20, cy + 20));
    EXPECT_EQ(platform::testing::pixel(cx - 3, cy), platform::testing::pixel(cx + 3, cy));
}

TEST_F(TileDraw, ClaimedTilesAreDimmedAndStandingPortraitsLit) {
    // The seventh argument marks the tile as claimed. It dims the body to 160, while portrait and
    // value of an upright tile are drawn at 224, the same level as the portrait of an unclaimed
    // one.
    ASSERT_TRUE(view.draw_tile(kX, kY, kOneDigit, 0, 0x11, 0, 1, false));
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[0].r, 160) << "body";
    EXPECT_EQ(draws()[1].r, 224) << "portrait";
    EXPECT_EQ(draws()[2].r, 224) << "value";

    clear();
    ASSERT_TRUE(view.draw_tile(kX, kY, kOneDigit, 0, 0x14, 0, 1, false));
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[0].r, 160);
    EXPECT_EQ(draws()[1].r, 160) << "a lying claimed tile stays dim throughout";

    clear();
    ASSERT_TRUE(view.draw_tile(kX, kY, kOneDigit, 0, 0x11, 0, 0, false));
    // Brightness is platform state that outlasts a call, so draw_tile has to put it back after a
    // claimed tile or everything drawn later would be dim too.
    EXPECT_EQ(draws()[0].r, 255) << "brightness is back to normal after a claimed tile";
    EXPECT_EQ(draws()[1].r, 224);
}

struct BodyCase {
    std::int32_t face;
    std::uint8_t orient;
    const char* file;
};

TEST_F(TileDraw, BodyFollowsFaceAndShape) {
    const BodyCase cases[] = {
        {0, 0x11, "pai_head.png"},           {0, 0x14, "pai_head_rota_reverse.png"},
        {0, 0x22, "pai_head_rota_side.png"}, {0, 0x88, "pai_head_rota_side.png"},
        {1, 0x11, "pai_tail.png"},           {1, 0x44, "pai_tail_rota_reverse.png"},
        {1, 0x22, "pai_tail_rota_side.png"}, {1, 0x88, "pai_tail_rota_side.png"},
        {2, 0x88, "pai_head_left.png"},      {3, 0x22, "pai_head_right.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clear();
        ASSERT_TRUE(view.draw_tile(kX, kY, kOneDigit, c.face, c.orient, 0, 0, false));
        ASSERT_FALSE(draws().empty());
        EXPECT_EQ(draws()[0].image, file_of(c.file));
        // Faces 1 to 3 hide the tile from the player, so a portrait or value on top of them would
        // give it away.
        if (c.face != 0) {
            EXPECT_EQ(draws().size(), 1u) << "hidden tiles show only their body";
        }
    }
    // Any other face or an unknown shape still names the plain body.
    EXPECT_EQ(view.tile_body(kX, kY, 9, 0x11, false).image, view.tile_body(kX, kY, 0, 0x11, false).image);
    EXPECT_EQ(view.tile_body(kX, kY, 1, 0x13, false).image, view.tile_body(kX, kY, 0, 0x11, false).image);
}

TEST_F(TileDraw, EmptyPlaceDrawsOnlyTheFeltUnderIt) {
    struct Patch {
        std::int32_t face;
        std::uint8_t orient;
        int w, h;
    };
    // The patch must be as large as the body that stood there: 38 x 52 for upright and lying
    // tiles, 46 x 40 for sideways ones, 14 x 76 for the standing faces 2 and 3.
    const Patch patches[] = {{0, 0x11, 38, 52}, {0, 0x14, 38, 52}, {1, 0x22, 46, 40},
                             {0, 0x88, 46, 40}, {2, 0x88, 14, 76}, {3, 0x22, 14, 76}};
    for (const auto& p : patches) {
        clear();
        // The cursor argument is 1 on purpose: an empty place ignores it, so the patch stays the
        // only draw.
        ASSERT_TRUE(view.draw_tile(kX, kY, mosaiq::kNoTile, p.face, p.orient, 1, 0, false));
        ASSERT_EQ(draws().size(), 1u) << "no portrait, value or cursor";
        EXPECT_EQ(draws()[0].op, "sub");
        EXPECT_EQ(draws()[0].image, file_of("battle_bg_main.png"));
        EXPECT_EQ(draws()[0].x, kX);
        EXPECT_EQ(draws()[0].y, kY);
        EXPECT_EQ(draws()[0].w, p.w);
        EXPECT_EQ(draws()[0].h, p.h);
        const view::TileBody body = view.tile_body(kX, kY, p.face, p.orient, true);
        // The table picture has its corner at (5, 5) on the screen, so the place at 100 is cut
        // from 95 in the picture. Any other offset would shift the felt against its surroundings.
        EXPECT_EQ(body.sx, kX - 5) << "the part of the background under the place";
        EXPECT_EQ(body.sy, kY - 5);
    }
    // The felt really goes back: a tile drawn there is gone afterwards.
    ASSERT_TRUE(view.draw_tile(300, 300, kOneDigit, 0, 0x11, 0, 0, false));
    ASSERT_TRUE(view.draw_tile(300, 300, mosaiq::kNoTile, 0, 0x11, 0, 0, false));
    // The point (19, 30) inside the tile was covered by body and portrait, so finding the felt
    // colour there proves that the patch went over both.
    EXPECT_EQ(platform::testing::pixel(319, 330), platform::colour(4, 123, 31));
}

TEST_F(TileDraw, PartialBodiesLeaveTheStackedNeighbourVisible) {
    struct PartialCase {
        std::uint8_t orient;
        int w, h;
    };
    // A partial body lacks the bottom ten rows: 52 becomes 42 and 40 becomes 30. What is left is
    // as high as the distance between stacked tiles, so it ends where the neighbour begins.
    for (const auto& c : {PartialCase{0x11, 38, 42}, PartialCase{0x44, 38, 42},
                          PartialCase{0x22, 46, 30}, PartialCase{0x88, 46, 30}}) {
        clear();
        ASSERT_TRUE(view.draw_tile(kX, kY, kOneDigit, 0, c.orient, 0, 0, true));
        ASSERT_FALSE(draws().empty());
        EXPECT_EQ(draws()[0].op, "sub");
        EXPECT_EQ(draws()[0].x, kX);
        EXPECT_EQ(draws()[0].y, kY);
        EXPECT_EQ(draws()[0].w, c.w);
        EXPECT_EQ(draws()[0].h, c.h);
    }
}

TEST_F(TileDraw, CursorMarksByShapeButNotOnEmptyPlaces) {
    struct CursorCase {
        std::uint8_t orient;
        const char* file;
        int dy;
    };
    for (const auto& c : {CursorCase{0x11, "pai_cursor_head.png", 10},
                          CursorCase{0x14, "pai_cursor_head.png", 0},
                          CursorCase{0x22, "pai_cursor_head_rota_side.png", 0}}) {
        clear();
        ASSERT_TRUE(view.draw_tile(kX, kY, kOneDigit, 0, c.orient, 1, 0, false));
        ASSERT_FALSE(draws().empty());
        // The cursor must be the last draw, or the portrait and value would cover it. On an
        // upright tile it sits 10 lower than on a lying one.
        EXPECT_EQ(draws().back().image, file_of(c.file));
        EXPECT_EQ(draws().back().x, kX);
        EXPECT_EQ(draws().back().y, kY + c.dy);
    }
}

TEST_F(TileDraw, InvalidShapeDirectionFaceOrTileFail) {
    EXPECT_FALSE(view.draw_tile(kX, kY, kOneDigit, 0, 0x13, 0, 0, false)) << "shape 3";
    EXPECT_TRUE(draws().empty()) << "an unknown shape draws nothing";
    // The shape is checked for hidden tiles as well, although they show neither portrait nor
    // value.
    EXPECT_FALSE(view.draw_tile(kX, kY, kOneDigit, 1, 0x10, 0, 0, false)) << "hidden, shape 0";
    EXPECT_FALSE(view.draw_tile(kX, kY, kOneDigit, 4, 0x11, 0, 0, false)) << "face 4";
    EXPECT_FALSE(view.draw_tile(kX, kY, 12, 0, 0x11, 0, 0, false)) << "no such tile";
    EXPECT_TRUE(draws().empty());

    // An unknown direction draws nothing either, and leaves no dimming behind.
    for (const std::uint8_t orient : {0x31, 0x01, 0xF1}) {
        EXPECT_FALSE(view.draw_tile(kX, kY, kOneDigit, 0, orient, 0, 1, false)) << int{orient};
    }
    EXPECT_TRUE(draws().empty());
    ASSERT_TRUE(view.draw_tile(kX, kY, kOneDigit, 0, 0x14, 0, 0, false));
    // A body at 160 here would mean that one of the refused calls had left its dimming on.
    EXPECT_EQ(draws()[0].r, 255);
}

}  // namespace
}  // namespace battle_test
