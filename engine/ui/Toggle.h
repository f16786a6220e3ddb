#pragma once

#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace wr {

class ToggleGroup;

// An on/off control; a click flips it. Its graphic is enabled exactly while it is on.
class Toggle final : public Selectable {
public:
    WR_COMPONENT_TYPE

    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    // Raised with the new value whenever the value changes, by a click or from code.
    Event<bool> onValueChanged;

    // On until authored otherwise, as in the mainstream engines.
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // For authoring and for code that answers a change itself: nothing is raised.
    void setIsOnWithoutNotify(bool on);

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) override;

private:
    void start() override;

    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = true;
};

} // namespace wr
