/*
 * Places a zebra in and out of a trigger zone and checks when the zone's action starts. Physics
 * contacts tell the zone who is inside, the animal's action flag asks for the action, and when
 * both hold the zone starts it, turns the animal to its own facing and emits actionStarted. Tests
 * move animals by position and then run past a fixed step, since the zone learns of a move only
 * there. The fixture and the derived zone each listen to that signal, so either list shows how
 * often it fired.
 */
#include "kit/animal/ActionZone.h"

#include "RidingTestScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "kit/animal/AnimalController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using kittest::kFrame;
using kittest::run;

// As the game extends a zone: derived, listening to the zone's start while it is enabled.
class FillBarZone final : public ActionZone {
public:
    std::vector<std::string> started;

private:
    // Connected on enabling and dropped on disabling, so a zone that is switched off records
    // nothing.
    void onEnable() override {
        listening_ = actionStarted.connect([this](AnimalController& a) { started.push_back(a.gameObject().name); });
    }
    void onDisable() override { listening_.disconnect(); }

    Connection listening_;
};

// A drinking zone, a 4 x 4 m trigger at the origin facing east, and a zebra 10 m off.
class ActionZoneTest : public ::testing::Test {
protected:
    ActionZoneTest() {
        GameObject& o = world.createObject("Pond");
        o.transform().setEulerAngles({0, 90, 0});
        auto& trigger = o.addComponent<BoxCollider>();
        trigger.setTrigger(true);
        // Reaches 2 m from the origin along x and z: animals at x = 1 or -1 are inside, those at
        // 10 outside.
        trigger.setSize({4, 2, 4});
        zone = &o.addComponent<FillBarZone>();
        zone->action = ActionKind::Drink;
        // Turns the animal at once; the test of the gradual turn sets its own time.
        zone->alignTime = 0;
        listening =
            zone->actionStarted.connect([this](AnimalController& a) { listened.push_back(a.gameObject().name); });
        zebra = &kittest::addAnimal(world, "Zebra", {10, 0, 0});
        // One frame lets the new objects start before a test moves or asks anything.
        world.frame(kFrame);
    }
    void moveTo(AnimalController& animal, Vec3 at) {
        animal.transform().setLocalPosition(at);
        run(world, 0.05); // past a fixed step, where contacts are found
    }

    World world;
    FillBarZone* zone = nullptr;
    AnimalController* zebra = nullptr;
    std::vector<std::string> listened;
    Connection listening;
};

TEST_F(ActionZoneTest, KnowsTheAnimalInsideIt) {
    EXPECT_EQ(zone->animalInZone(), nullptr);
    moveTo(*zebra, {1, 0, 0});
    EXPECT_EQ(zone->animalInZone(), zebra);
    AnimalController& gnu = kittest::addAnimal(world, "Gnu", {-1, 0, 0});
    run(world, 0.05);
    EXPECT_EQ(zone->animalInZone(), zebra); // the first one in
    // Once the zebra leaves, the gnu still standing inside takes its place without having to enter
    // again.
    moveTo(*zebra, {10, 0, 0});
    EXPECT_EQ(zone->animalInZone(), &gnu);
    moveTo(gnu, {-10, 0, 0});
    EXPECT_EQ(zone->animalInZone(), nullptr);
}

TEST_F(ActionZoneTest, AnAnimalWithSeveralCollidersIsInsideUntilTheLastLeaves) {
    // The head is a child at the zebra's own position, so its collider goes in and out with the
    // body's.
    GameObject& head = world.createObject("Head", &zebra->gameObject());
    auto& headCollider = head.addComponent<SphereCollider>();
    moveTo(*zebra, {1, 0, 0});
    ASSERT_EQ(zone->animalInZone(), zebra);
    headCollider.setEnabled(false); // one body part out
    run(world, 0.05);
    EXPECT_EQ(zone->animalInZone(), zebra);
    // The body collider is the last one touching the zone, so disabling it counts as leaving.
    zebra->gameObject().getComponent<BoxCollider>()->setEnabled(false);
    run(world, 0.05);
    EXPECT_EQ(zone->animalInZone(), nullptr);
}

TEST_F(ActionZoneTest, StartsItsActionWhenTheAnimalInsideAsksForIt) {
    moveTo(*zebra, {1, 0, 0});
    // Half a second inside gives the zone ample time to start something unasked.
    run(world, 0.5);
    EXPECT_FALSE(zebra->currentAction()); // being there is not enough
    EXPECT_TRUE(listened.empty());

    zebra->action = true;
    world.frame(kFrame);
    EXPECT_EQ(zebra->currentAction(), ActionKind::Drink);
    EXPECT_FALSE(zebra->action); // the controller took the input
    EXPECT_TRUE(zone->isActionRunning());
    EXPECT_EQ(listened, (std::vector<std::string>{"Zebra"}));
    EXPECT_EQ(zone->started, (std::vector<std::string>{"Zebra"}));
    EXPECT_NEAR(zebra->transform().eulerAngles().y, 90.0f, 1e-3f); // turned to the zone's facing

    // A further second with the animal still inside must not fire the signal again.
    run(world, 1);
    EXPECT_EQ(listened.size(), 1u); // once per action
}

TEST_F(ActionZoneTest, AnActionAskedForOutsideStartsOnEnteringAndNotBefore) {
    // Nobody takes the request outside the zone, so it is still pending when the zebra enters.
    zebra->action = true;
    run(world, 0.5);
    EXPECT_FALSE(zebra->currentAction());
    EXPECT_TRUE(listened.empty());
    moveTo(*zebra, {-1, 0, 1});
    EXPECT_EQ(zebra->currentAction(), ActionKind::Drink);
    EXPECT_EQ(listened.size(), 1u);
}

TEST_F(ActionZoneTest, TheZoneIsFreeForANewActionOnceTheLastOneStopped) {
    moveTo(*zebra, {1, 0, 0});
    zebra->action = true;
    world.frame(kFrame);
    ASSERT_TRUE(zone->isActionRunning());

    zebra->setMovementInput({0, 1}); // the player steers away: the controller ends the action
    world.frame(kFrame);
    // The input is cleared, or it would end the next action just as it ended this one.
    zebra->setMovementInput({});
    world.frame(kFrame);
    EXPECT_FALSE(zone->isActionRunning());

    // Steering may have moved the zebra, so it is put back inside before it asks again.
    zebra->transform().setLocalPosition({1, 0, 0});
    zebra->action = true;
    run(world, 0.05);
    // Two in all: one from before the steering and one from the new request.
    EXPECT_EQ(listened.size(), 2u);
}

TEST_F(ActionZoneTest, TurnsTheAnimalEvenlyOverTheAlignTime) {
    zone->alignTime = 0.5f;
    moveTo(*zebra, {1, 0, 0}); // faces +z, a quarter turn from the zone's facing
    zebra->action = true;
    world.frame(kFrame); // started; the turn runs from the next frame on
    // 90 degrees in 0.5 s is 180 degrees a second, so 0.25 s gives 45.
    run(world, 0.25);
    EXPECT_NEAR(zebra->transform().eulerAngles().y, 45.0f, 0.1f);
    // 0.55 s in all is past the align time, and the turn has to stop at 90 instead of running on.
    run(world, 0.3);
    EXPECT_NEAR(zebra->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(ActionZoneTest, ADeadAnimalGetsNoAction) {
    moveTo(*zebra, {1, 0, 0});
    // Damage equal to its whole health kills the animal while it stands in the zone.
    zebra->getDamaged({zebra->health});
    zebra->action = true;
    run(world, 0.2);
    EXPECT_FALSE(zebra->currentAction());
    EXPECT_TRUE(listened.empty());
}

TEST_F(ActionZoneTest, TheOwnActionEventCarriesTheAnimalItIsInvokedWith) {
    std::vector<AnimalController*> heard;
    Connection hearing = zone->actionEvent.connect([&](AnimalController& a) { heard.push_back(&a); });
    moveTo(*zebra, {1, 0, 0});
    zebra->action = true;
    world.frame(kFrame);
    // Starting the action emits actionStarted alone; actionEvent waits for invokeActionEvent.
    EXPECT_TRUE(heard.empty()); // the extension invokes it, after its own delay
    zone->invokeActionEvent(*zebra);
    EXPECT_EQ(heard, (std::vector<AnimalController*>{zebra}));
}

TEST_F(ActionZoneTest, RemovesItselfAfterTheRequestedDelay) {
    struct Case {
        float delay;
        double stillThereAt; // seconds after the request
    };
    // With no delay the zone exists right after the call and is gone 0.1 s later; with 1 s it is
    // there at 0.95 s and gone by 1.05 s.
    for (const Case c : {Case{0, 0}, Case{1.0f, 0.95}}) {
        SCOPED_TRACE(c.delay);
        // The first round removes the fixture's zone, so the later one needs a new object.
        if (!zone) {
            GameObject& o = world.createObject("Pond");
            zone = &o.addComponent<FillBarZone>();
        }
        // The reference turns null when its object is destroyed, which lets the test look at the
        // zone after its removal.
        Ref<GameObject> pond(&zone->gameObject());
        zone->removeZone(c.delay);
        run(world, c.stillThereAt);
        EXPECT_TRUE(pond);
        run(world, 0.1);
        EXPECT_FALSE(pond);
        // The zone is destroyed by now; null keeps the old pointer from being used and asks for a
        // new zone in the next round.
        zone = nullptr;
    }
}

} // namespace
} // namespace wr
