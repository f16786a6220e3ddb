#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"

#include <string>

namespace wr {

// A trigger volume that hands entry and exit on to authored events, handling one entry
// until the next exit, and offers the riding help when the rider walks in on foot.
class TriggerHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    std::string playerComparingTag = "Player";
    std::string animalComparingTag = "Animal"; // not read
    Event<> TriggerEnterEvent;
    Event<> TriggerExitEvent;
    bool onceTriggered = false;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

} // namespace wr
