/*
 * Runs the thirst bar as two cooperating routines. The main one, held by the base class, either
 * drains or refills the level; the second fills the bottom bar and decides when a drink is over.
 * Starting a drink swaps the drain for a refill, and each way of ending it goes through
 * skipIncrement, which puts the drain back.
 */
#include "game/survival/ThirstManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/state/PrefsConstants.h"

namespace wr {

WR_DEFINE_COMPONENT(ThirstManager, op("IncreaseThirst", &ThirstManager::IncreaseThirst),
                    op("skipIncrement", &ThirstManager::skipIncrement),
                    op("showThirstBottomBar", &ThirstManager::showThirstBottomBar),
                    op("hideThirstBottomBar", &ThirstManager::hideThirstBottomBar),
                    op("resetThirst", &ThirstManager::resetThirst), op("OnGameHalted", &ThirstManager::OnGameHalted),
                    op("OnGameResumed", &ThirstManager::OnGameResumed),
                    op("updatePurchasedBarValues", &ThirstManager::updatePurchasedBarValues))

SceneInstance<ThirstManager> ThirstManager::Instance;

void ThirstManager::awake() { Instance.publish(this); }

void ThirstManager::onDestroy() { Instance.withdraw(this); }

void ThirstManager::start() {
    startBar(&SnakeUpgradationProperties::thirstProperties, PrefsConstants::THIRST_CURRENT_VALUE);
    // Unlike hunger and stamina, thirst drains in every mode.
    replaceRoutine(decreaseThirstLevel());
}

// Stopping the old bottom routine first keeps a repeated press from running two at once, which
// would fill the bar at double speed. The bottom level is not reset here, so a second press
// carries on from where the bar stands.
void ThirstManager::IncreaseThirst() {
    replaceRoutine(IncreaseThirstLevel());
    stopRoutine(bottomThirstIncrementCoroutine);
    bottomThirstIncrementCoroutine = startRoutine(IncreaseBottomThirstBar());
}

void ThirstManager::skipIncrement() {
    stopRoutine(bottomThirstIncrementCoroutine);
    replaceRoutine(decreaseThirstLevel());
}

void ThirstManager::showThirstBottomBar() {
    setPanelActive(true);
    // Each showing starts a new drink from zero; the redraw at the end makes the fill match before
    // it is seen with the old level.
    currentBottomBarLevel = 0;
    if (RectTransform* bar = incrementBottomBar.get())
        if (GameObject* panel = bar->gameObject().parent())
            if (auto* animation = panel->getComponentInChildren<Animator>(true)) animation->setEnabled(true);
    redrawBottomBar();
}

void ThirstManager::hideThirstBottomBar() {
    setPanelActive(false);
    // Leaving the water ends the drink; left running, the refill would hold thirst at the
    // maximum with nothing to end it.
    if (isDrinking())
        skipIncrement();
    else
        stopRoutine(bottomThirstIncrementCoroutine);
}

void ThirstManager::resetThirst() { fillUp(); }

// The bottom-bar routine stands for the drink, since the main routine's slot is in use while
// draining as well.
bool ThirstManager::isDrinking() const { return world().routines().isRunning(bottomThirstIncrementCoroutine); }

Routine ThirstManager::decreaseThirstLevel() { return drainNeed("Thirst Level Finished"); }

Routine ThirstManager::IncreaseThirstLevel() { return refillNeed(0); }

Routine ThirstManager::IncreaseBottomThirstBar() {
    for (;;) {
        // With the default step of 2 every 0.1 seconds and a maximum of 100, step 50 only reaches
        // the maximum and step 51 ends the drink, after about 5.1 seconds.
        co_await WaitRealSeconds{bottomBarIncrementDelay};
        currentBottomBarLevel += bottomBarIncrementFactor;
        // Past the maximum, not at it: a drink of factor 10 under 100 takes 11 steps.
        if (currentBottomBarLevel > originalThirstLevel) {
            // Clamped before the redraw, so the last step draws a scale of 1 and not, say, 1.02.
            currentBottomBarLevel = originalThirstLevel;
            setPanelActive(false);
            redrawBottomBar();
            // Comes last because it stops the routine it is called from; the panel and the bar
            // must be settled before it.
            skipIncrement(); // ends this routine too
            co_return;
        }
        redrawBottomBar();
    }
}

void ThirstManager::setPanelActive(bool active) {
    if (RectTransform* bar = incrementBottomBar.get())
        if (GameObject* panel = bar->gameObject().parent()) panel->setActive(active);
}

void ThirstManager::redrawBottomBar() const {
    if (RectTransform* bar = incrementBottomBar.get()) {
        // A maximum of zero draws an empty bar instead of dividing by zero.
        const float fill = originalThirstLevel > 0 ? currentBottomBarLevel / originalThirstLevel : 0.0f;
        bar->transform().setLocalScale({fill, 1, 1});
    }
}

} // namespace wr
