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
    return ColliderShape::box(t.transformPoint(center_), t.rotation(), scale(size_, t.lossyScale()) * 0.5f);
}

} // namespace wr
