// Mouse hit tests on the slanted menu areas.
#include "input/hit_test.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace input {

bool point_in_quad(int px, int py, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                   int y4) {
    const std::array<std::int64_t, 4> xs{x1, x2, x3, x4};
    const std::array<std::int64_t, 4> ys{y1, y2, y3, y4};
    // The bounding box settles degenerate (flat) shapes, where every side test is zero.
    if (px < *std::min_element(xs.begin(), xs.end()) || px > *std::max_element(xs.begin(), xs.end()) ||
        py < *std::min_element(ys.begin(), ys.end()) || py > *std::max_element(ys.begin(), ys.end())) {
        return false;
    }
    // Inside a convex polygon the point lies on the same side of every edge; integer cross
    // products keep border points exact.
    bool any_positive = false;
    bool any_negative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t j = (i + 1) % 4;
        const std::int64_t cross =
            (xs[j] - xs[i]) * (py - ys[i]) - (ys[j] - ys[i]) * (px - xs[i]);
        if (cross > 0) any_positive = true;
        if (cross < 0) any_negative = true;
    }
    return !(any_positive && any_negative);
}

}  // namespace input
