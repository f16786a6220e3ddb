#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(SphereCollider)

ColliderShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    const float largest = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return ColliderShape::sphere(t.transformPoint(center), radius * largest);
}

SphereCollider::ShapeInputs SphereCollider::shapeInputs() const { return {{center.x, center.y, center.z, radius}}; }

} // namespace wr
