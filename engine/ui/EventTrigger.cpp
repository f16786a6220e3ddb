#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(EventTrigger)

EventTriggerEntry& EventTrigger::addEntry(EventTriggerType type) {
    triggers.push_back({type, {}});
    return triggers.back();
}

void EventTrigger::removeEntries(EventTriggerType type) {
    std::erase_if(triggers, [type](const EventTriggerEntry& e) { return e.eventID == type; });
}

void EventTrigger::onPointerEvent(EventTriggerType type, const PointerEventData& data) {
    // Copies of an event share its listeners, so a listener that empties its own entry
    // still stops the others of that entry at once.
    std::vector<Event<const PointerEventData&>> due;
    for (const auto& entry : triggers)
        if (entry.eventID == type) due.push_back(entry.callback);
    for (const auto& callback : due) callback(data);
}

} // namespace wr
