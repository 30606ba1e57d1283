// The screen rectangle every drawn and clickable area is given in: half-open on both axes.
#include "view/screen_rect.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenRect, TheRightAndBottomBorderLinesLieOutside) {
    struct Case {
        int px, py;
        view::ScreenRect r;
        bool inside;
    };
    const Case cases[] = {
        {613, 244, {613, 244, 123, 123}, true},   // the top-left corner
        {735, 366, {613, 244, 123, 123}, true},   // the last column and row
        {736, 366, {613, 244, 123, 123}, false},  // x + w
        {735, 367, {613, 244, 123, 123}, false},  // y + h
        {612, 300, {613, 244, 123, 123}, false},
        {700, 243, {613, 244, 123, 123}, false},
        {10, 20, {10, 20, 1, 1}, true},           // a single pixel
        {11, 20, {10, 20, 1, 1}, false},
        {10, 20, {10, 20, 0, 5}, false},          // no width: nothing inside
        {10, 20, {10, 20, 5, -1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.r.contains(c.px, c.py), c.inside)
            << "(" << c.px << "," << c.py << ") in (" << c.r.x << "," << c.r.y << "," << c.r.w
            << "," << c.r.h << ")";
    }
    EXPECT_TRUE((view::ScreenRect{3, 4, 0, 5}).empty());
    EXPECT_TRUE((view::ScreenRect{}).empty());
    EXPECT_FALSE((view::ScreenRect{3, 4, 1, 1}).empty());
}

}  // namespace
