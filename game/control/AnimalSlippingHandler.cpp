/*
 * Freezes an animal's rigidbody when its animator enters the sub-state machine and hands it back
 * to physics on leaving, both through one body reference that is looked up on first use.
 */
#include "game/control/AnimalSlippingHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace wr {

// Found once: the body does not change while the animal lives.
Rigidbody* AnimalSlippingHandler::body(Animator& animator) {
    // searched_ records a failed search too, so an animal without a body is not searched again at
    // every entry and exit.
    if (!searched_) {
        searched_ = true;
        GameObject& self = animator.gameObject();
        Rigidbody* found = self.getComponentInParent<Rigidbody>();
        if (!found) found = self.getComponentInChildren<Rigidbody>(true);
        body_.reset(found);
    }
    return body_.get();
}

void AnimalSlippingHandler::onStateMachineEnter(Animator& animator, int) {
    if (Rigidbody* b = body(animator)) {
        b->isKinematic = true;
        b->constraints = RigidbodyConstraints::FreezeAll;
    }
}

void AnimalSlippingHandler::onStateMachineExit(Animator& animator, int) {
    if (Rigidbody* b = body(animator)) {
        // Exit writes fixed values; whatever the body had before entry is not restored.
        b->isKinematic = false;
        b->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    }
}

} // namespace wr
