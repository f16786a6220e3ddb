/*
 * Exercises an animal's controller in a small world stepped by hand: ground speeds, damage and
 * death, steering by direct input or joystick, jumping, attacking and zone actions. Most tests
 * call load(), which builds a field with one fully equipped zebra, then set fields or inputs on
 * the controller and run frames before reading position, health or animator state. Calls such as
 * getDamaged() and attack() take effect at once, while movement, jumps and animator states need
 * frames to pass. The last test leaves the fixture aside and asks which animal in a world the
 * player is driving.
 */
#include "RidingTestScene.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/visual/Camera.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/input/Joystick.h"
#include "tests/support/Content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wr {
namespace {

using kittest::addAnimal;
using kittest::addGround;
using kittest::addRider;
using kittest::FakeHealth;
using kittest::kFrame;
using kittest::NoticeRecorder;
using kittest::run;
using test::LogCapture;

// One animal "Zebra" at the origin facing +z, with an animator that has every parameter,
// a health bar "Bar/Fill" and speeds 2 / 5 / 10 m/s.
class AnimalControllerTest : public ::testing::Test {
protected:
    // Registers and loads "Field" anew on each call, so a test that loops over cases starts every
    // one with a fresh zebra at the origin and must take the returned reference again. The extra
    // step runs inside the scene build, after the zebra is complete, so it can find "Zebra" and
    // add components or neighbours to it.
    AnimalController& load(const std::function<void(World&)>& more = {}) {
        world.registerScene("Field", [&, more](World& w) {
            AnimalController& a = addAnimal(w, "Zebra", {});
            a.walkSpeed = 2;
            a.trotSpeed = 5;
            a.runSpeed = 10;
            a.turnSpeed = 90;
            GameObject& bar = w.createObject("Bar", &a.gameObject());
            a.healthBar.reset(&w.createObject("Fill", &bar));
            a.gameObject().addComponent<Animator>().setController(animalAnimatorController(w, true));
            if (more) more(w);
        });
        world.loadSceneNow("Field");
        return *world.find("Zebra")->getComponent<AnimalController>();
    }

    World world{test::withContent()};
    LogCapture log{world};
};

// Each valid number must set its own flag and clear the other two, with the speed taken from the
// matching field.
TEST_F(AnimalControllerTest, SetSpeedTurnsOnOneFlagAndTakesItsConfiguredValue) {
    struct Case {
        int speed;
        bool walk, trot, run;
        float value;
    };
    AnimalController& a = load();
    for (const Case c :
         {Case{1, true, false, false, 2}, Case{2, false, true, false, 5}, Case{3, false, false, true, 10}}) {
        SCOPED_TRACE(c.speed);
        a.setSpeed(c.speed);
        EXPECT_EQ(a.isWalk(), c.walk);
        EXPECT_EQ(a.isTrot(), c.trot);
        EXPECT_EQ(a.isRun(), c.run);
        EXPECT_EQ(a.currentSpeed(), c.value);
    }
    // The loop above ended on 3, so a refused number has to leave the run flag and its 10 m/s in
    // place. Each refusal is logged, giving three messages for three calls.
    for (int bad : {0, 4, -1}) {
        SCOPED_TRACE(bad);
        a.setSpeed(bad);
        EXPECT_TRUE(a.isRun());
        EXPECT_EQ(a.currentSpeed(), 10);
    }
    EXPECT_EQ(log.countContaining("no ground speed"), 3);
}

// The start speed is set during the scene build and no setSpeed() call follows, so loading alone
// must turn 2 into the trot flag and the 4.5 m/s configured for it.
TEST_F(AnimalControllerTest, StartsAtItsConfiguredStartSpeed) {
    world.registerScene("Start", [](World& w) {
        AnimalController& a = addAnimal(w, "Zebra", {});
        a.trotSpeed = 4.5f;
        a.startSpeed = 2;
    });
    world.loadSceneNow("Start");
    const auto& a = *world.find("Zebra")->getComponent<AnimalController>();
    EXPECT_TRUE(a.isTrot());
    EXPECT_EQ(a.currentSpeed(), 4.5f);
}

// The step is chosen by comparing the current speed with the three configured ones, not by the
// flags; the "other" case tells the two apart.
TEST_F(AnimalControllerTest, NextSpeedStepsWalkToRunToTrotToWalk) {
    struct Case {
        const char* from;
        std::function<void(AnimalController&)> set;
        float expectSpeed;
        int expectFlag; // 1 walk, 2 trot, 3 run
    };
    const std::vector<Case> cases = {
        {"walk", [](AnimalController& a) { a.setSpeed(1); }, 10, 3},
        {"run", [](AnimalController& a) { a.setSpeed(3); }, 5, 2},
        {"trot", [](AnimalController& a) { a.setSpeed(2); }, 2, 1},
        // A speed that matches none of the three leaves everything as it was.
        {"other",
         [](AnimalController& a) {
             a.setSpeed(2);
             // Changes the value but not the flags: trot stays on while 7 matches none of 2, 5 and
             // 10, so the request finds no next step.
             a.setCurrentSpeed(7);
         },
         7, 2},
    };
    AnimalController& a = load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        c.set(a);
        a.requestNextSpeed();
        EXPECT_EQ(a.currentSpeed(), c.expectSpeed);
        EXPECT_EQ(a.isWalk(), c.expectFlag == 1);
        EXPECT_EQ(a.isTrot(), c.expectFlag == 2);
        EXPECT_EQ(a.isRun(), c.expectFlag == 3);
    }

    // One full round from walk, 2 to 10 to 5 and back to 2, shows that the steps chain without
    // setting the speed in between.
    a.setSpeed(1);
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        a.requestNextSpeed();
        seen.push_back(a.currentSpeed());
    }
    EXPECT_EQ(seen, (std::vector<float>{10, 5, 2}));
}

// Health starts at 100, so the two real hits leave 100 - 30 - 25.5 = 44.5, and the bar's x scale
// is that share of the full amount, 0.445.
TEST_F(AnimalControllerTest, HitsRaiseTheDamageEventWithTheirAmountAndShrinkTheBar) {
    AnimalController& a = load();
    std::vector<float> amounts;
    Connection listening = a.damageTaken.connect([&](float amount) { amounts.push_back(amount); });

    a.getDamaged({30});
    a.getDamaged({25.5f});
    // Zero and negative amounts are ignored altogether: they raise no event, and the negative one
    // does not heal.
    a.getDamaged({0});
    a.getDamaged({-5});

    EXPECT_EQ(amounts, (std::vector<float>{30, 25.5f}));
    EXPECT_FLOAT_EQ(a.health, 44.5f);
    EXPECT_FLOAT_EQ(a.healthBar->transform().localScale().x, 0.445f);
    EXPECT_FALSE(a.isDead());
    // The hit is counted at once, but the animator needs a frame to enter the state.
    world.frame(kFrame);
    EXPECT_EQ(a.animator()->currentStateName(), "Damaged");
}

TEST_F(AnimalControllerTest, DeathSetsStatePlaysDeathHidesBarThenTellsTheGameOnce) {
    AnimalController& a = load();
    NoticeRecorder notices(world);
    struct Seen {
        bool dead, deathParameter, barShown;
    };
    std::vector<Seen> atHook;
    // Takes a snapshot inside the event, because checks made after getDamaged() returns could not
    // tell whether the state, the animator parameter and the bar were settled before listeners
    // heard of the death.
    Connection seeing = world.module<AnimalEvents>().animalDied.connect([&](AnimalController& died) {
        atHook.push_back({died.isDead(), died.animator()->getBool("Death"), died.healthBarFrame()->activeSelf()});
    });
    std::vector<float> amounts;
    Connection hits = a.damageTaken.connect([&](float amount) { amounts.push_back(amount); });

    a.getDamaged({60});
    a.getDamaged({40}); // exactly what is left
    // Health is already 0 from 100 - 60 - 40. This hit must add neither a damage event nor a
    // second death notice, and health must not drop below 0.
    a.getDamaged({40}); // a second lethal hit

    EXPECT_EQ(notices.calls, (std::vector<std::string>{"notice.died Zebra"}));
    ASSERT_EQ(atHook.size(), 1u);
    EXPECT_TRUE(atHook[0].dead);
    EXPECT_TRUE(atHook[0].deathParameter);
    EXPECT_FALSE(atHook[0].barShown);
    EXPECT_EQ(amounts, (std::vector<float>{60, 40}));
    EXPECT_EQ(a.health, 0);
    world.frame(kFrame);
    EXPECT_EQ(a.animator()->currentStateName(), "Death");
}

// Both inputs are given after the death and held for half a second, so the controller has to
// refuse them while frames run as well as in the direct attack() call.
TEST_F(AnimalControllerTest, ADeadAnimalNeitherMovesNorAttacks) {
    AnimalController& a = load();
    a.getDamaged({1000});
    a.setMovementInput({0, 1});
    a.attack1 = true;
    run(world, 0.5);
    EXPECT_TRUE(approxEqual(a.transform().position(), Vec3::zero()));
    EXPECT_FALSE(a.attack());
}

// The input's y moves the animal along its own forward axis and its x turns it, each scaled by how
// far it is pushed. Half forward gives 0.5 * 2 m/s * 1 s = 1 m. Half left gives -0.5 * 90 = -45
// degrees, which reads back as a yaw of 315. Turning alone leaves the position unchanged.
TEST_F(AnimalControllerTest, AnimalRelativeInputMovesAlongForwardAndTurns) {
    struct Case {
        const char* name;
        Vec2 input;
        Vec3 expectPosition;
        float expectYaw;
    };
    // One second at walk (2 m/s) and a turn speed of 90 degrees per second.
    for (const Case c : {Case{"forward", {0, 1}, {0, 0, 2}, 0}, Case{"half forward", {0, 0.5f}, {0, 0, 1}, 0},
                         Case{"back", {0, -1}, {0, 0, -2}, 0}, Case{"turn right", {1, 0}, {0, 0, 0}, 90},
                         Case{"turn left", {-0.5f, 0}, {0, 0, 0}, 315}}) {
        SCOPED_TRACE(c.name);
        AnimalController& a = load();
        a.setMovementInput(c.input);
        EXPECT_FALSE(a.isMovementReleased());
        run(world, 1.0);
        EXPECT_TRUE(approxEqual(a.transform().position(), c.expectPosition, 0.05f));
        EXPECT_NEAR(a.transform().eulerAngles().y, c.expectYaw, 0.5f);
        // A zero input is what counts as letting go.
        a.setMovementInput({});
        EXPECT_TRUE(a.isMovementReleased());
    }
}

TEST_F(AnimalControllerTest, CameraBasedInputSteersTowardsWhereTheCameraLooks) {
    AnimalController& a = load([](World& w) {
        GameObject& camera = w.createObject("Camera");
        camera.tag = std::string(Camera::kMainCameraTag);
        camera.addComponent<Camera>();
        camera.transform().setEulerAngles({20, 90, 0}); // looking down a little, towards +x
        w.find("Zebra")->addComponent<ControllerInput>();
    });
    auto& input = *a.gameObject().getComponent<ControllerInput>();
    // At 720 degrees per second the quarter turn takes about an eighth of a second, so little of
    // the 2 m walked in one second is lost to the curve and x passes 1.5.
    a.turnSpeed = 720;
    // The axis keeps this value for both halves of the test; only the meaning given to it changes.
    world.module<Joystick>().setAxis(Joystick::kVertical, 1);

    input.cameraBased = true;
    run(world, 1.0);
    const Vec3 cameraWay = a.transform().position();
    EXPECT_GT(cameraWay.x, 1.5f);
    EXPECT_NEAR(cameraWay.z, 0, 0.2f);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90, 0.5f);

    // Animal-relative: straight on, wherever the camera looks.
    input.cameraBased = false;
    // Puts the animal back at the origin facing +z, so that the second run is measured from a
    // known pose.
    a.transform().setPositionAndRotation({}, Quat::identity());
    run(world, 1.0);
    EXPECT_TRUE(approxEqual(a.transform().position(), {0, 0, 2}, 0.05f));
}

// Half a second at 2 m/s covers 1 m. The stick stays pushed throughout, so the second half stands
// still only because the component is off.
TEST_F(AnimalControllerTest, TheJoystickDrivesTheAnimalOnlyWhileItsInputComponentIsEnabled) {
    AnimalController& a = load([](World& w) { w.find("Zebra")->addComponent<ControllerInput>().cameraBased = false; });
    auto& input = *a.gameObject().getComponent<ControllerInput>();
    world.module<Joystick>().setAxis(Joystick::kVertical, 1);
    run(world, 0.5);
    EXPECT_NEAR(a.transform().position().z, 1, 0.05f);

    input.setEnabled(false);
    // Disabling releases the movement at once, before another frame runs; otherwise the last input
    // would go on driving the animal.
    EXPECT_TRUE(a.isMovementReleased());
    run(world, 0.5);
    EXPECT_NEAR(a.transform().position().z, 1, 0.05f);
}

// The field is centred on the origin, so its edge lies 5 m ahead. The lower bound makes sure the
// animal ran up to the edge and did not simply stay put.
TEST_F(AnimalControllerTest, KeepsToTheNavigationMeshWhenThereIsOne) {
    AnimalController& a = load([](World& w) { addGround(w, 10); });
    a.setSpeed(3);
    a.setMovementInput({0, 1});
    run(world, 2.0); // 20 m of running on a 10 m field
    const Vec3 p = a.transform().position();
    EXPECT_LE(p.z, 5.01f);
    EXPECT_GT(p.z, 4.0f);
    EXPECT_NEAR(p.y, 0, 0.1f);
}

TEST_F(AnimalControllerTest, JumpIsOneArcPerSettingOfTheFlag) {
    AnimalController& a = load();
    a.jumpHeight = 1.5f;
    a.jumpDuration = 0.8f;
    a.jump = true;
    // Half of the 0.8 s duration, where the arc reaches its full height of 1.5 m.
    run(world, 0.4);
    EXPECT_TRUE(a.isJumping());
    EXPECT_NEAR(a.transform().position().y, 1.5f, 0.05f);
    EXPECT_TRUE(a.animator()->getBool("_Jump"));
    // This brings the total to 0.9 s, just past the landing at 0.8 s.
    run(world, 0.5);
    EXPECT_FALSE(a.isJumping());
    EXPECT_FLOAT_EQ(a.transform().position().y, 0);
    EXPECT_FALSE(a.animator()->getBool("_Jump"));

    run(world, 0.5); // the flag is still set: no second jump
    EXPECT_FALSE(a.isJumping());
    a.jump = false;
    // The controller needs a frame in which the flag is down before it accepts a new jump;
    // lowering and raising the flag between two frames would go unnoticed.
    world.frame(kFrame);
    a.jump = true;
    world.frame(kFrame);
    EXPECT_TRUE(a.isJumping());
}

// Reach is measured to the body and not to its centre: a cube centred 3 m ahead begins at 2.5 m,
// still beyond the 2 m reach. The victim behind is as far away as the one in front, so only
// direction spares it.
TEST_F(AnimalControllerTest, AttackHurtsTheNearestDamageableInReachInFront) {
    struct Case {
        const char* name;
        Vec3 victimAt;
        bool hit;
    };
    // The attacker stands at the origin facing +z with a reach of 2 m; bodies are 1 m cubes.
    for (const Case c : {Case{"in front", {0, 0, 2}, true}, Case{"beside, touching", {1.2f, 0, 0}, true},
                         Case{"behind", {0, 0, -2}, false}, Case{"out of reach", {0, 0, 3}, false}}) {
        SCOPED_TRACE(c.name);
        AnimalController& a = load([&](World& w) { addAnimal(w, "Victim", c.victimAt); });
        a.attackDamage = 15;
        a.attackRange = 2;
        auto& victim = *world.find("Victim")->getComponent<AnimalController>();
        // An attack counts as made even when it hits nobody; the return value does not tell
        // whether a victim was found.
        EXPECT_TRUE(a.attack());
        EXPECT_EQ(victim.health, c.hit ? 85 : 100);
    }
}

TEST_F(AnimalControllerTest, AttackPrefersTheNearerVictimAndSkipsTheDead) {
    AnimalController& a = load([](World& w) {
        addAnimal(w, "Near", {0, 0, 1.5f});
        addAnimal(w, "Far", {0, 0, 2.5f});
    });
    a.attackRange = 3;
    auto& near = *world.find("Near")->getComponent<AnimalController>();
    auto& far = *world.find("Far")->getComponent<AnimalController>();
    // With 5 health left, the first blow of 10 kills the near victim. The second must pass over
    // its body and take Far from 100 to 90.
    near.health = 5;
    a.attackDamage = 10;
    // No cooldown, since both attacks are made without a frame in between.
    a.attackCooldown = 0;
    a.attack();
    EXPECT_TRUE(near.isDead());
    a.attack();
    EXPECT_EQ(far.health, 90);
}

// Holding the flag strikes at once and then once per second, so three blows of 10 take the victim
// from 100 to 70. The 2 s after release are longer than the cooldown, so a blow still pending
// would show.
TEST_F(AnimalControllerTest, AttackInputRepeatsOnlyAsTheCooldownAllows) {
    AnimalController& a = load([](World& w) { addAnimal(w, "Victim", {0, 0, 1.5f}); });
    auto& victim = *world.find("Victim")->getComponent<AnimalController>();
    a.attackDamage = 10;
    a.attackCooldown = 1;
    a.attack1 = true;
    run(world, 2.5); // attacks at 0, 1 and 2 s
    EXPECT_EQ(victim.health, 70);
    a.attack1 = false;
    run(world, 2);
    EXPECT_EQ(victim.health, 70);
}

// The horse waits 10 m away, so the first blow can only meet the rider on foot. Once the rider is
// mounted, the same blow must land on the horse, 100 - 12 = 88, and add nothing to the rider's
// hits.
TEST_F(AnimalControllerTest, ARiderOnFootIsHurtButNotOneInTheSaddle) {
    AnimalController& a = load([](World& w) {
        addRider(w, {0, 0, 1.5f});
        kittest::addMount(w, "Horse", {0, 0, 10});
    });
    a.attackCooldown = 0;
    a.attackDamage = 12;
    Rider& rider = *world.find("Player")->getComponent<Rider>();
    auto& health = *rider.gameObject().getComponent<FakeHealth>();
    a.attack();
    EXPECT_EQ(health.hits, (std::vector<float>{12}));

    Mountable& horse = *world.find("Horse")->getComponent<Mountable>();
    ASSERT_TRUE(rider.mountAtOnce(horse));
    horse.transform().setPosition({0, 0, 1.5f});
    // The horse was moved by hand and no frame has run since, so physics must take over the new
    // position before attack() searches for a victim.
    world.module<Physics>().syncTransforms();
    a.attack();
    EXPECT_EQ(health.hits.size(), 1u);
    EXPECT_EQ(horse.animal()->health, 88);
}

TEST_F(AnimalControllerTest, ActionsArePlayedByTheZoneAndEndedByMoving) {
    AnimalController& a = load();
    struct Case {
        ActionKind kind;
        const char* state;
    };
    for (const Case c :
         {Case{ActionKind::Eat, "Eat"}, Case{ActionKind::Drink, "Drink"}, Case{ActionKind::Swim, "Swim"}}) {
        SCOPED_TRACE(c.state);
        a.action = true;
        a.playAction(c.kind);
        EXPECT_FALSE(a.action);
        EXPECT_EQ(a.currentAction(), c.kind);
        // The animator parameter is the kind's number plus one, which keeps 0 free to mean no
        // action.
        EXPECT_EQ(a.animator()->getInteger("Action"), static_cast<int>(c.kind) + 1);
        run(world, 2 * kFrame);
        EXPECT_EQ(a.animator()->currentStateName(), c.state);

        // Any movement ends the action within one frame. The input is then released so that the
        // animator can settle in Idle instead of walking on.
        a.setMovementInput({0, 1});
        world.frame(kFrame);
        EXPECT_FALSE(a.currentAction());
        EXPECT_EQ(a.animator()->getInteger("Action"), 0);
        a.setMovementInput({});
        run(world, 3 * kFrame);
        EXPECT_EQ(a.animator()->currentStateName(), "Idle");
    }
}

// Driving is decided by an enabled ControllerInput on an active animal; nobody mounts the horse
// here. The zebra stays in the world with its input off, so it must not be mistaken for the driven
// animal.
TEST(ControllerInputQuery, TellsWhetherThePlayerDrivesAnAnimalOfAKind) {
    World world{test::withContent()};
    world.beginBuild();
    Mountable& horse = kittest::addMount(world, "Horse", {}, AnimalName::Horse2);
    kittest::addMount(world, "Zebra", {5, 0, 0}, AnimalName::Zebra);
    world.endBuild();
    world.frame(kFrame);

    EXPECT_EQ(ControllerInput::drivenAnimal(world), nullptr);
    EXPECT_FALSE(ControllerInput::isDrivingAnimalOfKind(world, AnimalName::Horse2));

    horse.gameObject().getComponent<ControllerInput>()->setEnabled(true);
    EXPECT_EQ(ControllerInput::drivenAnimal(world), horse.animal());
    EXPECT_TRUE(ControllerInput::isDrivingAnimalOfKind(world, AnimalName::Horse2));
    EXPECT_FALSE(ControllerInput::isDrivingAnimalOfKind(world, AnimalName::Zebra));
    // The kinds must match exactly: a Horse2 does not answer for Horse1.
    EXPECT_FALSE(ControllerInput::isDrivingAnimalOfKind(world, AnimalName::Horse1));

    // Every way of letting go ends the driving: switched off, the animal put away, or gone.
    auto* input = horse.gameObject().getComponent<ControllerInput>();
    input->setEnabled(false);
    EXPECT_EQ(ControllerInput::drivenAnimal(world), nullptr);
    input->setEnabled(true);
    // Hides the object but leaves the component's own switch on, so making the object active again
    // resumes the driving without another setEnabled().
    horse.gameObject().setActive(false);
    EXPECT_FALSE(ControllerInput::isDrivingAnimalOfKind(world, AnimalName::Horse2));
    horse.gameObject().setActive(true);
    EXPECT_TRUE(ControllerInput::isDrivingAnimalOfKind(world, AnimalName::Horse2));
    // From here on horse and input refer to a destroyed object, so the remaining checks go through
    // the world only.
    world.destroyImmediate(horse.gameObject());
    EXPECT_EQ(ControllerInput::drivenAnimal(world), nullptr);
    EXPECT_FALSE(ControllerInput::isDrivingAnimalOfKind(world, AnimalName::Horse2));
}

} // namespace
} // namespace wr
