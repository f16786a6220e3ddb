/*
 * Runs the hunger bar on top of SurvivalBar with one replaceable routine that either drains or
 * refills it. Play starts with a drain only in roaming mode. A refill takes the drain's place, and
 * a separate timer routine later puts the drain back.
 */
#include "game/survival/HungerManager.h"

#include "game/state/PrefsConstants.h"
#include "game/state/SelectedMode.h"

namespace wr {

WR_DEFINE_COMPONENT(HungerManager, op("consumeHunger", &HungerManager::consumeHunger),
                    op("IncreaseHunger", &HungerManager::IncreaseHunger),
                    op("ResetHunger", &HungerManager::ResetHunger), op("OnGameHalted", &HungerManager::OnGameHalted),
                    op("OnGameResumed", &HungerManager::OnGameResumed),
                    op("updatePurchasedBarValues", &HungerManager::updatePurchasedBarValues))

SceneInstance<HungerManager> HungerManager::Instance;

void HungerManager::awake() { Instance.publish(this); }

void HungerManager::onDestroy() { Instance.withdraw(this); }

void HungerManager::start() {
    startBar(&SnakeUpgradationProperties::hungerProperties, PrefsConstants::HUNGER_CURRENT_VALUE);
    if (selectedGameMode(prefs()) == GameMode::RoamingMode) replaceRoutine(decreaseHungerLevel());
}

void HungerManager::consumeHunger() { replaceRoutine(decreaseHungerLevel()); }

void HungerManager::IncreaseHunger() {
    replaceRoutine(IncreaseHungerLevel());
    // The timer runs beside the replaceable routine, since taking its place would end the refill
    // it times. Calls at 0 and 1 second leave two timers: with a 2 second refill the first brings
    // the drain back at 2, and the second restarts it at 3.
    startRoutine(StopIncreasingHunger(hungerIncrementTime));
}

void HungerManager::ResetHunger() { fillUp(); }

Routine HungerManager::decreaseHungerLevel() { return drainNeed(nullptr); }

Routine HungerManager::IncreaseHungerLevel() { return refillNeed(healthIncrementFactor); }

Routine HungerManager::StopIncreasingHunger(float delayTime) {
    // Game time: a refill lasts longer while the game is slowed, though its steps do not.
    co_await WaitSeconds{delayTime};
    consumeHunger();
}

} // namespace wr
