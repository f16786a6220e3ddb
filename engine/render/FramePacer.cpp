#include "engine/render/FramePacer.h"

#include <thread>

namespace wr {

FramePacer::FramePacer(double maxFramesPerSecond, Now now, Sleep sleep)
    : frame_(maxFramesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / maxFramesPerSecond))
                                    : Clock::duration::zero()),
      now_(std::move(now)), sleep_(std::move(sleep)) {
    frameStart_ = previousEnd_ = now_();
}

double FramePacer::endFrame() {
    const Clock::time_point due = frameStart_ + frame_;
    if (const Clock::time_point t = now_(); t < due) sleep_(due - t);
    const Clock::time_point end = now_();
    // The next frame is due a cap after this one ends, not after this one was due, so a
    // slow frame does not make the next ones rush.
    frameStart_ = end;
    const double seconds = std::chrono::duration<double>(end - previousEnd_).count();
    previousEnd_ = end;
    return seconds;
}

void FramePacer::defaultSleep(Clock::duration d) { std::this_thread::sleep_for(d); }

} // namespace wr
