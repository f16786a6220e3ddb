#pragma once

#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/state/SharedEnums.h"
#include "kit/animal/ActionZone.h"

namespace wr {

class AnimalController;
class GameObject;

// The kit's action zone with the game's fill bar: once the zone's action has started, the
// bar fills while the animal stands still; full, it reports the action to the game
// controller, hides and removes the zone. Steering the animal cancels the fill, which
// keeps its value for the next start.
class ActionZoneFillBar final : public ActionZone {
public:
    WR_COMPONENT_TYPE

    float actionBarFillStatus = 0; // 0 to 1
    // Both the amount added per step and the seconds between steps; the steps due within a
    // frame all run in it, so the default fills the bar in about a second.
    float actionBarFillRate = 0.002f;
    bool isUpdatingStatusBar = false; // kept for authored data; no step reads or writes it
    // The bar's inner fill, scaled on x by the status; its parent is the whole bar, which
    // is shown and hidden.
    Ref<GameObject> actionBarStatusInner;
    ActionsType actionType = ActionsType::EAT;

    // Seconds of scaled time from the bar showing to its first fill step.
    static constexpr float kFirstStepDelay = 2.0f;
    // Seconds of scaled time from a full bar to the zone's removal.
    static constexpr float kRemovalDelay = 1.0f;

    // One fill step; repeated by name.
    void updateActionBar();
    // Sets the animal's action input, so the zone it stands in starts its action.
    void startEating(AnimalController* animal);
    void stopActionStatusBar();

private:
    void onEnable() override;
    void onDisable() override;
    // The zone's action listener.
    void onActionStarted(AnimalController& animal);

    Routine onActionDelay(float delay, Ref<AnimalController> animal);
    void showBar(bool shown);
    void setFill(float x);

    Connection actionStarted_;
};

} // namespace wr
