#pragma once

#include "engine/core/SceneInstance.h"
#include "game/survival/SurvivalBar.h"

namespace wr {

// The thirst bar. It drains from the start of play in every mode; below zero the game
// fails. A drink refills it while a second, bottom bar fills beside it; the drink ends when
// the bottom bar passes the thirst maximum, or when the animal leaves the water.
class ThirstManager final : public SurvivalBar {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<ThirstManager> Instance;

    Ref<RectTransform>& thirstInnerBar = innerBar_;
    Ref<Text>& thirstCountText = countText_;
    float& thirstDecrementFactor = decrementFactor_;
    float& thirstIncrementFactor = incrementFactor_;
    // The bottom bar's fill; its parent object is the bottom-bar panel.
    Ref<RectTransform> incrementBottomBar;
    float bottomBarIncrementDelay = 0.1f; // seconds of real time between bottom-bar steps
    float bottomBarIncrementFactor = 2;   // added to the bottom bar per step
    float& currentThirstLevel = level_;
    float& originalThirstLevel = maximum_; // also the bottom bar's full value
    float currentBottomBarLevel = 0;
    RoutineHandle& thirstCoroutine = routine_;
    RoutineHandle bottomThirstIncrementCoroutine;

    void IncreaseThirst();
    // Ends a drink and starts draining.
    void skipIncrement();
    void showThirstBottomBar();
    // Hides the panel; a drink still running ends, and the bar drains again.
    void hideThirstBottomBar();
    void resetThirst();

    bool isDrinking() const;

private:
    void awake() override;
    void onDestroy() override;
    void start() override;

    Routine drainRoutine() override { return decreaseThirstLevel(); }
    Routine decreaseThirstLevel();
    Routine IncreaseThirstLevel();
    Routine IncreaseBottomThirstBar();
    void setPanelActive(bool active);
    void redrawBottomBar() const;
};

} // namespace wr
