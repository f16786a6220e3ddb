#pragma once

#include <chrono>
#include <functional>

namespace wr {

// Holds the frame rate at a cap. With vsync the swap already waits for the display and the
// pacer only tops up when the display is faster than the cap; without it, it sleeps out
// the rest of each frame. Frames are due one cap apart, counted from when the previous one
// was due, so late wake-ups do not add up; a frame that ran late is not made up for by
// shorter ones.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Sleep = std::function<void(Clock::duration)>;
    using Now = std::function<Clock::time_point()>;

    // A cap of 0 or less means none.
    explicit FramePacer(double maxFramesPerSecond, Now now = Clock::now, Sleep sleep = defaultSleep);

    // At the end of each frame: waits as the cap asks and returns the seconds since the
    // previous call (the first call counts from construction).
    double endFrame();

    static void defaultSleep(Clock::duration d);

private:
    Clock::duration frame_;
    Now now_;
    Sleep sleep_;
    Clock::time_point frameStart_;
    Clock::time_point previousEnd_;
};

} // namespace wr
