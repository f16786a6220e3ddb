#pragma once

#include "engine/physics/Collider.h"

#include <memory>

namespace wr {

struct Heightfield;

// The ground as a solid: the heights of a field shared with what draws it and what the
// navigation mesh is built from, so a shot meets the hillside where it is seen and a
// falling body rests where the animals walk. The object's position shifts the field; its
// turn and scale do not apply (ground is never turned).
class TerrainCollider final : public Collider {
public:
    WR_COMPONENT_TYPE

    // None: no solid.
    const std::shared_ptr<const Heightfield>& field() const { return field_; }
    void setField(std::shared_ptr<const Heightfield> field);

    ColliderShape worldShape() const override;

private:
    std::shared_ptr<const Heightfield> field_;
    // Of the field's posts, for its bounds.
    float lowest_ = 0, highest_ = 0;
};

} // namespace wr
