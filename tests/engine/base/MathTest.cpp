/*
 * Checks vectors, quaternions and scalar helpers against results worked out by hand, and so fixes
 * the axis and angle conventions that callers rely on: angles in degrees, +x right, +y up, +z
 * forward. Two local helpers turn approximate comparisons into assertion results, one for vectors
 * and one for rotations, so a failure prints the values or the angle between them. The quaternion
 * tests mostly rotate known axes and compare where they land, which ties the rotation code to the
 * vector code. The tests share no state and can run in any order.
 */
#include "engine/base/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wr {
namespace {

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    // The tolerance holds for each axis separately, not for the distance between the points.
    if (approxEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult sameRotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
    // Rotations are compared by the angle between them because q and -q have opposite components
    // yet turn everything the same way. A NaN angle fails the comparison below and so counts as a
    // difference.
    const float angle = angleBetween(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Works on the raw components, so the unit length checks do not depend on the quaternion's own
// methods.
float quatLength(const Quat& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

TEST(Vec3Test, Arithmetic) {
    const Vec3 a{1, 2, 3}, b{4, -5, 6};
    EXPECT_EQ(a + b, Vec3(5, -3, 9));
    EXPECT_EQ(a - b, Vec3(-3, 7, -3));
    EXPECT_EQ(-a, Vec3(-1, -2, -3));
    EXPECT_EQ(a * 2, Vec3(2, 4, 6));
    EXPECT_EQ(2 * a, Vec3(2, 4, 6));
    EXPECT_EQ(b / 2, Vec3(2, -2.5f, 3));
    EXPECT_EQ(scale(a, b), Vec3(4, -10, 18));
    EXPECT_FLOAT_EQ(dot(a, b), 12);
    EXPECT_EQ(lerp(a, b, 0.5f), Vec3(2.5f, -1.5f, 4.5f));
    EXPECT_FLOAT_EQ(Vec3(3, 4, 0).length(), 5);
    EXPECT_FLOAT_EQ(Vec3(3, 4, 0).lengthSquared(), 25);
    EXPECT_FLOAT_EQ(distance(a, Vec3(1, 2, 8)), 5);

    // The compound operators change c step by step: (1, 2, 3) becomes (5, -3, 9), then (4, -5, 6),
    // then (12, -15, 18).
    Vec3 c = a;
    c += b;
    c -= a;
    c *= 3;
    EXPECT_EQ(c, Vec3(12, -15, 18));
}

// Right, up and forward form a cycle: crossing two neighbours in that order gives the third, and
// swapping them flips the sign.
TEST(Vec3Test, CrossFollowsTheAxesOfTheEngine) {
    EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_EQ(cross(Vec3::up(), Vec3::right()), -Vec3::forward());
}

TEST(Vec3Test, NormalizingKeepsTheDirectionAndLeavesAZeroVectorZero) {
    EXPECT_TRUE(near(Vec3(0, 3, 4).normalized(), {0, 0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(Vec3(-7, 2, 9).normalized().length(), 1);
    EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
    // The length is not zero here, so a check for exactly zero would not be enough; normalizing
    // needs a small cutoff.
    EXPECT_EQ(Vec3(1e-8f, 0, 0).normalized(), Vec3::zero()) << "too short to have a direction";
}

TEST(Vec3Test, ApproxEqualUsesThePerAxisTolerance) {
    EXPECT_TRUE(approxEqual({1, 2, 3}, {1.00005f, 2, 3}));
    // A difference of 0.001 must fail and one of 0.00005 must pass, so the default tolerance has
    // to lie between the two.
    EXPECT_FALSE(approxEqual({1, 2, 3}, {1, 2, 3.001f}));
    EXPECT_TRUE(approxEqual({1, 2, 3}, {1, 2, 3.4f}, 0.5f));
}

TEST(QuatTest, EulerAnglesTurnTheAxesTheEngineWay) {
    struct Case {
        Vec3 euler;
        Vec3 input, expected;
    };
    // Positive pitch tips forward down, positive yaw turns it right, and positive roll takes up to
    // the left. In the case {90, 90, 0}, right is unmoved by the X turn and then yaws to -forward;
    // with Y before X it would end at up instead.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},
        {{0, 180, 0}, Vec3::forward(), -Vec3::forward()},
        {{90, 0, 0}, Vec3::forward(), -Vec3::up()},
        {{0, 0, 90}, Vec3::up(), -Vec3::right()},
        // Z first, then X, then Y: a different order gives a different result for these.
        {{90, 90, 0}, Vec3::right(), -Vec3::forward()},
        {{0, 90, 90}, Vec3::up(), Vec3::forward()},
        {{90, 0, 90}, Vec3::up(), -Vec3::right()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        EXPECT_TRUE(near(Quat::fromEuler(c.euler) * c.input, c.expected));
    }
}

TEST(QuatTest, AngleAxisNormalizesItsAxis) {
    // The axis has length 5 on purpose. Used as it is, it would give a quaternion that is not of
    // unit length.
    EXPECT_TRUE(sameRotation(Quat::angleAxis(90, {0, 5, 0}), Quat::fromEuler({0, 90, 0})));
    EXPECT_TRUE(near(Quat::angleAxis(180, {1, 0, 0}) * Vec3::up(), -Vec3::up()));
    EXPECT_FLOAT_EQ(quatLength(Quat::angleAxis(33, {1, 2, 3})), 1);
}

TEST(QuatTest, ProductsComposeAndTheInverseUndoes) {
    const Quat a = Quat::fromEuler({10, 20, 30});
    const Quat b = Quat::fromEuler({-40, 75, 5});
    const Vec3 v{1, -2, 3};
    // The right factor acts first, as with matrices: a * b turns by b and then by a.
    EXPECT_TRUE(near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(near(a.inverse() * (a * v), v));
    EXPECT_TRUE(sameRotation(a * a.inverse(), Quat::identity()));
    EXPECT_TRUE(near(Quat::identity() * v, v));
    EXPECT_FLOAT_EQ((a * v).length(), v.length());
}

TEST(QuatTest, NormalizedGivesUnitLengthAndIdentityForZero) {
    EXPECT_FLOAT_EQ(quatLength(Quat{1, 2, 3, 4}.normalized()), 1);
    // A zero quaternion has no direction to scale up, and dividing by its length would give NaN,
    // so identity is the agreed answer.
    EXPECT_EQ(Quat({0, 0, 0, 0}).normalized(), Quat::identity());
}

TEST(QuatTest, EulerAnglesRoundTrip) {
    struct Case {
        Vec3 euler;
        Vec3 expected; // in [0, 360)
    };
    // Negative angles come back with 360 added and whole turns drop out, so -10 reads 350 and 765
    // reads 45. The pitches of 89 and 89.5 come close to the pole but must still give back their
    // own yaw and roll.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 720 + 45, 0}, {0, 45, 0}},
        {{60, 300, 120}, {60, 300, 120}},
        {{89, 40, 10}, {89, 40, 10}},
        {{89.5f, 40, 10}, {89.5f, 40, 10}},
        {{-89.5f, 200, 100}, {270.5f, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        const Vec3 e = Quat::fromEuler(c.euler).eulerAngles();
        EXPECT_TRUE(near(e, c.expected, 0.02f));
    }
}

TEST(QuatTest, EulerAnglesDescribeTheSameRotationWhereTheyAreNotUnique) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so only their combination
    // can be recovered. A pitch of 120 can equally be read as 60 with yaw and roll both 180. The
    // test therefore rebuilds the rotation instead of comparing angles.
    const Vec3 cases[] = {
        {90, 30, 0}, {90, 30, 45}, {-90, 0, 45}, {-90, 100, -20}, {120, 0, 0}, {180, 45, 90}, {0, 0, 360},
    };
    for (const Vec3& euler : cases) {
        SCOPED_TRACE(testing::Message() << "(" << euler.x << ", " << euler.y << ", " << euler.z << ")");
        const Quat q = Quat::fromEuler(euler);
        const Vec3 e = q.eulerAngles();
        EXPECT_TRUE(sameRotation(Quat::fromEuler(e), q, 0.05f));
        // The range is half open: a value that rounds up to 360 has to be reported as 0.
        for (float angle : {e.x, e.y, e.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
    }
}

TEST(QuatTest, LookRotationPointsTheForwardAndKeepsTheUpUp) {
    const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {1, 1, 1}, {-2, -1, 3}, {0.1f, -5, -0.1f}};
    for (const Vec3& dir : directions) {
        SCOPED_TRACE(testing::Message() << "(" << dir.x << ", " << dir.y << ", " << dir.z << ")");
        const Quat q = Quat::lookRotation(dir);
        EXPECT_NEAR(quatLength(q), 1, 1e-5f);
        EXPECT_TRUE(near(q * Vec3::forward(), dir.normalized()));
        EXPECT_NEAR((q * Vec3::right()).y, 0, 1e-5f) << "no roll";
        // A level right axis alone would also accept a camera hanging upside down; this rules that
        // out.
        EXPECT_GE((q * Vec3::up()).y, 0);
    }
}

TEST(QuatTest, LookRotationHandlesUpAndZero) {
    // Straight up and straight down are parallel to the default up vector, which then says nothing
    // about roll. Only the forward axis and the unit length are fixed here.
    for (const Vec3& dir : {Vec3::up(), -Vec3::up()}) {
        const Quat q = Quat::lookRotation(dir);
        EXPECT_TRUE(near(q * Vec3::forward(), dir));
        EXPECT_NEAR(quatLength(q), 1, 1e-5f);
    }
    EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
    // The given up vector is already perpendicular to the direction, so the result must match it
    // exactly and not just lean towards it.
    const Quat tilted = Quat::lookRotation({1, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(near(tilted * Vec3::up(), {0, 0, 1}));
}

TEST(QuatTest, AngleBetweenIsTheShortestTurn) {
    EXPECT_NEAR(angleBetween(Quat::identity(), Quat::fromEuler({0, 90, 0})), 90, 1e-3f);
    EXPECT_NEAR(angleBetween(Quat::fromEuler({0, -60, 0}), Quat::fromEuler({0, 60, 0})), 120, 1e-3f);
    // From 350 to 10 the short way is 20 degrees across zero, not 340 back.
    EXPECT_NEAR(angleBetween(Quat::fromEuler({0, 350, 0}), Quat::fromEuler({0, 10, 0})), 20, 1e-2f);
    const Quat q = Quat::fromEuler({10, 20, 30});
    EXPECT_NEAR(angleBetween(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0, 1e-2f) << "q and -q are one rotation";
}

TEST(Vec3Test, FlatDropsTheHeightAndYawMeasuresTheTurnFromForward) {
    EXPECT_EQ(flat({3, -2, 4}), Vec3(3, 0, 4));
    struct Case {
        Vec3 heading;
        float yaw;
    };
    // Height plays no part: {1, 5, 0} still yaws 90. A heading straight up has no flat direction
    // left and gives 0.
    for (const Case& c : {Case{{0, 0, 1}, 0}, Case{{1, 5, 0}, 90}, Case{{-1, 0, 0}, -90}, Case{{0, 0, -2}, 180},
                          Case{{1, 0, 1}, 45}, Case{{0, 1, 0}, 0}}) {
        EXPECT_NEAR(yawDegrees(c.heading), c.yaw, 1e-4f) << c.heading.x << ", " << c.heading.y << ", " << c.heading.z;
        // The same turn the engine's rotations make: yawing forward by it faces the heading.
        if (flat(c.heading).lengthSquared() > 0) {
            EXPECT_TRUE(near(Quat::angleAxis(c.yaw, Vec3::up()) * Vec3::forward(), flat(c.heading).normalized()));
        }
    }
    EXPECT_FLOAT_EQ(90 * kDegToRad * kRadToDeg, 90);
}

TEST(ScalarTest, Clamp01) {
    EXPECT_EQ(clamp01(-0.5f), 0.0f);
    EXPECT_EQ(clamp01(0.25f), 0.25f);
    EXPECT_EQ(clamp01(7.0f), 1.0f);
}

TEST(ScalarTest, MoveTowardsStepsWithoutOvershooting) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The third case has only 2 left to go with a step of 5 and must stop at 2. A step of 0 stays
    // where it is, and moving down subtracts the step.
    const Case cases[] = {
        {0, 10, 3, 3}, {10, 0, 3, 7}, {0, 2, 5, 2}, {-1, -4, 1, -2}, {5, 5, 1, 5}, {1, 2, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " to " << c.target << " by " << c.maxDelta;
}

} // namespace
} // namespace wr
