#pragma once

#include <cstdint>
#include <limits>

namespace wr {

// The cells of a square or cubic grid that a ray crosses, nearest first (Amanatides and
// Woo's walk), on the first N axes. Coordinates are the grid's own: cell k on an axis spans
// [k, k + 1) times the cell size. The broad phase walks its cells in three dimensions, the
// ground its posts' cells in two.
template <int N>
class CellWalk {
public:
    // `origin` and the unit `direction` on the walked axes; `start` is the cell the walk
    // begins in, which need not hold the origin (a ray clipped to the grid first).
    CellWalk(const float (&origin)[N], const float (&direction)[N], const std::int32_t (&start)[N], float cellSize) {
        for (int a = 0; a < N; ++a) {
            cell_[a] = start[a];
            if (direction[a] > 0) {
                step_[a] = 1;
                next_[a] = (static_cast<float>(start[a] + 1) * cellSize - origin[a]) / direction[a];
                delta_[a] = cellSize / direction[a];
            } else if (direction[a] < 0) {
                step_[a] = -1;
                next_[a] = (static_cast<float>(start[a]) * cellSize - origin[a]) / direction[a];
                delta_[a] = -cellSize / direction[a];
            } else {
                step_[a] = 0;
                next_[a] = delta_[a] = std::numeric_limits<float>::infinity();
            }
        }
    }

    std::int32_t cell(int axis) const { return cell_[axis]; }
    // The axis whose cell wall the ray meets next (of walls met at once, the last axis's),
    // and the ray distance to that wall: where the current cell ends.
    int nextAxis() const {
        int best = 0;
        for (int a = 1; a < N; ++a)
            if (next_[a] <= next_[best]) best = a;
        return best;
    }
    float exitDistance() const { return next_[nextAxis()]; }
    // Into the next cell along `axis` (from nextAxis()).
    void advance(int axis) {
        cell_[axis] += step_[axis];
        next_[axis] += delta_[axis];
    }

private:
    std::int32_t cell_[N];
    std::int32_t step_[N];
    float next_[N];  // ray distance to the next cell wall on each axis
    float delta_[N]; // and between walls
};

} // namespace wr
