#pragma once

#include "engine/physics/Collider.h"

namespace wr {

class BoxCollider final : public Collider {
public:
    WR_COMPONENT_TYPE

    Vec3 center{};           // in the object's local space
    Vec3 size = Vec3::one(); // local; scaled by the object's world scale

    ColliderShape worldShape() const override;
    ShapeInputs shapeInputs() const override;
};

} // namespace wr
