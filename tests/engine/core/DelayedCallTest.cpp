/*
 * Checks calls that a component schedules by operation name or method pointer, to run once or
 * repeatedly after a delay in scaled game time. A test component records each call together with
 * the frame in which it ran, and the tests step the world and compare that log with the expected
 * frames. The frame counter belongs to the fixture and is shared by reference, so the log and the
 * stepping agree. Cases that share one world destroy their object at the end, so that no calls
 * carry over to the next case.
 */
#include "tests/engine/core/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace wr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Caller final : public Component {
public:
    WR_COMPONENT_TYPE

    explicit Caller(const int& clock) : clock_(clock) {}

    std::vector<std::string> fired;
    // Runs once, inside the next update, for tests that must schedule from within a frame.
    std::function<void(Caller&)> duringNextUpdate;

    void ping() { mark("ping"); }
    void tick() { mark("tick"); }
    // Cancels by its own bound name, so it ends a repetition only when scheduled under
    // "stopTicking".
    void stopTicking() {
        mark("stop");
        cancelInvoke("stopTicking");
    }
    void boom() {
        // Recorded before the throw, so the log shows that the call did run.
        mark("boom");
        throw std::runtime_error("delayed call broke");
    }
    void takesArgument(int) {}
    // Left out of the operation table below, for the test of a method that has no bound name.
    void unbound() {}

private:
    void mark(const char* what) { fired.push_back(std::string(what) + "@" + std::to_string(clock_)); }
    void update() override {
        // The function is taken out before it is called, so it runs a single time and may set a
        // new one for the following update.
        if (auto fn = std::exchange(duringNextUpdate, nullptr)) fn(*this);
    }
    // A reference, so each mark reads the frame at that moment; the counter has to outlive the
    // component.
    const int& clock_;
};

} // namespace

// Only operations listed here can be found by name. takesArgument is listed although it cannot be
// delayed, so that its rejection can be told apart from that of an unknown name.
WR_DEFINE_COMPONENT(Caller, op("ping", &Caller::ping), op("tick", &Caller::tick),
                    op("stopTicking", &Caller::stopTicking), op("boom", &Caller::boom),
                    op("takesArgument", &Caller::takesArgument))

namespace {

class DelayedCallTest : public WorldTest {
protected:
    Caller& addCaller(const char* name = "Caller") { return world.createObject(name).addComponent<Caller>(frame); }
};

TEST_F(DelayedCallTest, DelaysRunInScaledTime) {
    struct Case {
        float timeScale;
        int expectedFrame; // -1: never
    };
    // At 60 frames a second, a delay of 1 s is due after 60 frames, and halving the time scale
    // doubles that. The slowest case needs 6000, hence the limit of 6100 steps below.
    const Case cases[] = {{1.0f, 60}, {0.5f, 120}, {0.01f, 6000}, {0.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        world.time().setTimeScale(c.timeScale);
        Caller& caller = addCaller();
        caller.invoke("ping", 1.0f);
        EXPECT_TRUE(caller.isInvoking("ping"));
        EXPECT_EQ(stepUntil([&] { return !caller.fired.empty(); }, 6100), c.expectedFrame);
        // At time scale 0 no scaled time passes, so the call stays pending instead of being
        // dropped.
        EXPECT_EQ(caller.isInvoking("ping"), c.expectedFrame < 0) << "a call that fired once is no longer pending";
        world.destroyImmediate(caller.gameObject());
    }
}

TEST_F(DelayedCallTest, RepeatingCallsKeepAnExactRate) {
    struct Case {
        float timeScale, delay, rate;
        int frames;
        std::vector<int> expectedFrames;
    };
    // In the first case 0.5 s is 30 frames and 0.25 s is 15, giving 30, 45, 60 and 75. In the
    // last, repetitions come 0.3 frames apart: after frame 6 they are due at 6.3, 6.6 and 6.9, so
    // frame 7 fires three.
    const Case cases[] = {
        {1.0f, 0.5f, 0.25f, 80, {30, 45, 60, 75}},
        {0.01f, 0.5f, 0.25f, 5000, {3000, 4500}},
        {0.0f, 0.5f, 0.25f, 200, {}},
        // 1.8 frames apart: counting each repetition from when it fired, not from when it
        // was due, would slip a frame by the fifth.
        {1.0f, 0.03f, 0.03f, 18, {2, 4, 6, 8, 9, 11, 13, 15, 17, 18}},
        // Shorter than a frame: every repetition due by the frame's end fires in it.
        {1.0f, 0.1f, 0.005f, 7, {6, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "every " << c.rate << " s at scale " << c.timeScale);
        world.time().setTimeScale(c.timeScale);
        Caller& caller = addCaller();
        // The frame counter runs on from case to case, so expected frames are counted from here.
        const int base = frame;
        caller.invokeRepeating("tick", c.delay, c.rate);
        step(c.frames);
        std::vector<std::string> expected;
        for (int at : c.expectedFrames) expected.push_back("tick@" + std::to_string(base + at));
        EXPECT_EQ(caller.fired, expected);
        EXPECT_TRUE(caller.isInvoking("tick"));
        world.destroyImmediate(caller.gameObject());
    }
}

TEST_F(DelayedCallTest, AZeroDelayFiresInTheNextFrameNotTheCurrentOne) {
    struct Case {
        const char* name;
        bool fromUpdate;
        int expectedFrame;
    };
    // Scheduled during the update of frame 1, the call waits for frame 2. Otherwise a call that
    // schedules itself with no delay could keep one frame going forever.
    for (const Case c : {Case{"between frames", false, 1}, Case{"from an update", true, 2}}) {
        SCOPED_TRACE(c.name);
        Caller& caller = addCaller();
        const int base = frame;
        auto schedule = [](Caller& self) { self.invoke("ping", 0); };
        if (c.fromUpdate)
            caller.duringNextUpdate = schedule;
        else
            schedule(caller);
        step(3);
        EXPECT_THAT(caller.fired, ElementsAre("ping@" + std::to_string(base + c.expectedFrame)));
        world.destroyImmediate(caller.gameObject());
    }
}

TEST_F(DelayedCallTest, CancellingByNameLeavesTheOtherCalls) {
    Caller& caller = addCaller();
    caller.invokeRepeating("tick", 0.1f, 0.1f);
    caller.invoke("ping", 0.2f);
    caller.invoke("ping", 0.3f);
    ASSERT_TRUE(caller.isInvoking("ping"));

    // Two calls of "ping" are pending, and cancelling the name removes both.
    caller.cancelInvoke("ping");
    EXPECT_FALSE(caller.isInvoking("ping"));
    EXPECT_TRUE(caller.isInvoking("tick"));
    step(12);
    EXPECT_THAT(caller.fired, ElementsAre("tick@6", "tick@12"));

    // Without a name, all calls of this component are cancelled.
    caller.cancelInvoke();
    EXPECT_FALSE(caller.isInvoking());
    step(12);
    EXPECT_THAT(caller.fired, ElementsAre("tick@6", "tick@12"));
}

TEST_F(DelayedCallTest, ARepeatingCallCanCancelItselfFromInsideTheCall) {
    Caller& caller = addCaller();
    caller.invokeRepeating("stopTicking", 0.1f, 0.1f);
    // Long enough for five calls, at frames 6, 12, 18, 24 and 30, had the cancel inside the first
    // not held.
    step(30);
    EXPECT_THAT(caller.fired, ElementsAre("stop@6"));
    EXPECT_FALSE(caller.isInvoking());
}

TEST_F(DelayedCallTest, CallsKeepTheirScheduleWhileTheObjectIsInactiveOrTheComponentDisabled) {
    Caller& hidden = addCaller("Hidden");
    Caller& disabled = addCaller("Disabled");
    hidden.invoke("ping", 0.5f);
    disabled.invoke("ping", 0.5f);
    // Both calls are already scheduled at this point; switching the object or the component off
    // neither pauses nor drops them.
    hidden.gameObject().setActive(false);
    disabled.setEnabled(false);
    step(30);
    EXPECT_THAT(hidden.fired, ElementsAre("ping@30"));
    EXPECT_THAT(disabled.fired, ElementsAre("ping@30"));
}

TEST_F(DelayedCallTest, CallsDieWithTheirComponent) {
    struct Case {
        const char* name;
        bool wholeObject;
    };
    for (const Case c : {Case{"object destroyed", true}, Case{"component destroyed", false}}) {
        SCOPED_TRACE(c.name);
        Caller& caller = addCaller();
        caller.invokeRepeating("tick", 0.1f, 0.1f);
        caller.invoke("ping", 0.1f);
        if (c.wholeObject)
            world.destroy(caller.gameObject());
        else
            world.destroy(caller);
        // The destruction is carried out in this step, so the caller reference must not be used
        // from here on.
        step();
        EXPECT_EQ(world.delayedCalls().pendingCount(), 0u);
        step(30);
        // When only the component was destroyed its object is still there and has to be removed;
        // in the other case nothing is found.
        if (GameObject* left = world.find("Caller")) world.destroyImmediate(*left);
    }
}

TEST_F(DelayedCallTest, CallsThatCannotBeScheduledAreLoggedAndNeverPending) {
    struct Case {
        const char* operation;
        bool repeating;
        float rate;
        const char* expectedLog;
        int expectedCalls;
    };
    const Case cases[] = {
        {"missing", false, 0, "Delayed call of Caller.missing on Caller: no such operation", 0},
        {"takesArgument", false, 0, "only operations without arguments can be delayed", 0},
        {"ping", true, 0, "Repeating call of Caller.ping on Caller: rate must be above 0, calling once", 1},
        {"ping", true, -1, "rate must be above 0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Messages from the case before would otherwise satisfy the check for the expected text.
        logged.clear();
        Caller& caller = addCaller();
        if (c.repeating)
            caller.invokeRepeating(c.operation, 0.1f, c.rate);
        else
            caller.invoke(c.operation, 0.1f);
        EXPECT_TRUE(loggedContains(c.expectedLog)) << ::testing::PrintToString(logged);
        step(30);
        EXPECT_EQ(static_cast<int>(caller.fired.size()), c.expectedCalls);
        // Holds for the repeating calls with a bad rate too: they fall back to a single call,
        // which has fired by now.
        EXPECT_FALSE(caller.isInvoking());
        world.destroyImmediate(caller.gameObject());
    }
}

TEST_F(DelayedCallTest, AnExceptionInACallIsLoggedAndTheRepetitionGoesOn) {
    Caller& caller = addCaller();
    caller.invokeRepeating("boom", 0.1f, 0.1f);
    step(12);
    // The second entry shows that the throw at frame 6 did not end the repetition.
    EXPECT_THAT(caller.fired, ElementsAre("boom@6", "boom@12"));
    EXPECT_TRUE(loggedContains("Exception in delayed call Caller.boom on Caller: delayed call broke"));
}

TEST_F(DelayedCallTest, AMethodNamesItsOperationThroughTheTypesTable) {
    Caller& caller = addCaller();
    caller.invoke(&Caller::ping, 0.1f);
    caller.invokeRepeating(&Caller::tick, 0.1f, 0.1f);
    EXPECT_TRUE(caller.isInvoking(&Caller::ping));
    EXPECT_TRUE(caller.isInvoking("tick")) << "the same call as by its bound name";
    step(12);
    caller.cancelInvoke(&Caller::tick);
    EXPECT_FALSE(caller.isInvoking(&Caller::tick));
    step(12);
    // Both calls are due at frame 6 and run in the order they were scheduled; the cancel after
    // frame 12 prevents a tick at 18.
    EXPECT_THAT(caller.fired, ElementsAre("ping@6", "tick@6", "tick@12"));
    EXPECT_THAT(logged, IsEmpty());
}

TEST_F(DelayedCallTest, AMethodThatIsNotBoundIsLoggedAndNothingIsScheduled) {
    Caller& caller = addCaller();
    caller.invoke(&Caller::unbound, 0.1f);
    caller.invokeRepeating(&Caller::unbound, 0.1f, 0.1f);
    EXPECT_FALSE(caller.isInvoking());
    // The whole message is compared, and it must appear twice: once for the single call and once
    // for the repeating one.
    EXPECT_EQ(std::count(logged.begin(), logged.end(),
                         "Caller on Caller: a delayed call names a method that is not one of its bound operations"),
              2);
}

TEST_F(DelayedCallTest, CallsFireInDueOrder) {
    Caller& caller = addCaller();
    caller.invoke("tick", 0.2f);
    caller.invoke("ping", 0.1f);
    caller.invoke("stopTicking", 0.1f);
    step(12);
    // The call scheduled first is due last and runs last. The two due at frame 6 keep the order in
    // which they were scheduled.
    EXPECT_THAT(caller.fired, ElementsAre("ping@6", "stop@6", "tick@12"));
    // stopTicking cancels its own name while running as a single call, and that must not be
    // reported as a problem.
    EXPECT_THAT(logged, IsEmpty());
}

} // namespace
} // namespace wr::test
