#pragma once

#include "engine/base/Math.h"

#include <vector>

namespace wr {

enum class NavPathStatus {
    Complete, // ends at the requested destination
    Partial,  // the destination is cut off; ends at the nearest reachable point
    Invalid,  // no path: an end is off the mesh, or there is no mesh
};

// A walkable route as straight segments between corners, start and end included.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;

    float length() const {
        float total = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
        return total;
    }
};

} // namespace wr
