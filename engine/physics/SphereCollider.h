#pragma once

#include "engine/physics/Collider.h"

namespace wr {

class SphereCollider final : public Collider {
public:
    WR_COMPONENT_TYPE

    Vec3 center{}; // in the object's local space
    // Scaled by the largest axis of the object's world scale, so the sphere stays round.
    float radius = 0.5f;

    ColliderShape worldShape() const override;
    ShapeInputs shapeInputs() const override;
};

} // namespace wr
