/*
 * Runs the delayed hide against a 0.5 s delay in frames of 0.1 s, so the fifth frame after a
 * showing is the one that hides the object. Hiding the object early or disabling the component
 * drops the pending hide, and each new showing starts a full delay.
 */
#include "game/ui/motion/DisableObject.h"

#include "engine/core/World.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

constexpr double kDisableFrame = 0.1;

class DisableObjectTest : public ::testing::Test {
protected:
    World world;
    GameObject* popupObject = nullptr;
    DisableObject* disable = nullptr;

    // Built, so the delay is set before the component is first enabled.
    void SetUp() override {
        world.beginBuild();
        popupObject = &world.createObject("Popup");
        disable = &popupObject->addComponent<DisableObject>();
        disable->delay = 0.5f;
        world.endBuild();
    }
    void frames(int count) { test::runFrames(world, count, kDisableFrame); }
};

TEST_F(DisableObjectTest, HidesItsObjectAfterTheDelay) {
    // 4 * 0.1 = 0.4 s is still short of the delay.
    frames(4);
    EXPECT_TRUE(popupObject->activeSelf());
    frames(1);
    EXPECT_FALSE(popupObject->activeSelf());
}

TEST_F(DisableObjectTest, EachShowingGetsTheWholeDelay) {
    // Uses up 0.3 s of the first showing; were its hide still pending, it would strike two frames
    // into the second one.
    frames(3);
    popupObject->setActive(false);
    popupObject->setActive(true);
    frames(4);
    EXPECT_TRUE(popupObject->activeSelf()) << "the first showing's hide was cut short with it";
    frames(1);
    EXPECT_FALSE(popupObject->activeSelf());
    popupObject->setActive(true);
    frames(4);
    EXPECT_TRUE(popupObject->activeSelf());
    frames(1);
    EXPECT_FALSE(popupObject->activeSelf());
}

TEST_F(DisableObjectTest, CountsScaledTime) {
    // At half speed a 0.1 s frame counts as 0.05 s: nine make 0.45 s and the tenth reaches 0.5 s.
    world.time().setTimeScale(0.5f);
    frames(9);
    EXPECT_TRUE(popupObject->activeSelf());
    frames(1);
    EXPECT_FALSE(popupObject->activeSelf());
}

TEST_F(DisableObjectTest, ADisabledComponentHidesNothing) {
    frames(2);
    disable->setEnabled(false);
    // Reaches 1.2 s in all, well past the delay.
    frames(10);
    EXPECT_TRUE(popupObject->activeSelf());
}

} // namespace
} // namespace wr
