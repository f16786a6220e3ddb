/*
 * Does axis-aligned box arithmetic on a stored centre and half size. Work that needs corners
 * derives them through min() and max(), and results built from corners go back through fromMinMax,
 * which keeps the extents non-negative. The overlap test works directly on centres and extents.
 */
#include "engine/physics/Bounds.h"

#include <algorithm>
#include <utility>

namespace wr {

Vec3 componentMin(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 componentMax(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The corners may come in any order: x values 4 and 0 are sorted to 0 and 4, giving centre 2 and
// extent 2.
Bounds Bounds::fromMinMax(Vec3 min, Vec3 max) {
    const Vec3 lo = componentMin(min, max);
    const Vec3 hi = componentMax(min, max);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds Bounds::fromCenterSize(Vec3 center, Vec3 size) {
    return {center, {std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, std::abs(size.z) * 0.5f}};
}

bool Bounds::contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::abs(center.y - o.center.y) <= extents.y + o.extents.y &&
           std::abs(center.z - o.center.z) <= extents.z + o.extents.z;
}

Vec3 Bounds::closestPoint(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

void Bounds::encapsulate(Vec3 point) { *this = fromMinMax(componentMin(min(), point), componentMax(max(), point)); }

void Bounds::encapsulate(const Bounds& other) {
    *this = fromMinMax(componentMin(min(), other.min()), componentMax(max(), other.max()));
}

// Both distances are read as well as written, so the caller sets the starting range. When this
// returns false they may already be partly narrowed.
bool clipRay(const Bounds& box, Vec3 origin, Vec3 direction, float& enter, float& exit) {
    const Vec3 lo = box.min(), hi = box.max();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        // Dividing by zero here could give NaN for an origin lying on a face.
        if (d[a] == 0) {
            if (o[a] < l[a] || o[a] > h[a]) return false;
            continue;
        }
        float t1 = (l[a] - o[a]) / d[a], t2 = (h[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    return true;
}

} // namespace wr
