/*
 * Checks a spinner that turns by a fixed angle each frame about its own z axis and hides its
 * parent once TimeToHide has passed since it was shown. Showing the parent again starts the time
 * afresh, and a spinner with no parent hides nothing, itself included.
 */
#include "game/ui/motion/Rotator_.h"

#include "engine/core/World.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wr {
namespace {

class RotatorTest : public ::testing::Test {
protected:
    World world;
    // Must stay above panel: members are initialised in order, and built() sets this pointer while
    // panel is initialised. Declared later, its nullptr would overwrite the result.
    Rotator_* rotator = nullptr;
    GameObject& panel = built("LoadingPanel");
    GameObject& spinner = *panel.child(0);

    // Built, so the fields are set before the component is first enabled.
    GameObject& built(const char* name) {
        world.beginBuild();
        GameObject& parent = world.createObject(name);
        rotator = &world.createObject("Spinner", &parent).addComponent<Rotator_>();
        rotator->speed = 10;
        rotator->TimeToHide = 1;
        world.endBuild();
        return parent;
    }
};

TEST_F(RotatorTest, TurnsItsSpeedInDegreesEveryFrameAboutItsOwnZ) {
    // Tilted about x first, so that its own z axis and the parent's differ.
    spinner.transform().setLocalRotation(Quat::angleAxis(90, Vec3::right()));
    const Quat tilted = spinner.transform().localRotation();
    // Frames of different lengths turn alike: the speed is per frame.
    world.frame(0.01);
    world.frame(0.3);
    world.frame(0.05);
    // Three frames at 10 degrees give 30; multiplying on the right turns about the already tilted
    // axis.
    const Quat expected = tilted * Quat::angleAxis(30, Vec3::forward());
    // Turned vectors are compared because q and -q are the same rotation with different
    // components.
    const Vec3 got = spinner.transform().localRotation() * Vec3::right();
    const Vec3 want = expected * Vec3::right();
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
    EXPECT_EQ(rotator->trans, &spinner.transform());
}

TEST_F(RotatorTest, HidesItsParentAfterTimeToHideOfEachShowing) {
    // 0.9 s, one frame short of TimeToHide.
    test::runFrames(world, 9, 0.1);
    EXPECT_TRUE(panel.activeSelf());
    world.frame(0.1);
    EXPECT_FALSE(panel.activeSelf());
    // The spinner's own flag stays set, so showing the parent is enough to bring it back.
    EXPECT_TRUE(spinner.activeSelf());

    panel.setActive(true);
    test::runFrames(world, 9, 0.1);
    EXPECT_TRUE(panel.activeSelf());
    world.frame(0.1);
    EXPECT_FALSE(panel.activeSelf());
}

TEST(RotatorRoot, WithoutAParentNothingIsHidden) {
    World world;
    world.beginBuild();
    GameObject& spinner = world.createObject("Spinner");
    spinner.addComponent<Rotator_>().TimeToHide = 0.1f;
    world.endBuild();
    // 0.5 s, five times its TimeToHide.
    test::runFrames(world, 5, 0.1);
    EXPECT_TRUE(spinner.activeSelf());
}

} // namespace
} // namespace wr
