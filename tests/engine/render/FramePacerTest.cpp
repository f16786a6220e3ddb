/*
 * Runs the frame pacer on an injected clock and sleep function, so frame lengths and sleeps can be
 * checked without real waiting. Each test moves the clock by a frame's work, ends the frame, then
 * compares the returned seconds with the recorded sleeps.
 */
#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace wr {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A clock that only moves when the pacer sleeps or a frame "works".
struct FakeClock {
    Clock::time_point now{};
    std::vector<Clock::duration> sleeps;

    // Both lambdas capture this, so the FakeClock must outlive the pacer and stay where it is.
    FramePacer pacer(double fps) {
        return FramePacer(fps, [this] { return now; }, [this](Clock::duration d) {
            sleeps.push_back(d);
            now += d;
        });
    }
};

TEST(FramePacer, SleepsOutTheRestOfAShortFrame) {
    FakeClock clock;
    FramePacer pacer = clock.pacer(50); // 20 ms frames
    clock.now += 5ms;
    const double seconds = pacer.endFrame();
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], 15ms);
    EXPECT_NEAR(seconds, 0.020, 1e-9);
}

TEST(FramePacer, ALateFrameIsNotSleptAndNotMadeUpAfterwards) {
    FakeClock clock;
    FramePacer pacer = clock.pacer(50);
    clock.now += 35ms;
    // On a fixed 20 ms grid the following frame would be due at 40 ms, only 5 ms after this one
    // ends at 35.
    EXPECT_NEAR(pacer.endFrame(), 0.035, 1e-9);
    EXPECT_TRUE(clock.sleeps.empty());
    // The next frame still gets its full 20 ms, not 5.
    clock.now += 2ms;
    EXPECT_NEAR(pacer.endFrame(), 0.020, 1e-9);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], 18ms);
}

TEST(FramePacer, ACapOfZeroNeverSleeps) {
    FakeClock clock;
    FramePacer pacer = clock.pacer(0);
    for (int i = 0; i < 3; ++i) {
        clock.now += 1ms;
        EXPECT_NEAR(pacer.endFrame(), 0.001, 1e-9);
    }
    EXPECT_TRUE(clock.sleeps.empty());
}

} // namespace
} // namespace wr
