/*
 * Follows a slide from startPos to moveTo, which waits 0.2 s and then takes 1 s with a spring
 * ease. With a RectTransform the anchored position moves, without one the local position does.
 * Enabling the object puts it at the start at once and begins the wait, hiding it stops the tween
 * where it is, and the next showing plays the whole slide again.
 */
#include "game/ui/motion/MoveAnimation.h"

#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

constexpr double kMoveFrame = 0.1;

class MoveAnimationTest : public ::testing::Test {
protected:
    World world;

    // Built, so the fields are set before the component is first enabled.
    GameObject& slider(const char* name, bool onUi) {
        world.beginBuild();
        GameObject& object = world.createObject(name);
        // {7, 7} is neither end of the slide, so reading -500 straight after the build proves that
        // enabling placed the panel.
        if (onUi) object.addComponent<RectTransform>().anchoredPosition = {7, 7};
        auto& move = object.addComponent<MoveAnimation>();
        move.startPos = {-500, 20, 0};
        move.moveTo = {0, 20, 0};
        move.animTime = 1;
        move.delay = 0.2f;
        world.endBuild();
        return object;
    }
    void frames(int count) { test::runFrames(world, count, kMoveFrame); }
};

TEST_F(MoveAnimationTest, AUiElementSlidesItsAnchoredPositionWithASpringAfterTheDelay) {
    auto& rect = *slider("Panel", true).getComponent<RectTransform>();
    EXPECT_EQ(rect.anchoredPosition.x, -500);
    EXPECT_EQ(rect.anchoredPosition.y, 20);
    // Two frames make up exactly the 0.2 s delay, so the slide has yet to leave its start.
    frames(2);
    EXPECT_NEAR(rect.anchoredPosition.x, -500, 1e-3) << "still waiting";
    // Five frames are 0.5 s of the 1 s slide, hence the ease taken at 0.5.
    frames(5);
    EXPECT_NEAR(rect.anchoredPosition.x, -500 + 500 * ease(Ease::Spring, 0.5f), 1e-2);
    EXPECT_NEAR(rect.anchoredPosition.y, 20, 1e-3);
    // 13 frames in all, 1.3 s, pass the 1.2 s of delay and slide together.
    frames(6);
    EXPECT_NEAR(rect.anchoredPosition.x, 0, 1e-3);
    EXPECT_NEAR(rect.anchoredPosition.y, 20, 1e-3);
}

TEST_F(MoveAnimationTest, AnObjectOutsideTheUiMovesItsLocalPosition) {
    GameObject& sign = slider("Sign", false);
    EXPECT_NEAR(sign.transform().localPosition().x, -500, 1e-3);
    frames(13);
    EXPECT_NEAR(sign.transform().localPosition().x, 0, 1e-3);
    EXPECT_NEAR(sign.transform().localPosition().y, 20, 1e-3);
}

TEST_F(MoveAnimationTest, HidingStopsTheSlideAndShowingReplaysItFromTheStart) {
    GameObject& panel = slider("Panel", true);
    auto& rect = *panel.getComponent<RectTransform>();
    // 0.6 s, less the delay, leaves the panel 0.4 s into the slide, away from both ends.
    frames(6);
    panel.setActive(false);
    EXPECT_FALSE(world.module<Tweens>().isTweening(panel));
    const float stoppedAt = rect.anchoredPosition.x;
    frames(3);
    // Compared exactly: a stopped tween may not write to the position any more.
    EXPECT_EQ(rect.anchoredPosition.x, stoppedAt);

    panel.setActive(true);
    EXPECT_EQ(rect.anchoredPosition.x, -500);
    // The delay is waited out again, so the replay needs the same 13 frames as a first showing.
    frames(2);
    EXPECT_NEAR(rect.anchoredPosition.x, -500, 1e-3);
    frames(11);
    EXPECT_NEAR(rect.anchoredPosition.x, 0, 1e-3);
}

} // namespace
} // namespace wr
