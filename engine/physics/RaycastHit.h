#pragma once

#include "engine/base/Math.h"

namespace wr {

class Collider;

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};      // of the surface hit, pointing out of it
    float distance = 0; // from the ray's origin to `point`
    // Valid for the frame of the query; hold a Ref to keep it longer.
    Collider* collider = nullptr;
};

} // namespace wr
