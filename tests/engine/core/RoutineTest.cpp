/*
 * Checks when routines resume, what stops them and where their exceptions go. Most tests start a
 * coroutine of Runner, advance the world by frames and compare the steps it recorded, each written
 * as text@frame. The fixture's frame counter is shared with Runner by reference, so a stamp shows
 * the frame in which a step really ran. The last test drives a RoutineScheduler by hand, and uses
 * the replaced global operator new to count allocations while routines are waiting.
 */
#include "tests/engine/core/TestWorld.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {
// Counting is off except inside the measured stretch, so allocations made by the test framework
// and the other tests are left out. Both variables are atomic because operator new may be called
// from any thread.
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};
} // namespace

// Counting every allocation of the program is the only way to see one made deep inside
// the scheduler's queues.
void* operator new(std::size_t size) {
    // Relaxed order is enough, because the count is a plain total and no other data is published
    // through it.
    if (gCountAllocations.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Has to match the malloc in operator new above, so both are replaced together. The default array
// forms forward to these, which brings new[] and delete[] along.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace wr::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

enum class Wait { Scaled, Real, Frame };

const char* waitName(Wait w) {
    switch (w) {
    case Wait::Scaled:
        return "WaitSeconds";
    case Wait::Real:
        return "WaitRealSeconds";
    case Wait::Frame:
        return "NextFrame";
    }
    // Reached only with a value outside the enumerators, since each case returns.
    return "?";
}

// Stamps each step with the test's frame number, so the order and the timing of a
// routine's steps are checked together.
class Runner final : public Component {
public:
    // Keeps a reference, not a copy, so that stamps follow the counter as it advances. The int
    // must outlive the component.
    explicit Runner(const int& clock) : clock_(clock) {}

    std::vector<std::string> steps;
    std::function<void(Runner&)> duringNextUpdate;
    // Filled in by the test after startRoutine has returned, so a routine may read it only after
    // its first wait.
    RoutineHandle self;

    void mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(clock_)); }

    // The name is taken by value so that the coroutine frame owns a copy; a reference to the
    // caller's temporary string would dangle after the first wait.
    Routine waitOnce(Wait kind, float seconds, std::string name) {
        switch (kind) {
        case Wait::Scaled:
            co_await WaitSeconds{seconds};
            break;
        case Wait::Real:
            co_await WaitRealSeconds{seconds};
            break;
        case Wait::Frame:
            co_await NextFrame{};
            break;
        }
        mark(name);
    }
    // Each wait begins when the one before it has ended, so any rounding in a single wait would
    // add up over the loop.
    Routine waitRepeatedly(float seconds, int times, std::string name) {
        for (int i = 0; i < times; ++i) co_await WaitSeconds{seconds};
        mark(name);
    }
    Routine everyFrame(std::string name) {
        for (;;) {
            co_await NextFrame{};
            mark(name);
        }
    }
    // The object becomes inactive while its own routine is still running. The routine goes on to
    // its next wait and must not come back from it, so the last mark must never appear.
    Routine deactivatesItsObject() {
        co_await NextFrame{};
        gameObject().setActive(false);
        co_await NextFrame{};
        mark("after deactivating");
    }
    Routine stopsItself() {
        co_await NextFrame{};
        stopRoutine(self);
        co_await NextFrame{};
        mark("after stopping itself");
    }
    // With frames at 0 the loop is skipped and the routine ends without waiting, which is how
    // outer uses "quick".
    Routine inner(std::string name, int frames) {
        mark(name + " begins");
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        mark(name + " ends");
    }
    Routine outer() {
        mark("outer begins");
        co_await inner("inner", 2);
        co_await inner("quick", 0);
        mark("outer ends");
    }
    Routine failsAfterAFrame(std::string message) {
        co_await NextFrame{};
        throw std::runtime_error(message);
    }
    Routine catchesInner() {
        try {
            co_await failsAfterAFrame("inner broke");
        } catch (const std::exception& e) {
            mark(std::string("caught ") + e.what());
        }
        // Placed after the handler because C++ does not allow co_await inside a catch block. It
        // also shows that the routine can keep waiting after a caught exception.
        co_await NextFrame{};
        mark("went on");
    }
    Routine letsInnerFail() {
        co_await failsAfterAFrame("inner broke");
        mark("unreachable");
    }
    Routine failsAtOnce() {
        throw std::runtime_error("failed before waiting");
        // Never executed, but it is what makes this function a coroutine. Without it the exception
        // would be thrown by the call itself, before startRoutine was involved.
        co_return;
    }
    Routine finishesAtOnce() {
        mark("done");
        // Makes the function a coroutine although it has nothing to wait for.
        co_return;
    }
    Routine startsMany(int count) {
        co_await NextFrame{};
        for (int i = 0; i < count; ++i) startRoutine(waitOnce(Wait::Frame, 0, "child"));
        mark("started children");
    }

private:
    void update() override {
        // The callback is taken out of the member before it runs, so it fires in one update and
        // may set a new one for the next.
        if (auto fn = std::exchange(duringNextUpdate, nullptr)) fn(*this);
    }
    const int& clock_;
};

class RoutineTest : public WorldTest {
protected:
    Runner& addRunner(const char* name = "Runner", GameObject* parent = nullptr) {
        return world.createObject(name, parent).addComponent<Runner>(frame);
    }
    std::size_t running() { return world.routines().runningCount(); }
};

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    struct Case {
        Wait kind;
        float timeScale;
        int expectedFrame; // -1: never
    };
    // A frame is 1/60 s, so one second takes 60 frames. At scale 0.01 it takes 100 real seconds,
    // or 6000 frames, and the limit of 6100 below leaves a little room past that. At scale 0 the
    // scaled clock stands still and the limit runs out, giving -1.
    const Case cases[] = {
        {Wait::Scaled, 1.0f, 60}, {Wait::Scaled, 0.01f, 6000}, {Wait::Scaled, 0.0f, -1},
        {Wait::Real, 1.0f, 60},   {Wait::Real, 0.01f, 60},     {Wait::Real, 0.0f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << waitName(c.kind) << " at scale " << c.timeScale);
        // Half a second of frozen time puts the two clocks apart, so a wait measured on
        // the wrong one shows.
        world.time().setTimeScale(0);
        step(30);
        world.time().setTimeScale(c.timeScale);
        Runner& runner = addRunner();
        runner.startRoutine(runner.waitOnce(c.kind, 1.0f, "resumed"));
        EXPECT_EQ(stepUntil([&] { return !runner.steps.empty(); }, 6100), c.expectedFrame);
        world.destroyImmediate(runner.gameObject());
    }
}

TEST_F(RoutineTest, AWaitEndsOnTheExactFrameAndNeverInTheFrameItBegan) {
    struct Case {
        Wait kind;
        float seconds;
        bool startedInAFrame;
        int expectedFrame;
    };
    // A wait begun inside an update is counted from that frame, so its result is one higher: 1.5 s
    // is 90 frames from between frames and 91 from an update, where the first frame passes before
    // the wait exists. Even a wait of 0 s needs a later frame, hence 1 and 2 rather than 0 and 1.
    const Case cases[] = {
        {Wait::Scaled, 1.5f, false, 90},    {Wait::Scaled, 1.5f, true, 91}, {Wait::Scaled, 1.0f / 60, false, 1},
        {Wait::Scaled, 1.0f / 60, true, 2}, {Wait::Scaled, 0.0f, false, 1}, {Wait::Scaled, 0.0f, true, 2},
        {Wait::Real, 0.0f, false, 1},       {Wait::Real, 0.0f, true, 2},    {Wait::Frame, 0.0f, false, 1},
        {Wait::Frame, 0.0f, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << waitName(c.kind) << " " << c.seconds
                                        << (c.startedInAFrame ? " from an update" : " between frames"));
        Runner& runner = addRunner();
        // The frame counter runs on across the cases, so the stamp is expected relative to where
        // the case began. The first case ends at 90, and the second is therefore stamped 90 + 91 =
        // 181.
        const int base = frame;
        auto begin = [&c](Runner& r) { r.startRoutine(r.waitOnce(c.kind, c.seconds, "resumed")); };
        if (c.startedInAFrame)
            runner.duringNextUpdate = begin;
        else
            begin(runner);
        const int took = stepUntil([&] { return !runner.steps.empty(); }, 200);
        EXPECT_EQ(took, c.expectedFrame);
        EXPECT_THAT(runner.steps, ElementsAre("resumed@" + std::to_string(base + c.expectedFrame)));
        world.destroyImmediate(runner.gameObject());
    }
}

TEST_F(RoutineTest, ManyShortWaitsAddUpWithoutDrift) {
    Runner& runner = addRunner();
    // 100 waits of one frame end at frame 100, and 30 waits of 0.1 s, six frames each, end at
    // frame 180. Losing one frame per wait would move these to 200 and 210.
    runner.startRoutine(runner.waitRepeatedly(1.0f / 60, 100, "hundred sixtieths"));
    runner.startRoutine(runner.waitRepeatedly(0.1f, 30, "thirty tenths"));
    step(180);
    EXPECT_THAT(runner.steps, ElementsAre("hundred sixtieths@100", "thirty tenths@180"));
}

TEST_F(RoutineTest, StartingRunsToTheFirstWaitAtOnce) {
    Runner& runner = addRunner();
    runner.startRoutine(runner.inner("body", 1));
    // The stamp @0 shows that the body ran inside startRoutine, before any frame was stepped.
    EXPECT_THAT(runner.steps, ElementsAre("body begins@0"));
    step();
    EXPECT_THAT(runner.steps, ElementsAre("body begins@0", "body ends@1"));
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsFinishesAtOnceWithAnEmptyHandle) {
    Runner& runner = addRunner();
    const RoutineHandle handle = runner.startRoutine(runner.finishesAtOnce());
    // Nothing is left to stop once the routine has finished, so the handle is empty; the empty
    // handle alone does not mean that the start was refused.
    EXPECT_FALSE(handle);
    EXPECT_THAT(runner.steps, ElementsAre("done@0"));
    EXPECT_EQ(running(), 0u);
}

TEST_F(RoutineTest, StoppingByHandleEndsThatRoutineOnly) {
    Runner& runner = addRunner();
    RoutineHandle a = runner.startRoutine(runner.everyFrame("a"));
    RoutineHandle b = runner.startRoutine(runner.everyFrame("b"));
    step();
    runner.stopRoutine(a);
    EXPECT_FALSE(a) << "stopRoutine empties the caller's handle";
    step();
    EXPECT_THAT(runner.steps, ElementsAre("a@1", "b@1", "b@2"));
    EXPECT_TRUE(world.routines().isRunning(b));

    // The copy is needed because stopRoutine clears the handle it is given; the stale copy still
    // names the finished routine.
    RoutineHandle stale = b;
    runner.stopRoutine(b);
    EXPECT_FALSE(world.routines().isRunning(stale));
    runner.stopRoutine(stale); // a second stop of the same routine does nothing
    EXPECT_EQ(running(), 0u);
}

TEST_F(RoutineTest, AStaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
    Runner& runner = addRunner();
    RoutineHandle first = runner.startRoutine(runner.everyFrame("first"));
    RoutineHandle stale = first;
    runner.stopRoutine(first);
    RoutineHandle second = runner.startRoutine(runner.everyFrame("second"));
    // Goes to the scheduler directly with a handle whose routine has ended. It must be told apart
    // from the second routine even if that one now occupies the same slot.
    world.routines().stop(stale);
    step();
    EXPECT_TRUE(world.routines().isRunning(second));
    EXPECT_THAT(runner.steps, ElementsAre("second@1"));
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfThatComponentOnly) {
    Runner& runner = addRunner();
    Runner& other = addRunner("Other");
    runner.startRoutine(runner.everyFrame("a"));
    runner.startRoutine(runner.everyFrame("b"));
    other.startRoutine(other.everyFrame("other"));
    step();
    runner.stopAllRoutines();
    step();
    EXPECT_THAT(runner.steps, ElementsAre("a@1", "b@1"));
    EXPECT_THAT(other.steps, ElementsAre("other@1", "other@2"));
    EXPECT_EQ(running(), 1u);
}

TEST_F(RoutineTest, DeactivatingTheObjectOrAParentStopsItsRoutinesForGood) {
    struct Case {
        const char* name;
        bool viaParent;
    };
    for (const Case c : {Case{"own object", false}, Case{"parent", true}}) {
        SCOPED_TRACE(c.name);
        GameObject& parent = world.createObject("Parent");
        Runner& runner = addRunner("Runner", &parent);
        runner.startRoutine(runner.everyFrame("tick"));
        step();
        GameObject& switched = c.viaParent ? parent : runner.gameObject();
        switched.setActive(false);
        step();
        switched.setActive(true);
        step(2);
        // The single tick came in the first step of the case. One step while inactive and two
        // after reactivation follow it, so it lies three frames behind the current one. A routine
        // that revived would add further ticks.
        EXPECT_THAT(runner.steps, ElementsAre("tick@" + std::to_string(frame - 3)));
        EXPECT_EQ(running(), 0u);
        world.destroyImmediate(parent);
    }
}

TEST_F(RoutineTest, DisablingTheComponentLeavesItsRoutinesRunning) {
    Runner& runner = addRunner();
    runner.startRoutine(runner.everyFrame("tick"));
    // Unlike deactivating the object, disabling a component leaves its routines alone.
    runner.setEnabled(false);
    step(2);
    EXPECT_THAT(runner.steps, ElementsAre("tick@1", "tick@2"));
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutines) {
    Runner& runner = addRunner();
    runner.startRoutine(runner.everyFrame("tick"));
    // This routine is waiting inside a nested one, so teardown has to deal with both levels.
    runner.startRoutine(runner.outer());
    step();
    world.destroy(runner.gameObject());
    step();
    EXPECT_EQ(running(), 0u);
    // Runs past the frames in which the old waits would have come due, so a wait left behind gets
    // its chance to resume something that no longer exists.
    step(3);
}

TEST_F(RoutineTest, ARoutineOnAnInactiveObjectIsRefusedAndLogged) {
    Runner& runner = addRunner("Sleeper");
    runner.gameObject().setActive(false);
    // The coroutine object is made before startRoutine can refuse it. The empty steps below
    // therefore also show that calling a routine does not run its body.
    const RoutineHandle handle = runner.startRoutine(runner.finishesAtOnce());
    EXPECT_FALSE(handle);
    EXPECT_TRUE(runner.steps.empty()) << "the refused routine must not run at all";
    EXPECT_TRUE(loggedContains("Routine not started: Sleeper is inactive"));
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectGoesNoFurther) {
    Runner& runner = addRunner();
    runner.startRoutine(runner.deactivatesItsObject());
    step(3);
    EXPECT_FALSE(runner.gameObject().activeSelf());
    // Reactivating checks that the routine was ended and not merely paused.
    runner.gameObject().setActive(true);
    step(2);
    EXPECT_THAT(runner.steps, Not(Contains(HasSubstr("after deactivating"))));
    EXPECT_EQ(running(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfGoesNoFurther) {
    Runner& runner = addRunner();
    // The handle is stored once startRoutine returns, and stopsItself reads it a frame later.
    runner.self = runner.startRoutine(runner.stopsItself());
    step(3);
    EXPECT_THAT(runner.steps, Not(Contains(HasSubstr("after stopping itself"))));
    EXPECT_EQ(running(), 0u);
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsInsideTheAwaitingOne) {
    Runner& runner = addRunner();
    runner.startRoutine(runner.outer());
    EXPECT_EQ(running(), 1u) << "the inner routine is part of the outer one";
    step(3);
    // Awaiting costs no frame of its own: the inner routine waits two frames, and everything after
    // it, including the whole of "quick", happens in frame 2.
    EXPECT_THAT(runner.steps, ElementsAre("outer begins@0", "inner begins@0", "inner ends@2", "quick begins@2",
                                          "quick ends@2", "outer ends@2"));
    EXPECT_EQ(running(), 0u);
}

TEST_F(RoutineTest, StoppingTheOuterRoutineStopsTheInnerOne) {
    Runner& runner = addRunner();
    RoutineHandle handle = runner.startRoutine(runner.outer());
    step();
    runner.stopRoutine(handle);
    // The inner routine was halfway through its two frames when stopped. Three more steps take the
    // test past the frame in which its pending wait would come due.
    step(3);
    EXPECT_THAT(runner.steps, ElementsAre("outer begins@0", "inner begins@0"));
    EXPECT_EQ(world.routines().waitingCount(), 0u) << "the stale wait is dropped when it comes due";
}

TEST_F(RoutineTest, AnExceptionEndsOnlyTheRoutineItEscapesAndIsLogged) {
    Runner& runner = addRunner("Runner");
    runner.startRoutine(runner.failsAfterAFrame("it broke"));
    // Waits in the same frames as the failing routine, to show that one exception does not disturb
    // the others.
    runner.startRoutine(runner.everyFrame("survivor"));
    step(2);
    EXPECT_TRUE(loggedContains("Routine of Runner on Runner stopped by an exception: it broke"));
    EXPECT_THAT(runner.steps, ElementsAre("survivor@1", "survivor@2"));
    EXPECT_EQ(running(), 1u);
}

TEST_F(RoutineTest, AnExceptionBeforeTheFirstWaitIsLoggedAndGivesAnEmptyHandle) {
    Runner& runner = addRunner();
    EXPECT_FALSE(runner.startRoutine(runner.failsAtOnce()));
    EXPECT_TRUE(loggedContains("failed before waiting"));
    EXPECT_EQ(running(), 0u);
}

TEST_F(RoutineTest, AnInnerRoutinesExceptionReachesTheAwaitingRoutine) {
    Runner& runner = addRunner();
    // Both routines await the same failing one. The first catches the exception in frame 1 and
    // marks again in frame 2; the second lets it through, so it ends there and the exception is
    // logged.
    runner.startRoutine(runner.catchesInner());
    runner.startRoutine(runner.letsInnerFail());
    step(3);
    EXPECT_THAT(runner.steps, ElementsAre("caught inner broke@1", "went on@2"));
    EXPECT_TRUE(loggedContains("stopped by an exception: inner broke"));
    EXPECT_EQ(running(), 0u);
}

TEST_F(RoutineTest, RoutinesStartedFromARoutineAllRun) {
    Runner& runner = addRunner();
    // The children are started from inside a resumed routine in frame 1 and wait a frame
    // themselves, so all 64 marks carry @2. The parent's own mark carries @1 and is not counted.
    runner.startRoutine(runner.startsMany(64));
    step(2);
    const auto children =
        std::count_if(runner.steps.begin(), runner.steps.end(), [](const std::string& s) { return s == "child@2"; });
    EXPECT_EQ(children, 64);
    EXPECT_EQ(running(), 0u);
}

struct Owner final : Component {};

// The counter is held by reference and must outlive the routine. Both timed waits of 0.01 s are
// shorter than a frame of about 0.0167 s, so each of the three kinds ends on the next frame and
// the count grows by one per frame.
Routine waitsInEveryWay(long& resumes) {
    for (;;) {
        co_await WaitSeconds{0.01f};
        ++resumes;
        co_await WaitRealSeconds{0.01f};
        ++resumes;
        co_await NextFrame{};
        ++resumes;
    }
}

TEST(RoutineSchedulerTest, WaitingAllocatesNothing) {
    Time time;
    Log log;
    Owner owner;
    std::vector<std::uint32_t> ownerSlots;
    // Declared after the clock, the log, the owner and the slot list, so it is destroyed before
    // them.
    RoutineScheduler scheduler(time, log);
    long resumes = 0;
    for (int i = 0; i < 16; ++i) scheduler.start(waitsInEveryWay(resumes), owner, ownerSlots);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // The clock has to advance before resumeDue, which compares the waits with the new
            // time.
            time.beginFrame(1.0 / 60);
            scheduler.resumeDue();
            time.endFrame();
        }
    };
    frames(30); // lets the queues reach their working size

    const long before = resumes;
    gAllocations = 0;
    gCountAllocations = true;
    frames(300);
    // Switched off before the expectations, whose own allocations would otherwise be counted.
    gCountAllocations = false;
    EXPECT_EQ(gAllocations.load(), 0);
    // 4800 resumes in 300 frames prove that the 16 routines were really running, so that a count
    // of zero allocations means something.
    EXPECT_EQ(resumes - before, 16 * 300);
}

} // namespace
} // namespace wr::test
