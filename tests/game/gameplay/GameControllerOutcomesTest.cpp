/*
 * Follows GameController from a failure or a time-out to what comes next: the end scene, or play
 * that goes on after a reward. The fixture starts a single timed level in level mode, and the
 * tests then call the controller's operations directly. The camera drop, the freeze and the scene
 * change take place over time, so each call is followed by a measured run of the world on one side
 * or the other of the expected moment. The tests after the fixture's build their own scene, one of
 * them without a camera.
 */
#include "engine/core/World.h"
#include "game/gameplay/GameController.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/FreeLookCamera.h"
#include "tests/game/gameplay/ControllerTestScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace gameplaytest;
using P = PrefsConstants;

class Outcomes : public ::testing::Test {
protected:
    ControllerScene scene;

    void SetUp() override {
        setMode(scene.world, 0);
        scene.levels = [](ControllerScene& s, GameController& c) {
            LevelInfo& level = s.addLevel(c);
            level.hasTime = true;
            level.timeInMinutes = 3;
        };
        scene.start();
    }
    GameController& controller() { return scene.controller(); }
    FreeLookCamera& freeLook() { return *scene.rig()->getComponent<FreeLookCamera>(); }
    // Gives -1 while no outcome has been stored, which differs from the outcomes 0, 1 and 2.
    int endScreen() { return scene.world.prefs().getInt(P::GAME_ENDED_SCREEN, -1); }
};

TEST_F(Outcomes, FailureLowersTheCameraThenFreezesTime) {
    const float startY = scene.rig()->transform().localPosition().y;
    controller().GameFailed();
    EXPECT_TRUE(scene.world.find("GameFailedScreen")->activeSelf());
    EXPECT_EQ(freeLook().target(), nullptr);
    EXPECT_TRUE(controller().isLoad);
    // The rider is remembered here while the camera's own target is cleared, so that a reward can
    // give it back later.
    EXPECT_EQ(controller().cameraTarget.get(), scene.rider());

    // Half-way through the drop, time must still run at full speed. After 0.55 seconds in all, the
    // camera is 0.7 lower and time stands still.
    run(scene.world, 0.25);
    EXPECT_EQ(scene.world.time().timeScale(), 1.0f);
    run(scene.world, 0.3);
    EXPECT_NEAR(scene.rig()->transform().localPosition().y, startY - 0.7f, 1e-4);
    EXPECT_EQ(scene.world.time().timeScale(), 0.0f);
}

TEST_F(Outcomes, ASecondFailureKeepsTheFirstSavedTarget) {
    controller().GameFailed();
    run(scene.world, 0.6);
    controller().GameFailed();
    EXPECT_EQ(controller().cameraTarget.get(), scene.rider()) << "the cleared target is not saved over it";
}

TEST_F(Outcomes, SkippingTheHealthOfferLoadsTheEndSceneAsFailed) {
    controller().GameFailed();
    run(scene.world, 0.6);
    run(scene.world, 5); // frozen: waits at the panel
    EXPECT_EQ(scene.world.activeScene(), "Mini");
    controller().SkipHealth();
    EXPECT_EQ(scene.logLines.countExactly("Resume Time"), 1);
    EXPECT_EQ(scene.world.time().timeScale(), 1.0f);
    EXPECT_FALSE(controller().isLoad);
    // The end scene loads one second after the skip: not yet at 0.9, but by 1.1.
    run(scene.world, 0.9);
    EXPECT_EQ(scene.world.activeScene(), "Mini");
    run(scene.world, 0.2);
    EXPECT_EQ(scene.world.activeScene(), P::GAME_COMPLETE_SCENE_NAME);
    EXPECT_EQ(endScreen(), 1);
}

TEST_F(Outcomes, ASkipDuringTheCameraDropIsNotFrozenByIt) {
    controller().GameFailed();
    // At 0.2 seconds the camera is still dropping. Were the drop to freeze time after the skip,
    // the scaled one-second wait would not finish and the scene would stay.
    run(scene.world, 0.2);
    controller().SkipHealth();
    run(scene.world, 1.5);
    EXPECT_EQ(scene.world.activeScene(), P::GAME_COMPLETE_SCENE_NAME);
    EXPECT_EQ(endScreen(), 1);
}

TEST_F(Outcomes, TheHealthRewardResumesPlayAndGivesTheCameraBack) {
    controller().GameFailed();
    run(scene.world, 0.6);
    controller().WatchVideoToIncreaseHealth();
    controller().IncreaseHealth();

    EXPECT_FALSE(scene.world.find("GameFailedScreen")->activeSelf());
    EXPECT_EQ(freeLook().target(), &scene.rider()->transform());
    EXPECT_FALSE(controller().isLoad);
    scene.world.time().setTimeScale(1); // as the rewarded-video manager does afterwards
    // Three seconds is well past the one-second wait, so staying in this scene shows that no load
    // is pending.
    run(scene.world, 3);
    EXPECT_EQ(scene.world.activeScene(), "Mini");
}

TEST_F(Outcomes, AnEarlyRewardIsNotFrozenByTheFailureStillDropping) {
    controller().GameFailed();
    run(scene.world, 0.1);
    controller().IncreaseHealth();
    run(scene.world, 1);
    EXPECT_EQ(scene.world.time().timeScale(), 1.0f);
}

TEST_F(Outcomes, TimeRunningOutOffersMoreTimeOrTheEndScene) {
    controller().TimesUp();
    EXPECT_TRUE(scene.world.find("TimesUpScreen")->activeSelf());
    controller().IncreaseTime();
    EXPECT_FALSE(scene.world.find("TimesUpScreen")->activeSelf());

    controller().TimesUp();
    controller().SkipTime();
    run(scene.world, 1.1);
    EXPECT_EQ(scene.world.activeScene(), P::GAME_COMPLETE_SCENE_NAME);
    EXPECT_EQ(endScreen(), 2);
}

TEST_F(Outcomes, TheEndSceneWaitCountsScaledTime) {
    controller().SkipTime();
    scene.world.time().setTimeScale(0.5f);
    // 1.9 real seconds at half speed are 0.95 scaled ones; the further 0.2 makes 1.05 and passes
    // the one-second mark.
    run(scene.world, 1.9);
    EXPECT_EQ(scene.world.activeScene(), "Mini");
    run(scene.world, 0.2);
    EXPECT_EQ(scene.world.activeScene(), P::GAME_COMPLETE_SCENE_NAME);
}

TEST(GameControllerOutcomes, WithoutAFreeLookCameraTheFailureShowsThePanelWithoutFreezing) {
    ControllerScene scene;
    scene.levels = [](ControllerScene& s, GameController& c) {
        s.addLevel(c);
        // Without the camera there is no drop, and the freeze that comes at its end does not
        // happen either. The panel does not depend on it.
        c.playerCamera.reset();
    };
    scene.start();
    scene.controller().GameFailed();
    run(scene.world, 1);
    EXPECT_TRUE(scene.world.find("GameFailedScreen")->activeSelf());
    EXPECT_EQ(scene.world.time().timeScale(), 1.0f);
    EXPECT_FALSE(scene.controller().isLoad);
}

TEST(GameControllerOutcomes, OperationsAreBoundByTheirNames) {
    ControllerScene scene;
    scene.levels = [](ControllerScene& s, GameController& c) { s.addLevel(c).actionsToPerform.resize(1); };
    scene.start();
    GameObject& object = scene.controller().gameObject();
    // sendMessage() returns whether a method of that name took the call. StopTime is last in the
    // list, so time is at zero when the loop ends.
    for (const char* name : {"GameFailed", "TimesUp", "StopTime"}) EXPECT_TRUE(object.sendMessage(name)) << name;
    EXPECT_EQ(scene.world.time().timeScale(), 0.0f);
    EXPECT_TRUE(object.sendMessage("ResumeTime"));
    EXPECT_EQ(scene.world.time().timeScale(), 1.0f);
    const Value eat = 0;
    // Arguments travel as a span of values, here one element long. The level was given a single
    // action entry for this call to mark.
    EXPECT_TRUE(object.sendMessage("actionPerformed", std::span(&eat, 1)));
    EXPECT_TRUE(scene.controller().levelInfo[0].actionsToPerform[0].isActionPerformedYet);
}

} // namespace
} // namespace wr
