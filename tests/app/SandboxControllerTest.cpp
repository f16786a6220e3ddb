/*
 * Checks that the sandbox scene logs an animal event exactly once, even after being loaded over
 * itself, and not at all while its controller object is inactive. The tests load the scene, run a
 * frame so that it starts, act on one animal and count exact log lines through the capture.
 */
#include "app/SandboxController.h"
#include "app/SandboxScene.h"

#include "engine/core/World.h"
#include "kit/animal/AnimalController.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

constexpr double kFrame = 1.0 / 60;

class SandboxControllerTest : public ::testing::Test {
protected:
    SandboxControllerTest() { world.registerScene(kSandboxScene, buildSandboxScene); }

    // A missing kind fails the test, yet a reference must still be returned, so the first animal
    // stands in; the scene must therefore hold at least one.
    AnimalController& animal(AnimalName kind) {
        for (AnimalController* a : world.findObjectsOfType<AnimalController>())
            if (a->animalName == kind) return *a;
        ADD_FAILURE() << "no " << toString(kind);
        return *world.findObjectsOfType<AnimalController>().front();
    }
    int logged(const std::string& line) const { return logCapture_.countExactly(line); }

    World world;
    // Declared after world, which it is built from.
    test::LogCapture logCapture_{world};
};

// The sandbox of the first load is gone and the new one has not started when the zebra
// dies; only the new one may hear of it.
TEST_F(SandboxControllerTest, AKillRightAfterTheSandboxIsLoadedAgainIsReportedOnceByTheSandboxThatIsThere) {
    world.loadSceneNow(kSandboxScene);
    world.frame(kFrame);
    world.loadSceneNow(kSandboxScene);
    AnimalController& zebra = animal(AnimalName::Zebra);
    // Damage equal to the remaining health kills in one hit.
    zebra.getDamaged({zebra.health});
    world.frame(kFrame);
    EXPECT_EQ(logged("Zebra is down"), 1);
}

TEST_F(SandboxControllerTest, AfterReloadsAZoneActionIsReportedOnce) {
    // If the sandboxes of earlier loads still listened, the count below would be more than one.
    for (int i = 0; i < 3; ++i) {
        world.loadSceneNow(kSandboxScene);
        world.frame(kFrame);
    }
    AnimalController& horse = animal(AnimalName::Horse1);
    horse.transform().setLocalPosition({0, 0, 14}); // in the pond
    test::runFrames(world, 6, kFrame);
    horse.action = true;
    test::runFrames(world, 6, kFrame);
    EXPECT_EQ(logged("Horse1 started its action at Pond"), 1);
}

TEST_F(SandboxControllerTest, ADisabledSandboxReportsNothing) {
    world.loadSceneNow(kSandboxScene);
    world.frame(kFrame);
    world.find("SandboxController")->setActive(false);
    AnimalController& zebra = animal(AnimalName::Zebra);
    zebra.getDamaged({zebra.health});
    EXPECT_EQ(logged("Zebra is down"), 0);
}

} // namespace
} // namespace wr
