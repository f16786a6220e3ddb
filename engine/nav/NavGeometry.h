#pragma once

#include "engine/base/Math.h"

#include <cstddef>
#include <vector>

namespace wr {

// World-space triangles gathered from a scene's sources, the input of a mesh build.
// Walkable triangles are walked on where their slope allows; obstacle triangles only
// block, so the volume they enclose is carved out of whatever lies below.
class NavGeometry {
public:
    // Front faces are clockwise seen from their walkable side (the engine's winding).
    void addTriangle(Vec3 a, Vec3 b, Vec3 c, bool walkable);

    std::size_t triangleCount() const { return walkable_.size(); }
    bool hasWalkable() const { return walkableCount_ > 0; }
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }

    // Nine floats per triangle: x, y, z of its three corners.
    const std::vector<float>& corners() const { return corners_; }
    bool isWalkable(std::size_t triangle) const { return walkable_[triangle] != 0; }

private:
    std::vector<float> corners_;
    std::vector<unsigned char> walkable_;
    std::size_t walkableCount_ = 0;
    Vec3 min_{};
    Vec3 max_{};
};

} // namespace wr
