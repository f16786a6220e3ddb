#include "engine/core/FramePacer.h"

#include <thread>

namespace wr {

FramePacer::FramePacer(double maxFramesPerSecond, Now now, Sleep sleep)
    : frame_(maxFramesPerSecond > 0
                 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / maxFramesPerSecond))
                 : Clock::duration::zero()),
      now_(std::move(now)), sleep_(std::move(sleep)) {
    frameStart_ = previousEnd_ = now_();
}

double FramePacer::endFrame() {
    const Clock::time_point due = frameStart_ + frame_;
    if (const Clock::time_point t = now_(); t < due) {
        sleep_(due - t);
        // The next frame is due a cap after this one was due, not after the sleep ended:
        // sleeps overshoot by a fraction of a millisecond, and counting from their end
        // lets every frame lose that much (59.6 instead of 60 frames a second).
        frameStart_ = due;
    } else {
        // A late frame starts a new beat, so the ones after it do not rush to make up.
        frameStart_ = t;
    }
    const Clock::time_point end = now_();
    const double seconds = std::chrono::duration<double>(end - previousEnd_).count();
    previousEnd_ = end;
    return seconds;
}

void FramePacer::defaultSleep(Clock::duration d) { std::this_thread::sleep_for(d); }

} // namespace wr
