/*
 * Exercises the hunger bar, whose level drains and refills in timed steps, and checks the level,
 * the label, the fill width, the healing and the number of game failures. Each test builds a
 * BarScene for a game mode, adds a manager wired to the scene's bar and label, and then moves time
 * on with scene.run(). Many checks fall between two steps, because a check at the very moment of a
 * step would depend on frame rounding. Drain and refill replace each other, and a refill is ended
 * by a timed stopper that starts the drain again.
 */
#include "game/survival/HungerManager.h"

#include "tests/game/survival/SurvivalTestScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using survivaltest::BarScene;

// Points the manager at the fill and label that the scene supplies, so that fillWidth() and
// shown() report what the manager wrote.
HungerManager& addHunger(BarScene& scene) {
    return scene.add<HungerManager>([](HungerManager& h, RectTransform& fill, Text& count) {
        h.hungerInnerBar.reset(&fill);
        h.hungerCountText.reset(&count);
    });
}

TEST(HungerManager, ARoamingGameStartsFullAtTheSavedCapacityAndShowsIt) {
    struct Case {
        int saved;
        int expected;
    };
    // A saved value of -1 means that the preference is left unset, which must give a capacity of
    // 100.
    for (const Case c : {Case{-1, 100}, Case{140, 140}}) {
        BarScene scene;
        if (c.saved >= 0) scene.world.prefs().setInt(PrefsConstants::HUNGER_CURRENT_VALUE, c.saved);
        HungerManager& hunger = addHunger(scene);
        EXPECT_EQ(hunger.currentHungerLevel, c.expected) << c.saved;
        EXPECT_EQ(hunger.originalHungerLevel, c.expected) << c.saved;
        EXPECT_EQ(scene.shown(), std::to_string(c.expected)) << c.saved;
        EXPECT_TRUE(hunger.isRoutineRunning()) << "roaming drains from the start";
    }
}

TEST(HungerManager, CountsDownToZeroAndFailsTheGameOnceWithTheStepBelowIt) {
    BarScene scene;
    HungerManager& hunger = addHunger(scene);
    // Steps fall on whole seconds, so from here each check comes half a second after one: 99 is
    // read at 1.5 seconds and 0 at 100.5.
    scene.run(0.5); // between steps from here on
    for (int expected = 99; expected >= 0; --expected) {
        scene.run(1);
        ASSERT_EQ(scene.shown(), std::to_string(expected));
        ASSERT_EQ(scene.failures, 0) << "at " << expected;
    }
    EXPECT_FLOAT_EQ(scene.fillWidth(), 0);
    // Reaching zero is not yet a failure. This next step would go below it, so the level is held
    // at 0, the failure is raised and the routine ends.
    scene.run(1);
    EXPECT_EQ(scene.failures, 1);
    EXPECT_EQ(hunger.currentHungerLevel, 0);
    EXPECT_EQ(scene.shown(), "0");
    EXPECT_FALSE(hunger.isRoutineRunning());
    scene.run(10);
    EXPECT_EQ(scene.failures, 1) << "the drain ended with the failure";
}

TEST(HungerManager, OutsideRoamingTheBarStaysStillUntilSomethingStartsIt) {
    for (GameMode mode : {GameMode::LevelMode, GameMode::FreeMode}) {
        BarScene scene(mode);
        HungerManager& hunger = addHunger(scene);
        scene.run(20);
        EXPECT_EQ(hunger.currentHungerLevel, 100);
        EXPECT_FALSE(hunger.isRoutineRunning());
        // Starts the drain by hand, which works in any of these modes: three steps of one take 100
        // to 97.
        hunger.consumeHunger();
        scene.run(3);
        EXPECT_EQ(hunger.currentHungerLevel, 97);
    }
}

TEST(HungerManager, ASecondRefillRestartsItButTheFirstStopperStillEndsIt) {
    BarScene scene(GameMode::LevelMode);
    // No step falls on a stopper's time.
    scene.settings->hungerProperties.IncrementDelay = 0.3f;
    scene.settings->hungerProperties.decrementDelay = 0.75f;
    HungerManager& hunger = addHunger(scene);
    hunger.currentHungerLevel = 50;
    hunger.IncreaseHunger(); // t = 0; its stopper fires at 2
    scene.run(1);
    // Refill steps at 0.3, 0.6 and 0.9 seconds add one each to 50.
    EXPECT_EQ(hunger.currentHungerLevel, 53);
    hunger.IncreaseHunger(); // t = 1; its stopper fires at 3
    scene.run(1);
    const float atFirstStop = hunger.currentHungerLevel;
    // The second call restarts the steps, which now come at 1.3, 1.6 and 1.9. Had the first refill
    // kept running beside it, its steps at 1.2, 1.5 and 1.8 would have brought the level to 59.
    EXPECT_EQ(atFirstStop, 56);
    scene.run(0.5);
    EXPECT_EQ(hunger.currentHungerLevel, atFirstStop) << "draining since 2: no refill step, no drain step yet";
    scene.run(0.5); // t = 3: a drain step at 2.75, then the second stopper restarts the drain
    EXPECT_EQ(hunger.currentHungerLevel, atFirstStop - 1);
    scene.run(0.6); // t = 3.6: the restarted drain's first step comes at 3.75, not 3.5
    EXPECT_EQ(hunger.currentHungerLevel, atFirstStop - 1);
    scene.run(0.25);
    EXPECT_EQ(hunger.currentHungerLevel, atFirstStop - 2);
}

TEST(HungerManager, ARefillHealsOnEveryStepAndHoldsAtTheMaximum) {
    BarScene scene(GameMode::LevelMode);
    scene.settings->hungerProperties.IncrementDelay = 0.25f;
    scene.settings->hungerProperties.IncrementFactor = 3;
    HungerManager& hunger = addHunger(scene);
    // The four steps go 98, 100, 100, 100, the second being cut from 101. The healing is a
    // thousandth of the factor, 3 / 1000, and is not reduced when the level gains less than that
    // or nothing.
    hunger.currentHungerLevel = 95;
    hunger.IncreaseHunger();
    scene.run(1);
    EXPECT_EQ(hunger.currentHungerLevel, 100);
    ASSERT_EQ(scene.healing.size(), 4u) << "also the steps at the maximum heal";
    for (float amount : scene.healing) EXPECT_FLOAT_EQ(amount, 0.003f);
}

TEST(HungerManager, FractionalLevelsShowTheWholeNumberBelowThem) {
    struct Case {
        float level, factor;
        const char* shown;
    };
    // The levels become 45.9, 0.5 and 99.99. The label drops the fraction; rounding to nearest
    // would show 46 and 100 for the first and last.
    for (const Case c : {Case{46, 0.1f, "45"}, Case{1, 0.5f, "0"}, Case{100, 0.01f, "99"}}) {
        BarScene scene(GameMode::LevelMode);
        scene.settings->hungerProperties.DecrementFactor = c.factor;
        HungerManager& hunger = addHunger(scene);
        hunger.currentHungerLevel = c.level;
        hunger.consumeHunger();
        scene.run(1);
        EXPECT_EQ(scene.shown(), c.shown) << c.level << " - " << c.factor;
    }
}

TEST(HungerManager, AnUpgradeRaisesTheMaximumAndTheLevelWithinIt) {
    struct Case {
        float level;
        int increment, total;
        float expected;
    };
    // 90 + 20 fits within 120, 100 + 50 is cut to the new maximum of 120, and 10 - 30 is held at
    // 0. The fill is measured against the new maximum, so the first case shows 110 / 120.
    for (const Case c : {Case{90, 20, 120, 110}, Case{100, 50, 120, 120}, Case{10, -30, 100, 0}}) {
        BarScene scene(GameMode::LevelMode);
        HungerManager& hunger = addHunger(scene);
        hunger.currentHungerLevel = c.level;
        hunger.updatePurchasedBarValues(c.increment, c.total);
        EXPECT_EQ(hunger.currentHungerLevel, c.expected);
        EXPECT_EQ(hunger.originalHungerLevel, c.total);
        EXPECT_FLOAT_EQ(scene.fillWidth(), c.expected / static_cast<float>(c.total));
        EXPECT_EQ(scene.shown(), std::to_string(static_cast<int>(c.expected)));
    }
}

TEST(HungerManager, AResetAfterStarvingRefillsWithoutDrainingAgain) {
    BarScene scene;
    scene.world.prefs().setInt(PrefsConstants::HUNGER_CURRENT_VALUE, 2);
    HungerManager& hunger = addHunger(scene);
    // From a capacity of 2 the steps give 1, 0 and then the failure at 3 seconds. The reset
    // returns to that saved capacity and not to 100.
    scene.run(3.5);
    ASSERT_EQ(scene.failures, 1);
    hunger.ResetHunger();
    EXPECT_EQ(hunger.currentHungerLevel, 2);
    EXPECT_EQ(scene.shown(), "2");
    EXPECT_FLOAT_EQ(scene.fillWidth(), 1);
    scene.run(5);
    EXPECT_EQ(hunger.currentHungerLevel, 2);
    EXPECT_EQ(scene.failures, 1);
}

TEST(HungerManager, HaltingStopsTheRefillAndItsStopperAndResumingDrainsInAnyMode) {
    BarScene scene(GameMode::LevelMode);
    HungerManager& hunger = addHunger(scene);
    hunger.currentHungerLevel = 50;
    hunger.IncreaseHunger();
    hunger.OnGameHalted();
    // Five seconds go past the two at which the stopper would have fired. If it had survived the
    // halt, it would have started the drain and the level would be below 50.
    scene.run(5);
    EXPECT_EQ(hunger.currentHungerLevel, 50);
    EXPECT_FALSE(hunger.isRoutineRunning());
    // Resuming starts the drain even though this is not a roaming game: two steps take 50 to 48.
    hunger.OnGameResumed();
    scene.run(2);
    EXPECT_EQ(hunger.currentHungerLevel, 48);
}

} // namespace
} // namespace wr
