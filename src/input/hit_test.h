// Mouse hit tests on screen areas; borders count as inside.
#pragma once

namespace input {

// True when x <= px <= x + w and y <= py <= y + h (w + 1 columns, h + 1 rows).
bool point_in_rect(int px, int py, int x, int y, int w, int h);

// Corners clockwise on screen from the top-left. Exact for any convex quadrilateral
// (including the vertical-sided ones of the menus), borders inside.
bool point_in_quad(int px, int py, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                   int y4);

}  // namespace input
