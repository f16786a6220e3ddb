/*
 * Holds a capsule's local dimensions, reports real changes through shapeChanged(), and derives the
 * world-space segment and radius on request.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(CapsuleCollider)

void CapsuleCollider::setCenter(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (height == height_) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(CapsuleDirection direction) {
    if (direction == direction_) return;
    direction_ = direction;
    shapeChanged();
}

ColliderShape CapsuleCollider::worldShape() const {
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    const float scales[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    static constexpr Vec3 kAxes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    const int a = static_cast<int>(direction_);
    const Vec3 axis = kAxes[a];
    const float along = scales[a];
    // The remainders pick the two other axes: for Y (1) they are 2 and 0.
    const float across = std::max(scales[(a + 1) % 3], scales[(a + 2) % 3]);
    const float r = std::abs(radius_) * across;
    // The segment stops one radius short of each tip. At scale 1, height 2 and radius 0.5 leave
    // 0.5 each way; height 0.5 would give -0.25, so it is held at 0 and both ends meet.
    const float half = std::max(std::abs(height_) * along * 0.5f - r, 0.0f);
    const Vec3 c = t.transformPoint(center_);
    const Vec3 worldAxis = t.rotation() * axis;
    return ColliderShape::capsule(c - worldAxis * half, c + worldAxis * half, r);
}

} // namespace wr
