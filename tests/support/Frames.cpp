/*
 * Advances a World in fixed steps for tests: by frame count, by game time or until a condition
 * holds.
 */
#include "tests/support/Frames.h"

#include "engine/core/World.h"

namespace wr::test {

void runFrames(World& world, int count, double seconds) {
    for (int i = 0; i < count; ++i) world.frame(seconds);
}

void runFor(World& world, double seconds, double step) {
    // The margin keeps rounding in the summed steps from adding an extra frame.
    for (double t = 0; t < seconds - 1e-9; t += step) world.frame(step);
}

bool runUntil(World& world, const std::function<bool()>& done, double limit, double seconds) {
    for (double t = 0; t < limit; t += seconds) {
        if (done()) return true;
        world.frame(seconds);
    }
    // The last frame may have met the condition.
    return done();
}

} // namespace wr::test
