/*
 * Runs the stamina bar as one stored routine at a time, chosen by the run/walk toggle. A toggle
 * change reaches staminaToggleHandler, which sets isStaminaConsuming and swaps in the draining or
 * the refilling routine. The draining routine also reads isPlayerMovingWhileMounted, which update
 * refreshes, to decide whether each step takes or gives stamina.
 */
#include "game/survival/StaminaManager.h"

#include "engine/core/World.h"
#include "engine/ui/Toggle.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SelectedMode.h"
#include "kit/animal/Rider.h"
#include "kit/input/Joystick.h"

namespace wr {

WR_DEFINE_COMPONENT(StaminaManager, op("staminaToggleHandler", &StaminaManager::staminaToggleHandler),
                    op("consumeStamina", &StaminaManager::consumeStamina),
                    op("ResetStamina", &StaminaManager::ResetStamina),
                    op("OnGameHalted", &StaminaManager::OnGameHalted),
                    op("OnGameResumed", &StaminaManager::OnGameResumed),
                    op("updatePurchasedBarValues", &StaminaManager::updatePurchasedBarValues))

SceneInstance<StaminaManager> StaminaManager::Instance;

void StaminaManager::awake() { Instance.publish(this); }

void StaminaManager::onDestroy() { Instance.withdraw(this); }

void StaminaManager::start() {
    startBar(&SnakeUpgradationProperties::staminaProperties, PrefsConstants::STAMINA_CURRENT_VALUE);
    // In other modes the bar starts with no routine; a toggle change or a resume starts one.
    if (selectedGameMode(prefs()) == GameMode::RoamingMode) replaceRoutine(decreaseStaminaLevel());
    if (!player) player.reset(world().findObjectOfType<Rider>());
}

void StaminaManager::update() {
    const Rider* rider = player.get();
    const Vec2 axes = world().module<Joystick>().value();
    isPlayerMovingWhileMounted = rider && rider->isMounted() && (axes.x != 0 || axes.y != 0);
}

void StaminaManager::attachToggle(Toggle& toggle) {
    staminaToggle.reset(&toggle);
    // The callback holds a Ref and not a bare this, so a toggle that outlives this component finds
    // it empty and does nothing.
    toggle.onValueChanged.add([owner = Ref<StaminaManager>(this)](bool on) {
        if (StaminaManager* stamina = owner.get()) stamina->staminaToggleHandler(on);
    });
}

void StaminaManager::staminaToggleHandler(bool status) {
    // Set before the routine is swapped, because decreaseStaminaLevel tests this flag and would
    // end at once on a stale false.
    isStaminaConsuming = status;
    if (status)
        consumeStamina();
    else
        IncreaseStamina();
    announceRunWalk(status);
}

void StaminaManager::consumeStamina() { replaceRoutine(decreaseStaminaLevel()); }

void StaminaManager::IncreaseStamina() { replaceRoutine(IncreaseStaminaLevel()); }

void StaminaManager::ResetStamina() { fillUp(); }

Routine StaminaManager::decreaseStaminaLevel() {
    while (isStaminaConsuming) {
        // Decided before the wait: the step follows what the rider did when it began.
        if (isPlayerMovingWhileMounted) {
            co_await WaitRealSeconds{decrementDelay};
            currentStaminaLevel -= staminaDecrementFactor;
            // Reaching exactly 0 does not count as running out. From 1 with a factor of 1, the
            // first step draws 0 and the second goes below and ends the run.
            if (currentStaminaLevel < 0) {
                currentStaminaLevel = 0;
                runOut();
                co_return;
            }
        } else {
            co_await WaitRealSeconds{incrementDelay};
            currentStaminaLevel += staminaIncrementFactor;
            if (currentStaminaLevel > originalStaminaLevel) {
                currentStaminaLevel = originalStaminaLevel;
                redraw();
                // This replaces the handle of the very routine that is executing, so co_return has
                // to follow directly; looping on would leave two routines changing the level.
                consumeStamina(); // starts over, which changes nothing the player sees
                co_return;
            }
        }
        redraw();
    }
}

// Ends only on passing the maximum: 99.5 plus 1 is held at 100, while landing exactly on 100 takes
// one more step.
Routine StaminaManager::IncreaseStaminaLevel() {
    for (;;) {
        co_await WaitRealSeconds{incrementDelay};
        currentStaminaLevel += staminaIncrementFactor;
        if (currentStaminaLevel > originalStaminaLevel) {
            currentStaminaLevel = originalStaminaLevel;
            redraw();
            // Ends at once while the toggle is off: from here nothing runs until it changes.
            consumeStamina();
            co_return;
        }
        redraw();
    }
}

void StaminaManager::runOut() {
    // The bar keeps its last drawn value; switching the toggle off answers as a player's
    // switch would: recovery at walk.
    Toggle* toggle = staminaToggle.get();
    // The direct call covers a bar without a toggle, or one already off, where switching it off
    // would change nothing and so bring no answer.
    if (toggle && toggle->isOn())
        toggle->setIsOn(false);
    else
        staminaToggleHandler(false);
}

} // namespace wr
