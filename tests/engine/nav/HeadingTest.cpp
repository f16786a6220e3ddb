#include "engine/nav/Heading.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wr {
namespace {

Vec3 headingAt(float degrees) {
    const float r = degrees * kDegToRad;
    return {std::sin(r), 0, std::cos(r)};
}

// The yaw a rotation faces, from its forward seen from above.
float yawOf(const Quat& q) { return yawDegrees(q * Vec3::forward()); }

float angleGap(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::abs(d);
}

void expectPureYaw(const Quat& q) {
    EXPECT_NEAR(q.x, 0, 1e-6f);
    EXPECT_NEAR(q.z, 0, 1e-6f);
    EXPECT_NEAR(q.y * q.y + q.w * q.w, 1, 1e-5f);
}

TEST(Heading, TurnTowardsTurnsTheShorterWayByAtMostTheStep) {
    struct Case {
        float from, to, step, expected;
    };
    const Case cases[] = {
        {0, 90, 30, 30},       // right, a step short
        {0, -90, 30, -30},     // left
        {0, 20, 30, 20},       // within the step: lands on it
        {170, -170, 30, -170}, // across 180, the short way (20 degrees)
        {-170, 170, 5, -175},  // the same leftwards, a step short
        {10, 190, 30, 40},     // straight behind: turns right
        {0, 135, 180, 135},    // a half turn a step reaches everything
        {45, 45, 10, 45},      // already there
        {30, 90, 0, 30},       // no step: stays
    };
    for (const Case& c : cases) {
        const Quat q = turnTowards(Quat::angleAxis(c.from, Vec3::up()), headingAt(c.to) * 3.0f, c.step);
        EXPECT_LT(angleGap(yawOf(q), c.expected), 1e-3f) << c.from << " -> " << c.to << " by " << c.step;
        expectPureYaw(q);
    }
}

TEST(Heading, TiltIsDroppedAndAFlatlessTargetKeepsTheHeading) {
    const Quat tilted = Quat::fromEuler({25, 60, 10});
    const Quat kept = turnTowards(tilted, Vec3::up(), 30); // straight up: no way to turn to
    EXPECT_LT(angleGap(yawOf(kept), 60), 1e-3f);
    expectPureYaw(kept);
    const Quat turned = turnTowards(tilted, headingAt(80), 90);
    EXPECT_LT(angleGap(yawOf(turned), 80), 1e-3f);
    expectPureYaw(turned);
    // Looking straight down, the top of the head says which way the animal faces.
    const Quat down = Quat::fromEuler({90, 40, 0});
    EXPECT_LT(angleGap(yawOf(turnTowards(down, {0, 0, 0}, 10)), 40), 1e-2f);
}

TEST(Heading, YawFacingAndTurnByAgreeWithAngles) {
    for (float yaw : {0.0f, 45.0f, 90.0f, 179.0f, 180.0f, -135.0f, -1.0f}) {
        const Quat q = yawFacing(headingAt(yaw) * 0.5f + Vec3{0, 7, 0});
        EXPECT_LT(angleGap(yawOf(q), yaw), 1e-3f) << yaw;
        expectPureYaw(q);
        const Quat by = turnBy(Quat::angleAxis(yaw, Vec3::up()), 25);
        EXPECT_LT(angleGap(yawOf(by), yaw + 25), 1e-3f) << yaw;
        EXPECT_LT(angleGap(yawOf(turnBy(q, -400)), yaw - 400), 1e-3f) << yaw;
    }
    EXPECT_EQ(yawFacing({0, 1, 0}), Quat::identity());
}

TEST(Heading, FacesAlongOnlyALevelRotationAlreadyFacingTheWay) {
    struct Case {
        const char* what;
        Quat current;
        Vec3 heading;
        bool faces;
    };
    const Quat yaw30 = yawFacing(headingAt(30));
    const Case cases[] = {
        {"facing it", yaw30, headingAt(30) * 4.0f, true},
        {"facing it, the heading climbing", yaw30, headingAt(30) + Vec3{0, 3, 0}, true},
        {"a hundredth of a degree off", yaw30, headingAt(30.01f), false},
        {"the other way", yaw30, headingAt(210), false},
        {"tilted but facing it", Quat::fromEuler({10, 30, 0}), headingAt(30), false},
        {"rolled but facing it", Quat::fromEuler({0, 30, 5}), headingAt(30), false},
        {"no horizontal heading", yaw30, {0, -2, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(facesAlong(c.current, c.heading), c.faces) << c.what;
    // Whatever it says yes to, a turn would have given back to within rounding.
    for (float yaw : {0.0f, 89.0f, 180.0f, -120.0f}) {
        const Quat q = yawFacing(headingAt(yaw));
        ASSERT_TRUE(facesAlong(q, headingAt(yaw))) << yaw;
        const Quat turned = turnTowards(q, headingAt(yaw), 10);
        EXPECT_LT(angleBetween(q, turned), 1e-3f) << yaw;
    }
}

} // namespace
} // namespace wr
