#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

namespace wr {

WR_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::setCenter(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(Vec3 size) {
    if (size == size_) return;
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    const Vec3 worldScale = t.lossyScale();
    ColliderShape shape = ColliderShape::box(t.position(), t.rotation(), scale(size_, worldScale) * 0.5f);
    // The centre along the box's own axes, which are the rotation's: a moving box is worked
    // out every step, and this spares a quaternion product.
    const Vec3 offset = scale(worldScale, center_);
    shape.center += shape.axes[0] * offset.x + shape.axes[1] * offset.y + shape.axes[2] * offset.z;
    return shape;
}

} // namespace wr
