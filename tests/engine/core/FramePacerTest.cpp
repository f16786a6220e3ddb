#include "engine/core/FramePacer.h"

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

    FramePacer pacer(double fps) {
        return FramePacer(
            fps, [this] { return now; },
            [this](Clock::duration d) {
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
    EXPECT_NEAR(pacer.endFrame(), 0.035, 1e-9);
    EXPECT_TRUE(clock.sleeps.empty());
    // The next frame still gets its full 20 ms, not 5.
    clock.now += 2ms;
    EXPECT_NEAR(pacer.endFrame(), 0.020, 1e-9);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], 18ms);
}

// Real sleeps wake a little late; the schedule must not take the lateness over into the
// next frame, or the rate settles below the cap.
TEST(FramePacer, OversleepingDoesNotSlowTheRateBelowTheCap) {
    struct Case {
        double fps;
        Clock::duration work, oversleep;
    };
    for (const Case c : {Case{60, 2ms, 100us}, Case{60, 10ms, 1ms}, Case{50, 0ms, 3ms}, Case{144, 1ms, 50us}}) {
        FakeClock clock;
        FramePacer pacer(
            c.fps, [&] { return clock.now; }, [&](Clock::duration d) { clock.now += d + c.oversleep; });
        const Clock::time_point start = clock.now;
        const int frames = 600;
        double total = 0;
        for (int i = 0; i < frames; ++i) {
            clock.now += c.work;
            total += pacer.endFrame();
        }
        // Every frame ends one oversleep after its slot: 600 frames take 600 slots and one
        // oversleep, not 600 of each.
        const double expected = frames / c.fps + std::chrono::duration<double>(c.oversleep).count();
        EXPECT_NEAR(std::chrono::duration<double>(clock.now - start).count(), expected, 1e-6) << c.fps;
        EXPECT_NEAR(total, expected, 1e-6) << c.fps;
    }
}

TEST(FramePacer, ALateFrameStartsANewBeat) {
    FakeClock clock;
    FramePacer pacer = clock.pacer(50);
    std::vector<double> ends;
    const Clock::time_point start = clock.now;
    // On time, on time, 30 ms of work (late), on time: the last two are due 20 ms apart
    // from the late one's end.
    for (auto work : {5ms, 5ms, 30ms, 5ms, 5ms}) {
        clock.now += work;
        pacer.endFrame();
        ends.push_back(std::chrono::duration<double>(clock.now - start).count());
    }
    const std::vector<double> expected{0.020, 0.040, 0.070, 0.090, 0.110};
    ASSERT_EQ(ends.size(), expected.size());
    for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i], expected[i], 1e-9) << i;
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
