/*
 * Checks spheres, capsules and boxes against each other for overlap, against rays for entry
 * distance and surface normal, and for the bounds that enclose them. The tests are tables of named
 * cases, many of them in pairs that lie just on either side of contact, so a small error in the
 * geometry flips a result. Turned boxes are there because their corners and faces no longer line
 * up with the axes.
 */
#include "engine/physics/ColliderShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wr {
namespace {

// A unit box turned by 45 degrees about y points an upright edge along x and z, at sqrt(0.5) =
// 0.707 from its centre instead of 0.5. Turned about z, it points an edge running along z towards
// x and y.
const Quat kTurn45Y = Quat::fromEuler({0, 45, 0});
const Quat kTurn45Z = Quat::fromEuler({0, 0, 45});

// Takes half-sizes, so 0.5 gives sides of length 1.
ColliderShape unitBox(Vec3 at, Quat rotation = Quat::identity()) {
    return ColliderShape::box(at, rotation, {0.5f, 0.5f, 0.5f});
}

TEST(ColliderShape, OverlapsOnlyWhenTheSolidsShareAPoint) {
    struct Case {
        const char* name;
        ColliderShape a, b;
        bool touching;
    };
    const float diagonal = std::sqrt(0.5f); // half the diagonal of a unit square
    // Contact counts as overlap: two unit spheres 2 apart touch. The corner sphere is 0.4 off on
    // each axis, so 0.69 away with radius 0.6. The turned box's corner is 0.3 from the sphere's
    // centre, between the radii 0.29 and 0.31. The capsule passing the corner is 0.32 away
    // sideways and 0.1 up, so 0.33 against a radius of 0.25; the grazing one is 0.17 away. Ridges
    // at 0.707 and 1.5 - 0.707 = 0.793 leave a gap, while 1.3 - 0.707 = 0.593 overlaps.
    const Case cases[] = {
        {"spheres overlapping", ColliderShape::sphere({0, 0, 0}, 1), ColliderShape::sphere({1.5f, 0, 0}, 1), true},
        {"spheres touching", ColliderShape::sphere({0, 0, 0}, 1), ColliderShape::sphere({2, 0, 0}, 1), true},
        {"spheres apart", ColliderShape::sphere({0, 0, 0}, 1), ColliderShape::sphere({2.01f, 0, 0}, 1), false},
        {"sphere beside the middle of a capsule", ColliderShape::capsule({0, -2, 0}, {0, 2, 0}, 0.5f),
         ColliderShape::sphere({0.9f, 0, 0}, 0.5f), true},
        {"sphere beyond the end of a capsule", ColliderShape::capsule({0, -2, 0}, {0, 2, 0}, 0.5f),
         ColliderShape::sphere({0.6f, 2.6f, 0}, 0.2f), false},
        {"crossed capsules", ColliderShape::capsule({-2, 0, 0}, {2, 0, 0}, 0.3f),
         ColliderShape::capsule({0, -2, 0.5f}, {0, 2, 0.5f}, 0.3f), true},
        {"crossed capsules apart", ColliderShape::capsule({-2, 0, 0}, {2, 0, 0}, 0.3f),
         ColliderShape::capsule({0, -2, 0.7f}, {0, 2, 0.7f}, 0.3f), false},
        {"parallel capsules", ColliderShape::capsule({0, 0, 0}, {0, 3, 0}, 0.5f),
         ColliderShape::capsule({0.9f, 1, 0}, {0.9f, 5, 0}, 0.5f), true},
        {"sphere on a box face", unitBox({0, 0, 0}), ColliderShape::sphere({0.9f, 0, 0}, 0.5f), true},
        // The sphere's bounds overlap the box, the sphere itself misses the corner.
        {"sphere off a box corner", unitBox({0, 0, 0}), ColliderShape::sphere({0.9f, 0.9f, 0.9f}, 0.6f), false},
        {"sphere inside a box", ColliderShape::box({0, 0, 0}, Quat::identity(), {5, 5, 5}),
         ColliderShape::sphere({1, 1, 1}, 0.1f), true},
        {"sphere near a turned box's corner", unitBox({0, 0, 0}, kTurn45Y),
         ColliderShape::sphere({diagonal + 0.3f, 0, 0}, 0.29f), false},
        {"sphere touching a turned box's corner", unitBox({0, 0, 0}, kTurn45Y),
         ColliderShape::sphere({diagonal + 0.3f, 0, 0}, 0.31f), true},
        {"capsule lying across a box top", unitBox({0, 0, 0}),
         ColliderShape::capsule({-3, 0.7f, -3}, {3, 0.7f, 3}, 0.25f), true},
        // Level with the top edge, 0.1 above it, along a line that passes the top corner.
        {"capsule passing a box corner", unitBox({0, 0, 0}),
         ColliderShape::capsule({-3, 0.6f, 4.45f}, {3, 0.6f, -1.55f}, 0.25f), false},
        {"capsule grazing a box corner", unitBox({0, 0, 0}),
         ColliderShape::capsule({-3, 0.6f, 4.2f}, {3, 0.6f, -1.8f}, 0.25f), true},
        {"boxes side by side", unitBox({0, 0, 0}), unitBox({0.99f, 0, 0}), true},
        {"boxes apart", unitBox({0, 0, 0}), unitBox({1.01f, 0, 0}), false},
        {"turned box near a face", unitBox({0, 0, 0}), unitBox({0.5f + diagonal + 0.02f, 0, 0}, kTurn45Y), false},
        {"turned box into a face", unitBox({0, 0, 0}), unitBox({0.5f + diagonal - 0.02f, 0, 0}, kTurn45Y), true},
        // Their bounds overlap; only the turned box's own face separates them.
        {"turned box facing a corner", unitBox({0, 0, 0}), unitBox({1, 0, 1}, kTurn45Y), false},
        {"turned box into a corner", unitBox({0, 0, 0}), unitBox({0.8f, 0, 0.8f}, kTurn45Y), true},
        // Two ridges crossing at right angles: only the cross product of the two edges
        // separates them.
        {"ridges passing", unitBox({0, 0, 0}, kTurn45Z), unitBox({1.5f, 0, 0}, kTurn45Y), false},
        {"ridges crossing", unitBox({0, 0, 0}, kTurn45Z), unitBox({1.3f, 0, 0}, kTurn45Y), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlaps(c.a, c.b), c.touching) << c.name;
        // The shapes may be of different kinds, so the swapped call checks that the answer does
        // not depend on which kind comes first.
        EXPECT_EQ(overlaps(c.b, c.a), c.touching) << c.name << " (reversed)";
    }
}

TEST(ColliderShape, RaycastReportsEntryDistanceAndOutwardNormal) {
    struct Case {
        const char* name;
        ColliderShape shape;
        Vec3 origin, direction;
        float distance;
        Vec3 normal;
    };
    // Each of the two equal parts of a unit normal halfway between two axes.
    const float face = std::sqrt(0.5f);
    // Directions have length 1, so distances are in world units. The capsule's upper end is at 1 +
    // 0.5 = 1.5, which is 8.5 below a start at 10. The turned box's near edge is at z = 4 - 0.707,
    // and its face recedes by as much as x moves aside, so at x = 0.1 the hit is at about 3.393.
    // Normals point back out of the solid, against the ray.
    const Case cases[] = {
        {"sphere", ColliderShape::sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 4, {0, 0, -1}},
        {"capsule side",
         ColliderShape::capsule({0, -1, 5}, {0, 1, 5}, 0.5f),
         {0, 0.5f, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule end from above",
         ColliderShape::capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
         {0, 10, 0},
         {0, -1, 0},
         8.5f,
         {0, 1, 0}},
        {"capsule along its axis from below",
         ColliderShape::capsule({2, -1, 0}, {2, 1, 0}, 0.5f),
         {2, -10, 0},
         {0, 1, 0},
         8.5f,
         {0, -1, 0}},
        {"box face", unitBox({3, 0, 0}), {0, 0, 0}, {1, 0, 0}, 2.5f, {-1, 0, 0}},
        {"box top", unitBox({0, 0, 0}), {0.2f, 5, 0.2f}, {0, -1, 0}, 4.5f, {0, 1, 0}},
        // Beside the front edge, onto the face that rises towards +x.
        {"turned box face",
         unitBox({0, 0, 4}, kTurn45Y),
         {0.1f, 0, 0},
         {0, 0, 1},
         4 - std::sqrt(0.5f) + 0.1f,
         {face, 0, -face}},
    };
    for (const Case& c : cases) {
        const auto hit = c.shape.raycast(c.origin, c.direction, 100);
        // Must stop the test on a miss, because the lines below dereference the hit.
        ASSERT_TRUE(hit) << c.name;
        // A tolerance is needed since square roots and rotations round.
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        EXPECT_TRUE(approxEqual(hit->normal, c.normal, 1e-4f)) << c.name;
    }
}

TEST(ColliderShape, RaycastMissesWhenPastShortBehindOrFromInside) {
    struct Case {
        const char* name;
        ColliderShape shape;
        Vec3 origin, direction;
        float maxDistance;
    };
    // A hit needs its entry point within the length: the sphere is entered at 4 and the box at
    // 4.5, so 3.9 and 4.4 fall short. A start inside the solid reports nothing, even at y = 1.2 in
    // the capsule's rounded end. The turned box reaches only 0.707 sideways, so a ray at x = 0.72
    // passes it. The infinite lengths matter because infinity times zero is not a number, which
    // could upset a miss that is decided by arithmetic on the far end.
    const Case cases[] = {
        {"sphere beside the ray", ColliderShape::sphere({2, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 100},
        {"capsule beside an endless ray",
         ColliderShape::capsule({2, -1, 5}, {2, 1, 5}, 1),
         {0, 0, 0},
         {0, 0, 1},
         std::numeric_limits<float>::infinity()},
        {"box beside an endless ray", unitBox({2, 0, 5}), {0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity()},
        {"sphere too far", ColliderShape::sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 3.9f},
        {"sphere behind", ColliderShape::sphere({0, 0, -5}, 1), {0, 0, 0}, {0, 0, 1}, 100},
        {"from inside a sphere", ColliderShape::sphere({0, 0, 0}, 1), {0, 0, 0.5f}, {0, 0, 1}, 100},
        {"from inside a capsule", ColliderShape::capsule({0, -1, 0}, {0, 1, 0}, 0.5f), {0, 1.2f, 0}, {1, 0, 0}, 100},
        {"capsule parallel beside the ray",
         ColliderShape::capsule({1, -1, 0}, {1, 1, 0}, 0.5f),
         {0, -10, 0},
         {0, 1, 0},
         100},
        {"box beside the ray", unitBox({0, 2, 5}), {0, 0, 0}, {0, 0, 1}, 100},
        {"box too far", unitBox({0, 0, 5}), {0, 0, 0}, {0, 0, 1}, 4.4f},
        {"box behind", unitBox({0, 0, -5}), {0, 0, 0}, {0, 0, 1}, 100},
        {"from inside a box", unitBox({0, 0, 0}), {0.1f, 0.1f, 0.1f}, {0, 1, 0}, 100},
        {"beside a turned box's corner", unitBox({0, 0, 4}, kTurn45Y), {0.72f, 0, 0}, {0, 0, 1}, 100},
        {"negative length", ColliderShape::sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, -1},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.shape.raycast(c.origin, c.direction, c.maxDistance)) << c.name;
}

TEST(ColliderShape, BoundsHoldTheWholeSolid) {
    const Bounds turned = unitBox({1, 0, 0}, kTurn45Y).bounds();
    // The turned corners widen x and z to 0.707, while y, the turning axis, keeps its 0.5. The
    // extents pass through the rotation and are compared with a tolerance; the centre is expected
    // back exactly.
    EXPECT_NEAR(turned.extents.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(turned.extents.y, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.extents.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(turned.center, Vec3(1, 0, 0));

    const Bounds capsule = ColliderShape::capsule({0, -1, 0}, {2, 1, 0}, 0.5f).bounds();
    // The box around the two end points, grown by the radius on each side: x runs from 0 - 0.5 to
    // 2 + 0.5. The slant of the capsule adds nothing to that.
    EXPECT_EQ(capsule.min(), Vec3(-0.5f, -1.5f, -0.5f));
    EXPECT_EQ(capsule.max(), Vec3(2.5f, 1.5f, 0.5f));
}

} // namespace
} // namespace wr
