#include "engine/physics/SpatialGrid.h"

#include <bit>
#include <cmath>

namespace wr {

namespace {

// Cell coordinates take 21 bits each in a key; at the default cell size that spans
// thousands of kilometres, and anything farther out shares the edge cells.
constexpr std::int32_t kCoordBias = 1 << 20;
constexpr std::int32_t kCoordLimit = kCoordBias - 1;
constexpr std::uint64_t kCoordMask = (std::uint64_t{1} << 21) - 1;

std::uint64_t mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}

} // namespace

std::int64_t SpatialGrid::CellRange::count() const {
    return std::int64_t{hi.x - lo.x + 1} * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
}

SpatialGrid::CellCoord SpatialGrid::cellOf(Vec3 p) const {
    auto coord = [this](float v) {
        const float c = v * inverseCell_;
        if (!(c > -kCoordLimit)) return -kCoordLimit; // also NaN
        if (c >= kCoordLimit) return kCoordLimit;
        // Truncation and a step down for negatives: std::floor is a library call on the
        // baseline instruction set, and this runs for every item and pair.
        const auto t = static_cast<std::int32_t>(c);
        return c < static_cast<float>(t) ? t - 1 : t;
    };
    return {coord(p.x), coord(p.y), coord(p.z)};
}

SpatialGrid::CellRange SpatialGrid::rangeOf(const Bounds& box) const { return {cellOf(box.min()), cellOf(box.max())}; }

std::uint64_t SpatialGrid::keyOf(CellCoord c) {
    auto part = [](std::int32_t v) { return static_cast<std::uint64_t>(v + kCoordBias) & kCoordMask; };
    return part(c.x) << 42 | part(c.y) << 21 | part(c.z);
}

SpatialGrid::CellCoord SpatialGrid::coordOf(std::uint64_t key) {
    auto part = [](std::uint64_t v) { return static_cast<std::int32_t>(v & kCoordMask) - kCoordBias; };
    return {part(key >> 42), part(key >> 21), part(key)};
}

void SpatialGrid::build(std::span<const Bounds> items, float cellSize) {
    cellSize_ = cellSize > 0 ? cellSize : 1.0f;
    inverseCell_ = 1.0f / cellSize_;
    bounds_.assign(items.begin(), items.end());
    const auto n = static_cast<std::uint32_t>(bounds_.size());
    oversizedFlag_.assign(n, 0);
    oversized_.clear();
    cells_.clear();
    entryCells_.clear();

    // Two passes instead of a sort: the first finds each item's cells and counts the
    // items per cell, the second drops the items into their cells' runs in that order.
    std::size_t entries = 0;
    bool anyInCells = false;
    ranges_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        ranges_[i] = rangeOf(bounds_[i]);
        const std::int64_t count = ranges_[i].count();
        if (count > kMaxCellsPerItem) {
            oversizedFlag_[i] = 1;
            oversized_.push_back(i);
            continue;
        }
        entries += static_cast<std::size_t>(count);
        if (anyInCells) {
            extent_.encapsulate(bounds_[i]);
        } else {
            extent_ = bounds_[i];
            anyInCells = true;
        }
    }
    // At most half full, so probe runs stay short.
    table_.assign(std::bit_ceil(std::max<std::size_t>(16, entries * 2)), 0);
    const std::size_t mask = table_.size() - 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (oversizedFlag_[i]) continue;
        const CellRange& r = ranges_[i];
        for (std::int32_t x = r.lo.x; x <= r.hi.x; ++x)
            for (std::int32_t y = r.lo.y; y <= r.hi.y; ++y)
                for (std::int32_t z = r.lo.z; z <= r.hi.z; ++z) {
                    const std::uint64_t key = keyOf({x, y, z});
                    std::size_t slot = mix(key) & mask;
                    while (table_[slot] != 0 && cells_[table_[slot] - 1].key != key) slot = (slot + 1) & mask;
                    if (table_[slot] == 0) {
                        cells_.push_back({key, 0, 0});
                        table_[slot] = static_cast<std::uint32_t>(cells_.size());
                    }
                    const std::uint32_t cell = table_[slot] - 1;
                    ++cells_[cell].count;
                    entryCells_.push_back(cell);
                }
    }
    std::uint32_t begin = 0;
    for (Cell& cell : cells_) {
        cell.begin = begin;
        begin += cell.count;
        cell.count = 0;
    }
    cellItems_.resize(entries);
    std::size_t e = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (oversizedFlag_[i]) continue;
        const std::int64_t count = ranges_[i].count();
        for (std::int64_t k = 0; k < count; ++k) {
            Cell& cell = cells_[entryCells_[e++]];
            cellItems_[cell.begin + cell.count++] = i;
        }
    }
    extentCells_ = anyInCells ? rangeOf(extent_) : CellRange{};
    stamps_.assign(n, 0);
    stamp_ = 0;
}

const SpatialGrid::Cell* SpatialGrid::find(CellCoord c) const {
    const std::uint64_t key = keyOf(c);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = mix(key) & mask; table_[slot] != 0; slot = (slot + 1) & mask) {
        const Cell& cell = cells_[table_[slot] - 1];
        if (cell.key == key) return &cell;
    }
    return nullptr;
}

std::uint32_t SpatialGrid::nextStamp() const {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    return stamp_;
}

bool SpatialGrid::visitOnce(std::uint32_t item, std::uint32_t stamp) const {
    if (stamps_[item] == stamp) return false;
    stamps_[item] = stamp;
    return true;
}

bool SpatialGrid::clip(const Bounds& box, Vec3 origin, Vec3 direction, float& enter, float& exit) {
    const Vec3 lo = box.min(), hi = box.max();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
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
