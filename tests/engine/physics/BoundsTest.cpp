/*
 * Checks an axis-aligned box stored as a centre and half-sizes: its derived corners, its
 * factories, and its point, overlap, growth and closest-point queries. The results are compared
 * exactly, with inputs chosen to keep the sums simple.
 */
#include "engine/physics/Bounds.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

// Spans -1 to 1 on each axis, as the second triple is half the size.
const Bounds kUnitAtOrigin{{0, 0, 0}, {1, 1, 1}};

TEST(Bounds, MinMaxAndSizeFollowCentreAndExtents) {
    const Bounds b{{1, 2, 3}, {0.5f, 1, 2}};
    EXPECT_EQ(b.min(), Vec3(0.5f, 1, 1));
    EXPECT_EQ(b.max(), Vec3(1.5f, 3, 5));
    EXPECT_EQ(b.size(), Vec3(1, 2, 4));
}

TEST(Bounds, FactoriesAcceptCornersInAnyOrderAndNegativeSizes) {
    // Corners are sorted per axis: x runs from 0 to 2, giving centre 1 and extent 1. A size of -2
    // likewise becomes extent 1, and a size of 0 stays a flat box.
    EXPECT_EQ(Bounds::fromMinMax({2, -1, 4}, {0, 1, 0}), (Bounds{{1, 0, 2}, {1, 1, 2}}));
    EXPECT_EQ(Bounds::fromCenterSize({1, 1, 1}, {-2, 4, 0}), (Bounds{{1, 1, 1}, {1, 2, 0}}));
}

TEST(Bounds, ContainsPointsInsideAndOnTheSurfaceOnly) {
    struct Case {
        Vec3 point;
        bool inside;
    };
    for (const Case& c : {Case{{0, 0, 0}, true}, Case{{1, 1, 1}, true}, Case{{-1, 0.5f, -1}, true},
                          Case{{1.001f, 0, 0}, false}, Case{{0, -1.001f, 0}, false}, Case{{0, 0, 2}, false}}) {
        EXPECT_EQ(kUnitAtOrigin.contains(c.point), c.inside)
            << "(" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")";
    }
}

TEST(Bounds, IntersectsWhenOverlappingOrTouchingOnEveryAxis) {
    struct Case {
        const char* name;
        Bounds other;
        bool touching;
    };
    // Touching counts: centres 2 apart with extents 1 + 1 meet, while 2.01 does not. A gap on one
    // axis is enough to separate.
    for (const Case& c : {Case{"inside", {{0.2f, 0, 0}, {0.1f, 0.1f, 0.1f}}, true},
                          Case{"overlapping a corner", {{1.5f, 1.5f, 1.5f}, {1, 1, 1}}, true},
                          Case{"face to face", {{2, 0, 0}, {1, 1, 1}}, true},
                          Case{"apart on x only", {{2.01f, 0, 0}, {1, 1, 1}}, false},
                          Case{"apart on y only", {{0, -3, 0}, {1, 1, 1}}, false},
                          Case{"apart on z only", {{0, 0, 2.5f}, {1, 1, 1}}, false}}) {
        EXPECT_EQ(kUnitAtOrigin.intersects(c.other), c.touching) << c.name;
        EXPECT_EQ(c.other.intersects(kUnitAtOrigin), c.touching) << c.name << " (reversed)";
    }
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds b = kUnitAtOrigin;
    b.encapsulate(Vec3{3, 0, 0});
    EXPECT_EQ(b.min(), Vec3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vec3(3, 1, 1));

    b.encapsulate(Vec3{0, 0, 0}); // already inside: no change
    EXPECT_EQ(b.max(), Vec3(3, 1, 1));

    // Reaches down to -4 - 1 = -5 on y; the other sides already hold it.
    b.encapsulate(Bounds{{0, -4, 0}, {0.5f, 1, 0.5f}});
    EXPECT_EQ(b.min(), Vec3(-1, -5, -1));
    EXPECT_EQ(b.max(), Vec3(3, 1, 1));
}

TEST(Bounds, ClosestPointIsThePointInsideAndOnTheNearestFaceEdgeOrCornerOutside) {
    const Bounds b{{1, 0, 0}, {1, 2, 3}};
    struct Case {
        Vec3 point, closest;
    };
    // Each coordinate is clamped separately to x 0..2, y -2..2, z -3..3, so (0, 9, -9) gives (0,
    // 2, -3).
    for (const Case& c : {Case{{1.5f, -1, 2}, {1.5f, -1, 2}}, Case{{5, 1, 0}, {2, 1, 0}}, Case{{0, 9, -9}, {0, 2, -3}},
                          Case{{-4, -4, 4}, {0, -2, 3}}, Case{{2, 2, 3}, {2, 2, 3}}}) {
        EXPECT_EQ(b.closestPoint(c.point), c.closest)
            << "(" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")";
    }
}

} // namespace
} // namespace wr
