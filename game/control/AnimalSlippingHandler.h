#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Object.h"

namespace wr {

class Rigidbody;

// Placed on a sub-state machine of an animal's animator: holds the animal's body still
// while the animator is in that machine, and frees it again (upright, on the ground) when
// it leaves.
class AnimalSlippingHandler final : public StateMachineBehaviour {
public:
    void onStateMachineEnter(Animator& animator, int machinePathHash) override;
    void onStateMachineExit(Animator& animator, int machinePathHash) override;

private:
    Rigidbody* body(Animator& animator);

    Ref<Rigidbody> body_;
    bool searched_ = false;
};

} // namespace wr
