#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace wr {

enum class CapsuleDirection : std::uint8_t { X = 0, Y = 1, Z = 2 };

// A cylinder with half-sphere ends along one local axis. The height is end to end, caps
// included; a height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
public:
    WR_COMPONENT_TYPE

    Vec3 center{}; // in the object's local space
    // Scaled by the larger world scale of the two axes across the capsule.
    float radius = 0.5f;
    // Scaled by the world scale along the capsule's axis.
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    ColliderShape worldShape() const override;
    ShapeInputs shapeInputs() const override;
};

} // namespace wr
