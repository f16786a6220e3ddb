#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace wr {

// A component that takes pointer events. The event system gives each event to the nearest
// object, from the hit graphic up through its parents, that has an active and enabled
// handler for that event type, and there to every such handler on that object.
class PointerHandler : public Component {
public:
    virtual bool handlesPointer(EventTriggerType type) const = 0;
    virtual void onPointerEvent(EventTriggerType type, const PointerEventData& data) = 0;

protected:
    PointerHandler() = default;
};

} // namespace wr
