/*
 * Pins down the easing function by sampling it. One table of curves is used for the end points and
 * for progress outside 0 to 1; a second one holds a known value for each curve between its ends.
 * Two more tests check the symmetry of the in-out curves and the overshoot of the spring. A curve
 * added to Ease is checked only once it is entered in these tables by hand.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace wr {
namespace {

struct Named {
    Ease curve;
    const char* name;
};

constexpr Named kEveryCurve[] = {
    {Ease::Linear, "Linear"},         {Ease::InQuad, "InQuad"},   {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InSine, "InSine"},   {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InBack, "InBack"},   {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InExpo, "InExpo"},   {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},   {Ease::Spring, "Spring"},
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const Named& c : kEveryCurve) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ease(c.curve, 0), 0, 1e-6);
        EXPECT_NEAR(ease(c.curve, 1), 1, 1e-6);
    }
}

TEST(Ease, ProgressOutsideTheTweenIsClampedToItsEnds) {
    for (const Named& c : kEveryCurve) {
        SCOPED_TRACE(c.name);
        // Compared with the curve's own value at the end, so this test is about clamping alone.
        EXPECT_FLOAT_EQ(ease(c.curve, -0.5f), ease(c.curve, 0));
        EXPECT_FLOAT_EQ(ease(c.curve, 1.5f), ease(c.curve, 1));
    }
}

// Values inside the range tell the curves apart: a swapped in/out or a wrong exponent
// still passes the end-point test above.
TEST(Ease, CurvesTakeTheirShapeBetweenTheEnds) {
    struct Case {
        Ease curve;
        float t;
        float expected;
    };
    // Worked by hand: InQuad at 0.5 is 0.5² = 0.25, InOutCubic at 0.25 is 4 × 0.25³ = 0.0625, and
    // InExpo at 0.5 is 2^-5 = 0.03125. In-out curves are sampled at 0.25 because at 0.5 they all
    // give 0.5. The Back curves leave the range 0 to 1.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::Spring, 0.5f, 1.0510158f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.curve)));
        EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5);
    }
}

TEST(Ease, InOutCurvesMirrorTheirFirstHalfInTheSecond) {
    const Named inOut[] = {{Ease::InOutQuad, "InOutQuad"},
                           {Ease::InOutCubic, "InOutCubic"},
                           {Ease::InOutSine, "InOutSine"},
                           {Ease::InOutBack, "InOutBack"},
                           {Ease::InOutExpo, "InOutExpo"}};
    for (const Named& c : inOut) {
        SCOPED_TRACE(c.name);
        // The second half is the first turned around the middle: InOutQuad gives 0.125 at 0.25 and
        // so 0.875 at 0.75.
        for (float t : {0.1f, 0.25f, 0.4f}) EXPECT_NEAR(ease(c.curve, 1 - t), 1 - ease(c.curve, t), 1e-5);
        EXPECT_NEAR(ease(c.curve, 0.5f), 0.5f, 1e-5);
    }
}

TEST(Ease, SpringOvershootsAndSettles) {
    float peak = 0;
    // Samples in steps of 0.01, fine enough to catch the highest point closely. The bounds below
    // ask for a visible overshoot of more than 2% but less than 20%.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, ease(Ease::Spring, i / 100.0f));
    EXPECT_GT(peak, 1.02f);
    EXPECT_LT(peak, 1.2f);
    EXPECT_NEAR(ease(Ease::Spring, 0.98f), 1, 0.03);
}

} // namespace
} // namespace wr
