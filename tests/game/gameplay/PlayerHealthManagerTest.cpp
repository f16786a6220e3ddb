/*
 * Checks the rider's health: its starting value per mode, hits, healing, death, and the link to a
 * ridden animal's health. The RiderHealth tests call load() first, which builds a small scene with
 * ground, rider, HUD and horse and then counts death events. Damage and healing go in through the
 * manager or through the horse, and the tests compare life, the width of the bar, the animator
 * state and that count. The last test uses the full controller scene instead, to follow a death
 * through to the failed screen and the revive.
 */
#include "game/gameplay/PlayerHealthManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/prefs/PrefsStore.h"
#include "game/gameplay/GameplayHud.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "tests/game/gameplay/ControllerTestScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace gameplaytest;

// The rider with the gameplay HUD's health manager, bar and damage animator, and a horse.
class RiderHealth : public ::testing::Test {
protected:
    World world{withContent()};
    int deaths = 0;
    // Connected at the end of load(), so a death raised while the scene loads or in its first
    // frame would not be counted.
    Connection deathCount;

    // The mode is written before the scene loads, because the manager's starting health depends on
    // it. A test may call this again to start over in another mode.
    void load(int mode = 0) {
        world.prefs().setInt(PrefsConstants::SELECTED_MODE, mode);
        world.registerScene("Health", [](World& w) {
            GameObject& ground = w.createObject("Ground");
            ground.transform().setLocalScale({60, 1, 60});
            ground.addComponent<NavMeshSource>().shape = NavMeshSource::Shape::Plane;
            GameObject& rider = w.createObject("Player");
            rider.tag = "Player";
            rider.addComponent<Rider>();
            GameObject& canvas = w.createObject("Canvas");
            GameObject& timer = w.createObject("TimerBackground", &canvas);
            buildGameplayHud(w, canvas, timer, rider);
            w.instantiate(playerAnimalTemplate(AnimalName::Horse1), {2, 0, 0});
        });
        // A failed ASSERT returns only from the function it stands in, which must return void;
        // here that is load().
        ASSERT_TRUE(world.loadSceneNow("Health"));
        world.frame(kFrame);
        deathCount = health().onPlayerDeathEvent.connect([this] { ++deaths; });
    }
    PlayerHealthManager& health() { return *PlayerHealthManager::Instance.get(); }
    GameObject& fill() { return *world.find("Canvas/PlayerHealthBar/Fill"); }
    AnimalController& horse() {
        AnimalController* animal = nullptr;
        for (AnimalController* a : world.findObjectsOfType<AnimalController>()) animal = a;
        EXPECT_NE(animal, nullptr);
        return *animal;
    }
    Rider& rider() { return *world.findObjectOfType<Rider>(); }
};

TEST_F(RiderHealth, StartsFullAt150AndPracticallyEndlessInFreeMode) {
    struct Case {
        int mode;
        float expected;
    };
    for (auto c : {Case{0, 150}, Case{1, 150}, Case{2, 1e9f}, Case{5, 1e9f}}) {
        load(c.mode);
        EXPECT_FLOAT_EQ(health().life, c.expected) << c.mode;
        EXPECT_FLOAT_EQ(health().totalHealth, c.expected) << c.mode;
        // The bar shows life as a share of totalHealth, so it is full at 1 for 150 and for 1e9
        // alike.
        EXPECT_FLOAT_EQ(fill().transform().localScale().x, 1) << c.mode;
    }
}

TEST_F(RiderHealth, AHitOfExactlyTheRemainingHealthRaisesDeathWithoutTheDamageAnimation) {
    load();
    health().decreasePlayerHealth(50);
    EXPECT_TRUE(health().damaged);
    EXPECT_NEAR(fill().transform().localScale().x, 100.0f / 150, 1e-5);
    // These frames let the animator take up the first hit and clear the flag. Without them,
    // damaged would still be true from that hit when it is checked after the deadly one.
    world.frame(kFrame);
    world.frame(kFrame);
    EXPECT_FALSE(health().damaged) << "the damage state took the hit";
    health().decreasePlayerHealth(100);
    EXPECT_FLOAT_EQ(health().life, 0);
    EXPECT_FALSE(health().damaged);
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(fill().transform().localScale().x, 0);
    health().decreasePlayerHealth(5);
    EXPECT_EQ(deaths, 2) << "raised again on every hit while at or below 0";
    EXPECT_FLOAT_EQ(fill().transform().localScale().x, 0) << "the bar stops at empty";
}

TEST_F(RiderHealth, TwoHitsInOneFramePlayTheDamageAnimationOnce) {
    load();
    Animator& animator = *world.find("Player")->getComponent<Animator>();
    int entered = 0;
    std::string last;
    world.frame(kFrame);
    health().getDamaged({10});
    health().getDamaged({10});
    for (int i = 0; i < 6; ++i) {
        world.frame(kFrame);
        const std::string now(animator.currentStateName());
        // Counts only the change into "Damaged", so a state that lasts several frames counts once,
        // while leaving and entering it again would count twice.
        if (now == "Damaged" && last != "Damaged") ++entered;
        last = now;
    }
    EXPECT_EQ(entered, 1);
    EXPECT_FLOAT_EQ(health().life, 130);
}

TEST_F(RiderHealth, HealingStopsAtFullHealth) {
    load();
    health().decreasePlayerHealth(120);
    // 150 - 120 leaves 30, and 30 + 150 would be 180, which is cut to 150.
    health().increasePlayerHealth(150);
    EXPECT_FLOAT_EQ(health().life, 150);
    EXPECT_FLOAT_EQ(fill().transform().localScale().x, 1);
}

TEST_F(RiderHealth, RidingSharesTheAnimalsHealthAndDismountingGivesItsOwnBack) {
    load();
    // Differs from the rider's 150, so the tests below can tell whose value is shown. Mounted,
    // both read 150, then 120 after the hit and 130 after healing. After dismounting the horse is
    // back at 80, and a hit on it leaves the rider at 130.
    horse().health = 80;
    Mountable* mount = horse().gameObject().getComponentInChildren<Mountable>();
    ASSERT_NE(mount, nullptr);
    ASSERT_TRUE(rider().mountAtOnce(*mount));
    world.frame(kFrame);
    EXPECT_FLOAT_EQ(horse().health, 150) << "the rider's health stands in for the animal's";
    EXPECT_FLOAT_EQ(horse().totalHealth, 150);
    horse().getDamaged({30});
    EXPECT_FLOAT_EQ(health().life, 120) << "a hit on the animal is the rider's";
    health().increasePlayerHealth(10);
    EXPECT_FLOAT_EQ(horse().health, 130) << "healing keeps the two the same";
    rider().dismount();
    // Dismounting takes time, unlike mountAtOnce(), so the scene runs on before the link is
    // checked.
    run(world, 3);
    ASSERT_FALSE(rider().isMounted());
    EXPECT_FLOAT_EQ(horse().health, 80) << "back to what it had when mounted";
    horse().getDamaged({10});
    EXPECT_FLOAT_EQ(health().life, 130) << "no longer linked";
}

// The rider's death while riding is the game's failure, which the revive undoes; the
// animal whose health stood in for the rider's must not die of the same hit, or the revived
// rider would sit on a dead mount that can neither be hurt again nor fight.
TEST_F(RiderHealth, TheRiddenAnimalOutlivesTheRidersDeathAndIsWholeAfterTheRevive) {
    load();
    auto* mount = horse().gameObject().getComponent<Mountable>();
    ASSERT_TRUE(rider().mountAtOnce(*mount));
    world.frame(kFrame);
    // Together the two hits take exactly 150, so life reaches 0 and death is raised once; the next
    // 25 takes it to -25 and raises it again.
    horse().getDamaged({100});
    horse().getDamaged({50});
    EXPECT_EQ(deaths, 1);
    EXPECT_LE(health().life, 0);
    EXPECT_FALSE(horse().isDead()) << "the rider's death, not the horse's";
    horse().getDamaged({25});
    EXPECT_EQ(deaths, 2) << "a later hit still reaches the rider";
    EXPECT_FALSE(horse().isDead());

    health().increasePlayerHealth(150);
    EXPECT_FLOAT_EQ(health().life, 125) << "the reward of 150 from -25";
    EXPECT_FLOAT_EQ(horse().health, 125);
    horse().getDamaged({30});
    EXPECT_FLOAT_EQ(health().life, 95) << "hits on the horse are the rider's again";
    EXPECT_EQ(deaths, 2);
}

} // namespace
} // namespace wr

namespace wr {
namespace {

TEST(RiderDeath, FailsTheGameOnceHoweverManyHitsFollowAndAgainAfterARevive) {
    ControllerScene scene;
    setMode(scene.world, 0);
    scene.levels = [](ControllerScene& s, GameController& c) {
        s.addLevel(c);
        GameObject& canvas = s.world.createObject("Canvas");
        buildGameplayHud(s.world, canvas, *s.world.find("TimerBackground"), *s.rider());
    };
    scene.start();
    // Taken before any hit, as the starting point for measuring how far the camera sinks.
    const float height = scene.rig()->transform().localPosition().y;
    PlayerHealthManager& health = *PlayerHealthManager::Instance.get();
    // Life goes from 150 to 0, -10 and -20, so all three hits leave it at or below 0. The failure
    // must still run once: a repeat would sink the camera by more than 0.7.
    health.decreasePlayerHealth(150);
    health.decreasePlayerHealth(10);
    health.decreasePlayerHealth(10);
    run(scene.world, 1);
    EXPECT_TRUE(scene.world.find("GameFailedScreen")->activeSelf());
    EXPECT_NEAR(scene.rig()->transform().localPosition().y, height - 0.7f, 1e-3) << "the camera sank once";
    scene.controller().IncreaseHealth();
    scene.world.time().setTimeScale(1);
    EXPECT_FALSE(scene.world.find("GameFailedScreen")->activeSelf());
    EXPECT_FLOAT_EQ(health.life, 130) << "the reward of 150 from -20";
    // Takes life from 130 to exactly 0. The screen is expected at once, with no frame in between.
    health.decreasePlayerHealth(130);
    EXPECT_TRUE(scene.world.find("GameFailedScreen")->activeSelf()) << "a death after the revive fails again";
}

} // namespace
} // namespace wr
