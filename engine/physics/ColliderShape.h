#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Bounds.h"

#include <cstdint>
#include <optional>

namespace wr {

struct Heightfield;

struct ShapeHit {
    float distance = 0;
    Vec3 normal{};
};

// A collider's solid in world space, which every query and contact test works on.
// Spheres and capsules are round: the points within `radius` of the segment a..b (a
// sphere when the ends meet). Boxes are oriented: a centre, three unit axes and the
// half extents along them. A heightfield is the ground under a field's surface, the
// field shifted by `a`, with its bounds as centre and half extents (see HeightfieldShape.h).
struct ColliderShape {
    enum class Kind : std::uint8_t { Round, Box, Heightfield };

    Kind kind = Kind::Round;
    Vec3 a{}, b{}; // round
    float radius = 0;
    Vec3 center{}; // box
    Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    Vec3 halfExtents{};
    const Heightfield* field = nullptr; // heightfield; kept alive by its collider

    bool operator==(const ColliderShape&) const = default;

    static ColliderShape sphere(Vec3 center, float radius);
    static ColliderShape capsule(Vec3 a, Vec3 b, float radius);
    static ColliderShape box(Vec3 center, Quat rotation, Vec3 halfExtents);
    // `lowest` and `highest` are the field's lowest and highest posts.
    static ColliderShape heightfield(const Heightfield* field, Vec3 offset, float lowest, float highest);

    Bounds bounds() const;
    // Points on the surface are inside.
    bool contains(Vec3 point) const;
    // Where a ray along the unit `direction` enters the solid, within maxDistance. A ray
    // that starts inside (or on the surface) does not hit it, as in the mainstream
    // engines, so a camera standing in a trigger volume still sees past it.
    std::optional<ShapeHit> raycast(Vec3 origin, Vec3 direction, float maxDistance) const;
};

// True when the solids share a point; touching surfaces overlap.
bool overlaps(const ColliderShape& s, const ColliderShape& t);

} // namespace wr
