#pragma once

#include "engine/core/SceneInstance.h"
#include "game/survival/SurvivalBar.h"

namespace wr {

// The hunger bar. In roaming mode it drains from the start of play; a kill refills it for
// a short while and heals the player a little on every step; below zero the game fails.
// In the other modes it stays still until something starts it.
class HungerManager final : public SurvivalBar {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<HungerManager> Instance;

    Ref<RectTransform>& hungerInnerBar = innerBar_;
    Ref<Text>& hungerCountText = countText_;
    float& hungerDecrementFactor = decrementFactor_;
    float& hungerIncrementFactor = incrementFactor_;
    float hungerIncrementTime = 2;        // seconds of game time one refill lasts
    float healthIncrementFactor = 0.003f; // health added per refill step
    float& currentHungerLevel = level_;
    float& originalHungerLevel = maximum_;
    RoutineHandle& hungerCoroutine = routine_;

    void consumeHunger();
    // Callable at any time, also during a refill: the refill restarts, and every call's
    // stopper ends whatever refill runs when it fires.
    void IncreaseHunger();
    // Full at once; the routines are left as they are.
    void ResetHunger();

private:
    void awake() override;
    void onDestroy() override;
    void start() override;

    Routine drainRoutine() override { return decreaseHungerLevel(); }
    Routine decreaseHungerLevel();
    Routine IncreaseHungerLevel();
    Routine StopIncreasingHunger(float delayTime);
};

} // namespace wr
