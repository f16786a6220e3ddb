#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace wr {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition) : localPosition();
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation).normalized() : localRotation();
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    localRotation = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? scale(p->lossyScale(), localScale) : localScale();
}

Vec3 Transform::transformPoint(Vec3 local) const { return position() + rotation() * scale(lossyScale(), local); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 s = lossyScale();
    const Vec3 unrotated = rotation().inverse() * (world - position());
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::setPositionAndRotation(Vec3 pos, Quat rot) {
    setPosition(pos);
    setRotation(rot);
}

void Transform::lookAt(Vec3 worldTarget) {
    const Vec3 dir = worldTarget - position();
    if (dir.lengthSquared() > 0) setRotation(Quat::lookRotation(dir));
}

} // namespace wr
