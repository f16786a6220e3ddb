/*
 * Drives tweens frame by frame at a fixed step and checks where the object stands and when
 * completion is called. The fixture owns a world, takes the Tweens module from it, and gives each
 * test a box to move and a capture of the log. Tests start a tween, run a counted number of frames
 * and compare, so durations are chosen to come out as known frame counts: 1 s is 60 frames, 0.5 s
 * is 30. The cases go from timing, easing and loops to cancelling, destroyed targets and callbacks
 * that throw.
 */
#include "engine/tween/Tweens.h"
#include "engine/core/World.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace wr {
namespace {

constexpr double kFrame = 1.0 / 60;

class TweensTest : public ::testing::Test {
protected:
    void frames(int count) { test::runFrames(world, count, kFrame); }

    World world;
    // A reference into world, so world must stay declared above it, as it must for box and the log
    // capture.
    Tweens& tweens = world.module<Tweens>();
    GameObject& box = world.createObject("Box");
    test::LogCapture logged{world};
};

TEST_F(TweensTest, DurationCountsScaledTime) {
    struct Case {
        float timeScale;
        float duration;
        int framesToFinish; // 0: never
    };
    // Frames to finish are duration / time scale × 60: 0.5 s at a scale of 0.01 takes 50 s, or
    // 3000 frames.
    for (Case c : {Case{1, 1.0f, 60}, Case{0.01f, 0.5f, 3000}, Case{1, 0.5f, 30}, Case{0, 0.5f, 0}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + ", " + std::to_string(c.duration) + " s");
        box.transform().setLocalPosition({});
        world.time().setTimeScale(c.timeScale);
        int completions = 0;
        const TweenId id = tweens.moveLocal(box, {10, 0, 0}, c.duration).setOnComplete([&] { ++completions; });

        // Stops one frame short of the end, to show that the tween is neither early nor, after one
        // more frame, late. The frozen case runs 5000 frames instead.
        frames(c.framesToFinish ? c.framesToFinish - 1 : 5000);
        EXPECT_TRUE(tweens.isTweening(id));
        EXPECT_EQ(completions, 0);
        EXPECT_LT(box.transform().localPosition().x, 10);
        if (c.framesToFinish == 0) {
            EXPECT_EQ(box.transform().localPosition().x, 0) << "a time scale of 0 freezes the tween";
            // A frozen tween does not end by itself, so it is removed before the loop goes on.
            tweens.cancel(id);
            continue;
        }
        // One frame before the end the default linear curve stands at 59/60 or 29/30 of the way,
        // about 9.83 or 9.67.
        EXPECT_GT(box.transform().localPosition().x, 9.5f);
        frames(1);
        EXPECT_FALSE(tweens.isTweening(id));
        EXPECT_EQ(completions, 1);
        // Exact equality is meant: the last frame must land on the target without rounding error.
        EXPECT_EQ(box.transform().localPosition(), (Vec3{10, 0, 0}));
    }
}

TEST_F(TweensTest, AFrozenTweenResumesWhenTimeRuns) {
    world.time().setTimeScale(0);
    tweens.scale(box, {2, 2, 2}, 0.5f);
    frames(100);
    EXPECT_EQ(box.transform().localScale(), Vec3::one());
    world.time().setTimeScale(1);
    // 15 of the 30 frames put the scale halfway from 1 to 2, so the 100 frozen frames have used up
    // nothing of the duration.
    frames(15);
    EXPECT_NEAR(box.transform().localScale().x, 1.5f, 1e-5);
    frames(15);
    EXPECT_EQ(box.transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, ProgressFollowsTheEasing) {
    struct Case {
        Ease curve;
        float halfway;
    };
    for (Case c : {Case{Ease::Linear, 5}, Case{Ease::OutQuad, 7.5f}, Case{Ease::InCubic, 1.25f}}) {
        box.transform().setLocalPosition({});
        tweens.moveLocalX(box, 10, 1).setEase(c.curve);
        frames(30);
        EXPECT_NEAR(box.transform().localPosition().x, c.halfway, 1e-4);
        // Finishes the tween, so that it does not pull on the same axis as the next case.
        frames(30);
    }
}

TEST_F(TweensTest, ADelayedTweenReadsItsStartWhenTheDelayEnds) {
    box.transform().setLocalPosition({0, 0, 0});
    tweens.moveLocalX(box, 10, 1).setDelay(0.5f);
    // The delay ends at frame 30 with the box at 2. Halfway from there to 10 is 6; a start read
    // when the tween was created would give 5 instead.
    box.transform().setLocalPosition({2, 0, 0}); // set after starting, as an enable handler places its object
    frames(30);
    EXPECT_EQ(box.transform().localPosition().x, 2);
    frames(30);
    EXPECT_NEAR(box.transform().localPosition().x, 6, 1e-4);
    // Delay and duration make 30 + 60 = 90 frames in all, and this stops at 89.
    frames(29);
    EXPECT_TRUE(tweens.isTweening(box));
    frames(1);
    EXPECT_FALSE(tweens.isTweening(box));
    EXPECT_EQ(box.transform().localPosition().x, 10);
}

TEST_F(TweensTest, LoopCountsLegs) {
    enum Mode { Restart, PingPong };
    struct Case {
        Mode mode;
        int count;
        int legs;
        float endX;
    };
    // Each leg is 0.5 s = 30 frames, from 0 to 8.
    for (Case c : {Case{PingPong, 1, 2, 0}, Case{PingPong, 2, 4, 0}, Case{Restart, 1, 1, 8}, Case{Restart, 3, 3, 8}}) {
        SCOPED_TRACE(std::string(c.mode == PingPong ? "ping-pong " : "loops ") + std::to_string(c.count));
        box.transform().setLocalPosition({});
        int completedOnFrame = 0;
        int frame = 0;
        TweenHandle handle = tweens.moveLocalX(box, 8, 0.5f).setOnComplete([&] {
            // Frames are counted from 1, so 0 can stand for "not completed yet".
            EXPECT_EQ(completedOnFrame, 0) << "completes once";
            completedOnFrame = frame;
        });
        if (c.mode == PingPong)
            handle.setPingPong(c.count);
        else
            handle.setLoops(c.count);

        // Holds the start position, so that x[n] is the position after frame n.
        std::vector<float> x{0};
        // Runs 60 frames past the expected end, to catch a second completion or a box that moves
        // on.
        for (frame = 1; frame <= 30 * c.legs + 60; ++frame) {
            world.frame(kFrame);
            x.push_back(box.transform().localPosition().x);
        }
        EXPECT_EQ(completedOnFrame, 30 * c.legs);
        EXPECT_EQ(x[30], 8) << "end of the first leg";
        if (c.legs > 1) {
            // Both modes pass 4 here, one going down from 8 and the other going up from 0, so
            // x[60] is what tells them apart.
            EXPECT_NEAR(x[45], 4, 1e-4) << "halfway through the second leg";
            EXPECT_EQ(x[60], c.mode == PingPong ? 0 : 8) << "end of the second leg";
        }
        if (c.mode == Restart && c.legs > 1) {
            EXPECT_NEAR(x[31], 8.0f / 30, 1e-4) << "a new run starts from the start";
        }
        EXPECT_EQ(x.back(), c.endX);
        EXPECT_EQ(x[30 * c.legs], c.endX);
    }
}

TEST_F(TweensTest, ThePingPongWayBackRetracesTheEasedWayThere) {
    tweens.moveLocalX(box, 10, 1).setEase(Ease::InQuad).setPingPong(1);
    frames(15);
    const float out = box.transform().localPosition().x;
    // Frame 105 is 45 frames into the way back, 15 before its end, and so mirrors frame 15, where
    // InQuad gives 10 × 0.25² = 0.625. Easing the return as a movement of its own would give
    // 4.375.
    frames(90);
    EXPECT_NEAR(box.transform().localPosition().x, out, 1e-4);
}

TEST_F(TweensTest, AForeverLoopRunsUntilCancelled) {
    int completions = 0;
    const TweenId id =
        tweens.scale(box, {0.8f, 0.8f, 0.8f}, 0.1f).setPingPong(kTweenForever).setOnComplete([&] { ++completions; });
    // A leg is 6 frames, so this covers 50 full round trips without a completion.
    frames(600);
    EXPECT_TRUE(tweens.isTweening(id));
    tweens.cancel(id);
    frames(1);
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, CancellingAnObjectEndsOnlyItsTweensWithoutCompleting) {
    GameObject& other = world.createObject("Other");
    int completions = 0;
    auto count = [&] { ++completions; };
    tweens.moveLocal(box, {4, 4, 4}, 1).setOnComplete(count);
    tweens.scale(box, {3, 3, 3}, 1).setOnComplete(count);
    const TweenId kept = tweens.moveLocalY(other, 4, 1).setOnComplete(count);
    frames(30);
    const Vec3 position = box.transform().localPosition();
    const Vec3 size = box.transform().localScale();

    // Cancelling by object takes both the move and the scale. The single completion counted at the
    // end comes from the tween on the other object.
    tweens.cancel(box);
    EXPECT_FALSE(tweens.isTweening(box));
    EXPECT_TRUE(tweens.isTweening(kept));
    frames(60);
    EXPECT_EQ(box.transform().localPosition(), position) << "cancelled tweens stop where they stand";
    EXPECT_EQ(box.transform().localScale(), size);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other.transform().localPosition().y, 4);
}

TEST_F(TweensTest, AOneAxisMoveLeavesTheOtherAxes) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, and the pointer to
        // member beside it names the axis that the function moves.
        TweenHandle (*move)(Tweens&, GameObject&);
        float Vec3::*axis;
    };
    const Case cases[] = {{"x", [](Tweens& t, GameObject& o) { return t.moveLocalX(o, 10, 1); }, &Vec3::x},
                          {"y", [](Tweens& t, GameObject& o) { return t.moveLocalY(o, 10, 1); }, &Vec3::y},
                          {"z", [](Tweens& t, GameObject& o) { return t.moveLocalZ(o, 10, 1); }, &Vec3::z}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = box.transform();
        t.setLocalPosition({1, 2, 3});
        c.move(tweens, box);
        Vec3 expected{1, 2, 3};
        for (int i = 0; i < 60; ++i) {
            // Game code moving the other axes meanwhile keeps its changes.
            expected = expected + Vec3{0.5f, 0.5f, 0.5f};
            Vec3 position = expected;
            // The tweened axis is copied from the transform, so only the other two are moved by
            // hand. With x tweened the box ends at (10, 32, 33); a tween that wrote its whole
            // start vector back would undo the 0.5 steps.
            position.*c.axis = t.localPosition().*c.axis;
            t.setLocalPosition(position);
            world.frame(kFrame);
        }
        expected.*c.axis = 10;
        EXPECT_EQ(t.localPosition(), expected);
    }
}

TEST_F(TweensTest, ADestroyedTargetEndsItsTweensQuietly) {
    int completions = 0;
    tweens.moveLocal(box, {5, 5, 5}, 1).setOnComplete([&] { ++completions; });
    float last = -1;
    // The first argument makes box the owner of this tween, so it ends with the box although it
    // never touches the transform.
    tweens.value(&box, 0, 1, 1, [&](float v) { last = v; }).setOnComplete([&] { ++completions; });
    frames(10);
    world.destroy(box);
    frames(100);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
    // After 10 of 60 frames the value is about 0.17, and it must not climb further once the owner
    // is gone.
    EXPECT_LT(last, 0.5f);
}

TEST_F(TweensTest, AValueTweenReportsEveryFrameAndEndsOnItsTarget) {
    std::vector<float> seen;
    tweens.value(nullptr, 10, 20, 0.1f, [&](float v) { seen.push_back(v); }).setEase(Ease::Linear);
    frames(10);
    // 0.1 s is 6 frames. The first report comes after a frame of progress, 10 + 10/6, and the 4
    // extra frames add none.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen[0], 10 + 10.0f / 6, 1e-4);
    EXPECT_EQ(seen.back(), 20);
}

TEST_F(TweensTest, AnOwnerlessValueTweenOutlivesTheSceneObjects) {
    float last = 0;
    tweens.value(nullptr, 0, 1, 1, [&](float v) { last = v; });
    world.destroy(box);
    frames(60);
    EXPECT_EQ(last, 1);
}

TEST_F(TweensTest, ATweenStartedOnCompletionBeginsTheNextFrame) {
    tweens.moveLocalX(box, 3, 0.5f).setOnComplete([&] {
        tweens.moveLocalX(box, 0, 0.5f).setOnComplete([&] { box.name = "done"; });
    });
    frames(30);
    EXPECT_EQ(box.transform().localPosition().x, 3);
    // The second tween has had 15 of its 30 frames, so 3 is down to 1.5. Had it already advanced
    // on the frame that completed the first, it would be one frame further, at 1.4.
    frames(15);
    EXPECT_NEAR(box.transform().localPosition().x, 1.5f, 1e-4);
    frames(15);
    EXPECT_EQ(box.transform().localPosition().x, 0);
    EXPECT_EQ(box.name, "done");
}

// Starts a tween and a wait of the same length from one routine, so that both begin on the same
// frame and their ends can be compared.
class WaitProbe final : public Component {
public:
    float seconds = 0;
    bool waited = false;

private:
    void start() override { startRoutine(wait()); }
    Routine wait() {
        world().module<Tweens>().scale(gameObject(), {2, 2, 2}, seconds);
        co_await WaitSeconds{seconds};
        waited = true;
    }
};

TEST_F(TweensTest, ATweenEndsOnTheFrameAWaitOfTheSameLengthEnds) {
    world.beginBuild();
    GameObject& pulse = world.createObject("Pulse");
    auto& probe = pulse.addComponent<WaitProbe>();
    // Set before endBuild, so the value is in place when the routine starts and reads it.
    probe.seconds = 0.02f;
    world.endBuild();
    // The limit of 10 keeps a wait that never ends from hanging the test.
    for (int i = 0; i < 10 && !probe.waited; ++i) {
        // Quarter frames are 1/240 s, so 0.02 s is 4.8 of them and the end falls between two
        // steps. Tween and wait must round this the same way on each frame.
        world.frame(kFrame / 4);
        EXPECT_EQ(probe.waited, !tweens.isTweening(pulse)) << "frame " << i;
    }
    EXPECT_TRUE(probe.waited);
    EXPECT_EQ(pulse.transform().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweensTest, BadTimesAreLoggedAndTreatedAsZero) {
    // Both bad times count as 0, so a single frame finishes the move. The duration is reported
    // before the delay, as the ordered match below requires.
    tweens.moveLocalX(box, 5, -1).setDelay(-2);
    EXPECT_THAT(logged.lines, ::testing::ElementsAre(::testing::HasSubstr("Negative tween duration -1"),
                                                     ::testing::HasSubstr("Negative tween delay -2")));
    frames(1);
    EXPECT_EQ(box.transform().localPosition().x, 5);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, AThrowingCallbackIsLoggedAndTheOthersRun) {
    tweens.moveLocalX(box, 1, 0.1f).setOnComplete([] { throw std::runtime_error("boom"); });
    bool secondDone = false;
    // Has the same length as the throwing one and was started after it, so both complete on frame
    // 6 and the exception must not stop this callback.
    tweens.moveLocalY(box, 1, 0.1f).setOnComplete([&] { secondDone = true; });
    frames(6);
    EXPECT_TRUE(secondDone);
    // The log line has to name the kind of callback, the object and the text of the exception, or
    // the fault could not be traced from the log.
    EXPECT_THAT(logged.lines,
                ::testing::Contains(::testing::AllOf(::testing::HasSubstr("on-complete"), ::testing::HasSubstr("Box"),
                                                     ::testing::HasSubstr("boom"))));
}

} // namespace
} // namespace wr
