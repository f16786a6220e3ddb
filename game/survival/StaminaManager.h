#pragma once

#include "engine/base/Event.h"
#include "engine/core/SceneInstance.h"
#include "game/survival/SurvivalBar.h"

namespace wr {

class Rider;
class Toggle;

// The stamina bar and the run/walk toggle. With the toggle on, stamina drains while the
// rider is mounted and steering, and recovers while the rider stands still or is on foot;
// at zero the toggle switches itself off and the animal walks. With the toggle off it
// recovers until full. Running out is never a failure. Every answer to the toggle is
// announced (SurvivalEvents::runWalkChanged) for the controls to set the animal's speed.
class StaminaManager final : public SurvivalBar {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<StaminaManager> Instance;

    Ref<RectTransform>& staminaInnerBar = innerBar_;
    Ref<Text>& staminaCountText = countText_;
    // The run/walk toggle the controls show; attachToggle binds its change here.
    Ref<Toggle> staminaToggle;
    float& staminaDecrementFactor = decrementFactor_;
    float& staminaIncrementFactor = incrementFactor_;
    float& currentStaminaLevel = level_;
    float& originalStaminaLevel = maximum_;
    bool isStaminaConsuming = true; // the toggle is on: running
    RoutineHandle& staminaCoroutine = routine_;
    // The player's rider; when the builder leaves it empty, the scene's rider at start.
    Ref<Rider> player;
    bool isPlayerMovingWhileMounted = false; // updated every frame

    void staminaToggleHandler(bool status);
    void consumeStamina();
    void ResetStamina();

    // Makes `toggle` the run/walk toggle and answers its every change.
    void attachToggle(Toggle& toggle);

private:
    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;

    // A resume with the toggle off recovers: consumption would end at once and leave the
    // bar short of full with nothing to fill it.
    Routine drainRoutine() override { return isStaminaConsuming ? decreaseStaminaLevel() : IncreaseStaminaLevel(); }
    void IncreaseStamina();
    Routine decreaseStaminaLevel();
    Routine IncreaseStaminaLevel();
    void runOut();
};

} // namespace wr
