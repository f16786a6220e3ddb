/*
 * Ties a collider to Physics: enabling registers it, disabling removes it, and changes in between
 * are reported. Its own queries build a fresh world shape on each call.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace wr {

Bounds Collider::bounds() const { return worldShape().bounds(); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

std::optional<RaycastHit> Collider::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    // Normalising makes hit distances world lengths; a direction that normalises to zero hits
    // nothing.
    const Vec3 unit = direction.normalized();
    if (unit.lengthSquared() == 0) return std::nullopt;
    const auto hit = worldShape().raycast(origin, unit, maxDistance);
    if (!hit) return std::nullopt;
    return RaycastHit{origin + unit * hit->distance, hit->normal, hit->distance, this};
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::shapeChanged() {
    // A negative slot means unregistered, so there is nothing to notify.
    if (slot_ >= 0) world().module<Physics>().colliderChanged(*this);
}

void Collider::onEnable() { world().module<Physics>().addCollider(*this); }

void Collider::onDisable() { world().module<Physics>().removeCollider(*this); }

} // namespace wr
