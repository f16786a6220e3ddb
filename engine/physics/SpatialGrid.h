#pragma once

#include "engine/physics/Bounds.h"
#include "engine/physics/CellWalk.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace wr {

// Boxes bucketed by the cubic cells they touch, kept up to date item by item: each item is
// kept with a box a little larger than it (kMarginOfCell), so a small move costs a test that
// it still fits, and a larger one touches only the cells it leaves and enters; a step costs
// what moved, not what there is. Visitors are handed the items whose kept boxes touch, so
// they test the exact solids themselves. Queries look only
// at the items of the cells they cover, and rays walk the cells they cross, nearest first.
// A box that would touch more than kMaxCellsPerItem cells (an animal's wide trigger, a
// lake) goes to a second grid of cells kCoarseFactor times as wide, so large items do not
// flood the table and are not tested against every query; only one too large for that grid
// too (the ground, a floor) is kept aside and tested against every query. Items are small
// integers chosen by the caller.
class SpatialGrid {
public:
    static constexpr std::int64_t kMaxCellsPerItem = 64;
    static constexpr float kCoarseFactor = 8;
    // Up to this many items in cells, a look-up tests each rather than probing cells.
    static constexpr std::size_t kFewItems = 8;
    // How much larger than its box an item is kept, as a share of the cell's edge.
    static constexpr float kMarginOfCell = 0.125f;

    // Empties the grid and sets the edge of its cells.
    void reset(float cellSize);
    float cellSize() const { return cellSize_; }

    // Puts `item` at `box`, or moves it there.
    void place(std::uint32_t item, const Bounds& box);
    void remove(std::uint32_t item);
    bool contains(std::uint32_t item) const { return item < items_.size() && items_[item].present; }
    bool empty() const { return inCells_.empty() && oversized_.empty() && (!coarse_ || coarse_->empty()); }

    // Every item whose kept box touches `box`, once each: visit(i).
    template <typename F>
    void forEachTouching(const Bounds& box, F&& visit) const;
    // The items whose cells a ray along the unit `direction` crosses within maxDistance,
    // nearer cells first, each once: visit(i, limit) returns the new limit, the nearest
    // hit so far. The walk ends where the cells ahead lie beyond the limit.
    template <typename F>
    void forEachAlongRay(Vec3 origin, Vec3 direction, float maxDistance, F&& visit) const;

private:
    // This level alone: forEachTouching and forEachAlongRay ask this one and the coarse one.
    template <typename F>
    void touching(const Bounds& box, F& visit) const;
    // Returns the limit it ends with.
    template <typename F>
    float alongRay(Vec3 origin, Vec3 direction, float limit, F& visit) const;

    // Cell coordinates take 21 bits each in a key; at the default cell size that spans
    // thousands of kilometres, and anything farther out shares the edge cells.
    static constexpr std::int32_t kCoordBias = 1 << 20;
    static constexpr std::int32_t kCoordLimit = kCoordBias - 1;

    struct CellCoord {
        std::int32_t x, y, z;
        bool operator==(const CellCoord&) const = default;
    };
    struct CellRange {
        CellCoord lo, hi;
        std::int64_t count() const { return std::int64_t{hi.x - lo.x + 1} * (hi.y - lo.y + 1) * (hi.z - lo.z + 1); }
        bool operator==(const CellRange&) const = default;
    };
    struct Cell {
        std::uint64_t key;
        std::vector<std::uint32_t> items;
    };
    struct Item {
        Bounds bounds{};
        CellRange range{};
        bool present = false;
        bool oversized = false;
        bool coarse = false;      // held by coarse_, not here
        std::uint32_t listed = 0; // its place in inCells_ while in cells
    };

    // Inline: every placement and look-up asks, several times a step per moving collider.
    std::int32_t coordOf(float v) const {
        const float c = v * inverseCell_;
        if (!(c > -kCoordLimit)) return -kCoordLimit; // also NaN
        if (c >= kCoordLimit) return kCoordLimit;
        // Truncation and a step down for negatives: std::floor is a library call on the
        // baseline instruction set.
        const auto t = static_cast<std::int32_t>(c);
        return c < static_cast<float>(t) ? t - 1 : t;
    }
    CellCoord cellOf(Vec3 p) const { return {coordOf(p.x), coordOf(p.y), coordOf(p.z)}; }
    CellRange rangeOf(const Bounds& box) const { return {cellOf(box.min()), cellOf(box.max())}; }
    static std::uint64_t keyOf(CellCoord c);
    // Index into cells_ plus one, 0 when the cell was never occupied.
    std::uint32_t indexOf(std::uint64_t key) const;
    const Cell* find(CellCoord c) const;
    Cell& findOrAdd(std::uint64_t key);
    void rehash(std::size_t slots);
    // Places the box as given, without the margin.
    void placeExactly(std::uint32_t item, const Bounds& box);
    // `placed` still holds `box` and is at most 2 * margin larger on each axis.
    static bool holds(const Bounds& placed, const Bounds& box, float margin);
    // Over kMaxCellsPerItem cells wherever it stands, by its size alone.
    bool surelyOversized(const Bounds& box) const;
    void placeCoarse(std::uint32_t item, const Bounds& box);
    void enter(std::uint32_t item);
    void leave(std::uint32_t item);
    void grow(const Bounds& box);
    std::uint32_t nextStamp() const;
    bool visitOnce(std::uint32_t item, std::uint32_t stamp) const;

    float cellSize_ = 4;
    float inverseCell_ = 0.25f;
    std::vector<Item> items_;
    std::vector<std::uint32_t> oversized_;
    std::vector<Cell> cells_;            // every cell ever occupied; some may be empty now
    std::vector<std::uint32_t> table_;   // open addressing: index into cells_ plus one, 0 empty
    std::vector<std::uint32_t> inCells_; // items in cells: neither oversized nor coarse
    // Of every item that has been in cells since the reset: it only grows, which keeps it a
    // safe bound for clipping rays and queries.
    Bounds extent_{};
    CellRange extentCells_{};
    bool anyInCells_ = false;
    // Marks items already visited by the current query, so an item in several cells is
    // visited once without a set.
    mutable std::vector<std::uint32_t> stamps_;
    mutable std::uint32_t stamp_ = 0;
    // Made when the first large item comes; the coarse grid itself keeps its large ones aside.
    std::unique_ptr<SpatialGrid> coarse_;
    bool isCoarse_ = false;
};

template <typename F>
void SpatialGrid::forEachTouching(const Bounds& box, F&& visit) const {
    touching(box, visit);
    if (coarse_) coarse_->touching(box, visit);
}

template <typename F>
void SpatialGrid::forEachAlongRay(Vec3 origin, Vec3 direction, float maxDistance, F&& visit) const {
    // Each walk passes over only what cannot beat the nearest hit so far, so the two levels
    // may go one after the other.
    float limit = maxDistance;
    if (coarse_) limit = coarse_->alongRay(origin, direction, limit, visit);
    alongRay(origin, direction, limit, visit);
}

template <typename F>
void SpatialGrid::touching(const Bounds& box, F& visit) const {
    for (std::uint32_t big : oversized_)
        if (items_[big].bounds.intersects(box)) visit(big);
    if (!anyInCells_ || !extent_.intersects(box)) return;
    // A handful of items (a layer's few zones, the rider's layer): looking at each costs
    // less than working out which cells to probe.
    if (inCells_.size() <= kFewItems) {
        for (const std::uint32_t k : inCells_)
            if (items_[k].bounds.intersects(box)) visit(k);
        return;
    }
    CellRange range = rangeOf(box);
    range.lo = {std::max(range.lo.x, extentCells_.lo.x), std::max(range.lo.y, extentCells_.lo.y),
                std::max(range.lo.z, extentCells_.lo.z)};
    range.hi = {std::min(range.hi.x, extentCells_.hi.x), std::min(range.hi.y, extentCells_.hi.y),
                std::min(range.hi.z, extentCells_.hi.z)};
    if (range.count() > static_cast<std::int64_t>(inCells_.size())) {
        // Probing more cells than there are items costs more than looking at every item: a
        // layer of a few colliders (the rider's) asked about by the wide volumes round it.
        for (const std::uint32_t k : inCells_)
            if (items_[k].bounds.intersects(box)) visit(k);
        return;
    }
    const std::uint32_t stamp = nextStamp();
    for (std::int32_t x = range.lo.x; x <= range.hi.x; ++x)
        for (std::int32_t y = range.lo.y; y <= range.hi.y; ++y)
            for (std::int32_t z = range.lo.z; z <= range.hi.z; ++z) {
                const Cell* cell = find({x, y, z});
                if (!cell) continue;
                for (const std::uint32_t i : cell->items)
                    if (visitOnce(i, stamp) && items_[i].bounds.intersects(box)) visit(i);
            }
}

template <typename F>
float SpatialGrid::alongRay(Vec3 origin, Vec3 direction, float limit, F& visit) const {
    for (std::uint32_t big : oversized_) {
        float enter = 0, exit = limit;
        if (clipRay(items_[big].bounds, origin, direction, enter, exit)) limit = visit(big, limit);
    }
    float enter = 0, exit = limit;
    if (!anyInCells_ || !clipRay(extent_, origin, direction, enter, exit)) return limit;

    const float d[3] = {direction.x, direction.y, direction.z};
    const float o[3] = {origin.x, origin.y, origin.z};
    const CellCoord first = cellOf(origin + direction * enter);
    const std::int32_t lo[3] = {extentCells_.lo.x, extentCells_.lo.y, extentCells_.lo.z};
    const std::int32_t hi[3] = {extentCells_.hi.x, extentCells_.hi.y, extentCells_.hi.z};
    const std::int32_t start[3] = {std::clamp(first.x, lo[0], hi[0]), std::clamp(first.y, lo[1], hi[1]),
                                   std::clamp(first.z, lo[2], hi[2])};
    CellWalk<3> walk(o, d, start, cellSize_);
    const std::uint32_t stamp = nextStamp();
    for (;;) {
        if (const Cell* c = find({walk.cell(0), walk.cell(1), walk.cell(2)}))
            for (const std::uint32_t i : c->items)
                if (visitOnce(i, stamp)) limit = visit(i, limit);
        const int a = walk.nextAxis();
        // Items not met so far lie wholly beyond this cell, so no hit among them can be
        // nearer than its far wall.
        if (walk.exitDistance() >= limit || walk.exitDistance() > exit) return limit;
        walk.advance(a);
        if (walk.cell(a) < lo[a] || walk.cell(a) > hi[a]) return limit;
    }
}

} // namespace wr
