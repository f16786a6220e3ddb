#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr double kStep = 0.02; // one fixed step a frame

// Writes "<own object> enter|exit <other collider's object>" for every report it hears.
class Listener final : public Component {
public:
    explicit Listener(std::vector<std::string>& heard) : heard_(heard) {}
    std::function<void(Collider&)> onEnter;

    void onTriggerEnter(Collider& other) override {
        heard_.push_back(gameObject().name + " enter " + other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(Collider& other) override {
        heard_.push_back(gameObject().name + " exit " + other.gameObject().name);
    }

private:
    std::vector<std::string>& heard_;
};

class Thrower final : public Component {
public:
    void onTriggerEnter(Collider&) override { throw std::runtime_error("listener broke"); }
};

// A world of listening spheres, stepped one fixed step a frame.
class TriggerScene {
public:
    GameObject& ball(std::string name, Vec3 at, bool trigger, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(std::move(name), parent);
        o.transform().setLocalPosition(at);
        o.addComponent<SphereCollider>().setTrigger(trigger);
        o.addComponent<Listener>(heard);
        return o;
    }
    std::vector<std::string> take() { return std::exchange(heard, {}); }
    void step(int frames = 1) { test::runFrames(world, frames, kStep); }
    Physics& physics() { return world.module<Physics>(); }

    // Before the world, which reports the last exits as it is torn down.
    std::vector<std::string> heard;
    std::vector<std::string> heardToo;
    World world;
};

class PhysicsTriggers : public ::testing::Test, public TriggerScene {};

TEST(PhysicsTriggerPairs, TouchWithATriggerIsReportedOnceEachWayToBothObjects) {
    struct Case {
        const char* name;
        bool aTrigger, bTrigger;
    };
    for (const Case& c : {Case{"trigger and solid", true, false}, Case{"solid and trigger", false, true},
                          Case{"two triggers", true, true}}) {
        SCOPED_TRACE(c.name);
        TriggerScene s;
        s.ball("A", {0, 0, 0}, c.aTrigger);
        GameObject& b = s.ball("B", {5, 0, 0}, c.bTrigger);
        s.step();
        EXPECT_THAT(s.take(), IsEmpty());

        b.transform().setLocalPosition({0.9f, 0, 0});
        s.step();
        EXPECT_THAT(s.take(), ElementsAre("A enter B", "B enter A"));
        s.step(5);
        EXPECT_THAT(s.take(), IsEmpty()) << "still touching: nothing new";
        EXPECT_EQ(s.physics().contactCount(), 1u);

        b.transform().setLocalPosition({1.2f, 0, 0});
        s.step();
        EXPECT_THAT(s.take(), ElementsAre("A exit B", "B exit A"));
        s.step(5);
        EXPECT_THAT(s.take(), IsEmpty());
        EXPECT_EQ(s.physics().contactCount(), 0u);
    }
}

// Volumes that listen for one kind of body only are put on their own layer: the pairs with
// every other layer must not touch, in either order, and the rest must be untouched.
TEST_F(PhysicsTriggers, LayersToldToIgnoreEachOtherNeverTouchAndOthersStillDo) {
    constexpr int kVolumes = 9, kPlayer = 8, kOther = 3;
    GameObject& volume = ball("Volume", {0, 0, 0}, true);
    volume.layer = kVolumes;
    GameObject& player = ball("Player", {5, 0, 0}, false);
    player.layer = kPlayer;
    GameObject& other = ball("Other", {-5, 0, 0}, false);
    other.layer = kOther;
    physics().ignoreLayerCollision(kOther, kVolumes);
    EXPECT_TRUE(physics().getIgnoreLayerCollision(kVolumes, kOther)) << "both ways round";
    EXPECT_FALSE(physics().getIgnoreLayerCollision(kVolumes, kPlayer));
    step();
    player.transform().setLocalPosition({0.9f, 0, 0});
    other.transform().setLocalPosition({-0.9f, 0, 0});
    step();
    EXPECT_THAT(take(), UnorderedElementsAre("Volume enter Player", "Player enter Volume"));

    // Told while touching: the touch ends at the next step, and starts again when allowed.
    physics().ignoreLayerCollision(kPlayer, kVolumes);
    step();
    EXPECT_THAT(take(), UnorderedElementsAre("Volume exit Player", "Player exit Volume"));
    physics().ignoreLayerCollision(kPlayer, kVolumes, false);
    step();
    EXPECT_THAT(take(), UnorderedElementsAre("Volume enter Player", "Player enter Volume"));
}

TEST_F(PhysicsTriggers, ALayerOutsideTheMatrixIsRefusedWithALogLine) {
    test::LogCapture log{world};
    physics().ignoreLayerCollision(32, 0);
    physics().ignoreLayerCollision(-1, 0);
    EXPECT_EQ(log.countContaining("not both within 0..31"), 2);
    EXPECT_FALSE(physics().getIgnoreLayerCollision(32, 0));
}

TEST_F(PhysicsTriggers, SolidsNeverReportTouching) {
    ball("A", {0, 0, 0}, false);
    ball("B", {0.5f, 0, 0}, false);
    step(3);
    EXPECT_THAT(take(), IsEmpty());
    EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(PhysicsTriggers, LeavingWhileInsideEndsTheTouchAtOnce) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject& inside)> leave;
    };
    const Case cases[] = {
        {"collider disabled", [](World&, GameObject& o) { o.getComponent<SphereCollider>()->setEnabled(false); }},
        {"object deactivated", [](World&, GameObject& o) { o.setActive(false); }},
        {"parent deactivated", [](World&, GameObject& o) { o.parent()->setActive(false); }},
        {"object destroyed", [](World& w, GameObject& o) { w.destroy(o); }},
        {"collider destroyed", [](World& w, GameObject& o) { w.destroy(*o.getComponent<SphereCollider>()); }},
        {"trigger turned solid", [](World&, GameObject& o) { o.getComponent<SphereCollider>()->setTrigger(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerScene s;
        s.ball("Zone", {0, 0, 0}, false);
        GameObject& holder = s.world.createObject("Holder");
        GameObject& inside = s.ball("Inside", {0.5f, 0, 0}, true, &holder);
        s.step();
        ASSERT_THAT(s.take(), ElementsAre("Zone enter Inside", "Inside enter Zone"));

        c.leave(s.world, inside);
        s.step(4);
        // Both sides hear the end once; the leaving side hears it even on its way out.
        EXPECT_THAT(s.take(), UnorderedElementsAre("Zone exit Inside", "Inside exit Zone"));
        EXPECT_EQ(s.physics().contactCount(), 0u);
    }
}

TEST_F(PhysicsTriggers, SwitchedBackOnWhileOverlappingEntersAgain) {
    ball("Zone", {0, 0, 0}, true);
    GameObject& visitor = ball("Visitor", {0.5f, 0, 0}, false);
    step();
    take();
    visitor.setActive(false);
    step();
    EXPECT_THAT(take(), ElementsAre("Zone exit Visitor", "Visitor exit Zone"));
    visitor.setActive(true);
    step();
    EXPECT_THAT(take(), ElementsAre("Zone enter Visitor", "Visitor enter Zone"));
}

TEST_F(PhysicsTriggers, EveryComponentOfBothObjectsHearsWithTheOtherCollider) {
    GameObject& zone = ball("Zone", {0, 0, 0}, true);
    zone.addComponent<Listener>(heardToo);
    zone.getComponent<Listener>()->setEnabled(false); // switched off still hears, as in the mainstream engines
    GameObject& visitor = ball("Visitor", {0.5f, 0, 0}, false);
    Collider* seen = nullptr;
    zone.getComponent<Listener>()->onEnter = [&](Collider& other) { seen = &other; };
    step();
    EXPECT_THAT(take(), ElementsAre("Zone enter Visitor", "Visitor enter Zone"));
    EXPECT_THAT(heardToo, ElementsAre("Zone enter Visitor"));
    EXPECT_EQ(seen, visitor.getComponent<SphereCollider>());
}

TEST_F(PhysicsTriggers, PartsOfOneBodyDoNotTouchEachOther) {
    // A solid body and a trigger around it on one object.
    GameObject& animal = ball("Animal", {0, 0, 0}, false);
    animal.addComponent<SphereCollider>().setTrigger(true);
    // A trigger on a child of a body's object.
    GameObject& rider = ball("Rider", {10, 0, 0}, false);
    rider.addComponent<Rigidbody>().useGravity = false;
    ball("Reach", {0, 0, 0}, true, &rider);
    step(2);
    EXPECT_THAT(take(), IsEmpty());

    // Without a body, a child is an object of its own.
    GameObject& post = ball("Post", {20, 0, 0}, false);
    ball("Sign", {0, 0, 0}, true, &post);
    step();
    EXPECT_THAT(take(), ElementsAre("Post enter Sign", "Sign enter Post"));
}

TEST_F(PhysicsTriggers, AColliderSwitchedOffBeforeItsEnterIsHeardNeitherEntersNorExits) {
    GameObject& zone = ball("Zone", {0, 0, 0}, true);
    ball("First", {0.5f, 0, 0}, false);
    GameObject& second = ball("Second", {-0.5f, 0, 0}, false);
    zone.getComponent<Listener>()->onEnter = [&](Collider& other) {
        if (other.gameObject().name == "First") second.setActive(false);
    };
    step(3);
    const auto all = take();
    for (const std::string& line : all) EXPECT_EQ(line.find("Second"), std::string::npos) << line;
    EXPECT_EQ(physics().contactCount(), 1u);
}

TEST_F(PhysicsTriggers, AThrowingListenerIsLoggedAndTheOthersStillHear) {
    const test::LogCapture log(world);
    const std::vector<std::string>& lines = log.lines;
    GameObject& zone = world.createObject("Zone");
    zone.addComponent<SphereCollider>().setTrigger(true);
    zone.addComponent<Thrower>();
    zone.addComponent<Listener>(heard);
    ball("Visitor", {0.5f, 0, 0}, false);
    step();
    EXPECT_THAT(take(), ElementsAre("Zone enter Visitor", "Visitor enter Zone"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("onTriggerEnter"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("listener broke"), std::string::npos) << lines[0];
}

// Many colliders of every kind, some spanning many cells and one spanning the whole
// field: the broad phase must find exactly the touching pairs that testing every pair finds.
TEST_F(PhysicsTriggers, BroadPhaseFindsEveryTouchingPairThatTestingAllPairsFinds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-20, 20), size(0.2f, 3), angle(0, 360);
    std::bernoulli_distribution coin(0.5);
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        GameObject& o = world.createObject("C" + std::to_string(i));
        o.transform().setLocalPosition({across(rng), across(rng) * 0.2f, across(rng)});
        o.transform().setLocalEulerAngles({angle(rng), angle(rng), angle(rng)});
        Collider* c = nullptr;
        if (i % 3 == 0) {
            auto& box = o.addComponent<BoxCollider>();
            box.setSize({size(rng), size(rng), size(rng) * (i % 30 == 0 ? 8 : 1)});
            c = &box;
        } else {
            auto& sphere = o.addComponent<SphereCollider>();
            sphere.setRadius(size(rng) * 0.5f);
            c = &sphere;
        }
        c->setTrigger(coin(rng));
        all.push_back(c);
    }
    GameObject& field = world.createObject("Field");
    auto& fieldBox = field.addComponent<BoxCollider>();
    fieldBox.setSize({30, 0.5f, 30});
    fieldBox.setTrigger(true);
    all.push_back(&fieldBox);

    Physics& p = physics();
    p.cellSize = 1.5f; // small cells, so most colliders span several
    auto touchingPairs = [&] {
        std::vector<ColliderShape> shapes;
        for (Collider* c : all) shapes.push_back(c->worldShape());
        std::size_t count = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if ((all[i]->isTrigger() || all[j]->isTrigger()) && overlaps(shapes[i], shapes[j])) ++count;
        return count;
    };
    step();
    const std::size_t expected = touchingPairs();
    ASSERT_GT(expected, 50u) << "the field should be crowded enough to mean something";
    EXPECT_EQ(p.contactCount(), expected);

    // Steps later, after a third of them moved (some far, across many cells) and a few
    // turned into triggers or out of them, the touches kept are still exactly the pairs.
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 2);
    std::uniform_real_distribution<float> nudge(-0.7f, 0.7f);
    for (int round = 0; round < 10; ++round) {
        for (int k = 0; k < 100; ++k) {
            Transform& t = all[pick(rng)]->transform();
            t.setLocalPosition(t.localPosition() + (k % 10 == 0 ? Vec3{across(rng), 0, across(rng)}
                                                                : Vec3{nudge(rng), nudge(rng), nudge(rng)}));
        }
        for (int k = 0; k < 5; ++k) {
            Collider* c = all[pick(rng)];
            c->setTrigger(!c->isTrigger());
        }
        step();
        EXPECT_EQ(p.contactCount(), touchingPairs()) << "round " << round;
        take();
    }
}

// The game's shape: wide volumes round every animal, on a layer that meets only the few
// bodies of the player's, which roam the whole map and come and go. The player's layer is
// sparse over a wide area, so the volumes' look-ups there take another path than among the
// crowd, and solids among solids are never looked at; the touches must still be exactly
// the pairs.
TEST_F(PhysicsTriggers, WideVolumesMeetAFewRoamingBodiesOnTheirLayerExactlyAsTestingAllPairs) {
    constexpr int kVolumes = 9, kPlayer = 8;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-100, 100), nudge(-3, 3), size(0.5f, 2);
    std::vector<Collider*> all;
    auto add = [&](const std::string& name, int layer, Vec3 boxSize, bool trigger) -> Collider& {
        GameObject& o = world.createObject(name);
        o.layer = layer;
        o.transform().setLocalPosition({across(rng), 0, across(rng)});
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(boxSize);
        box.setTrigger(trigger);
        o.addComponent<Listener>(heard);
        all.push_back(&box);
        return box;
    };
    for (int i = 0; i < 60; ++i) add("Volume" + std::to_string(i), kVolumes, {30, 6, 30}, true);
    std::vector<Collider*> players;
    for (int i = 0; i < 6; ++i) players.push_back(&add("Player" + std::to_string(i), kPlayer, {1, 2, 1}, false));
    for (int i = 0; i < 80; ++i) add("Crowd" + std::to_string(i), 0, {size(rng), size(rng), size(rng)}, i % 4 == 0);
    Physics& p = physics();
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kPlayer) p.ignoreLayerCollision(kVolumes, layer);

    auto touchingPairs = [&] {
        std::size_t count = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Collider& a = *all[i];
                const Collider& b = *all[j];
                if (!a.enabled() || !b.enabled() || !(a.isTrigger() || b.isTrigger()) ||
                    p.getIgnoreLayerCollision(a.gameObject().layer, b.gameObject().layer))
                    continue;
                if (overlaps(a.worldShape(), b.worldShape())) ++count;
            }
        return count;
    };
    step();
    EXPECT_EQ(p.contactCount(), touchingPairs());

    std::uniform_int_distribution<std::size_t> pickPlayer(0, players.size() - 1), pickAny(0, all.size() - 1);
    std::size_t volumeTouches = 0;
    for (int round = 0; round < 30; ++round) {
        // Far across the map, so the layer's few bodies are spread over all of it.
        for (Collider* c : players) c->transform().setLocalPosition({across(rng), 0, across(rng)});
        // One goes and another comes back, from the middle of the layer's list too.
        Collider* going = players[pickPlayer(rng)];
        Collider* coming = players[pickPlayer(rng)];
        going->setEnabled(false);
        coming->setEnabled(true);
        for (int k = 0; k < 20; ++k) {
            Transform& t = all[pickAny(rng)]->transform();
            t.setLocalPosition(t.localPosition() + Vec3{nudge(rng), 0, nudge(rng)});
        }
        step();
        ASSERT_EQ(p.contactCount(), touchingPairs()) << "round " << round;
        for (const std::string& line : take())
            if (line.starts_with("Volume")) ++volumeTouches;
    }
    EXPECT_GT(volumeTouches, 10u) << "the players should have met the volumes often enough to mean something";

    for (Collider* c : players) c->setEnabled(false);
    step();
    EXPECT_EQ(p.contactCount(), touchingPairs());
}

// Small moves inside one cell of the broad phase keep a collider's cells as they were; its
// touches must still start and end, whichever side moves, solid or trigger.
TEST(PhysicsSmallMoves, MovesWithinOneCellStartAndEndTouchesWhicheverSideMoves) {
    struct Case {
        const char* what;
        bool moverIsTrigger;
    };
    for (const Case& c : {Case{"a solid leaves a still trigger and comes back", false},
                          Case{"a trigger leaves a still solid and comes back", true}}) {
        SCOPED_TRACE(c.what);
        TriggerScene s;
        // Both well inside the cell from 0 to 4 m on each axis, 1.2 m apart: radii 0.5 touch
        // only when the mover closes in.
        s.ball("Still", {1.4f, 2, 2}, !c.moverIsTrigger);
        GameObject& mover = s.ball("Mover", {2.3f, 2, 2}, c.moverIsTrigger);
        s.step();
        ASSERT_THAT(s.take(), UnorderedElementsAre("Still enter Mover", "Mover enter Still"));
        mover.transform().setLocalPosition({2.6f, 2, 2});
        s.step();
        EXPECT_THAT(s.take(), UnorderedElementsAre("Still exit Mover", "Mover exit Still"));
        mover.transform().setLocalPosition({2.35f, 2, 2});
        s.step();
        EXPECT_THAT(s.take(), UnorderedElementsAre("Still enter Mover", "Mover enter Still"));
        EXPECT_EQ(s.physics().contactCount(), 1u);
    }
}

TEST_F(PhysicsTriggers, AStepsExitsComeBeforeItsEntersEachInTheOrderTheCollidersCame) {
    ball("West1", {-10, 0, 0}, true);
    ball("West2", {-10.3f, 0, 0}, true);
    ball("East1", {10, 0, 0}, true);
    ball("East2", {10.3f, 0, 0}, true);
    GameObject& visitor = ball("Visitor", {-10.1f, 0, 0}, false);
    step();
    take();
    visitor.transform().setLocalPosition({10.1f, 0, 0});
    step();
    EXPECT_THAT(take(), ElementsAre("West1 exit Visitor", "Visitor exit West1", "West2 exit Visitor",
                                    "Visitor exit West2", "East1 enter Visitor", "Visitor enter East1",
                                    "East2 enter Visitor", "Visitor enter East2"));
    // The zones' own touches (West1 with West2, East1 with East2) stand throughout.
    EXPECT_EQ(physics().contactCount(), 4u);
}

TEST_F(PhysicsTriggers, TwoCollidersMovingAtOnceStartAndEndTheirTouchOnce) {
    GameObject& a = ball("A", {-5, 0, 0}, true);
    GameObject& b = ball("B", {5, 0, 0}, false);
    step();
    a.transform().setLocalPosition({-0.2f, 0, 0});
    b.transform().setLocalPosition({0.2f, 0, 0});
    step();
    EXPECT_THAT(take(), ElementsAre("A enter B", "B enter A"));
    a.transform().setLocalPosition({-0.1f, 0, 0});
    b.transform().setLocalPosition({0.1f, 0, 0});
    step();
    EXPECT_THAT(take(), IsEmpty()) << "both moved, still touching";
    a.transform().setLocalPosition({-5, 0, 0});
    b.transform().setLocalPosition({5, 0, 0});
    step();
    EXPECT_THAT(take(), ElementsAre("A exit B", "B exit A"));
    EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(PhysicsTriggers, ADestroyedCollidersTouchesEndInOrderAndItsPlaceIsTakenAfresh) {
    ball("Zone1", {0, 0, 0}, true);
    ball("Zone2", {0.3f, 0, 0}, true);
    GameObject& visitor = ball("Visitor", {0.1f, 0, 0}, false);
    step();
    take();
    ASSERT_EQ(physics().contactCount(), 3u);
    world.destroy(visitor);
    step();
    EXPECT_THAT(take(),
                ElementsAre("Zone1 exit Visitor", "Visitor exit Zone1", "Zone2 exit Visitor", "Visitor exit Zone2"));
    EXPECT_EQ(physics().contactCount(), 1u);

    // The newcomer takes the place the visitor left, and none of its touches.
    GameObject& newcomer = ball("Newcomer", {20, 0, 0}, false);
    step(2);
    EXPECT_THAT(take(), IsEmpty());
    EXPECT_EQ(physics().contactCount(), 1u);
    newcomer.transform().setLocalPosition({0.1f, 0, 0});
    step();
    EXPECT_THAT(take(), ElementsAre("Zone1 enter Newcomer", "Newcomer enter Zone1", "Zone2 enter Newcomer",
                                    "Newcomer enter Zone2"));
    EXPECT_EQ(physics().contactCount(), 3u);
}

// Physics keeps what it worked out for a collider until something it depends on changes;
// each way of changing one must be seen at the next step.
TEST_F(PhysicsTriggers, EveryWayOfMovingOrReshapingAColliderIsSeen) {
    struct Case {
        const char* what;
        std::function<void(GameObject& visitor, GameObject& holder, GameObject& carrier)> change;
    };
    const Case cases[] = {
        {"its position field written",
         [](GameObject& v, GameObject&, GameObject&) {
             v.transform().setLocalPosition({0, v.transform().localPosition().y, v.transform().localPosition().z});
         }},
        {"moved by a setter",
         [](GameObject& v, GameObject&, GameObject&) {
             v.transform().setPosition({0.2f, 0, 0});
         }},
        {"its parent moved",
         [](GameObject&, GameObject& h, GameObject&) {
             h.transform().setLocalPosition({-5, 0, 0});
         }},
        {"its parent scaled",
         [](GameObject&, GameObject& h, GameObject&) {
             h.transform().setLocalScale({0.1f, 1, 1});
         }},
        {"its parent turned", [](GameObject&, GameObject& h,
                                 GameObject&) { h.transform().setLocalRotation(Quat::angleAxis(-90, Vec3::up())); }},
        {"put under another parent", [](GameObject& v, GameObject&, GameObject& c) { v.setParent(&c, false); }},
        {"its sphere grown",
         [](GameObject& v, GameObject&, GameObject&) { v.getComponent<SphereCollider>()->setRadius(5); }},
        {"its centre moved",
         [](GameObject& v, GameObject&, GameObject&) {
             v.getComponent<SphereCollider>()->setCenter({-5, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines; // before the world, which reports exits as it goes
        World w;
        // A long thin zone along z, and five metres off it a visitor inside a holder at the
        // origin; a carrier waits five metres the other side.
        GameObject& zone = w.createObject("Zone");
        auto& box = zone.addComponent<BoxCollider>();
        box.setSize({1, 1, 20});
        box.setTrigger(true);
        zone.addComponent<Listener>(lines);
        GameObject& holder = w.createObject("Holder");
        holder.transform().setLocalPosition({0, 0, 0});
        GameObject& visitor = w.createObject("Visitor", &holder);
        visitor.transform().setLocalPosition({5, 0, 0});
        visitor.addComponent<SphereCollider>();
        GameObject& carrier = w.createObject("Carrier");
        carrier.transform().setLocalPosition({-5, 0, 0});
        test::runFrames(w, 3, kStep);
        ASSERT_THAT(lines, IsEmpty());
        c.change(visitor, holder, carrier);
        w.frame(kStep);
        EXPECT_THAT(lines, ElementsAre("Zone enter Visitor"));
        EXPECT_EQ(w.module<Physics>().contactCount(), 1u);
    }
}

// Nothing moves here: the zone is only given new values, which Physics hears from the
// setters rather than by looking at every still collider each step.
TEST(PhysicsReshaping, AStillColliderGivenNewValuesTouchesAtTheNextStepAndIsQueriedAtOnce) {
    struct Case {
        const char* what;
        std::function<Collider&(GameObject& zone)> make;
        std::function<void(Collider&)> change;
    };
    auto box = [](GameObject& z) -> BoxCollider& { return z.addComponent<BoxCollider>(); };
    auto capsule = [](CapsuleDirection d, float height) {
        return [d, height](GameObject& z) -> Collider& {
            auto& c = z.addComponent<CapsuleCollider>();
            c.setDirection(d);
            c.setHeight(height);
            return c;
        };
    };
    const Case cases[] = {
        {"box widened", box,
         [](Collider& c) {
             static_cast<BoxCollider&>(c).setSize({11, 1, 1});
         }},
        {"box centre moved", box,
         [](Collider& c) {
             static_cast<BoxCollider&>(c).setCenter({5, 0, 0});
         }},
        {"sphere grown", [](GameObject& z) -> Collider& { return z.addComponent<SphereCollider>(); },
         [](Collider& c) { static_cast<SphereCollider&>(c).setRadius(5.2f); }},
        {"sphere centre moved", [](GameObject& z) -> Collider& { return z.addComponent<SphereCollider>(); },
         [](Collider& c) {
             static_cast<SphereCollider&>(c).setCenter({5, 0, 0});
         }},
        {"capsule lengthened", capsule(CapsuleDirection::X, 1),
         [](Collider& c) { static_cast<CapsuleCollider&>(c).setHeight(11); }},
        {"capsule turned onto the other axis", capsule(CapsuleDirection::Y, 11),
         [](Collider& c) { static_cast<CapsuleCollider&>(c).setDirection(CapsuleDirection::X); }},
        {"capsule thickened", capsule(CapsuleDirection::Y, 2),
         [](Collider& c) { static_cast<CapsuleCollider&>(c).setRadius(5.2f); }},
        {"capsule centre moved", capsule(CapsuleDirection::Y, 2),
         [](Collider& c) {
             static_cast<CapsuleCollider&>(c).setCenter({5, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines; // before the world, which reports exits as it goes
        World w;
        GameObject& rock = w.createObject("Rock");
        rock.transform().setLocalPosition({5.5f, 0, 0});
        rock.addComponent<SphereCollider>();
        GameObject& zone = w.createObject("Zone");
        Collider& shape = c.make(zone);
        shape.setTrigger(true);
        zone.addComponent<Listener>(lines);
        auto zoneAtRock = [&] {
            const auto found = w.module<Physics>().overlapSphere({5.1f, 0, 0}, 0.05f);
            return std::find(found.begin(), found.end(), &shape) != found.end();
        };
        test::runFrames(w, 3, kStep);
        ASSERT_THAT(lines, IsEmpty());
        ASSERT_FALSE(zoneAtRock());

        c.change(shape);
        EXPECT_TRUE(zoneAtRock()) << "a query in the same frame sees the new solid";
        w.frame(kStep);
        EXPECT_THAT(lines, ElementsAre("Zone enter Rock"));
        test::runFrames(w, 3, kStep);
        EXPECT_THAT(lines, ElementsAre("Zone enter Rock"));
    }
}

TEST_F(PhysicsTriggers, AStillSolidTurnedTriggerOrBackStartsAndEndsItsTouches) {
    auto& zone = *ball("Zone", {0, 0, 0}, false).getComponent<SphereCollider>();
    ball("Rock", {0.5f, 0, 0}, false);
    step(3);
    ASSERT_THAT(take(), IsEmpty());
    zone.setTrigger(true);
    step();
    EXPECT_THAT(take(), ElementsAre("Zone enter Rock", "Rock enter Zone"));
    zone.setTrigger(true); // the same value again is no change
    step(3);
    EXPECT_THAT(take(), IsEmpty());
    zone.setTrigger(false);
    step();
    EXPECT_THAT(take(), ElementsAre("Zone exit Rock", "Rock exit Zone"));
}

TEST_F(PhysicsTriggers, ABodyAddedOrRemovedAboveTwoCollidersChangesWhetherTheyTouch) {
    GameObject& horse = world.createObject("Horse");
    ball("Saddle", {0, 0, 0}, false, &horse);
    ball("Reach", {0.5f, 0, 0}, true, &horse);
    step();
    EXPECT_THAT(take(), ElementsAre("Saddle enter Reach", "Reach enter Saddle"));
    // Now parts of one body.
    horse.addComponent<Rigidbody>().isKinematic = true;
    step();
    EXPECT_THAT(take(), ElementsAre("Saddle exit Reach", "Reach exit Saddle"));
    step(2);
    EXPECT_THAT(take(), IsEmpty());
    world.destroy(*horse.getComponent<Rigidbody>());
    step(2);
    EXPECT_THAT(take(), ElementsAre("Saddle enter Reach", "Reach enter Saddle"));
}

} // namespace
} // namespace wr
