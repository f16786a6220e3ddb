#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <random>

namespace wr {

// The one random source of a run. Seeded from the command line so a headless run
// replays exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }

    // [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // [min, max], both ends included.
    float range(float min, float max);
    float value() { return range(0.0f, 1.0f); }
    Vec3 insideUnitSphere();
    Quat rotation();

private:
    std::mt19937_64 engine_;
};

} // namespace wr
