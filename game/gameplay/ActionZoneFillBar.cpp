/*
 * Runs the fill bar of an action zone. A started action feeds hunger or thirst at once, then a
 * routine waits out the delay, shows the bar and schedules updateActionBar() as a repeating step.
 * Each step either cancels because the animal is being steered or adds to the status; at 1 the
 * action is reported and the zone is removed.
 */
#include "game/gameplay/ActionZoneFillBar.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/GameController.h"
#include "game/survival/HungerManager.h"
#include "game/survival/ThirstManager.h"
#include "kit/animal/AnimalController.h"

namespace wr {

WR_DEFINE_COMPONENT(ActionZoneFillBar, op("updateActionBar", &ActionZoneFillBar::updateActionBar),
                    op("startEating", &ActionZoneFillBar::startEating),
                    op("stopActionStatusBar", &ActionZoneFillBar::stopActionStatusBar),
                    op("removeZone", &ActionZoneFillBar::removeZone))

void ActionZoneFillBar::onEnable() {
    actionStarted_ = actionStarted.connect([this](AnimalController& animal) { onActionStarted(animal); });
}

void ActionZoneFillBar::onDisable() { actionStarted_.disconnect(); }

void ActionZoneFillBar::onActionStarted(AnimalController& animal) {
    log().write("On Action LIstener");
    // Eating and drinking feed the survival bars as the animal begins.
    if (actionType == ActionsType::EAT) {
        if (auto* hunger = HungerManager::Instance.get()) hunger->IncreaseHunger();
    } else if (actionType == ActionsType::DRINK) {
        if (auto* thirst = ThirstManager::Instance.get()) thirst->IncreaseThirst();
    }
    // The animal travels as a Ref because it may be gone by the time the delay has passed; the
    // routine checks it again before the action event.
    startRoutine(onActionDelay(actionDelay, Ref<AnimalController>(&animal)));
}

Routine ActionZoneFillBar::onActionDelay(float delay, Ref<AnimalController> animal) {
    log().write("On Action Delay");
    if (delay > 0) {
        // With a delay of 3 the bar appears after 3 seconds and the first step runs 3 + 2 = 5
        // seconds later, 8 seconds after the start.
        co_await WaitSeconds{delay};
        showBar(true);
        // The delay counts twice, once waited and once before the first step, as designed.
        invokeRepeating(&ActionZoneFillBar::updateActionBar, delay + kFirstStepDelay, actionBarFillRate);
    } else {
        // Drops a repeat that is still running, so starting again does not add a second one that
        // would double the filling speed.
        cancelInvoke(&ActionZoneFillBar::updateActionBar);
        showBar(true);
        invokeRepeating(&ActionZoneFillBar::updateActionBar, kFirstStepDelay, actionBarFillRate);
    }
    if (AnimalController* acting = animal.get()) invokeActionEvent(*acting);
}

void ActionZoneFillBar::updateActionBar() {
    // An empty zone does not cancel: with no animal found the bar goes on filling.
    if (const AnimalController* animal = animalInZone(); animal && !animal->isMovementReleased()) {
        // Cancelled: the status stays, so the next start continues from it.
        showBar(false);
        cancelInvoke(&ActionZoneFillBar::updateActionBar);
        return;
    }
    // The rate is both the amount and the interval, so changing it alters the smoothness, not the
    // duration: 0.002 takes about 500 steps of 0.002 seconds, 0.01 about 100 of 0.01, both about
    // one second.
    actionBarFillStatus += actionBarFillRate;
    // Compared with >= because summed floats need not land exactly on 1.
    if (actionBarFillStatus >= 1) {
        cancelInvoke(&ActionZoneFillBar::updateActionBar);
        if (GameController* controller = GameController::Instance.get()) controller->actionPerformed(actionType);
        showBar(false);
        actionBarFillStatus = 0;
        removeZone(kRemovalDelay);
        setFill(0);
    } else {
        setFill(actionBarFillStatus);
    }
}

void ActionZoneFillBar::startEating(AnimalController* animal) {
    if (animal) animal->action = true;
}

// Stops the steps only; the bar stays as shown and the status keeps its value.
void ActionZoneFillBar::stopActionStatusBar() { cancelInvoke(&ActionZoneFillBar::updateActionBar); }

void ActionZoneFillBar::showBar(bool shown) {
    if (GameObject* inner = actionBarStatusInner.get())
        if (GameObject* bar = inner->parent()) bar->setActive(shown);
}

void ActionZoneFillBar::setFill(float x) {
    GameObject* inner = actionBarStatusInner.get();
    if (!inner) return;
    const Vec3 own = transform().localScale();
    inner->transform().setLocalScale({x, own.y, own.z});
}

} // namespace wr
