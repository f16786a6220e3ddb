#pragma once

#include "engine/anim/AnimatorHash.h"

#include <string_view>

namespace wr {

class Animator;

// The state an animator is in, or was in when it left it.
struct AnimatorStateInfo {
    int nameHash = 0;         // of "Fall"
    int pathHash = 0;         // of "Slip.Fall"
    int fullPathHash = 0;     // of "Base Layer.Slip.Fall"
    float normalizedTime = 0; // 0 on entry, 1 after one length, 2.5 halfway through the third
    float length = 0;         // seconds at speed 1
    float speed = 1;
    bool loop = false;

    bool isName(std::string_view name) const {
        const int hash = animatorHash(name);
        return hash == nameHash || hash == pathHash || hash == fullPathHash;
    }
};

// Game code attached to a named state or sub-state machine of an animator
// (Animator::addBehaviour). State hooks run when the animator's current state becomes or
// stops being that state; machine hooks when the current state moves into or out of that
// machine, from anywhere. On a switch every exit runs before any enter.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void onStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void onStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void onStateMachineEnter(Animator& /*animator*/, int /*machinePathHash*/) {}
    virtual void onStateMachineExit(Animator& /*animator*/, int /*machinePathHash*/) {}
};

} // namespace wr
