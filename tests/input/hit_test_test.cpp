// The mouse hit tests on the title's slanted menu areas.
#include "input/hit_test.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using input::point_in_quad;

struct Quad {
    int x1, y1, x2, y2, x3, y3, x4, y4;
};

bool in(const Quad& q, int px, int py) {
    return point_in_quad(px, py, q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4);
}

// The title's areas: inactive button, free battle, window (two areas), quit.
constexpr std::array<Quad, 5> kTitleAreas{{
    {190, 402, 412, 380, 412, 422, 190, 444},
    {190, 448, 412, 424, 412, 466, 190, 492},
    {190, 495, 412, 470, 412, 510, 190, 538},
    {413, 450, 448, 446, 448, 506, 413, 510},
    {190, 542, 412, 516, 412, 554, 190, 586},
}};

// The vertical-sided rule in exact rational form: between the sides, not above the top line,
// not below the bottom line.
bool reference(const Quad& q, int px, int py) {
    if (px < q.x1 || px > q.x2) return false;
    const long dx = q.x2 - q.x1;
    const long top = static_cast<long>(q.y1) * dx + static_cast<long>(q.y2 - q.y1) * (px - q.x1);
    const long bottom = static_cast<long>(q.y4) * dx + static_cast<long>(q.y3 - q.y4) * (px - q.x1);
    const long scaled = static_cast<long>(py) * dx;
    return scaled >= top && scaled <= bottom;
}

TEST(PointInQuad, TitleAreasMatchTheVerticalSidedRuleOnEveryPixel) {
    for (const auto& q : kTitleAreas) {
        for (int py = 360; py < 600; ++py) {
            for (int px = 180; px < 460; ++px) {
                ASSERT_EQ(in(q, px, py), reference(q, px, py))
                    << "(" << px << "," << py << ") in quad starting (" << q.x1 << "," << q.y1 << ")";
            }
        }
    }
}

TEST(PointInQuad, TitleAreasDoNotOverlap) {
    for (int py = 360; py < 600; ++py) {
        for (int px = 180; px < 460; ++px) {
            int hits = 0;
            for (const auto& q : kTitleAreas) hits += in(q, px, py) ? 1 : 0;
            ASSERT_LE(hits, 1) << "(" << px << "," << py << ")";
        }
    }
}

TEST(PointInQuad, CornersAndSlantedBordersAreInside) {
    const Quad free_battle = kTitleAreas[1];
    struct Case {
        int px, py;
        bool inside;
    };
    // Top side (190,448)-(412,424) passes through (301,436); bottom (190,492)-(412,466)
    // through (301,479).
    const Case cases[] = {
        {190, 448, true}, {412, 424, true}, {412, 466, true}, {190, 492, true},
        {301, 436, true}, {301, 435, false}, {301, 479, true}, {301, 480, false},
        {189, 470, false}, {413, 445, false}, {300, 460, true},
        {412, 423, false}, {190, 493, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(in(free_battle, c.px, c.py), c.inside) << "(" << c.px << "," << c.py << ")";
    }
}

TEST(PointInQuad, GeneralConvexShapes) {
    const Quad diamond{50, 0, 100, 50, 50, 100, 0, 50};
    EXPECT_TRUE(in(diamond, 50, 50));
    EXPECT_TRUE(in(diamond, 75, 25)) << "on a slanted side";
    EXPECT_FALSE(in(diamond, 76, 24));
    EXPECT_FALSE(in(diamond, 10, 10));

    // Corners given counter-clockwise describe the same area.
    const Quad reversed{0, 50, 50, 100, 100, 50, 50, 0};
    EXPECT_TRUE(in(reversed, 75, 25));
    EXPECT_FALSE(in(reversed, 76, 24));

    // A repeated corner makes a triangle.
    const Quad triangle{0, 0, 10, 0, 10, 0, 0, 10};
    EXPECT_TRUE(in(triangle, 5, 5));
    EXPECT_FALSE(in(triangle, 6, 5));

    // A flat shape covers only its segment.
    const Quad flat{0, 0, 10, 10, 10, 10, 0, 0};
    EXPECT_TRUE(in(flat, 5, 5));
    EXPECT_FALSE(in(flat, 11, 11));
    EXPECT_FALSE(in(flat, 5, 6));
}

}  // namespace
