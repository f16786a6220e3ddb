/*
 * Derives world position, rotation and scale from the parent chain on demand and caches them.
 * Setters of world values convert into the parent's space and go through the local setters, which
 * mark the subtree stale; the next read recomputes.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace wr {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markStale() {
    stale_ = true;
    if (watcher_) watcher_->transformMoved(watchTag_, false);
    for (const auto& child : owner_.children()) {
        Transform& t = child->transform();
        // Skipping is sound because refreshing a transform refreshes its ancestors first, so
        // nothing fresh sits below a stale one.
        if (!t.stale_) t.markStale();
    }
}

void Transform::reparented() {
    stale_ = true;
    if (watcher_) watcher_->transformMoved(watchTag_, true);
    for (const auto& child : owner_.children()) child->transform().reparented();
}

void Transform::recompute() const {
    // Same arithmetic as working each value out through the chain on every call, so a
    // cached value is bit for bit the one a fresh walk would give.
    if (const Transform* p = parent()) {
        // Recurses up to the nearest fresh ancestor; the lines below read the parent's cached
        // fields directly and need them current.
        p->refresh();
        // Scale, then rotate, then translate: under an unrotated parent at x = 10 with scale 2,
        // local x = 1 lands at 12.
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * scale(p->worldScale_, localPosition_);
        worldRotation_ = (p->worldRotation_ * localRotation_).normalized();
        worldScale_ = scale(p->worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse must multiply from the left.
    setLocalRotation(p ? (p->rotation().inverse() * world).normalized() : world.normalized());
}

Vec3 Transform::transformPoint(Vec3 local) const {
    refresh();
    return worldPosition_ + worldRotation_ * scale(worldScale_, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    refresh();
    const Vec3 s = worldScale_;
    // Undoes transformPoint in reverse order: 12 less 10 gives 2, and dividing by scale 2 gives
    // back 1.
    const Vec3 unrotated = worldRotation_.inverse() * (world - worldPosition_);
    // An axis scaled to zero has lost its coordinate, so it yields 0 rather than infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::setPositionAndRotation(Vec3 pos, Quat rot) {
    setPosition(pos);
    setRotation(rot);
}

void Transform::lookAt(Vec3 worldTarget) {
    const Vec3 dir = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it is.
    if (dir.lengthSquared() > 0) setRotation(Quat::lookRotation(dir));
}

} // namespace wr
