/*
 * Steps a label through its rise and fade in frames of known length and compares position, colour
 * and visibility with the sums. The opacity falls by one per second while the label climbs by
 * moveSpeed per second; once faded it hides, and being hidden puts the start position and opacity
 * back, ready for the next showing. The last test does the same for an object with no
 * RectTransform, which moves along its own up axis.
 */
#include "game/ui/motion/AnimateText.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

constexpr double kFrame = 0.1;

class AnimateTextTest : public ::testing::Test {
protected:
    World world;
    GameObject& label = world.createObject("CoinText");
    RectTransform& rect = label.addComponent<RectTransform>();
    Text& text = label.addComponent<Text>();
    AnimateText* animate = nullptr;

    void SetUp() override {
        rect.anchoredPosition = {30, 40};
        // Red on purpose: green and blue reading 1 later proves that the fade writes white over
        // the authored colour.
        text.color = Color{1, 0, 0, 1};
        // The build bracket holds back the first enabling until speed and opacity are set, so
        // those are the values the component starts from.
        world.beginBuild();
        animate = &label.addComponent<AnimateText>();
        animate->moveSpeed = 100;
        animate->alphaValue = 1;
        world.endBuild();
    }

    void frames(int count) { test::runFrames(world, count, kFrame); }
};

TEST_F(AnimateTextTest, RisesStraightUpAndFadesToWhiteAtItsSpeed) {
    frames(3);
    EXPECT_NEAR(rect.anchoredPosition.x, 30, 1e-4);
    // 3 frames of 0.1 s at 100 per second give 30, so y goes from 40 to 70 while the opacity falls
    // to 0.7.
    EXPECT_NEAR(rect.anchoredPosition.y, 40 + 3 * kFrame * 100, 1e-3);
    EXPECT_NEAR(animate->alphaValue, 1 - 3 * kFrame, 1e-5);
    EXPECT_EQ(text.color.r, 1);
    EXPECT_EQ(text.color.g, 1);
    EXPECT_EQ(text.color.b, 1);
    EXPECT_NEAR(text.color.a, animate->alphaValue, 1e-6);
    EXPECT_TRUE(label.activeSelf());
}

TEST_F(AnimateTextTest, HidesItselfOnceFadedAndRestoresWhereAndHowOpaqueItStarted) {
    // An opacity of 1 lasts 10 frames of 0.1 s; two more keep rounding from deciding the result.
    frames(12);
    ASSERT_FALSE(label.activeSelf());
    EXPECT_NEAR(animate->alphaValue, 1, 1e-6);
    EXPECT_NEAR(rect.anchoredPosition.y, 40, 1e-4);
    EXPECT_NEAR(animate->old_Position.y, 40, 1e-4);
}

TEST_F(AnimateTextTest, ActivatedAgainItReplaysFromTheRememberedStart) {
    frames(12);
    ASSERT_FALSE(label.activeSelf());
    label.setActive(true);
    frames(2);
    // Counted from 40 again: 2 * 0.1 * 100 gives 60, so nothing of the first rise is left over.
    EXPECT_NEAR(rect.anchoredPosition.y, 40 + 2 * kFrame * 100, 1e-3);
    EXPECT_NEAR(animate->alphaValue, 1 - 2 * kFrame, 1e-5);
    frames(10);
    EXPECT_FALSE(label.activeSelf());
}

TEST_F(AnimateTextTest, HiddenHalfwayItStillGoesBackToTheStart) {
    frames(4);
    label.setActive(false);
    // No frame runs between hiding and these checks, so the restoring has to happen in the
    // deactivation itself.
    EXPECT_NEAR(animate->alphaValue, 1, 1e-6);
    EXPECT_NEAR(rect.anchoredPosition.y, 40, 1e-4);
}

TEST_F(AnimateTextTest, FrameTimesSummingExactlyToTheStartOpacityStillHideIt) {
    // 0.25 is exact in binary, so four frames land on an opacity of exactly 0 and reaching it must
    // be enough to hide the label.
    test::runFrames(world, 4, 0.25);
    EXPECT_FALSE(label.activeSelf());
}

TEST_F(AnimateTextTest, AFadedTextNoLongerMoves) {
    // Zeroed from outside, so no frame of the component's own fade reaches the end and the label
    // stays active.
    animate->alphaValue = 0;
    frames(3);
    EXPECT_NEAR(rect.anchoredPosition.y, 40, 1e-4);
    EXPECT_EQ(text.color.r, 1);
    EXPECT_EQ(text.color.g, 0); // untouched
    EXPECT_TRUE(label.activeSelf());
}

TEST(AnimateTextWorld, WithoutARectangleItRisesAlongItsOwnUpAxis) {
    World world;
    GameObject& label = world.createObject("Floating");
    label.transform().setLocalPosition({1, 2, 3});
    // A quarter turn about z lays the up axis along x, so a rise along the world's y would fail.
    label.transform().setLocalRotation(Quat::angleAxis(90, Vec3::forward()));
    label.addComponent<Text>();
    auto& animate = label.addComponent<AnimateText>();
    animate.moveSpeed = 10;
    world.frame(0.5);
    const Vec3 up = label.transform().up();
    const Vec3 p = label.transform().position();
    // 0.5 s at a speed of 10 gives 5 units along up.
    EXPECT_NEAR(p.x, 1 + up.x * 5, 1e-3);
    EXPECT_NEAR(p.y, 2 + up.y * 5, 1e-3);
    EXPECT_NEAR(p.z, 3, 1e-3);
    world.frame(0.6);
    ASSERT_FALSE(label.activeSelf());
    EXPECT_NEAR(label.transform().position().x, 1, 1e-4);
    EXPECT_NEAR(label.transform().position().y, 2, 1e-4);
}

} // namespace
} // namespace wr
