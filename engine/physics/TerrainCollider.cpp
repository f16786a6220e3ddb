/*
 * Presents a shared heightfield as a solid, scanning its height range once per new field.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/visual/Terrain.h"

#include <algorithm>
#include <utility>

namespace wr {

WR_DEFINE_COMPONENT(TerrainCollider)

void TerrainCollider::setField(std::shared_ptr<const Heightfield> field) {
    // Compares pointers, not heights, so setting the same field again rescans nothing.
    if (field == field_) return;
    field_ = std::move(field);
    // Reset first, so a null or empty field keeps no old bounds.
    lowest_ = highest_ = 0;
    if (field_ && !field_->heights.empty()) {
        const auto [lo, hi] = std::minmax_element(field_->heights.begin(), field_->heights.end());
        lowest_ = *lo;
        highest_ = *hi;
    }
    shapeChanged();
}

ColliderShape TerrainCollider::worldShape() const {
    return ColliderShape::heightfield(field_.get(), transform().position(), lowest_, highest_);
}

} // namespace wr
