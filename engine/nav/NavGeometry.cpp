#include "engine/nav/NavGeometry.h"

#include <algorithm>

namespace wr {

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c, bool walkable) {
    // A zero scale or a collapsed shape gives slivers that voxelize to nothing useful.
    if (!finite(a) || !finite(b) || !finite(c) || cross(b - a, c - a).lengthSquared() <= 1e-12f) return;
    for (Vec3 v : {a, b, c}) {
        if (corners_.empty()) min_ = max_ = v;
        min_ = {std::min(min_.x, v.x), std::min(min_.y, v.y), std::min(min_.z, v.z)};
        max_ = {std::max(max_.x, v.x), std::max(max_.y, v.y), std::max(max_.z, v.z)};
        corners_.insert(corners_.end(), {v.x, v.y, v.z});
    }
    walkable_.push_back(walkable ? 1 : 0);
    if (walkable) ++walkableCount_;
}

} // namespace wr
