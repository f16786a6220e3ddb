/*
 * Each frame multiplies one more turn onto the local rotation, while a routine begun at each
 * enabling waits to deactivate the parent.
 */
#include "game/ui/motion/Rotator_.h"

#include "engine/core/GameObject.h"

namespace wr {

WR_DEFINE_COMPONENT(Rotator_)

void Rotator_::start() { trans = &transform(); }

void Rotator_::update() {
    if (!trans) return;
    trans->setLocalRotation(trans->localRotation() * Quat::angleAxis(speed, Vec3::forward()));
}

void Rotator_::onEnable() { hiding_ = startRoutine(hideParent()); }

// Otherwise an old wait could cut a later showing short.
void Rotator_::onDisable() { stopRoutine(hiding_); }

Routine Rotator_::hideParent() {
    co_await WaitSeconds{TimeToHide};
    if (GameObject* parent = gameObject().parent()) parent->setActive(false);
}

} // namespace wr
