#pragma once

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace wr {

class Button final : public Selectable {
public:
    WR_COMPONENT_TYPE

    // Raised on a click: pointer down and up on this button, while it can act.
    Event<> onClick;

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) override;
};

} // namespace wr
