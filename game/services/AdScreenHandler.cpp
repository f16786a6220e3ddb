/*
 * Switches dialog objects on by index and off again. A dialog can leave in two ways: hideDialog
 * switches the selected one off directly, while AdScreenStateBehaviour does it when the animator
 * leaves the state it is attached to.
 */
#include "game/services/AdScreenHandler.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace wr {

WR_DEFINE_COMPONENT(AdScreenHandler, op("showDialog", &AdScreenHandler::showDialog),
                    op("hideDialog", &AdScreenHandler::hideDialog))

void AdScreenHandler::start() {
    for (const Ref<GameObject>& dialog : dialogAnimator)
        if (GameObject* d = dialog.get()) d->setActive(false);
}

void AdScreenHandler::showDialog(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dialogAnimator.size()) return;
    if (GameObject* d = dialogAnimator[static_cast<std::size_t>(index)].get()) d->setActive(true);
}

void AdScreenHandler::hideDialog() {
    // With an empty list, index 0 is already out of range, so nothing is hidden.
    if (static_cast<std::size_t>(selectedDialogIndex) >= dialogAnimator.size()) return;
    if (GameObject* d = dialogAnimator[static_cast<std::size_t>(selectedDialogIndex)].get()) d->setActive(false);
}

void AdScreenStateBehaviour::onStateExit(Animator& animator, const AnimatorStateInfo& /*state*/) {
    animator.log().write("State Exit");
    // Waiting for the state to end lets its animation play before the object goes.
    animator.gameObject().setActive(false);
}

} // namespace wr
