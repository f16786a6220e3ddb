/*
 * Raises onClick for a delivered click, and claims pointer down as well so that a press stops at
 * this button.
 */
#include "engine/ui/Button.h"

namespace wr {

WR_DEFINE_COMPONENT(Button)

bool Button::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerDown || type == EventTriggerType::PointerClick;
}

void Button::onPointerEvent(EventTriggerType type, const PointerEventData&) {
    if (type == EventTriggerType::PointerClick && canAct()) onClick();
}

} // namespace wr
