#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

namespace wr {

WR_DEFINE_COMPONENT(BoxCollider)

ColliderShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    return ColliderShape::box(t.transformPoint(center), t.rotation(), scale(size, t.lossyScale()) * 0.5f);
}

BoxCollider::ShapeInputs BoxCollider::shapeInputs() const {
    return {{center.x, center.y, center.z, size.x, size.y, size.z}};
}

} // namespace wr
