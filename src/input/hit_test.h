// Mouse hit tests on the slanted menu areas; rectangles are view::ScreenRect's.
#pragma once

namespace input {

// Corners clockwise on screen from the top-left. Exact for any convex quadrilateral
// (including the vertical-sided ones of the menus), borders inside.
bool point_in_quad(int px, int py, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                   int y4);

}  // namespace input
