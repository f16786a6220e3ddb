/*
 * Checks how scenes are built by registered functions, replaced at the end of a frame and survived
 * by marked objects. It also covers per-world lookup through SceneInstance and the copies made
 * from an ObjectTemplate. The builders set values right after adding a component, and Manager and
 * Health copy those values in awake, so a test can tell whether waking came before or after
 * building. Loading with loadSceneNow takes effect within the call, while loadScene and destroy
 * are followed by a step before their results are read.
 */
#include "tests/engine/core/TestWorld.h"

#include "engine/core/SceneInstance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace wr::test {

class Manager final : public Component {
public:
    WR_COMPONENT_TYPE
    static SceneInstance<Manager> Instance;

    int lives = 0;
    // Starts at -1 so that a component that never woke differs from one that woke with 0 lives.
    int livesAtAwake = -1;

private:
    // Publishing on waking is what fills Instance. After a reload the new Manager wakes and takes
    // the place of the old one.
    void awake() override {
        livesAtAwake = lives;
        Instance.publish(this);
    }
};

SceneInstance<Manager> Manager::Instance;
WR_DEFINE_COMPONENT(Manager)

namespace {

using ::testing::ElementsAre;

class Health final : public Component {
public:
    int hp = 0;
    // Serves the same purpose as livesAtAwake: -1 means awake has not run.
    int hpAtAwake = -1;

private:
    void awake() override { hpAtAwake = hp; }
};

class SceneTest : public WorldTest {
protected:
    SceneTest() {
        world.registerScene("Arena", [](World& w) {
            // The value is set after addComponent has returned, so awake can see 3 only if waking
            // is held back until the builder is done.
            w.createObject("Manager").addComponent<Manager>().lives = 3;
            GameObject& player = w.createObject("Player");
            player.transform().setLocalPosition({1, 2, 3});
            player.addComponent<Health>().hp = 100;
            w.createObject("Saddle", &player).transform().setLocalPosition({0, 1, 0});
            w.createObject("Lamp").setActive(false);
        });
        world.registerScene("Menu", [](World& w) { w.createObject("Title"); });
        // Throws after one object has been made, leaving a half-built scene for the test of
        // failing builders.
        world.registerScene("Broken", [](World& w) {
            w.createObject("Before").addComponent<Health>().hp = 1;
            throw std::runtime_error("builder broke");
        });
    }

    // The builder runs for each copy, and wolvesBuilt counts those runs. It returns the root, and
    // the tail comes along as its child. It captures the fixture, so the template must not outlive
    // it.
    ObjectTemplate wolf{"Wolf", [this](World& w) -> GameObject& {
                            ++wolvesBuilt;
                            GameObject& root = w.createObject("Wolf");
                            root.addComponent<Health>().hp = 10;
                            GameObject& tail = w.createObject("Tail", &root);
                            tail.transform().setLocalPosition({0, 0, -1});
                            tail.addComponent<Health>().hp = 1;
                            return root;
                        }};
    int wolvesBuilt = 0;

    // Lists the roots in the world's own order, so comparisons with it check the order as well as
    // the names.
    std::vector<std::string> rootNames() const {
        std::vector<std::string> names;
        for (auto& root : world.roots()) names.push_back(root->name);
        return names;
    }
};

TEST_F(SceneTest, LoadingBuildsTheSceneAndAwakeSeesAuthoredValues) {
    std::vector<std::string> loaded;
    auto connection = world.sceneLoaded.connect([&](const std::string& name) { loaded.push_back(name); });
    ASSERT_TRUE(world.loadSceneNow("Arena"));

    EXPECT_EQ(world.activeScene(), "Arena");
    EXPECT_THAT(loaded, ElementsAre("Arena"));
    EXPECT_THAT(rootNames(), ElementsAre("Manager", "Player", "Lamp"));
    ASSERT_TRUE(Manager::Instance);
    EXPECT_EQ(Manager::Instance->livesAtAwake, 3);
    EXPECT_EQ(world.find("Player")->getComponent<Health>()->hpAtAwake, 100);
    EXPECT_NE(world.find("Player/Saddle"), nullptr);
}

TEST_F(SceneTest, LoadingAgainRebuildsWithAuthoredValues) {
    world.loadSceneNow("Arena");
    step();
    GameObject* player = world.find("Player");
    Ref<GameObject> oldPlayer(player);
    // From here to the stray object, each kind of state is changed once: a field, a position, an
    // added component, a removed child, an active flag and an extra root. A reload that reused old
    // objects would leave at least one trace.
    Manager::Instance->lives = 0;
    player->transform().setLocalPosition({9, 9, 9});
    player->getComponent<Health>()->hp = 1;
    player->addComponent<Health>();
    world.destroy(*world.find("Player/Saddle"));
    world.find("Lamp")->setActive(true);
    world.createObject("Stray");
    step();

    world.loadScene("Arena");
    step();
    // The reference turns empty because the old player was destroyed. The raw player pointer must
    // not be used from here on, so the new object is looked up again.
    EXPECT_FALSE(oldPlayer);
    EXPECT_THAT(rootNames(), ElementsAre("Manager", "Player", "Lamp"));
    EXPECT_EQ(Manager::Instance->lives, 3);
    GameObject* fresh = world.find("Player");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->transform().localPosition(), Vec3(1, 2, 3));
    // One component means that the second Health added above did not carry over.
    EXPECT_EQ(fresh->components().size(), 1u);
    EXPECT_EQ(fresh->getComponent<Health>()->hp, 100);
    EXPECT_NE(world.find("Player/Saddle"), nullptr);
    EXPECT_FALSE(world.find("Lamp")->activeSelf());
}

TEST_F(SceneTest, ALoadAskedForInAFrameHappensAtItsEnd) {
    world.loadSceneNow("Arena");
    Probe& p = probe(*world.find("Player"), "player");
    step();
    // Discards the calls recorded so far, leaving those of the frame under test.
    calls.take();

    p.react = [this](Probe&, std::string_view hook) {
        if (hook == "update") world.loadScene("Menu");
    };
    step();
    // The load is asked for in update, yet lateUpdate still runs before the player is disabled and
    // destroyed, so the old scene finishes its frame.
    EXPECT_EQ(calls.take(), seq({"player.update", "player.lateUpdate", "player.onDisable", "player.onDestroy"}));
    EXPECT_EQ(world.activeScene(), "Menu");
    EXPECT_THAT(rootNames(), ElementsAre("Title"));
}

TEST_F(SceneTest, ObjectsMarkedToSurviveKeepTheirStateAcrossLoads) {
    world.loadSceneNow("Arena");
    GameObject& keeper = world.createObject("Keeper");
    probe(keeper, "keeper");
    world.createObject("Pocket", &keeper);
    world.dontDestroyOnLoad(keeper);
    GameObject& saddle = *world.find("Player/Saddle");
    world.dontDestroyOnLoad(saddle);
    step();
    calls.take();

    EXPECT_EQ(saddle.parent(), nullptr) << "only roots survive, so a child is moved to the top";
    // The player stands at (1, 2, 3) and the saddle at (0, 1, 0) below it, which gives (1, 3, 3)
    // in the world. The saddle keeps that place although it no longer has a parent.
    EXPECT_EQ(saddle.transform().position(), Vec3(1, 3, 3)) << "and keeps its place in the world";

    world.loadScene("Menu");
    step();
    world.loadScene("Arena");
    step();
    // Survivors come first, followed by the new roots in building order. The second Arena has a
    // saddle of its own, but that one is a child of its player and so does not appear here.
    EXPECT_THAT(rootNames(), ElementsAre("Keeper", "Saddle", "Manager", "Player", "Lamp"));
    EXPECT_TRUE(keeper.survivesLoads());
    EXPECT_NE(keeper.find("Pocket"), nullptr);
    EXPECT_EQ(calls.takeLifecycle(), seq({})) << "survivors are neither woken again nor torn down";
}

TEST_F(SceneTest, TheSceneInstanceReadsEmptyOnceItsObjectIsGone) {
    world.loadSceneNow("Arena");
    Manager* first = Manager::Instance.get();
    ASSERT_NE(first, nullptr);
    // The pointer is looked up once and used across the loads: it names the instance holder, not
    // the component, and reads null while no Manager is alive.
    const SceneInstanceBase* named = SceneInstanceBase::named("Manager");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->component(), first);

    world.loadScene("Menu");
    step();
    EXPECT_FALSE(Manager::Instance);
    EXPECT_EQ(Manager::Instance.get(), nullptr);
    EXPECT_EQ(named->component(), nullptr);

    world.loadScene("Arena");
    step();
    ASSERT_TRUE(Manager::Instance);
    EXPECT_EQ(Manager::Instance->livesAtAwake, 3);

    // Destroying the object directly must empty the instance too, without any scene load.
    world.destroy(Manager::Instance->gameObject());
    step();
    EXPECT_FALSE(Manager::Instance);
}

TEST_F(SceneTest, ASecondLiveWorldDoesNotSeeTheFirstsInstances) {
    world.loadSceneNow("Arena");
    Manager* first = Manager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world.sceneInstances().find("Manager"), first);
    {
        World second;
        EXPECT_EQ(Manager::Instance.get(), nullptr) << "between frames the newest world answers";
        EXPECT_FALSE(Manager::Instance);
        EXPECT_EQ(second.sceneInstances().find("Manager"), nullptr);
        // Naming the world bypasses the choice of a current one, so the first Manager stays
        // reachable while the second world is alive.
        EXPECT_EQ(Manager::Instance.get(world), first);

        Manager* seenInFrame = nullptr;
        // The probe sits in the first world and reads the instance during that world's update, at
        // a time when the newer world would answer between frames.
        Probe& p = probe(*world.find("Player"), "player");
        p.react = [&](Probe&, std::string_view hook) {
            if (hook == "update") seenInFrame = Manager::Instance.get();
        };
        step();
        // Cleared because the callback refers to seenInFrame, which ends with this block.
        p.react = nullptr;
        EXPECT_EQ(seenInFrame, first) << "inside a world's frame, that world answers";

        second.registerScene("Office", [](World& w) { w.createObject("Manager").addComponent<Manager>(); });
        ASSERT_TRUE(second.loadSceneNow("Office"));
        Manager* other = Manager::Instance.get();
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, first);
        EXPECT_EQ(Manager::Instance.get(world), first) << "publishing in one world leaves the other's";
        EXPECT_EQ(SceneInstanceBase::named("Manager")->component(), other);

        second.destroyImmediate(other->gameObject());
        // An explicitly named world without an instance answers null and does not fall back to the
        // other world's Manager.
        EXPECT_EQ(Manager::Instance.get(second), nullptr);
        EXPECT_EQ(Manager::Instance.get(world), first);
    }
    EXPECT_EQ(Manager::Instance.get(), first) << "with the second world gone, the first answers again";
}

TEST_F(SceneTest, AnUnknownSceneIsLoggedAndTheCurrentOneStays) {
    world.loadSceneNow("Arena");
    world.loadScene("Nowhere");
    // An unknown name given to loadScene has no return value to report it, so the log is checked
    // after the step. The immediate form below returns false as well.
    step();
    EXPECT_TRUE(loggedContains("Scene not found: Nowhere"));
    EXPECT_EQ(world.activeScene(), "Arena");
    EXPECT_THAT(rootNames(), ElementsAre("Manager", "Player", "Lamp"));

    logged.clear();
    EXPECT_FALSE(world.loadSceneNow("Elsewhere"));
    EXPECT_TRUE(loggedContains("Scene not found: Elsewhere"));
    EXPECT_FALSE(world.hasScene("Elsewhere"));
    // The names come back in alphabetical order, although Menu was registered before Broken.
    EXPECT_THAT(world.sceneNames(), ElementsAre("Arena", "Broken", "Menu"));
}

TEST_F(SceneTest, ABuilderThatThrowsIsLoggedAndWhatItMadeStillWakes) {
    world.loadSceneNow("Broken");
    EXPECT_TRUE(loggedContains("Scene Broken failed to build: builder broke"));
    ASSERT_NE(world.find("Before"), nullptr);
    EXPECT_EQ(world.find("Before")->getComponent<Health>()->hpAtAwake, 1);
    // Steps once more to check that the world can still run a frame after a failed build.
    step();
}

TEST_F(SceneTest, TemplateCopiesShareNothingWithEachOtherOrTheTemplate) {
    GameObject& a = world.instantiate(wolf);
    GameObject& b = world.instantiate(wolf);
    EXPECT_EQ(wolvesBuilt, 2);
    ASSERT_NE(&a, &b);
    // Outside a scene builder a copy is awake by the time instantiate returns, with the values set
    // by the template.
    EXPECT_EQ(a.getComponent<Health>()->hpAtAwake, 10);

    a.getComponent<Health>()->hp = 3;
    a.find("Tail")->getComponent<Health>()->hp = 0;
    a.find("Tail")->transform().setLocalPosition({5, 5, 5});
    EXPECT_EQ(b.getComponent<Health>()->hp, 10);
    EXPECT_EQ(b.find("Tail")->getComponent<Health>()->hp, 1);
    EXPECT_EQ(b.find("Tail")->transform().localPosition(), Vec3(0, 0, -1));
    EXPECT_NE(a.find("Tail"), b.find("Tail"));
    EXPECT_EQ(a.find("Tail")->parent(), &a);
    EXPECT_EQ(b.find("Tail")->parent(), &b);

    // Made after the first copy was changed, so it shows that those changes did not flow back into
    // the template.
    GameObject& c = world.instantiate(wolf);
    EXPECT_EQ(c.getComponent<Health>()->hp, 10);
    EXPECT_EQ(c.find("Tail")->getComponent<Health>()->hp, 1);

    world.destroy(a);
    step();
    EXPECT_EQ(b.getComponent<Health>()->hp, 10);
    // Two copies remain, b and c, each with one Health on the root and one on the tail.
    EXPECT_EQ(world.findObjectsOfType<Health>().size(), 4u);
}

TEST_F(SceneTest, ACopyIsPlacedInTheWorldUnderItsParent) {
    GameObject& pen = world.createObject("Pen");
    pen.transform().setLocalPosition({10, 0, 0});
    const Quat facingRight = Quat::fromEuler({0, 90, 0});
    // The position given is in world space: with the pen at (10, 0, 0), the world position (10, 0,
    // 5) becomes the local position (0, 0, 5).
    GameObject& copy = world.instantiate(wolf, {10, 0, 5}, facingRight, &pen);

    EXPECT_EQ(copy.parent(), &pen);
    EXPECT_TRUE(approxEqual(copy.transform().position(), {10, 0, 5}));
    EXPECT_TRUE(approxEqual(copy.transform().localPosition(), {0, 0, 5}));
    EXPECT_LT(angleBetween(copy.transform().rotation(), facingRight), 0.01f);
    // The tail lies at (0, 0, -1) below the wolf. A turn of 90 degrees about the y axis carries
    // that offset to (-1, 0, 0), and adding (10, 0, 5) gives (9, 0, 5).
    EXPECT_TRUE(approxEqual(copy.find("Tail")->transform().position(), {9, 0, 5}))
        << "the tail trails behind the turned wolf";
}

TEST_F(SceneTest, CopiesMadeByASceneBuilderWakeWithTheScene) {
    world.registerScene("Den", [this](World& w) {
        GameObject& made = w.instantiate(wolf);
        // Inside a scene builder the copy is not yet awake, so awake sees 42 and not the
        // template's 10.
        made.getComponent<Health>()->hp = 42; // the scene overrides the template's value
    });
    world.loadSceneNow("Den");
    EXPECT_EQ(world.find("Wolf")->getComponent<Health>()->hpAtAwake, 42);

    world.loadScene("Menu");
    step();
    EXPECT_EQ(world.find("Wolf"), nullptr) << "a copy belongs to the scene it was made in";
}

TEST_F(SceneTest, ATemplateWhoseBuilderThrowsGivesAnEmptyObjectAndALogLine) {
    const ObjectTemplate broken{"Broken", [](World&) -> GameObject& { throw std::runtime_error("no wolf"); }};
    // A reference is returned even though the builder failed: the object takes the template's
    // name, has no components and still gets the requested position.
    GameObject& made = world.instantiate(broken, {1, 0, 0});
    EXPECT_EQ(made.name, "Broken");
    EXPECT_TRUE(made.components().empty());
    EXPECT_EQ(made.transform().position(), Vec3(1, 0, 0));
    EXPECT_TRUE(loggedContains("Template Broken failed to build: no wolf"));
}

} // namespace
} // namespace wr::test

namespace wr::test {
namespace {

// Uses no fixture, because the world that the fixture owns would itself be the current one.
// Destroying the older a leaves b as current; destroying the newest, c, falls back to b and not to
// null.
TEST(WorldCurrent, IsTheNewestLiveWorldWhicheverGoesFirst) {
    // Fails at once if some other world is still alive, since the comparisons below assume that a,
    // b and c are the only ones.
    ASSERT_EQ(World::current(), nullptr);
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    EXPECT_EQ(World::current(), b.get());
    a.reset();
    EXPECT_EQ(World::current(), b.get());
    auto c = std::make_unique<World>();
    EXPECT_EQ(World::current(), c.get());
    c.reset();
    EXPECT_EQ(World::current(), b.get());
    b.reset();
    EXPECT_EQ(World::current(), nullptr);
}

} // namespace
} // namespace wr::test
