#pragma once

#include "engine/base/Math.h"

namespace wr {

// Turning about the vertical axis with directions rather than angles: no Euler angles and
// no arc tangent, which agents and animals would otherwise pay every frame. A heading is
// the horizontal part of a direction; yaw rotations are pure turns about world up.

// The yaw rotation that faces along `heading` (its vertical part ignored); identity when
// it has no horizontal part.
Quat yawFacing(Vec3 heading);

// The largest turn of one step, with its cosine and sine worked out once: a turner keeps
// it while its speed and the frame's length stay the same.
struct TurnStep {
    explicit TurnStep(float maxDegrees);
    float degrees, cos, sin;
};

// `current`'s heading turned towards `heading` by at most `maxDegrees` (the shorter way
// round), as a yaw rotation: tilt and roll are dropped. A `heading` without a horizontal
// part leaves the heading as it is.
Quat turnTowards(const Quat& current, Vec3 heading, float maxDegrees);
Quat turnTowards(const Quat& current, Vec3 heading, const TurnStep& step);

// True when `current` is a pure yaw rotation that already faces along `heading`'s
// horizontal part to within rounding, so turning it towards `heading` would give it back:
// a walker on a straight line can leave its rotation alone instead of rewriting it (and
// everything below it) every frame.
bool facesAlong(const Quat& current, Vec3 heading);

// `current`'s heading turned by `degrees` (positive turns right, seen from above), as a
// yaw rotation.
Quat turnBy(const Quat& current, float degrees);

} // namespace wr
