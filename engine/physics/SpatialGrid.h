#pragma once

#include "engine/physics/Bounds.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace wr {

// Boxes bucketed by the cubic cells they touch, rebuilt whole on every build(): pairs
// are looked for only among the items of a shared cell, and rays walk the cells they
// cross, nearest first. A box that would touch more than kMaxCellsPerItem cells (a
// floor, a lake) is kept aside and tested against everything, so large items do not
// flood the table. Items are the indices of the span given to build().
class SpatialGrid {
public:
    static constexpr std::int64_t kMaxCellsPerItem = 64;

    void build(std::span<const Bounds> items, float cellSize);

    // Every pair of items whose boxes touch, once each: visit(i, j).
    template <typename F>
    void forEachTouchingPair(F&& visit) const;
    // Every item whose box touches `box`, once each: visit(i).
    template <typename F>
    void forEachTouching(const Bounds& box, F&& visit) const;
    // The items whose cells a ray along the unit `direction` crosses within maxDistance,
    // nearer cells first, each once: visit(i, limit) returns the new limit, the nearest
    // hit so far. The walk ends where the cells ahead lie beyond the limit.
    template <typename F>
    void forEachAlongRay(Vec3 origin, Vec3 direction, float maxDistance, F&& visit) const;

private:
    struct CellCoord {
        std::int32_t x, y, z;
        bool operator==(const CellCoord&) const = default;
    };
    struct CellRange {
        CellCoord lo, hi;
        std::int64_t count() const;
    };
    struct Cell {
        std::uint64_t key;
        std::uint32_t begin, count;
    };

    CellCoord cellOf(Vec3 p) const;
    CellRange rangeOf(const Bounds& box) const;
    static std::uint64_t keyOf(CellCoord c);
    static CellCoord coordOf(std::uint64_t key);
    const Cell* find(CellCoord c) const;
    std::uint32_t nextStamp() const;
    bool visitOnce(std::uint32_t item, std::uint32_t stamp) const;
    // The part [enter, exit] of the ray within `box`, when any.
    static bool clip(const Bounds& box, Vec3 origin, Vec3 direction, float& enter, float& exit);

    float cellSize_ = 1;
    float inverseCell_ = 1;
    std::vector<Bounds> bounds_;
    std::vector<CellRange> ranges_; // the cells each item touches
    std::vector<std::uint8_t> oversizedFlag_;
    std::vector<std::uint32_t> oversized_;
    std::vector<std::uint32_t> cellItems_;  // item indices grouped by cell
    std::vector<Cell> cells_;               // occupied cells
    std::vector<std::uint32_t> table_;      // open addressing: index into cells_ plus one, 0 empty
    std::vector<std::uint32_t> entryCells_; // scratch of build(): the cell of each item's each cell visit
    Bounds extent_{};                       // of the items in cells
    CellRange extentCells_{};
    // Marks items already visited by the current query, so an item in several cells is
    // visited once without a set.
    mutable std::vector<std::uint32_t> stamps_;
    mutable std::uint32_t stamp_ = 0;
};

template <typename F>
void SpatialGrid::forEachTouchingPair(F&& visit) const {
    for (const Cell& cell : cells_) {
        const CellCoord here = coordOf(cell.key);
        const std::uint32_t end = cell.begin + cell.count;
        for (std::uint32_t p = cell.begin; p < end; ++p) {
            const std::uint32_t i = cellItems_[p];
            for (std::uint32_t q = p + 1; q < end; ++q) {
                const std::uint32_t j = cellItems_[q];
                if (!bounds_[i].intersects(bounds_[j])) continue;
                // A pair that shares several cells is reported by the one cell that holds
                // the low corner of their overlap, whose cell is the larger of their low cells.
                const CellCoord a = ranges_[i].lo, b = ranges_[j].lo;
                if (std::max(a.x, b.x) != here.x || std::max(a.y, b.y) != here.y || std::max(a.z, b.z) != here.z)
                    continue;
                visit(i, j);
            }
        }
    }
    for (std::uint32_t big : oversized_)
        for (std::uint32_t k = 0; k < bounds_.size(); ++k) {
            if (k == big || (oversizedFlag_[k] && k < big)) continue;
            if (bounds_[big].intersects(bounds_[k])) visit(big, k);
        }
}

template <typename F>
void SpatialGrid::forEachTouching(const Bounds& box, F&& visit) const {
    for (std::uint32_t big : oversized_)
        if (bounds_[big].intersects(box)) visit(big);
    if (cells_.empty() || !extent_.intersects(box)) return;
    CellRange range = rangeOf(box);
    range.lo = {std::max(range.lo.x, extentCells_.lo.x), std::max(range.lo.y, extentCells_.lo.y),
                std::max(range.lo.z, extentCells_.lo.z)};
    range.hi = {std::min(range.hi.x, extentCells_.hi.x), std::min(range.hi.y, extentCells_.hi.y),
                std::min(range.hi.z, extentCells_.hi.z)};
    if (range.count() > static_cast<std::int64_t>(cells_.size())) {
        // Probing more cells than are occupied costs more than looking at every item.
        for (std::uint32_t k = 0; k < bounds_.size(); ++k)
            if (!oversizedFlag_[k] && bounds_[k].intersects(box)) visit(k);
        return;
    }
    const std::uint32_t stamp = nextStamp();
    for (std::int32_t x = range.lo.x; x <= range.hi.x; ++x)
        for (std::int32_t y = range.lo.y; y <= range.hi.y; ++y)
            for (std::int32_t z = range.lo.z; z <= range.hi.z; ++z) {
                const Cell* cell = find({x, y, z});
                if (!cell) continue;
                for (std::uint32_t p = cell->begin; p < cell->begin + cell->count; ++p) {
                    const std::uint32_t i = cellItems_[p];
                    if (visitOnce(i, stamp) && bounds_[i].intersects(box)) visit(i);
                }
            }
}

template <typename F>
void SpatialGrid::forEachAlongRay(Vec3 origin, Vec3 direction, float maxDistance, F&& visit) const {
    float limit = maxDistance;
    for (std::uint32_t big : oversized_) {
        float enter = 0, exit = limit;
        if (clip(bounds_[big], origin, direction, enter, exit)) limit = visit(big, limit);
    }
    float enter = 0, exit = limit;
    if (cells_.empty() || !clip(extent_, origin, direction, enter, exit)) return;

    const float d[3] = {direction.x, direction.y, direction.z};
    const float o[3] = {origin.x, origin.y, origin.z};
    const CellCoord start = cellOf(origin + direction * enter);
    std::int32_t cell[3] = {start.x, start.y, start.z};
    const std::int32_t lo[3] = {extentCells_.lo.x, extentCells_.lo.y, extentCells_.lo.z};
    const std::int32_t hi[3] = {extentCells_.hi.x, extentCells_.hi.y, extentCells_.hi.z};
    std::int32_t step[3];
    float next[3], delta[3]; // ray distance to the next cell wall on each axis, and between walls
    for (int a = 0; a < 3; ++a) {
        cell[a] = std::clamp(cell[a], lo[a], hi[a]);
        if (d[a] > 0) {
            step[a] = 1;
            next[a] = (static_cast<float>(cell[a] + 1) * cellSize_ - o[a]) / d[a];
            delta[a] = cellSize_ / d[a];
        } else if (d[a] < 0) {
            step[a] = -1;
            next[a] = (static_cast<float>(cell[a]) * cellSize_ - o[a]) / d[a];
            delta[a] = -cellSize_ / d[a];
        } else {
            step[a] = 0;
            next[a] = delta[a] = std::numeric_limits<float>::infinity();
        }
    }
    const std::uint32_t stamp = nextStamp();
    for (;;) {
        if (const Cell* c = find({cell[0], cell[1], cell[2]}))
            for (std::uint32_t p = c->begin; p < c->begin + c->count; ++p) {
                const std::uint32_t i = cellItems_[p];
                if (visitOnce(i, stamp)) limit = visit(i, limit);
            }
        const int a = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        // Items not met so far lie wholly beyond this cell, so no hit among them can be
        // nearer than its far wall.
        if (next[a] >= limit || next[a] > exit) return;
        cell[a] += step[a];
        if (cell[a] < lo[a] || cell[a] > hi[a]) return;
        next[a] += delta[a];
    }
}

} // namespace wr
