/*
 * Runs a World frame by frame and checks which component hooks it calls, in what order, and what
 * it refuses or logs. Probe components write entries such as "a.awake" into the shared log calls;
 * a test changes flags, parents or lifetimes, steps some frames, then takes the log and compares
 * it with a full expected sequence. Taking empties the log, so each comparison covers what
 * happened since the last one, and takeLifecycle leaves out the per-frame update calls. A probe's
 * react callback lets a test act from inside a hook, where the world is in the middle of a walk.
 * Refusals and caught exceptions are read from logged.
 */
#include "tests/engine/core/TestWorld.h"

#include "engine/core/Routine.h"
#include "tests/support/Frames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace wr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = WorldTest;

// No build is open here, so awake and onEnable run inside the call that adds the component, before
// the next one is added. Start is held back until a frame runs.
TEST_F(LifecycleTest, ComponentsAddedOutsideABuildWakeAtOnceAndStartBeforeTheirFirstUpdate) {
    GameObject& object = world.createObject("Thing");
    probe(object, "a");
    probe(object, "b");
    EXPECT_EQ(calls.take(), seq({"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));

    step();
    // A phase runs across both components before the next phase begins: both starts, both updates,
    // both late updates. Comparing the whole sequence catches a world that would finish one
    // component before turning to the other.
    EXPECT_EQ(calls.take(), seq({"a.start", "b.start", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}));
    step();
    EXPECT_EQ(calls.takeLifecycle(), seq({}));
}

// Builds nest. Closing the inner one leaves the outer one open, so waking is held back until the
// second endBuild, which then wakes both objects in the order they were made.
TEST_F(LifecycleTest, ABuildDefersAwakeUntilTheOutermostBuildClosesSoAuthoredFieldsAreSeen) {
    world.beginBuild();
    GameObject& first = world.createObject("First");
    Probe& a = probe(first, "a");
    // Written after the component was added. Outside a build awake would already have run by now
    // and could not have seen the 7.
    a.authored = 7;
    world.beginBuild();
    GameObject& second = world.createObject("Second", &first);
    probe(second, "b").authored = 9;
    world.endBuild();
    EXPECT_THAT(calls.take(), IsEmpty()) << "an inner build must not wake anything";
    world.endBuild();

    EXPECT_EQ(calls.take(), seq({"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
    EXPECT_EQ(a.authoredSeenInAwake, 7);
    EXPECT_EQ(second.getComponent<Probe>()->authoredSeenInAwake, 9);

    step();
    EXPECT_EQ(calls.takeLifecycle(), seq({"a.start", "b.start"}));
}

// The scene's builder runs to its end before anything wakes, which is why the first awake already
// finds the second object.
TEST_F(LifecycleTest, StartOfASceneRunsOnlyAfterEveryAwakeOfThatScene) {
    world.registerScene("Two", [this](World& w) {
        Probe& first = probe(w.createObject("First"), "first");
        // An awake that could see a started sibling would reveal starts run too early.
        first.react = [this](Probe&, std::string_view hook) {
            if (hook == "awake") calls.add(world.find("Second") ? "second exists" : "second missing");
        };
        probe(w.createObject("Second"), "second");
    });
    ASSERT_TRUE(world.loadSceneNow("Two"));
    // No frame is stepped in this test, so both starts ran inside loadSceneNow itself, after the
    // last awake and onEnable.
    EXPECT_EQ(calls.takeLifecycle(), seq({"first.awake", "second exists", "first.onEnable", "second.awake",
                                          "second.onEnable", "first.start", "second.start"}));
}

// Whatever reaches a scene between frames (a click, a script's call, the first drawing)
// finds it set up, whichever way it was loaded; its start still comes only once.
TEST_F(LifecycleTest, ALoadedSceneHasStartedBeforeAnythingCanReachIt) {
    world.registerScene("Shop", [this](World& w) {
        probe(w.createObject("Wallet"), "wallet");
        GameObject& hidden = w.createObject("Hidden");
        // Deactivated before its probe is added, so the probe never gets an awake. Any "hidden."
        // entry in the log would fail the comparison below.
        hidden.setActive(false);
        probe(hidden, "hidden");
    });
    GameObject& door = world.createObject("Door");
    Probe& opener = probe(door, "door");
    step();
    const std::vector<std::pair<const char*, std::function<void()>>> loads{
        // The door goes with the first load, so the frame's end comes first.
        {"at the end of a frame",
         [this, &opener] {
             // Hooked up inside the load, so the door asks for the scene in the update of the very
             // next step. The request is carried out at the end of that frame and destroys the
             // door, so opener must not be touched after this entry has run.
             opener.react = [this](Probe&, std::string_view hook) {
                 if (hook == "update") world.loadScene("Shop");
             };
             step();
         }},
        {"between frames", [this] { ASSERT_TRUE(world.loadSceneNow("Shop")); }},
    };
    for (const auto& [how, load] : loads) {
        SCOPED_TRACE(how);
        calls.take();
        load();
        // Taken straight after the load, with no further frame in between. The start expected
        // below must therefore have come from the load itself and not from the next frame's start
        // phase.
        std::vector<std::string> lifecycle = calls.takeLifecycle();
        // What the load tore down (the door, the shop of the first pass) is another test's.
        std::erase_if(lifecycle, [](const std::string& call) {
            return call.starts_with("door.") || call.ends_with(".onDisable") || call.ends_with(".onDestroy");
        });
        EXPECT_EQ(lifecycle, seq({"wallet.awake", "wallet.onEnable", "wallet.start"}))
            << "an inactive object neither wakes nor starts with its scene";
        step();
        EXPECT_EQ(calls.takeLifecycle(), seq({})) << "no second start in the next frame";
    }
}

// An object that is inactive when its component is added gets no hook at all, not even awake.
// Later switches off and on repeat onDisable and onEnable, while awake and start stay one-time
// calls.
TEST_F(LifecycleTest, AnInactiveObjectWakesOnFirstActivationAndOnlyOnce) {
    GameObject& object = world.createObject("Sleeper");
    object.setActive(false);
    probe(object, "s");
    step(3);
    EXPECT_THAT(calls.take(), IsEmpty());

    object.setActive(true);
    EXPECT_EQ(calls.take(), seq({"s.awake", "s.onEnable"}));
    step();
    EXPECT_EQ(calls.take(), seq({"s.start", "s.update", "s.lateUpdate"}));

    object.setActive(false);
    step();
    // onDisable comes from setActive itself. The step after it adds nothing, which shows that an
    // inactive object is left out of update and lateUpdate.
    EXPECT_EQ(calls.take(), seq({"s.onDisable"}));

    object.setActive(true);
    step();
    EXPECT_EQ(calls.take(), seq({"s.onEnable", "s.update", "s.lateUpdate"}));
}

// Awake depends on the object being active and not on the component's own flag, while onEnable,
// start and the updates need both.
TEST_F(LifecycleTest, ADisabledComponentAwakesButIsNotEnabledStartedOrUpdatedUntilEnabled) {
    world.beginBuild();
    GameObject& object = world.createObject("Thing");
    Probe& off = probe(object, "off");
    probe(object, "on");
    // Switched off while the build is still open, so onEnable has not run yet and is skipped when
    // the build closes.
    off.setEnabled(false);
    world.endBuild();
    step(2);
    EXPECT_EQ(calls.takeLifecycle(), seq({"off.awake", "on.awake", "on.onEnable", "on.start"}));
    EXPECT_FALSE(off.isActiveAndEnabled());

    off.setEnabled(true);
    EXPECT_EQ(calls.take(), seq({"off.onEnable"}));
    step();
    // The component called off was added first but updates second: it joined the updates when it
    // was enabled, after the other one. Its start still comes ahead of both updates.
    EXPECT_EQ(calls.take(), seq({"off.start", "on.update", "off.update", "on.lateUpdate", "off.lateUpdate"}));

    off.setEnabled(false);
    step();
    EXPECT_EQ(calls.take(), seq({"off.onDisable", "on.update", "on.lateUpdate"}));
    off.setEnabled(true);
    step();
    EXPECT_EQ(calls.takeLifecycle(), seq({"off.onEnable"})) << "start runs once";
}

// Follows one component from Created to its end. Awake means it has woken but was never enabled;
// Disabled means it was enabled before and then switched off, by its own flag or by its object.
TEST_F(LifecycleTest, AComponentsStateFollowsItsLifeAndOnlyTheWorldMovesIt) {
    world.beginBuild();
    GameObject& object = world.createObject("Thing");
    Probe& p = probe(object, "p");
    EXPECT_EQ(object.state(), ObjectState::Building);
    EXPECT_EQ(p.state(), ComponentState::Created);
    p.setEnabled(false);
    world.endBuild();
    EXPECT_EQ(object.state(), ObjectState::Live);
    EXPECT_EQ(p.state(), ComponentState::Awake) << "awake, never enabled";

    p.setEnabled(true);
    EXPECT_EQ(p.state(), ComponentState::Enabled);
    // Enabling changes the state at once, but start waits for the next frame, so Enabled does not
    // imply started.
    EXPECT_FALSE(p.started());
    step();
    EXPECT_TRUE(p.started());
    object.setActive(false);
    EXPECT_EQ(p.state(), ComponentState::Disabled);
    EXPECT_TRUE(p.enabled()) << "the component's own wish is kept";

    // Settling again changes nothing: every call brings the state in line, no more.
    calls.take();
    world.settle(object);
    world.settle(p);
    EXPECT_THAT(calls.take(), IsEmpty());

    world.destroy(object);
    // destroy marks the object at once and leaves the teardown to the end of the frame. The state
    // has to be read before the step, since the reference is dead afterwards.
    EXPECT_EQ(object.state(), ObjectState::Destroying);
    step();
    // Only onDestroy is left to call: the component was already disabled through its object, so
    // its onDisable has been logged and taken above.
    EXPECT_EQ(calls.takeLifecycle(), seq({"p.onDestroy"}));
}

// Each case changes the flags while onEnable is still running. The world has to finish in the
// state the flags ask for, with every onEnable paired with an onDisable before the next one.
TEST_F(LifecycleTest, AHookThatChangesItsOwnFlagsIsSettledFromInside) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> duringOnEnable;
        std::vector<std::string> expected;
        ComponentState after;
    };
    const Case cases[] = {
        {"disables itself",
         [](Probe& p) { p.setEnabled(false); },
         {"p.awake", "p.onEnable", "p.onDisable"},
         ComponentState::Disabled},
        {"deactivates its object",
         [](Probe& p) { p.gameObject().setActive(false); },
         {"p.awake", "p.onEnable", "p.onDisable"},
         ComponentState::Disabled},
        {"toggles itself off and on",
         [](Probe& p) {
             p.setEnabled(false);
             p.setEnabled(true);
         },
         {"p.awake", "p.onEnable", "p.onDisable", "p.onEnable", "p.start"},
         ComponentState::Enabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.beginBuild();
        GameObject& object = world.createObject("Object");
        Probe& p = probe(object, "p");
        bool first = true;
        p.react = [&](Probe& self, std::string_view hook) {
            // Reacts to the first onEnable only. The case that toggles itself off and on triggers
            // a second onEnable from inside the first, and reacting to that one too would recurse
            // without end.
            if (hook == "onEnable" && std::exchange(first, false)) c.duringOnEnable(self);
        };
        world.endBuild();
        step();
        // The first two cases are disabled again before the frame begins, so they get no start.
        // The third ends enabled and gets exactly one, although onEnable ran twice.
        EXPECT_EQ(calls.takeLifecycle(), c.expected);
        EXPECT_EQ(p.state(), c.after);
        p.react = nullptr;
        world.destroyImmediate(object);
        // Drops the calls made by the teardown, so that the next case begins with an empty log.
        calls.take();
    }
}

// Calls that would pull the tree out from under a walk are refused with a log line.
TEST_F(LifecycleTest, ChangesThatWouldBreakAWalkAreRefusedAndLogged) {
    // The object Far serves as a marker: if it can be found later, the refused load went through
    // after all.
    world.registerScene("Elsewhere", [](World& w) { w.createObject("Far"); });
    struct Case {
        const char* name;
        std::function<void(World&, GameObject& self, GameObject& other)> duringUpdate;
        const char* expectedLog;
    };
    const Case cases[] = {
        {"destroying at once", [](World& w, GameObject&, GameObject& other) { w.destroyImmediate(other); },
         "destroyImmediate of Other refused inside a frame or a component's call; it is destroyed at the end of "
         "the frame instead"},
        {"loading at once", [](World& w, GameObject&, GameObject&) { EXPECT_FALSE(w.loadSceneNow("Elsewhere")); },
         "loadSceneNow of Elsewhere refused inside a frame or a component's call; use loadScene"},
        {"a frame inside a frame", [](World& w, GameObject&, GameObject&) { w.frame(kFrame); },
         "World::frame refused: a frame or a component's call is already running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        GameObject& self = world.createObject("Self");
        GameObject& other = world.createObject("Other");
        probe(other, "other");
        Probe& p = probe(self, "self");
        p.react = [&](Probe&, std::string_view hook) {
            if (hook == "update") c.duringUpdate(world, self, other);
        };
        // A nested frame that was not refused would count as a frame of its own. One step has to
        // raise the counter by exactly one.
        const auto framesBefore = world.time().frameCount();
        step();
        p.react = nullptr;
        EXPECT_TRUE(loggedContains(c.expectedLog)) << ::testing::PrintToString(logged);
        EXPECT_EQ(world.time().frameCount(), framesBefore + 1);
        EXPECT_NE(world.find("Self"), nullptr) << "the walk went on";
        EXPECT_EQ(world.find("Far"), nullptr);
        // Looks the object up by name instead of using the reference: in the first case it is
        // already destroyed at the frame's end, and the reference would dangle.
        if (GameObject* left = world.find("Other")) world.destroyImmediate(*left);
        world.destroyImmediate(self);
        calls.take();
    }
    EXPECT_EQ(world.objectCount(), 0u) << "the refused destroyImmediate still destroyed at the frame's end";
}

// Tries to change a tree from inside its own teardown, once by moving a child out and once by
// adding a new object. Both attempts are logged, and the teardown goes on as if they had not been
// made.
TEST_F(LifecycleTest, ATreeBeingTornDownKeepsItsShape) {
    GameObject& doomed = world.createObject("Doomed");
    Probe& p = probe(doomed, "doomed");
    GameObject& child = world.createObject("Child", &doomed);
    probe(child, "child");
    GameObject& refuge = world.createObject("Refuge");
    step();
    calls.take();

    p.react = [&](Probe&, std::string_view hook) {
        // The parent's onDestroy runs before the child is reached, so at this moment the child
        // still has its own teardown ahead of it. That makes it the point where moving it would do
        // harm.
        if (hook != "onDestroy") return;
        child.setParent(&refuge); // would make the walk skip the child
        world.createObject("Late", &doomed).addComponent<Probe>(calls, "late");
    };
    world.destroy(doomed);
    step();
    // Teardown goes from parent to child and finishes one object, onDisable then onDestroy, before
    // it goes on to the next.
    EXPECT_EQ(calls.takeLifecycle(),
              seq({"doomed.onDisable", "doomed.onDestroy", "child.onDisable", "child.onDestroy"}))
        << "the late object never wakes";
    EXPECT_TRUE(loggedContains("Moving Doomed/Child under Refuge refused: it is part of a tree being destroyed"));
    EXPECT_TRUE(loggedContains("Object Late never wakes: it was made under Doomed while that is being destroyed"));
    EXPECT_EQ(refuge.childCount(), 0u);
    // Refuge is the one object left. Late went with the tree it was made under, without a single
    // hook being called.
    EXPECT_EQ(world.objectCount(), 1u);
}

// Adding an object afterwards checks that the refused call left no trace: waking must neither be
// deferred nor stop.
TEST_F(LifecycleTest, AnUnbalancedEndBuildIsRefused) {
    world.endBuild();
    EXPECT_TRUE(loggedContains("World::endBuild refused: no build is open"));
    GameObject& object = world.createObject("Thing");
    probe(object, "t");
    EXPECT_EQ(calls.take(), seq({"t.awake", "t.onEnable"})) << "objects still wake at once";
}

TEST_F(LifecycleTest, EnablingAComponentOfAnInactiveObjectWaitsForTheObject) {
    GameObject& object = world.createObject("Thing");
    Probe& p = probe(object, "p");
    object.setActive(false);
    p.setEnabled(false);
    p.setEnabled(true);
    step();
    // These three calls come from adding the component to an active object and then deactivating
    // that object. Switching the component off and on while the object is inactive adds nothing.
    EXPECT_EQ(calls.takeLifecycle(), seq({"p.awake", "p.onEnable", "p.onDisable"}));

    object.setActive(true);
    step();
    // Start comes only now because no frame has run while the component was enabled; its first
    // onEnable was undone before the step.
    EXPECT_EQ(calls.takeLifecycle(), seq({"p.onEnable", "p.start"}));
}

TEST_F(LifecycleTest, ActiveInHierarchyNeedsTheOwnFlagAndEveryParents) {
    GameObject& root = world.createObject("Root");
    GameObject& middle = world.createObject("Middle", &root);
    GameObject& leaf = world.createObject("Leaf", &middle);
    struct Case {
        bool root, middle, leaf, expected;
    };
    // Each case sets all three flags, so nothing carries over from the case before. With root off
    // and the other two on, for example, the leaf is inactive in the hierarchy while its own flag
    // stays true.
    const Case cases[] = {
        {true, true, true, true},   {false, true, true, false},   {true, false, true, false},
        {true, true, false, false}, {false, false, false, false},
    };
    for (const Case& c : cases) {
        root.setActive(c.root);
        middle.setActive(c.middle);
        leaf.setActive(c.leaf);
        EXPECT_EQ(leaf.activeInHierarchy(), c.expected) << c.root << c.middle << c.leaf;
        EXPECT_EQ(leaf.activeSelf(), c.leaf);
    }
}

// Both directions run from parent to child at once, without waiting for a frame. A child switched
// off by its own flag is passed over, and switching its parent on does not wake it.
TEST_F(LifecycleTest, DeactivatingAParentReachesEveryChildThatIsActiveItself) {
    GameObject& parent = world.createObject("Parent");
    probe(parent, "parent");
    GameObject& child = world.createObject("Child", &parent);
    probe(child, "child");
    probe(world.createObject("Grandchild", &child), "grandchild");
    GameObject& off = world.createObject("Off", &parent);
    off.setActive(false);
    probe(off, "off");
    step();
    calls.take();

    parent.setActive(false);
    EXPECT_EQ(calls.take(), seq({"parent.onDisable", "child.onDisable", "grandchild.onDisable"}));
    step();
    EXPECT_THAT(calls.take(), IsEmpty());

    parent.setActive(true);
    EXPECT_EQ(calls.take(), seq({"parent.onEnable", "child.onEnable", "grandchild.onEnable"}));
    EXPECT_FALSE(off.activeInHierarchy());

    off.setActive(true);
    // This object has never been active until now, so it gets its awake here, long after its
    // siblings had theirs.
    EXPECT_EQ(calls.take(), seq({"off.awake", "off.onEnable"}));
}

// The child's own flag goes off and on without any call, because the inactive parent keeps it
// inactive either way. Activating the parent is what wakes it.
TEST_F(LifecycleTest, ActivatingAChildUnderAnInactiveParentWaitsForTheParent) {
    GameObject& parent = world.createObject("Parent");
    parent.setActive(false);
    GameObject& child = world.createObject("Child", &parent);
    probe(child, "child");
    child.setActive(false);
    child.setActive(true);
    EXPECT_THAT(calls.take(), IsEmpty());

    parent.setActive(true);
    EXPECT_EQ(calls.take(), seq({"child.awake", "child.onEnable"}));
}

// Moving an object can change whether it is active in the hierarchy, and setParent brings its
// components in line before it returns. The way back gives onEnable without a second awake.
TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject& hidden = world.createObject("Hidden");
    hidden.setActive(false);
    GameObject& object = world.createObject("Object");
    probe(object, "o");
    calls.take();

    object.setParent(&hidden);
    EXPECT_EQ(calls.take(), seq({"o.onDisable"}));
    object.setParent(nullptr);
    EXPECT_EQ(calls.take(), seq({"o.onEnable"}));
}

// The destroy is asked for in the middle of the update phase, yet the doomed objects still get the
// rest of that frame, lateUpdate included. Their teardown comes after the last phase.
TEST_F(LifecycleTest, DestroyRunsOnDisableThenOnDestroyAtTheEndOfTheFrameAndEmptiesRefs) {
    GameObject& keeper = world.createObject("Keeper");
    Probe& k = probe(keeper, "keeper");
    GameObject& doomed = world.createObject("Doomed");
    probe(doomed, "doomed");
    probe(world.createObject("Child", &doomed), "child");
    step();
    calls.take();

    // The plain reference doomed is dead after the step, so the checks below go through these two
    // refs, which the world empties.
    Ref<GameObject> doomedRef(&doomed);
    Ref<Probe> componentRef(doomed.getComponent<Probe>());
    k.react = [&](Probe&, std::string_view hook) {
        if (hook == "update") world.destroy(doomed);
    };
    step();
    k.react = nullptr;
    EXPECT_EQ(calls.take(),
              seq({"keeper.update", "doomed.update", "child.update", "keeper.lateUpdate", "doomed.lateUpdate",
                   "child.lateUpdate", "doomed.onDisable", "doomed.onDestroy", "child.onDisable", "child.onDestroy"}));
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(world.find("Doomed"), nullptr);
    EXPECT_EQ(world.objectCount(), 1u);
}

// Here destroy is called between frames, and it still waits: the object lives on until the end of
// the next frame.
TEST_F(LifecycleTest, RefsStayValidUntilTheEndOfTheFrameThatDestroys) {
    GameObject& doomed = world.createObject("Doomed");
    Ref<GameObject> ref(&doomed);
    world.destroy(doomed);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    step();
    EXPECT_FALSE(ref);
}

// onDisable is owed only if the component is enabled at that moment, and onDestroy only if it ever
// woke. A component that never woke is removed without any call.
TEST_F(LifecycleTest, TeardownCallsOnlyTheHooksAComponentGotTheOpeningOf) {
    struct Case {
        const char* name;
        bool objectActive, componentEnabled;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"active and enabled", true, true, {"p.onDisable", "p.onDestroy"}},
        {"disabled component", true, false, {"p.onDestroy"}},
        {"never activated", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = world.createObject("Object");
        object.setActive(c.objectActive);
        Probe& p = probe(object, "p");
        p.setEnabled(c.componentEnabled);
        step();
        // Drops what the setup caused. The disabled component, for one, was enabled when it was
        // added and got its onDisable from setEnabled, so that call must not be counted as part of
        // the teardown.
        calls.take();
        world.destroy(object);
        step();
        EXPECT_EQ(calls.takeLifecycle(), c.expected);
    }
}

// A destroyed component finishes its frame like a destroyed object does: it is still updated and
// torn down at the end. The object and its other component go on.
TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject& object = world.createObject("Object");
    Probe& doomed = probe(object, "doomed");
    probe(object, "kept");
    Ref<Probe> ref(&doomed);
    step();
    calls.take();

    world.destroy(doomed);
    step();
    EXPECT_EQ(calls.take(), seq({"doomed.update", "kept.update", "doomed.lateUpdate", "kept.lateUpdate",
                                 "doomed.onDisable", "doomed.onDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.components().size(), 1u);
    step();
    EXPECT_EQ(calls.take(), seq({"kept.update", "kept.lateUpdate"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInScaledTime) {
    struct Case {
        float timeScale;
        int expectedFrame; // -1: never
    };
    // The delay is one second of scaled time. At scale 1 a frame adds 1/60 s, which makes 60
    // frames; at 0.5 it adds 1/120 s, which makes 120; at 0 the time stands still. The limit of
    // 200 frames leaves room for the slowest case that ends.
    const Case cases[] = {{1.0f, 60}, {0.5f, 120}, {0.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        world.time().setTimeScale(c.timeScale);
        Ref<GameObject> ref(&world.createObject("Doomed"));
        world.destroy(*ref, 1.0f);
        EXPECT_EQ(stepUntil([&] { return !ref; }, 200), c.expectedFrame);
        // At scale 0 the object is still there after the last frame, so it is removed by hand
        // before the next case.
        if (ref) world.destroyImmediate(*ref);
    }
}

TEST_F(LifecycleTest, ATemplateCopiedMidFrameWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    const ObjectTemplate spawned{"Spawned", [this](World& w) -> GameObject& {
                                     GameObject& root = w.createObject("Spawned");
                                     // Written after the probe was added, like a field set inside
                                     // a build. Seeing the 5 in awake shows that instantiate holds
                                     // back waking until this function has returned.
                                     probe(root, "spawned").authored = 5;
                                     return root;
                                 }};
    GameObject& spawner = world.createObject("Spawner");
    Probe& s = probe(spawner, "spawner");
    step();
    calls.take();

    s.react = [&](Probe&, std::string_view hook) {
        if (hook != "update") return;
        world.instantiate(spawned);
        // Marks the moment instantiate returns. The new object's awake and onEnable stand before
        // it in the log, and its start comes after it, within the same frame.
        calls.add("instantiated");
    };
    step();
    s.react = nullptr;
    EXPECT_EQ(calls.takeLifecycle(), seq({"spawned.awake", "spawned.onEnable", "instantiated", "spawned.start"}));
    EXPECT_EQ(world.find("Spawned")->getComponent<Probe>()->authoredSeenInAwake, 5);
    step();
    EXPECT_EQ(calls.take(), seq({"spawner.update", "spawned.update", "spawner.lateUpdate", "spawned.lateUpdate"}));
}

// Writes the phases of a frame into the log and prepares the frame to be checked. Its first update
// sets up a routine and a delayed call; its second destroys the victim and asks for the next
// scene. log and victim are used without a check, so both must be set before the first frame.
class OrderProbe final : public Component {
public:
    WR_COMPONENT_TYPE

    CallLog* log = nullptr;
    GameObject* victim = nullptr;
    int updates = 0;

    // Public because the component definition below, outside the class, takes its address.
    void tick() { log->add("delayed call"); }

private:
    Routine waitAFrame() {
        // Waiting zero seconds still suspends the routine, so its entry lands in a later routine
        // phase and not in the middle of the update that started it.
        co_await WaitSeconds{0};
        log->add("routine");
    }
    void fixedUpdate() override { log->add("fixedUpdate"); }
    void update() override {
        log->add("update");
        if (++updates == 1) {
            startRoutine(waitAFrame());
            invoke("tick", 0);
        } else if (updates == 2) {
            world().destroy(*victim);
            world().loadScene("Next");
        }
    }
    void lateUpdate() override { log->add("lateUpdate"); }
    void onDestroy() override { log->add("order.onDestroy"); }
};

// Shows where a module's hooks fall between those of the components. log has to be set before a
// frame runs or a scene loads, since every hook writes through it.
class OrderModule final : public WorldModule {
public:
    explicit OrderModule(World&) {}
    CallLog* log = nullptr;

    void fixedStep() override { log->add("module.fixedStep"); }
    void update() override { log->add("module.update"); }
    void lateUpdate() override { log->add("module.lateUpdate"); }
    void sceneLoaded() override { log->add("module.sceneLoaded"); }
};

} // namespace

// Stands outside the unnamed namespace, which is closed above and opened again below for it. The
// string "tick" is the name that invoke looks up.
WR_DEFINE_COMPONENT(OrderProbe, op("tick", &OrderProbe::tick))

namespace {

TEST_F(LifecycleTest, AFrameRunsItsPhasesInTheEngineOrder) {
    world.module<OrderModule>().log = &calls;
    world.registerScene("Next", [this](World&) { calls.add("next scene built"); });
    auto loaded = world.sceneLoaded.connect([this](const std::string& name) { calls.add("loaded " + name); });

    GameObject& victim = world.createObject("Victim");
    probe(victim, "victim").recordsFixedUpdate = true;
    OrderProbe& order = world.createObject("Order").addComponent<OrderProbe>();
    order.log = &calls;
    order.victim = &victim;
    // Half a fixed step of backlog, so the next frame owes one fixed step; this frame also
    // sets a routine and a delayed call due in the next.
    world.frame(0.01);
    calls.take();

    step();
    // In each phase the module comes after the components. Routines and delayed calls run between
    // update and lateUpdate. At the frame's end the destroyed victim goes first, then the old
    // scene is torn down, the new one is built, and the module and the event's listeners hear of
    // it last.
    EXPECT_EQ(calls.take(), seq({"victim.fixedUpdate", "fixedUpdate", "module.fixedStep", "victim.update", "update",
                                 "module.update", "routine", "delayed call", "victim.lateUpdate", "lateUpdate",
                                 "module.lateUpdate", "victim.onDisable", "victim.onDestroy", "order.onDestroy",
                                 "next scene built", "module.sceneLoaded", "loaded Next"}));
    EXPECT_EQ(world.activeScene(), "Next");
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Steps are scaled time divided by 0.02 s. At scale 1, 60 frames are 1 s and give 50 steps; at
    // scale 2 they give 100. At 0.01, 119 frames reach just under 0.02 s and give none, and frame
    // 120 completes the first step.
    const Case cases[] = {{1.0f, 60, 50},  {0.5f, 60, 25},  {2.0f, 60, 100},
                          {0.01f, 119, 0}, {0.01f, 120, 1}, {0.0f, 600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " over " << c.frames);
        CallLog log;
        // A world of its own for each case, so that no leftover fraction of a fixed step is
        // carried into the next count.
        World fresh;
        fresh.time().setTimeScale(c.timeScale);
        fresh.createObject("Body").addComponent<Probe>(log, "body").recordsFixedUpdate = true;
        test::runFrames(fresh, c.frames, kFrame);
        const auto all = log.take();
        EXPECT_EQ(std::count(all.begin(), all.end(), "body.fixedUpdate"), c.expectedSteps);
        EXPECT_FLOAT_EQ(fresh.time().deltaTime(), static_cast<float>(kFrame * c.timeScale));
        EXPECT_FLOAT_EQ(fresh.time().unscaledDeltaTime(), static_cast<float>(kFrame));
        // The time scale changes how often fixed steps happen, not how long each of them is.
        EXPECT_FLOAT_EQ(fresh.time().fixedDeltaTime(), 0.02f);
    }
}

// Misbehaves in whichever way a case arranges.
class Misbehaving final : public Component {
public:
    WR_COMPONENT_TYPE

    std::function<void(Misbehaving&)> duringAwake, duringOnEnable, duringUpdate;
    int updates = 0;

    // Throws an int on purpose: the world must also catch what does not derive from
    // std::exception. The routine below does the same.
    void fail() { throw 42; }
    Routine failNextFrame() {
        // Suspends first, so the throw happens when the world resumes the routine and not inside
        // the call that starts it.
        co_await NextFrame{};
        throw 42;
    }

private:
    void awake() override {
        if (duringAwake) duringAwake(*this);
    }
    void onEnable() override {
        if (duringOnEnable) duringOnEnable(*this);
    }
    void update() override {
        // Counted before the callback runs, so an update that throws is counted as well.
        ++updates;
        if (duringUpdate) duringUpdate(*this);
    }
};

class FailingModule final : public WorldModule {
public:
    explicit FailingModule(World&) {}
    bool armed = false;
    void update() override {
        // Disarms itself before throwing. The module stays in the world, and without this it would
        // throw again in each later frame.
        if (std::exchange(armed, false)) throw std::runtime_error("module failed");
    }
};

} // namespace

WR_DEFINE_COMPONENT(Misbehaving, op("fail", &Misbehaving::fail))

namespace {

// Whatever is thrown, from wherever in the frame, is logged once with the component's type
// and path, and the frame goes on.
TEST_F(LifecycleTest, AThrowAnywhereInTheFrameIsLoggedOnceAndTheFrameGoesOn) {
    // Shared by all cases, so its listeners are removed at the start of each pass; otherwise one
    // that throws could stay connected.
    Event<> raised;
    struct Case {
        const char* name;
        std::function<void(Misbehaving&)> arrange;
        const char* expected;
    };
    const Case cases[] = {
        {"in update", [](Misbehaving& m) { m.duringUpdate = [](Misbehaving&) { throw std::runtime_error("broke"); }; },
         "Exception in Misbehaving.update on Fragile: broke"},
        {"in update, after deactivating itself",
         [](Misbehaving& m) {
             m.duringUpdate = [](Misbehaving& self) {
                 self.gameObject().setActive(false);
                 throw std::runtime_error("left and broke");
             };
         },
         "Exception in Misbehaving.update on Fragile: left and broke"},
        {"in update, after destroying itself",
         [](Misbehaving& m) {
             m.duringUpdate = [](Misbehaving& self) {
                 self.world().destroy(self);
                 throw std::runtime_error("gone and broke");
             };
         },
         "Exception in Misbehaving.update on Fragile: gone and broke"},
        {"not a std::exception, in update", [](Misbehaving& m) { m.duringUpdate = [](Misbehaving&) { throw 42; }; },
         "Exception in Misbehaving.update on Fragile: an exception that is not a std::exception"},
        {"in awake", [](Misbehaving& m) { m.duringAwake = [](Misbehaving&) { throw std::runtime_error("no"); }; },
         "Exception in Misbehaving.awake on Fragile: no"},
        {"not a std::exception, in onEnable",
         [](Misbehaving& m) { m.duringOnEnable = [](Misbehaving&) { throw "text"; }; },
         "Exception in Misbehaving.onEnable on Fragile: an exception that is not a std::exception"},
        {"in a listener of an event raised in update",
         [&raised](Misbehaving& m) {
             raised.add([] { throw std::runtime_error("listener broke"); });
             m.duringUpdate = [&raised](Misbehaving&) { raised(); };
         },
         "Exception in Misbehaving.update on Fragile: listener broke"},
        {"in a delayed call", [](Misbehaving& m) { m.invoke("fail", 0); },
         "Exception in delayed call Misbehaving.fail on Fragile: an exception that is not a std::exception"},
        {"in a routine", [](Misbehaving& m) { m.startRoutine(m.failNextFrame()); },
         "Routine of Misbehaving on Fragile stopped by an exception: an exception that is not a std::exception"},
        {"in a module", [this](Misbehaving&) { world.module<FailingModule>().armed = true; },
         "Exception in module FailingModule.update: module failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.removeAll();
        logged.clear();
        // The build holds back awake and onEnable until arrange has installed its callbacks.
        // Without it both hooks would run while the component is being added, before there is
        // anything to throw.
        world.beginBuild();
        GameObject& object = world.createObject("Fragile");
        c.arrange(object.addComponent<Misbehaving>());
        probe(world.createObject("Neighbour"), "neighbour");
        // The cases that throw in awake or onEnable do so here, before the frame begins. The
        // others throw during the step below.
        world.endBuild();
        const auto framesBefore = world.time().frameCount();
        step();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), c.expected), 1) << ::testing::PrintToString(logged);
        EXPECT_EQ(world.time().frameCount(), framesBefore + 1);
        const auto all = calls.take();
        // The neighbour is made after the failing object, and lateUpdate follows the phases in
        // which the cases throw. Its single entry shows that neither the rest of a phase nor the
        // later phases were lost.
        EXPECT_EQ(std::count(all.begin(), all.end(), "neighbour.lateUpdate"), 1) << "the frame went on";
        for (GameObject* left : {world.find("Fragile"), world.find("Neighbour")})
            if (left) world.destroyImmediate(*left);
        calls.take();
    }
}

// A throw does not switch the component off: three frames give three updates and three log lines.
TEST_F(LifecycleTest, AThrowingUpdateKeepsBeingCalled) {
    GameObject& object = world.createObject("Fragile");
    auto& m = object.addComponent<Misbehaving>();
    m.duringUpdate = [](Misbehaving&) { throw std::runtime_error("again"); };
    step(3);
    EXPECT_EQ(m.updates, 3);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "Exception in Misbehaving.update on Fragile: again"), 3);
}

TEST_F(LifecycleTest, AComponentWithoutADeclaredTypeIsLoggedUnderItsClassName) {
    GameObject& object = world.createObject("Thing");
    Probe& p = probe(object, "p");
    EXPECT_EQ(p.typeName(), "Probe");
    p.log("lost its way");
    // Matches the complete list, so the message must be the one line logged so far.
    EXPECT_THAT(logged, ElementsAre("Probe on Thing: lost its way"));
    EXPECT_EQ(object.addComponent<Misbehaving>().typeName(), "Misbehaving");
}

// The inner scope ends the world's life while calls, which belongs to the fixture, lives on and
// can still record the hooks that the world's destructor runs.
TEST_F(LifecycleTest, DestroyingTheWorldTearsDownWhatIsLeft) {
    {
        World scoped;
        scoped.createObject("Thing").addComponent<Probe>(calls, "t");
        scoped.frame(kFrame);
        calls.take();
    }
    EXPECT_EQ(calls.takeLifecycle(), seq({"t.onDisable", "t.onDestroy"}));
}

} // namespace
} // namespace wr::test
