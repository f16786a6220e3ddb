#include "engine/nav/Heading.h"

#include <cmath>

namespace wr {

namespace {

// Squared horizontal lengths below this have no usable direction.
constexpr float kNoHeading = 1e-12f;

struct Flat {
    float x = 0, z = 1;
};

bool flatten(Vec3 v, Flat& out) {
    const float length2 = v.x * v.x + v.z * v.z;
    if (!(length2 > kNoHeading)) return false;
    const float inverse = 1.0f / std::sqrt(length2);
    out = {v.x * inverse, v.z * inverse};
    return true;
}

// The heading a rotation faces: its forward seen from above. Looking straight up or
// down, forward has no horizontal part and the top of the head points the way instead.
Flat headingOf(const Quat& q) {
    Flat f;
    if (flatten(q * Vec3::forward(), f)) return f;
    if (flatten(q * Vec3::up(), f)) return f;
    return {};
}

// The half-angle form: the turn from world forward (0, 0, 1) to (x, 0, z) is the axis
// forward x heading = (0, x, 0) with w = 1 + forward . heading, normalised.
Quat yawOf(Flat f) {
    const float w = 1.0f + f.z;
    const float length2 = f.x * f.x + w * w;
    if (length2 < kNoHeading) return {0, 1, 0, 0}; // facing straight back
    const float inverse = 1.0f / std::sqrt(length2);
    return {0, f.x * inverse, 0, w * inverse};
}

// The sine of the gap below which a heading counts as faced: about 0.00006 degrees, a
// few float roundings of a direction worked out from positions.
constexpr float kFacedSine = 1e-6f;

// Turned right by an angle given as its cosine and sine.
Flat turned(Flat f, float c, float s) { return {f.x * c + f.z * s, f.z * c - f.x * s}; }

} // namespace

Quat yawFacing(Vec3 heading) {
    Flat f;
    return flatten(heading, f) ? yawOf(f) : Quat::identity();
}

TurnStep::TurnStep(float maxDegrees)
    : degrees(maxDegrees), cos(std::cos(maxDegrees * kDegToRad)), sin(std::sin(maxDegrees * kDegToRad)) {}

Quat turnTowards(const Quat& current, Vec3 heading, float maxDegrees) {
    return turnTowards(current, heading, TurnStep(maxDegrees));
}

Quat turnTowards(const Quat& current, Vec3 heading, const TurnStep& step) {
    const Flat from = headingOf(current);
    Flat to;
    if (!flatten(heading, to)) return yawOf(from);
    if (!(step.degrees < 180.0f)) return yawOf(to);
    if (!(step.degrees > 0)) return yawOf(from);
    const float c = step.cos;
    const float s = step.sin;
    const float cosGap = from.x * to.x + from.z * to.z;
    if (cosGap >= c) return yawOf(to); // within reach this step
    // Positive when the target lies to the right. Straight behind (within rounding) turns
    // right, so the choice does not flicker with the last bit of the input.
    const float sinGap = to.x * from.z - to.z * from.x;
    return yawOf(turned(from, c, sinGap >= -1e-5f ? s : -s));
}

bool facesAlong(const Quat& current, Vec3 heading) {
    if (current.x != 0 || current.z != 0) return false; // tilted or rolled: a turn would level it
    Flat to;
    if (!flatten(heading, to)) return false;
    // A pure yaw (0, y, 0, w) turns forward to (2wy, 0, 1 - 2y²), of unit length as the
    // rotation is: asked every step of every agent, so no general rotation of a vector.
    const Flat from{2 * current.w * current.y, 1 - 2 * current.y * current.y};
    const float cosGap = from.x * to.x + from.z * to.z;
    const float sinGap = to.x * from.z - to.z * from.x;
    return cosGap > 0 && std::abs(sinGap) <= kFacedSine;
}

Quat turnBy(const Quat& current, float degrees) {
    const float r = degrees * kDegToRad;
    return yawOf(turned(headingOf(current), std::cos(r), std::sin(r)));
}

} // namespace wr
