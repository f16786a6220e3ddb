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

    // In the object's local space.
    const Vec3& center() const { return center_; }
    void setCenter(Vec3 center);
    // Scaled by the larger world scale of the two axes across the capsule.
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Scaled by the world scale along the capsule's axis.
    float height() const { return height_; }
    void setHeight(float height);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection direction);

    ColliderShape worldShape() const override;

private:
    Vec3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

} // namespace wr
