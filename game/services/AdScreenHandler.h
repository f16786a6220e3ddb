#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace wr {

class GameObject;

// Shows and hides a scene's animated dialogs (the cross-promotion's among them); all of them
// start hidden.
class AdScreenHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<Ref<GameObject>> dialogAnimator;

    void showDialog(int index);
    // Hides the selected dialog, which is always the first.
    void hideDialog();

private:
    void start() override;

    int selectedDialogIndex = 0;
};

// On a dialog's closing state: once that state is left the dialog's object is put away.
class AdScreenStateBehaviour final : public StateMachineBehaviour {
public:
    void onStateExit(Animator& animator, const AnimatorStateInfo& state) override;
};

} // namespace wr
