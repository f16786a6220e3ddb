#pragma once

#include "engine/core/Component.h"
#include "game/help/HelpObject.h"

#include <string>

namespace wr {

// Carries a control's lesson: queues it when the control is enabled, unless it was finished
// on this device before, and takes it out of the queue when the control is disabled first.
class ShowHelpOnEnable final : public Component {
public:
    WR_COMPONENT_TYPE

    HelpObject helpObject;
    bool isHelpShownOnce = false;

    void registerInHelpQueue();
    void objectHelpShowStart();
    void objectHelpShowFinish();
    // "IsStartHelpShown_" and the control's name: 1 once its lesson was finished.
    std::string shownKey() const;

private:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    bool addedInQueue = false;
};

} // namespace wr
