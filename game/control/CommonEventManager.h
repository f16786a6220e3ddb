#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "game/state/MountEventRecords.h"

#include <string>
#include <vector>

namespace wr {

class AnimalController;
class Selectable;

// Switches parts of the gameplay scene by game mode when it starts, and again whenever
// the player mounts or dismounts, first by the mode's own record and then by the record
// common to every mode. Also points the partner animal's young at its parent after a
// mount, and locks a pressed button for a while.
class CommonEventManager final : public Component {
public:
    WR_COMPONENT_TYPE

    ModeBasedEvents LevelModeEvents;
    ModeBasedEvents RoamingModeEvents;
    ModeBasedEvents FreeModeEvents;
    ModeBasedEvents CommonModeEvents;

    static SceneInstance<CommonEventManager> Instance;

    std::string ChildReachingTag;
    Ref<Selectable> delayedSelectable;

    void invokeOnMounted(AnimalController* animal);
    void invokeOnDisMounted(AnimalController* animal);
    void buttonInteractionDelay(float delayTime);

    // The record of the mode in play: roaming for 1, level for 0, free for any other value.
    ModeBasedEvents& modeEvents();

private:
    void awake() override;
    void start() override;
    void onDestroy() override;

    Routine buttonInteractionOn(float delayTime, Ref<Selectable> control);
    void mountDisMountEventHandler(CustomEvent& customEvent, AnimalController& animal);
    void objectsEnablerDisabler(const std::vector<Ref<GameObject>>& objectsToEnable,
                                const std::vector<Ref<GameObject>>& objectsToDisable);
    void setPlayerChildTarget();

    Ref<Component> gameController_;
};

} // namespace wr
