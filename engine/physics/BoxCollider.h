#pragma once

#include "engine/physics/Collider.h"

namespace wr {

class BoxCollider final : public Collider {
public:
    WR_COMPONENT_TYPE

    // In the object's local space.
    const Vec3& center() const { return center_; }
    void setCenter(Vec3 center);
    // Local; scaled by the object's world scale.
    const Vec3& size() const { return size_; }
    void setSize(Vec3 size);

    ColliderShape worldShape() const override;

private:
    Vec3 center_{};
    Vec3 size_ = Vec3::one();
};

} // namespace wr
