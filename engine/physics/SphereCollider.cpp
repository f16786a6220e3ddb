/*
 * Holds a sphere in local space and derives its world shape on request; setters call
 * shapeChanged() only when a value differs.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(SphereCollider)

void SphereCollider::setCenter(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    // A mirrored axis counts by its size: scale (-2, 1, 1) turns radius 0.5 into 1.
    const float largest = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return ColliderShape::sphere(t.transformPoint(center_), radius_ * largest);
}

} // namespace wr
