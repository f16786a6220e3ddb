/*
 * Tests the stamina bar, which drains while the player rides and steers with the run toggle on and
 * refills otherwise. StaminaScene joins a BarScene to a rider, a horse and a toggle, and the tests
 * then drive joystick, toggle and game halts while simulated time passes. Levels are mostly read
 * after whole seconds, because a step at the default rate changes the level by 1 per second.
 * Changes between running and walking are checked through the notices collected in scene.speeds.
 */
#include "game/survival/StaminaManager.h"

#include "engine/ui/Toggle.h"
#include "kit/input/Joystick.h"
#include "tests/game/survival/SurvivalTestScene.h"
#include "tests/kit/animal/RidingTestScene.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using survivaltest::BarScene;

// A rider beside a horse, and the run/walk toggle, on as the controls build it.
struct StaminaScene {
    BarScene scene;
    StaminaManager* stamina = nullptr;
    Rider* rider = nullptr;
    Mountable* horse = nullptr;
    Toggle* toggle = nullptr;

    // The saved capacity is written before add() builds the manager, and the callback fills in the
    // references and attaches the toggle before it wakes. When the constructor returns, one frame
    // has already run and the bar is started.
    explicit StaminaScene(GameMode mode = GameMode::RoamingMode, int capacity = 100) : scene(mode) {
        scene.world.prefs().setInt(PrefsConstants::STAMINA_CURRENT_VALUE, capacity);
        stamina = &scene.add<StaminaManager>([this](StaminaManager& s, RectTransform& fill, Text& count) {
            s.staminaInnerBar.reset(&fill);
            s.staminaCountText.reset(&count);
            rider = &kittest::addRider(scene.world, {2, 0, 0});
            horse = &kittest::addMount(scene.world, "Horse", {0, 0, 0});
            toggle = &scene.world.createObject("StaminaToggle").addComponent<Toggle>();
            s.player.reset(rider);
            s.attachToggle(*toggle);
        });
    }

    void steer(float forward) { scene.world.module<Joystick>().setAxis(Joystick::kVertical, forward); }
};

TEST(StaminaManager, RidingAndSteeringDrainsItAndStandingStillRecoversToTheMaximum) {
    StaminaScene s;
    s.rider->mountAtOnce(*s.horse);
    s.steer(1);
    // Stopping half a second off a step boundary keeps the later whole-second runs clear of it, so
    // the exact comparisons below count a definite number of steps.
    s.scene.run(2.5); // the first steps were decided before the steering began
    const float riding = s.stamina->currentStaminaLevel;
    EXPECT_LT(riding, 100);
    s.scene.run(3);
    EXPECT_EQ(s.stamina->currentStaminaLevel, riding - 3);
    EXPECT_EQ(s.scene.shown(), std::to_string(static_cast<int>(riding - 3)));
    s.steer(0);
    s.scene.run(1); // the step under way still drains
    const float stopped = s.stamina->currentStaminaLevel;
    s.scene.run(2);
    EXPECT_EQ(s.stamina->currentStaminaLevel, stopped + 2);
    // Twenty seconds at 1 per second is far more than the few points lost, so the refill must stop
    // at 100 by itself.
    s.scene.run(20);
    EXPECT_EQ(s.stamina->currentStaminaLevel, 100) << "never above the maximum";
    EXPECT_TRUE(s.toggle->isOn());
}

TEST(StaminaManager, RunningOutSwitchesTheToggleOffAndWalksWhileRecovering) {
    StaminaScene s(GameMode::RoamingMode, 3);
    s.scene.settings->staminaProperties.DecrementFactor = 2;
    s.scene.settings->staminaProperties.IncrementFactor = 0.5f;
    // The rates are copied at start: set them on the running bar too.
    s.stamina->staminaDecrementFactor = 2;
    s.stamina->staminaIncrementFactor = 0.5f;
    s.rider->mountAtOnce(*s.horse);
    s.steer(1);
    // The wait is bounded at 600 frames of 0.05 s, 30 simulated seconds. From 3 at 2 per step the
    // level goes to 1 and then below zero, where it is held at 0 and the toggle goes off.
    test::runUntil(
        s.scene.world, [&] { return !s.toggle->isOn(); }, 600 * survivaltest::kFrame, survivaltest::kFrame);
    ASSERT_FALSE(s.toggle->isOn());
    EXPECT_EQ(s.stamina->currentStaminaLevel, 0);
    EXPECT_EQ(s.scene.shown(), "1") << "the step below zero is not drawn";
    EXPECT_FALSE(s.stamina->isStaminaConsuming);
    ASSERT_FALSE(s.scene.speeds.empty());
    EXPECT_FALSE(s.scene.speeds.back()) << "walk";
    s.scene.run(1);
    EXPECT_EQ(s.stamina->currentStaminaLevel, 0.5f) << "recovers although still steering";
    // The level is 0.5 but the text shows whole numbers, so half a point reads as 0.
    EXPECT_EQ(s.scene.shown(), "0");
}

TEST(StaminaManager, WithTheToggleOffAFullBarRunsNothing) {
    StaminaScene s;
    s.toggle->setIsOn(false);
    // Just one notice is recorded: switching off reports walking, while building the scene with
    // the toggle on reported nothing.
    EXPECT_EQ(s.scene.speeds, std::vector<bool>{false});
    s.scene.run(1.5);
    // With the bar full and the toggle off there is nothing to drain or refill, so the routine
    // ends instead of idling. Switching on must start it again at once, without a frame in
    // between.
    EXPECT_FALSE(s.stamina->isRoutineRunning());
    s.scene.run(5);
    EXPECT_EQ(s.stamina->currentStaminaLevel, 100);
    s.toggle->setIsOn(true);
    EXPECT_EQ(s.scene.speeds, (std::vector<bool>{false, true}));
    EXPECT_TRUE(s.stamina->isRoutineRunning());
}

TEST(StaminaManager, OnFootTheToggleOnStillRecovers) {
    StaminaScene s;
    // The level is set directly to leave room for a refill. Steering forward does not count as
    // riding while the rider is unmounted, so even with the toggle on the bar rises.
    s.stamina->currentStaminaLevel = 50;
    s.steer(1);
    s.scene.run(3.5);
    EXPECT_FALSE(s.stamina->isPlayerMovingWhileMounted);
    EXPECT_GT(s.stamina->currentStaminaLevel, 50);
}

TEST(StaminaManager, OutsideRoamingItWaitsForTheToggleOrAResume) {
    // In level mode the bar does not start its routine by itself, so five seconds leave 50
    // untouched. Switching the toggle off starts the recovery, and two seconds bring 52.
    StaminaScene s(GameMode::LevelMode);
    s.stamina->currentStaminaLevel = 50;
    s.scene.run(5);
    EXPECT_EQ(s.stamina->currentStaminaLevel, 50);
    s.toggle->setIsOn(false);
    s.scene.run(2);
    EXPECT_EQ(s.stamina->currentStaminaLevel, 52);
}

TEST(StaminaManager, AResumeWithTheToggleOffKeepsRecovering) {
    StaminaScene s;
    s.stamina->currentStaminaLevel = 50;
    s.toggle->setIsOn(false);
    s.scene.run(1);
    // One second of recovery has given 51. The halt must freeze that value for the next three
    // seconds, and the resume must pick up the refill with the toggle still off, reaching 53 after
    // two more.
    s.stamina->OnGameHalted();
    s.scene.run(3);
    EXPECT_EQ(s.stamina->currentStaminaLevel, 51);
    s.stamina->OnGameResumed();
    s.scene.run(2);
    EXPECT_EQ(s.stamina->currentStaminaLevel, 53);
}

} // namespace
} // namespace wr
