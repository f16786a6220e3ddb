/*
 * Follows the objective screen from its opening to the start of play. The fixture fills in a timed
 * level, its two opponents and the HUD through a callback, then starts the scene, so each test
 * begins with the screen already open. The tests then let time run or press a button, and look at
 * the results in the object tree, in the Timer and in the opponents' AI. ObjectiveManager and
 * Timer are reached through their Instance, which needs the started scene.
 */
#include "game/gameplay/ObjectiveManager.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/gameplay/GameplayHud.h"
#include "game/gameplay/Timer.h"
#include "kit/animal/AnimalAI.h"
#include "tests/game/gameplay/ControllerTestScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace gameplaytest;

// A timed level with two zebras, played in a scene with the real HUD.
class ObjectiveScreen : public ::testing::Test {
protected:
    ControllerScene scene;

    void SetUp() override {
        // Has to be set before scene.start(), since the level and the HUD must be in place when
        // play begins.
        scene.levels = [](ControllerScene& s, GameController& c) {
            LevelInfo& level = s.addLevel(c);
            level.hasTime = true;
            level.timeInMinutes = 2;
            level.objectiveLocalizedText = "Hunt two zebras";
            level.gamePlayLocalizedText = "Ride to the zebras";
            level.animalsToKill = {{AnimalName::Zebra, 2}};
            s.addSpawn(level, AnimalName::Zebra, {5, 0, 5});
            s.addSpawn(level, AnimalName::Zebra, {-5, 0, 5});
            // Opponents with their navigation AI running, as the game spawns them.
            for (RoamingAnimal& opponent : c.opponentAnimalsArray)
                opponent.animal = opponentTemplate(opponent.animalName);
            GameObject& canvas = s.world.createObject("Canvas");
            buildGameplayHud(s.world, canvas, *s.world.find("TimerBackground"), *s.rider());
        };
        scene.start();
    }
    ObjectiveManager& objectives() { return *ObjectiveManager::Instance.get(); }
    // A path that finds no object counts as inactive, just like an object that is switched off.
    bool active(const char* path) {
        GameObject* o = scene.world.find(path);
        return o && o->activeInHierarchy();
    }
    // The partner's AI is left out. Disabled components are included, which the first test needs:
    // it expects to find two while both are off.
    std::vector<AnimalAI*> opponentsAi() {
        std::vector<AnimalAI*> found;
        for (AnimalAI* ai : scene.world.findObjectsOfType<AnimalAI>())
            if (&ai->gameObject() != scene.partner()) found.push_back(ai);
        return found;
    }
};

TEST_F(ObjectiveScreen, TypesTheObjectiveWhileTheClockAndTheOpponentsWait) {
    ASSERT_TRUE(active("ObjectiveCanvas/ObjectiveScreen"));
    EXPECT_TRUE(active("ObjectiveCanvas/ObjectiveScreen/Box/SkipButton"));
    EXPECT_FALSE(active("ObjectiveCanvas/ObjectiveScreen/Box/OkButton"));
    EXPECT_FALSE(Timer::Instance->isTimerStart);
    ASSERT_EQ(opponentsAi().size(), 2u);
    for (AnimalAI* ai : opponentsAi()) EXPECT_FALSE(ai->enabled());
    // The text has 15 characters; 16 steps of 0.04 s make 0.64 s, and 0.1 s to spare gives 0.74 s
    // in all.
    run(scene.world, 16 * 0.04 + 0.1);
    EXPECT_EQ(scene.world.find("ObjectiveCanvas/ObjectiveScreen/Box/Words/Text")->getComponent<Text>()->text,
              "Hunt two zebras");
    EXPECT_TRUE(active("ObjectiveCanvas/ObjectiveScreen/Box/OkButton"));
    EXPECT_FALSE(active("ObjectiveCanvas/ObjectiveScreen/Box/SkipButton"));
    run(scene.world, 5);
    EXPECT_EQ(scene.world.find("TimerBackground/TimerText")->getComponent<Text>()->text, "00 : 00")
        << "the clock has not moved";
}

TEST_F(ObjectiveScreen, OkStartsTheClockAndGivesTheSameOpponentsTheirAiBack) {
    // Opponents carry their navigation AI from the template.
    auto* lateComer = scene.world.instantiate(opponentTemplate(AnimalName::Zebra), {0, 0, 9}).getComponent<AnimalAI>();
    ASSERT_NE(lateComer, nullptr);
    // Switched off by hand after the screen opened, so it looks just like the two held opponents.
    // It shows that OK wakes the ones the screen held, not every disabled AI.
    lateComer->setEnabled(false);
    // Shown by hand, which saves waiting for the typing to finish.
    scene.world.find("ObjectiveCanvas/ObjectiveScreen/Box/OkButton")->setActive(true);
    scene.world.find("ObjectiveCanvas/ObjectiveScreen/Box/OkButton")->getComponent<Button>()->onClick();
    EXPECT_FALSE(active("ObjectiveCanvas/ObjectiveScreen"));
    EXPECT_TRUE(objectives().isObjectiveShown);
    EXPECT_TRUE(Timer::Instance->isTimerStart);
    int enabled = 0;
    for (AnimalAI* ai : opponentsAi()) enabled += ai->enabled();
    EXPECT_EQ(enabled, 2) << "the two held when the screen opened, not the one made since";
    EXPECT_FALSE(lateComer->enabled());
    // The clock starts at 2 minutes, so a single frame takes it below 2:00.
    scene.world.frame(kFrame);
    EXPECT_EQ(scene.world.find("TimerBackground/TimerText")->getComponent<Text>()->text, "01 : 59");
}

TEST_F(ObjectiveScreen, TheHelpTextSwitchesTheHelpToggleOnWhichOpensThePanel) {
    EXPECT_EQ(scene.world.find("Canvas/GamePlayHelp/Text")->getComponent<Text>()->text, "Ride to the zebras");
    // Nothing in the test has touched the toggle yet; it is already on once the scene has started
    // with a help text.
    EXPECT_TRUE(objectives().helpToggle->isOn());
    EXPECT_TRUE(objectives().gamePlayHelpAnimator->getBool("isOpen"));
    objectives().helpToggle->setIsOn(false);
    EXPECT_FALSE(objectives().gamePlayHelpAnimator->getBool("isOpen"));
}

} // namespace
} // namespace wr
