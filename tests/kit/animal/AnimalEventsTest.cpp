/*
 * Checks who hears of an animal's death when scenes are reloaded, left or partly disabled, and how
 * the events module holds its target point provider. A receiver component connects to the death
 * event and writes what it hears into a list shared by the whole program, which the tests compare
 * with the exact lines they expect. Deaths are caused by dealing an animal as much damage as it
 * has health.
 */
#include "kit/animal/AnimalEvents.h"

#include "RidingTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wr {
namespace {

using kittest::addAnimal;
using kittest::kFrame;

// Every receiver alive now, so a notice that reaches one that is gone is caught without
// touching freed memory's contents.
std::vector<const void*> liveReceivers;
// One line per notice, in the order heard. A line starts with GONE when the receiver was no longer
// in liveReceivers.
std::vector<std::string> heard;

// Hears deaths the way a scene's manager does: connected while enabled.
class DeathReceiver final : public Component {
public:
    void awake() override { liveReceivers.push_back(this); }
    void onEnable() override {
        died_ = world().module<AnimalEvents>().animalDied.connect([this](AnimalController& a) {
            const bool alive = std::find(liveReceivers.begin(), liveReceivers.end(), this) != liveReceivers.end();
            heard.push_back((alive ? "" : "GONE ") + gameObject().name + " heard " + a.gameObject().name);
        });
    }
    // Each enabling makes a new connection, so the old one has to end here; otherwise a receiver
    // switched off and on again would hear a death twice.
    void onDisable() override { died_.disconnect(); }
    void onDestroy() override { std::erase(liveReceivers, this); }

private:
    Connection died_;
};

class AnimalEventsTest : public ::testing::Test {
protected:
    // Both lists are globals and outlive a test, so they are emptied before the next scene is
    // loaded. The scene is registered as a function, which lets a test load it again with new
    // objects.
    AnimalEventsTest() {
        liveReceivers.clear();
        heard.clear();
        world.registerScene("Savanna", [](World& w) {
            w.createObject("Sandbox").addComponent<DeathReceiver>();
            addAnimal(w, "Zebra", {5, 0, 0});
        });
    }
    // Damage equal to the current health kills in one hit. The name must belong to an animal in
    // the world, since the results of both lookups are used unchecked.
    void kill(const char* name) {
        auto* animal = world.find(name)->getComponent<AnimalController>();
        animal->getDamaged({animal->health});
    }

    World world;
};

// The four steps that once reached a controller of the scene before: the old scene's
// receiver is gone, the new one has not started yet, and an animal dies.
TEST_F(AnimalEventsTest, AKillRightAfterAReloadReachesOnlyTheNewScenesReceiver) {
    world.loadSceneNow("Savanna");
    world.frame(kFrame);
    world.loadSceneNow("Savanna");
    kill("Zebra");
    world.frame(kFrame);
    // Comparing the whole list rules out a second line from the old receiver as well as a GONE
    // one.
    EXPECT_EQ(heard, (std::vector<std::string>{"Sandbox heard Zebra"}));
    EXPECT_EQ(world.module<AnimalEvents>().animalDied.listenerCount(), 1u);
}

TEST_F(AnimalEventsTest, ADisabledReceiverHearsNothingUntilItIsEnabledAgain) {
    world.loadSceneNow("Savanna");
    world.frame(kFrame);
    GameObject& receiver = *world.find("Sandbox");
    // Zebra dies while the receiver is off, so a second animal is needed to show that it hears
    // again afterwards.
    addAnimal(world, "Gnu", {-5, 0, 0});
    receiver.setActive(false);
    kill("Zebra");
    receiver.setActive(true);
    kill("Gnu");
    EXPECT_EQ(heard, (std::vector<std::string>{"Sandbox heard Gnu"}));
}

TEST_F(AnimalEventsTest, LeavingTheSceneLeavesNobodyListening) {
    world.registerScene("Empty", [](World&) {});
    world.loadSceneNow("Savanna");
    world.frame(kFrame);
    EXPECT_EQ(world.module<AnimalEvents>().animalDied.listenerCount(), 1u);
    world.loadSceneNow("Empty");
    EXPECT_EQ(world.module<AnimalEvents>().animalDied.listenerCount(), 0u);
    AnimalController& stray = addAnimal(world, "Stray", {});
    stray.getDamaged({stray.health});
    EXPECT_TRUE(heard.empty());
}

// Holds when all three raise calls compile from here, outside the kit's own classes.
template <typename Events>
concept GameCanRaise = requires(Events& e, AnimalController& a, Mountable& m) {
    e.animalDied.raise(a);
    e.mounted.raise(a);
    e.mountingEnded.raise(m);
};

// Points nowhere; only which provider answers matters here.
class NowherePoints final : public Component, public TargetPointProvider {
public:
    bool needToFear(Transform&) override { return false; }
    Transform* getRandomTransform(Transform&) override { return nullptr; }
    Transform* getPlayerTransform(Transform&) override { return nullptr; }
};

TEST(AnimalEvents, TheTargetPointProviderReadsEmptyOnceItsComponentIsGone) {
    World world;
    auto& events = world.module<AnimalEvents>();
    EXPECT_EQ(events.targetPointProvider(), nullptr);
    auto& first = world.createObject("First").addComponent<NowherePoints>();
    auto& second = world.createObject("Second").addComponent<NowherePoints>();
    events.setTargetPointProvider(&first);
    // The cast matters because the class has two bases: the provider part may sit at another
    // address than the component itself.
    EXPECT_EQ(events.targetPointProvider(), static_cast<TargetPointProvider*>(&first));
    events.setTargetPointProvider(&second);
    EXPECT_EQ(events.targetPointProvider(), static_cast<TargetPointProvider*>(&second));
    // The provider currently set is the one destroyed. The first is still alive, yet the slot has
    // to read null and not fall back to it.
    world.destroyImmediate(second.gameObject());
    EXPECT_EQ(events.targetPointProvider(), nullptr) << "destroyed";
    events.setTargetPointProvider(&first);
    events.setTargetPointProvider(nullptr);
    EXPECT_EQ(events.targetPointProvider(), nullptr) << "cleared";
}

TEST(AnimalEvents, OnlyTheKitClassThatOwnsAFactRaisesIt) {
    static_assert(!GameCanRaise<AnimalEvents>);
    World world;
    AnimalEvents& events = world.module<AnimalEvents>();
    int deaths = 0;
    Connection listening = events.animalDied.connect([&](AnimalController&) { ++deaths; });
    AnimalController& zebra = addAnimal(world, "Zebra", {});
    zebra.getDamaged({zebra.health});
    // This hit lands on an animal already dead, and the count must stay at 1.
    zebra.getDamaged({10});
    EXPECT_EQ(deaths, 1);
}

} // namespace
} // namespace wr
