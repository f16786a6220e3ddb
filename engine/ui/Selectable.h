#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace wr {

// A control the player operates: pressing it makes it the event system's selected object.
// A control that is not interactable still takes the events meant for it, so they do not
// pass on to a handler further up the hierarchy, but it does not act.
class Selectable : public PointerHandler {
public:
    bool interactable = true;
    // The graphic that shows the control's state; the one a renderer tints.
    Ref<Graphic> targetGraphic;

    // Enabled, on an active object, and interactable.
    bool canAct() const { return interactable && isActiveAndEnabled(); }

protected:
    Selectable() = default;
};

} // namespace wr
