#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace wr {

WR_DEFINE_COMPONENT(Toggle, op("setIsOn", &Toggle::setIsOn))

void Toggle::setIsOn(bool on) { set(on, true); }

void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

bool Toggle::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerDown || type == EventTriggerType::PointerClick;
}

void Toggle::onPointerEvent(EventTriggerType type, const PointerEventData&) {
    if (type == EventTriggerType::PointerClick && canAct()) setIsOn(!isOn_);
}

// The graphic may have been assigned after the value was authored.
void Toggle::start() { showGraphic(); }

void Toggle::set(bool on, bool notify) {
    ToggleGroup* inGroup = group.get();
    if (inGroup && !(inGroup->isActiveAndEnabled() && isActiveAndEnabled())) inGroup = nullptr;
    if (inGroup && !on && !inGroup->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* t : inGroup->toggles()) anotherOn |= t != this && t->isOn_;
        if (!anotherOn) on = true;
    }
    if (on == isOn_) return;
    isOn_ = on;
    // The others go off first, so a listener of this toggle sees the group settled.
    if (inGroup && on)
        for (Toggle* t : inGroup->toggles())
            if (t != this) t->set(false, notify);
    showGraphic();
    if (notify) onValueChanged(isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

} // namespace wr
