#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace wr {

// On the rider animator's damage state: entering it shows the waiting hit, so the flag is
// cleared and each hit plays the animation once.
class PlayerDamagedBehaviour final : public StateMachineBehaviour {
public:
    void onStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
};

} // namespace wr
