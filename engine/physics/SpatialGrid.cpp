/*
 * Keeps boxes in a hashed set of cubic cells and moves each one at the least cost. A placement
 * first tests whether the kept box still holds the new one; failing that, size decides between
 * this level's cells, the coarse grid and the oversized list, and the old place is left before the
 * new is entered. Cells stay in their vector until a reset, since the table refers to them by
 * index. Walks through cells share the mutable stamps, so two must not overlap on one grid.
 */
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace wr {

namespace {

constexpr std::uint64_t kCoordMask = (std::uint64_t{1} << 21) - 1;

// The table takes a slot from a key's low bits, where only z lies; folding the high bits down lets
// x and y count too.
std::uint64_t mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}

} // namespace

std::uint64_t SpatialGrid::keyOf(CellCoord c) {
    // The bias makes negatives positive: -1 becomes 1048575 and 0 becomes 1048576. coordOf's clamp
    // keeps the sum within 1 to 2097151, which just fits 21 bits.
    auto part = [](std::int32_t v) { return static_cast<std::uint64_t>(v + kCoordBias) & kCoordMask; };
    return part(c.x) << 42 | part(c.y) << 21 | part(c.z);
}

void SpatialGrid::reset(float cellSize) {
    // Zero, negative and NaN sizes become 1, so the division below is sound.
    cellSize_ = cellSize > 0 ? cellSize : 1.0f;
    inverseCell_ = 1.0f / cellSize_;
    items_.clear();
    oversized_.clear();
    cells_.clear();
    table_.assign(64, 0);
    inCells_.clear();
    extent_ = {};
    extentCells_ = {};
    anyInCells_ = false;
    stamps_.clear();
    stamp_ = 0;
    coarse_.reset();
}

void SpatialGrid::place(std::uint32_t item, const Bounds& box) {
    // A grid never reset has no table yet.
    if (table_.empty()) reset(cellSize_);
    if (item >= items_.size()) {
        items_.resize(item + 1);
        stamps_.resize(item + 1, 0);
    }
    // The finer level has already added its margin to this box.
    if (isCoarse_) {
        placeExactly(item, box);
        return;
    }
    // A step's move of a walking animal stays within the box it was placed with: nothing
    // here changes until it leaves that box, or shrinks well inside it.
    const float margin = cellSize_ * kMarginOfCell;
    if (const Item& it = items_[item]; it.present && holds(it.bounds, box, margin)) return;
    placeExactly(item, {box.center, box.extents + Vec3{margin, margin, margin}});
}

// With a margin of 0.5, a box of extent 1 is kept at 1.5: it may shift by 0.5, and is placed anew
// once its extent falls below 0.5, where room passes 1.
bool SpatialGrid::holds(const Bounds& placed, const Bounds& box, float margin) {
    const Vec3 d = placed.center - box.center;
    auto fits = [margin](float offset, float outer, float inner) {
        const float room = outer - inner;
        return std::abs(offset) <= room && room <= 2 * margin;
    };
    return fits(d.x, placed.extents.x, box.extents.x) && fits(d.y, placed.extents.y, box.extents.y) &&
           fits(d.z, placed.extents.z, box.extents.z);
}

void SpatialGrid::placeExactly(std::uint32_t item, const Bounds& box) {
    Item& it = items_[item];
    // The opponents' wide volumes move every step: their size alone sends them to the
    // coarse level, without counting the cells they would cover here.
    if (!isCoarse_ && surelyOversized(box)) {
        placeCoarse(item, box);
        return;
    }
    const CellRange range = rangeOf(box);
    const bool oversized = range.count() > kMaxCellsPerItem;
    if (oversized && !isCoarse_) {
        placeCoarse(item, box);
        return;
    }
    // Clearing the record after leaving the coarse grid also skips the leave below, which would
    // look for the item in this level's lists.
    if (it.present && it.coarse) {
        coarse_->remove(item);
        it = {};
    }
    if (it.present && !it.oversized && !oversized && it.range == range) {
        // The usual move of a step: within the same cells.
        it.bounds = box;
        grow(box);
        return;
    }
    // leave reads the old range and flags, so it must come before the record is overwritten.
    if (it.present) leave(item);
    it = {box, range, true, oversized};
    enter(item);
}

bool SpatialGrid::surelyOversized(const Bounds& box) const {
    // Wherever it stands, a box spans more cells on each axis than its size over the cell's.
    // Which level an item is in decides only the cost of finding it, as queries ask both.
    const Vec3 span = box.extents * (2 * inverseCell_);
    // With 4 m cells a 17 m cube gives 4.25 cubed, about 77, and passes 64. A 16 m cube gives
    // exactly 64 and is left to the exact count, which finds up to 5 cells an axis.
    return span.x * span.y * span.z > static_cast<float>(kMaxCellsPerItem);
}

void SpatialGrid::placeCoarse(std::uint32_t item, const Bounds& box) {
    Item& it = items_[item];
    if (it.present && !it.coarse) leave(item);
    if (!coarse_) {
        coarse_ = std::make_unique<SpatialGrid>();
        // Set before anything is placed, so the coarse grid keeps its own oversized items and
        // never makes a third level.
        coarse_->isCoarse_ = true;
        coarse_->reset(cellSize_ * kCoarseFactor);
    }
    coarse_->place(item, box);
    // The box is kept here as well, because place tests it before turning to the coarse grid.
    it = {box, {}, true, false, true};
}

void SpatialGrid::remove(std::uint32_t item) {
    if (!contains(item)) return;
    if (items_[item].coarse)
        coarse_->remove(item);
    else
        leave(item);
    items_[item] = {};
}

void SpatialGrid::enter(std::uint32_t item) {
    const Item& it = items_[item];
    if (it.oversized) {
        oversized_.push_back(item);
        return;
    }
    items_[item].listed = static_cast<std::uint32_t>(inCells_.size());
    inCells_.push_back(item);
    grow(it.bounds);
    const CellRange& r = it.range;
    for (std::int32_t x = r.lo.x; x <= r.hi.x; ++x)
        for (std::int32_t y = r.lo.y; y <= r.hi.y; ++y)
            for (std::int32_t z = r.lo.z; z <= r.hi.z; ++z) findOrAdd(keyOf({x, y, z})).items.push_back(item);
}

// Needs the record as it was when the item entered. The last entry of inCells_ fills the gap, so
// its listed index must follow it.
void SpatialGrid::leave(std::uint32_t item) {
    const Item& it = items_[item];
    if (it.oversized) {
        std::erase(oversized_, item);
        return;
    }
    const std::uint32_t last = inCells_.back();
    inCells_[it.listed] = last;
    items_[last].listed = it.listed;
    inCells_.pop_back();
    const CellRange& r = it.range;
    for (std::int32_t x = r.lo.x; x <= r.hi.x; ++x)
        for (std::int32_t y = r.lo.y; y <= r.hi.y; ++y)
            for (std::int32_t z = r.lo.z; z <= r.hi.z; ++z) {
                const std::uint32_t cell = indexOf(keyOf({x, y, z}));
                if (cell == 0) continue;
                auto& items = cells_[cell - 1].items;
                if (auto at = std::find(items.begin(), items.end(), item); at != items.end()) {
                    *at = items.back();
                    // An emptied cell stays in the table, as taking it out would cut probe runs
                    // that pass over it.
                    items.pop_back();
                }
            }
}

void SpatialGrid::grow(const Bounds& box) {
    if (anyInCells_) {
        const Vec3 lo = extent_.min(), hi = extent_.max(), blo = box.min(), bhi = box.max();
        if (blo.x >= lo.x && blo.y >= lo.y && blo.z >= lo.z && bhi.x <= hi.x && bhi.y <= hi.y && bhi.z <= hi.z) return;
        extent_.encapsulate(box);
    } else {
        extent_ = box;
        anyInCells_ = true;
    }
    extentCells_ = rangeOf(extent_);
}

SpatialGrid::Cell& SpatialGrid::findOrAdd(std::uint64_t key) {
    // At most half full, so probe runs stay short.
    if ((cells_.size() + 1) * 2 > table_.size()) rehash(std::max<std::size_t>(64, table_.size() * 2));
    const std::size_t mask = table_.size() - 1;
    std::size_t slot = mix(key) & mask;
    while (table_[slot] != 0) {
        Cell& cell = cells_[table_[slot] - 1];
        if (cell.key == key) return cell;
        slot = (slot + 1) & mask;
    }
    cells_.push_back({key, {}});
    table_[slot] = static_cast<std::uint32_t>(cells_.size());
    // Valid only until the next cell is added, which may move the vector.
    return cells_.back();
}

void SpatialGrid::rehash(std::size_t slots) {
    // A power of two, so that the mask can stand in for a remainder.
    table_.assign(std::bit_ceil(slots), 0);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        std::size_t slot = mix(cells_[i].key) & mask;
        while (table_[slot] != 0) slot = (slot + 1) & mask;
        table_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

std::uint32_t SpatialGrid::indexOf(std::uint64_t key) const {
    if (table_.empty()) return 0;
    const std::size_t mask = table_.size() - 1;
    // The table's empty slots end the search for an absent key.
    for (std::size_t slot = mix(key) & mask; table_[slot] != 0; slot = (slot + 1) & mask)
        if (cells_[table_[slot] - 1].key == key) return table_[slot];
    return 0;
}

const SpatialGrid::Cell* SpatialGrid::find(CellCoord c) const {
    const std::uint32_t cell = indexOf(keyOf(c));
    return cell == 0 ? nullptr : &cells_[cell - 1];
}

std::uint32_t SpatialGrid::nextStamp() const {
    // After the counter wraps, old marks could equal new stamps, so all are cleared; 0 is kept for
    // items not yet visited.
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

} // namespace wr
