/*
 * Lists a body with its world's Physics while it is enabled and holds a requested pose for the
 * next fixed step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace wr {

WR_DEFINE_COMPONENT(Rigidbody)

void Rigidbody::movePosition(Vec3 position) { pendingPosition_ = position; }

void Rigidbody::moveRotation(Quat rotation) { pendingRotation_ = rotation.normalized(); }

void Rigidbody::awake() { world().module<Physics>().bodiesChangedUnder(gameObject()); }

void Rigidbody::onDestroy() {
    if (Physics* physics = world().findModule<Physics>()) physics->bodiesChangedUnder(gameObject());
}

void Rigidbody::onEnable() { world().module<Physics>().addBody(*this); }

void Rigidbody::onDisable() {
    world().module<Physics>().removeBody(*this);
    // A pose not yet taken is dropped, so enabling the body again does not send it there.
    pendingPosition_.reset();
    pendingRotation_.reset();
}

} // namespace wr
