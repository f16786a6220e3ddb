/*
 * Checks the polygon of sky that the horizon cuts from a screen square running from -1 to 1 on
 * both axes. A point (x, y) is sky where centre + x * right + y * up is positive, and each case
 * compares the polygon's corner count, area and position with that rule.
 */
#include "engine/render/SkyHorizon.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace wr {
namespace {

// Twice the signed area: positive when the corners go counter-clockwise.
float twiceArea(const std::vector<Vec2>& corners) {
    // Sums the cross products of neighbouring corners, wrapping from last to first; an empty
    // polygon gives 0.
    float sum = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

TEST(SkyHorizon, TheScreenIsCutWhereTheViewRayIsLevel) {
    struct Case {
        const char* name;
        float centre, right, up;
        std::size_t corners;
        float area; // of the 2 x 2 screen
    };
    // With -1.5 + x + y the line cuts off a triangle at (1, 1) with legs of 0.5, so its area is
    // 0.125. With +1.5 the opposite corner is lost, leaving 4 - 0.125 = 3.875 and five corners.
    const Case cases[] = {
        {"level view: the upper half", 0, 0, 1, 4, 2},
        {"looking up: all of it", 5, 0, 1, 4, 4},
        {"looking down: none", -5, 0, 1, 0, 0},
        {"rolled: half, along the diagonal", 0, 1, 1, 3, 2},
        {"rolled and looking down: a corner", -1.5f, 1, 1, 3, 0.125f},
        {"rolled and looking up: all but a corner", 1.5f, 1, 1, 5, 3.875f},
        {"the line touching a corner only", -2, 1, 1, 0, 0},
        {"the line along the bottom edge", 1, 0, 1, 4, 4},
        {"the line along the top edge", -1, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec2> corners = aboveHorizon(c.centre, c.right, c.up);
        EXPECT_EQ(corners.size(), c.corners);
        EXPECT_NEAR(twiceArea(corners) / 2, c.area, 1e-5f) << "counter-clockwise, as big as the sky's part";
        for (Vec2 p : corners) {
            EXPECT_GE(c.centre + p.x * c.right + p.y * c.up, -1e-5f) << "above the horizon";
            EXPECT_LE(std::abs(p.x), 1.0f + 1e-6f);
            EXPECT_LE(std::abs(p.y), 1.0f + 1e-6f);
        }
    }
}

} // namespace
} // namespace wr
