/*
 * Tests the thirst bar, the drink panel that refills it, and the water volumes that open the
 * panel. Thirst drains by steps from the start; a drink runs two fills side by side, the thirst
 * level and the panel's bottom bar, and the bottom bar decides when the drink ends. The water
 * tests call the trigger handlers directly with tagged colliders, so no physics has to run. Each
 * case builds its own scene, since levels, preferences and notices live in its world.
 */
#include "game/survival/ThirstManager.h"

#include "engine/physics/BoxCollider.h"
#include "game/survival/WaterManager.h"
#include "tests/game/survival/SurvivalTestScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using survivaltest::BarScene;

// The thirst bar with its drink panel, whose fill is `bottom`.
struct Drinking {
    ThirstManager* thirst = nullptr;
    GameObject* panel = nullptr;
    RectTransform* bottom = nullptr;
};

// Builds the manager through BarScene::add, whose callback runs before add() returns, so capturing
// the local d by reference is sound. The defaults move the bottom bar by 25 every 0.1 s, which is
// two frames.
Drinking addThirst(BarScene& scene, float bottomFactor = 25, float bottomDelay = 0.1f) {
    Drinking d;
    d.thirst = &scene.add<ThirstManager>([&](ThirstManager& t, RectTransform& fill, Text& count) {
        t.thirstInnerBar.reset(&fill);
        t.thirstCountText.reset(&count);
        d.panel = &scene.world.createObject("ThirstBottomBar");
        d.panel->addComponent<RectTransform>();
        d.bottom = &scene.world.createObject("Fill", d.panel).addComponent<RectTransform>();
        // The panel starts hidden, so a test that finds it active knows that showing it was the
        // manager's doing.
        d.panel->setActive(false);
        t.incrementBottomBar.reset(d.bottom);
        t.bottomBarIncrementFactor = bottomFactor;
        t.bottomBarIncrementDelay = bottomDelay;
    });
    return d;
}

TEST(ThirstManager, DrainsFromTheStartInEveryMode) {
    for (GameMode mode : {GameMode::LevelMode, GameMode::RoamingMode, GameMode::FreeMode}) {
        BarScene scene(mode);
        ThirstManager& thirst = *addThirst(scene).thirst;
        // Half a second past the third step, so the count of steps is not in doubt: 100 less 3 is
        // 97.
        scene.run(3.5);
        EXPECT_EQ(thirst.currentThirstLevel, 97) << toString(mode);
        EXPECT_EQ(scene.shown(), "97");
    }
}

TEST(ThirstManager, RunningDryFailsTheGameOnceWithItsLogLine) {
    BarScene scene(GameMode::LevelMode);
    // Starting at 1, the first step brings the level to 0 without failing the game. The failure
    // belongs to the next step, which finds nothing left, and the ten further seconds show that it
    // is reported once.
    scene.world.prefs().setInt(PrefsConstants::THIRST_CURRENT_VALUE, 1);
    ThirstManager& thirst = *addThirst(scene).thirst;
    scene.run(1.5);
    EXPECT_EQ(scene.failures, 0);
    EXPECT_EQ(scene.shown(), "0");
    scene.run(10);
    EXPECT_EQ(scene.failures, 1);
    EXPECT_EQ(scene.logged.countExactly("Thirst Level Finished"), 1);
    EXPECT_EQ(thirst.currentThirstLevel, 0);
}

TEST(ThirstManager, ADrinkEndsWithTheBottomStepThatPassesTheMaximum) {
    struct Case {
        float factor;
        int steps;
    };
    // Reaching 100 exactly does not end the drink; a step has to go beyond it. A factor of 25
    // gives 25, 50, 75, 100 and ends on the fifth step, 10 needs eleven, and 30 passes on its
    // fourth, at 120.
    for (const Case c : {Case{25, 5}, Case{10, 11}, Case{30, 4}}) {
        BarScene scene(GameMode::RoamingMode);
        // Thirst rises from 90 by 4 per step: 94, 98, then 100 where 102 would be too much. Even
        // the shortest case, four steps, therefore fills it before the drink ends.
        scene.settings->thirstProperties.IncrementDelay = 0.1f;
        scene.settings->thirstProperties.IncrementFactor = 4;
        Drinking d = addThirst(scene, c.factor, 0.1f);
        ThirstManager& thirst = *d.thirst;
        thirst.currentThirstLevel = 90;
        thirst.showThirstBottomBar();
        ASSERT_TRUE(d.panel->activeSelf());
        EXPECT_FLOAT_EQ(d.bottom->transform().localScale().x, 0);
        thirst.IncreaseThirst();
        // Runs one step fewer than the drink needs, so the panel is still open after the loop and
        // the single run below must be the one that closes it.
        for (int step = 1; step < c.steps; ++step) {
            scene.run(0.1);
            ASSERT_TRUE(thirst.isDrinking()) << c.factor << " step " << step;
            EXPECT_LE(thirst.currentThirstLevel, thirst.originalThirstLevel);
            EXPECT_LE(thirst.currentBottomBarLevel, thirst.originalThirstLevel);
        }
        EXPECT_TRUE(d.panel->activeSelf());
        scene.run(0.1);
        EXPECT_FALSE(thirst.isDrinking()) << c.factor;
        EXPECT_FALSE(d.panel->activeSelf());
        EXPECT_EQ(thirst.currentBottomBarLevel, 100);
        EXPECT_FLOAT_EQ(d.bottom->transform().localScale().x, 1);
        EXPECT_EQ(thirst.currentThirstLevel, 100) << "never above the maximum";
        // Draining must restart by itself once the drink is over, with a full second before its
        // first step.
        scene.run(1);
        EXPECT_EQ(thirst.currentThirstLevel, 99) << "draining again";
    }
}

TEST(ThirstManager, LeavingTheWaterMidDrinkEndsItAndDrainsAgain) {
    BarScene scene(GameMode::RoamingMode);
    scene.settings->thirstProperties.IncrementDelay = 0.1f;
    // At 1 per step the bottom bar needs over ten seconds, so half a second is surely in
    // mid-drink. Thirst gains five steps of 1 in that time, from 50 to 55.
    Drinking d = addThirst(scene, 1, 0.1f);
    ThirstManager& thirst = *d.thirst;
    thirst.currentThirstLevel = 50;
    thirst.showThirstBottomBar();
    thirst.IncreaseThirst();
    scene.run(0.5);
    const float left = thirst.currentThirstLevel;
    ASSERT_EQ(left, 55);
    // Hiding the panel must also end the drink. If the refill went on, the level would rise from
    // 55 instead of losing 2 in the next two seconds.
    thirst.hideThirstBottomBar();
    EXPECT_FALSE(d.panel->activeSelf());
    EXPECT_FALSE(thirst.isDrinking());
    scene.run(2);
    EXPECT_EQ(thirst.currentThirstLevel, left - 2);
}

TEST(ThirstManager, ResetFillsAndHaltStopsTheDrinkToo) {
    BarScene scene(GameMode::LevelMode);
    Drinking d = addThirst(scene, 1, 0.1f);
    ThirstManager& thirst = *d.thirst;
    // Two steps have drained by now, so the reset has something to restore, and the text must
    // follow without waiting for a step.
    scene.run(2.5);
    thirst.resetThirst();
    EXPECT_EQ(thirst.currentThirstLevel, 100);
    EXPECT_EQ(scene.shown(), "100");
    // The drink is started and halted with no frame in between, so neither bar may move during the
    // next three seconds. After the resume the level falls to 99, which shows that draining came
    // back and not the drink.
    thirst.IncreaseThirst();
    thirst.OnGameHalted();
    const float bottom = thirst.currentBottomBarLevel;
    scene.run(3);
    EXPECT_EQ(thirst.currentBottomBarLevel, bottom);
    EXPECT_EQ(thirst.currentThirstLevel, 100);
    thirst.OnGameResumed();
    scene.run(1);
    EXPECT_EQ(thirst.currentThirstLevel, 99);
}

// Water volumes: only a tagged body in roaming mode shows the drink panel.
struct WaterScene {
    // Declared first because the constructor passes it to addThirst and then builds the lake in
    // the same world.
    BarScene scene;
    Drinking drink;
    WaterManager* water = nullptr;

    // The thirst bar is built and started before the lake is created, so the manager exists when
    // the volume wakes. The tag is set inside the build, again before waking, and the extra frame
    // lets the volume start.
    explicit WaterScene(GameMode mode) : scene(mode) {
        drink = addThirst(scene);
        scene.world.beginBuild();
        water = &scene.world.createObject("Lake").addComponent<WaterManager>();
        water->comparingTag = "PlayerAnimal";
        scene.world.endBuild();
        scene.world.frame(survivaltest::kFrame);
    }

    // Returns the collider, not the object, because that is what the trigger handlers take.
    Collider& body(const std::string& tag) {
        GameObject& o = scene.world.createObject("Body " + tag);
        o.tag = tag;
        return o.addComponent<BoxCollider>();
    }
};

TEST(WaterManager, OnlyInRoamingDoesThePlayersAnimalShowTheDrinkPanel) {
    struct Case {
        GameMode mode;
        const char* tag;
        bool shown;
    };
    // One case has both the right mode and the right tag; each of the others changes one of the
    // two, so a check that is dropped shows up by itself.
    for (const Case c :
         {Case{GameMode::RoamingMode, "PlayerAnimal", true}, Case{GameMode::LevelMode, "PlayerAnimal", false},
          Case{GameMode::FreeMode, "PlayerAnimal", false}, Case{GameMode::RoamingMode, "EnemyAnimal", false}}) {
        WaterScene w(c.mode);
        w.water->onTriggerEnter(w.body(c.tag));
        EXPECT_EQ(w.drink.panel->activeSelf(), c.shown) << toString(c.mode) << " " << c.tag;
        EXPECT_EQ(w.water->isBarVisible, c.shown);
    }
}

TEST(WaterManager, TwoTaggedBodiesShowThePanelOnceAndTheFirstToLeaveHidesIt) {
    WaterScene w(GameMode::RoamingMode);
    Collider& first = w.body("PlayerAnimal");
    Collider& second = w.body("PlayerAnimal");
    w.water->onTriggerEnter(first);
    // Serves as a marker: showing the panel sets the bottom bar back to empty, so a second showing
    // would wipe out the 40.
    w.drink.thirst->currentBottomBarLevel = 40;
    w.water->onTriggerEnter(second);
    EXPECT_EQ(w.drink.thirst->currentBottomBarLevel, 40) << "shown once: the second entry does not empty it";
    w.water->onTriggerExit(first);
    EXPECT_FALSE(w.drink.panel->activeSelf());
    EXPECT_FALSE(w.water->isBarVisible);
    // Shown again by hand so that a second hide would be noticed. The volume keeps a flag rather
    // than a count of bodies: the first exit clears it, and the second then does nothing.
    w.drink.panel->setActive(true);
    w.water->onTriggerExit(second);
    EXPECT_TRUE(w.drink.panel->activeSelf()) << "this volume had hidden it already";
}

} // namespace
} // namespace wr
