/*
 * Clears the hit in both places: PlayerHealthManager copies its flag to the Animator every
 * lateUpdate, so resetting the parameter alone would not last.
 */
#include "game/gameplay/PlayerDamagedBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/PlayerHealthManager.h"

namespace wr {

void PlayerDamagedBehaviour::onStateEnter(Animator& animator, const AnimatorStateInfo& /*state*/) {
    if (auto* health = animator.gameObject().getComponent<PlayerHealthManager>()) health->damaged = false;
    animator.setBool("Damaged", false);
}

} // namespace wr
