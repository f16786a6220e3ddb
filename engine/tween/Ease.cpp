/*
 * Turns linear progress into eased progress with closed formulas, one switch case per curve and no
 * state between calls. An Out curve is its In curve turned about the centre, and the two halves of
 * an InOut curve meet at 0.5. The caller scales the result by the distance to travel, so values
 * below 0 or above 1 are valid results.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wr {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual back overshoot, about 10% past the end; the in-out form scales it so the
// overshoot of each half matches.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float cube(float v) { return v * v * v; }

} // namespace

float ease(Ease curve, float t) {
    // Keeps 1 - t from going negative, which pow in the spring curve would turn into NaN.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        // Both halves give 0.5 at t = 0.5, so nothing jumps there; at 0.75 the second gives 1 -
        // 0.5 * 0.5 / 2 = 0.875.
        return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic:
        return cube(t);
    case Ease::OutCubic:
        return 1 - cube(1 - t);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * cube(t) : 1 - cube(2 - 2 * t) / 2;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(t * kPi)) / 2;
    case Ease::InBack:
        return (kBack + 1) * cube(t) - kBack * t * t;
    case Ease::OutBack:
        return 1 + (kBack + 1) * cube(t - 1) + kBack * (t - 1) * (t - 1);
    case Ease::InOutBack: {
        const float u = 2 * t;
        if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        const float v = u - 2;
        return (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
    }
    // The exponential curves never reach their ends by formula, so the ends are pinned.
    case Ease::InExpo:
        return t == 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo:
        return t == 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::Spring:
        return (std::sin(t * kPi * (0.2f + 2.5f * cube(t))) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    }
    // Reached only by a value that names no curve; it gets linear progress.
    return t;
}

} // namespace wr
