/*
 * Draws numbers, points and rotations from one engine, so a result depends on the seed and on the
 * draws before it; an added or reordered call can shift what follows.
 */
#include "engine/base/Random.h"

#include <numbers>

namespace wr {

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(engine_);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    // uniform_real_distribution excludes its upper end; nextafter puts it back in.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, max + 1.0f));
    const float v = dist(engine_);
    return v > max ? max : v;
}

Vec3 Random::insideUnitSphere() {
    // Points of the cube that fall outside the ball are thrown away, which keeps the rest evenly
    // spread; about 52% pass, so the number of draws varies.
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.lengthSquared() <= 1.0f) return p;
    }
}

Quat Random::rotation() {
    // Shoemake's uniform sampling of unit quaternions.
    const float u1 = range(0.0f, 1.0f), u2 = range(0.0f, 1.0f), u3 = range(0.0f, 1.0f);
    constexpr float tau = 2.0f * std::numbers::pi_v<float>;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(tau * u2), a * std::cos(tau * u2), b * std::sin(tau * u3), b * std::cos(tau * u3)};
}

} // namespace wr
