#pragma once

#include "engine/physics/Collider.h"

namespace wr {

class SphereCollider final : public Collider {
public:
    WR_COMPONENT_TYPE

    // In the object's local space.
    const Vec3& center() const { return center_; }
    void setCenter(Vec3 center);
    // Scaled by the largest axis of the object's world scale, so the sphere stays round.
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape worldShape() const override;

private:
    Vec3 center_{};
    float radius_ = 0.5f;
};

} // namespace wr
