#pragma once

#include "engine/base/Math.h"

namespace wr {

// An axis-aligned box in world space. Brace-initialised from centre and extents; the
// factories take the other common forms.
struct Bounds {
    Vec3 center{};
    Vec3 extents{}; // half the size on each axis, never negative

    static Bounds fromMinMax(Vec3 min, Vec3 max);
    static Bounds fromCenterSize(Vec3 center, Vec3 size);

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    // Points and boxes on the surface count as inside and touching.
    bool contains(Vec3 point) const;
    bool intersects(const Bounds& other) const;
    // The point of the box nearest to `point`: the point itself when it is inside.
    Vec3 closestPoint(Vec3 point) const;
    // Grows just enough to hold the point or the other box.
    void encapsulate(Vec3 point);
    void encapsulate(const Bounds& other);

    constexpr bool operator==(const Bounds&) const = default;
};

// Narrows [enter, exit] to the part of the ray along `direction` (any length; axes it does
// not move along must hold the origin) that lies within the box; false when none does.
bool clipRay(const Bounds& box, Vec3 origin, Vec3 direction, float& enter, float& exit);

Vec3 componentMin(Vec3 a, Vec3 b);
Vec3 componentMax(Vec3 a, Vec3 b);

} // namespace wr
