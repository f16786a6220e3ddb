#pragma once

#include "engine/base/Event.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace wr {

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerEnter;
    Event<const PointerEventData&> callback;
};

// Raises its entries for the pointer events that reach its object. Like the mainstream
// engines' trigger it takes every pointer event type, with or without an entry for it, so
// none passes on to a handler further up the hierarchy.
class EventTrigger final : public PointerHandler {
public:
    WR_COMPONENT_TYPE

    // Entries added or removed while an event is being raised count from the next event.
    std::vector<EventTriggerEntry> triggers;

    // The reference holds until triggers next changes.
    EventTriggerEntry& addEntry(EventTriggerType type);
    void removeEntries(EventTriggerType type);

    bool handlesPointer(EventTriggerType) const override { return true; }
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) override;
};

} // namespace wr
