/*
 * Shows and hides scene objects by game mode, at scene start and at each mount and dismount, and
 * sends the partner's young to its parent after a mount. start applies the mode's lists and then
 * the common ones; the two invoke methods do the same with the matching mount or dismount record
 * and raise that record's completion event. The mode is read from the preferences at each call and
 * not kept. Timed locks on interface controls run apart from this, one routine for each lock.
 */
#include "game/control/CommonEventManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/control/ObjectLists.h"
#include "game/state/GameControllerFacts.h"
#include "game/state/SelectedMode.h"
#include "game/ui/UtilityFunctions.h"
#include "kit/animal/AnimalAI.h"
#include "kit/animal/AnimalController.h"

namespace wr {

WR_DEFINE_COMPONENT(CommonEventManager, op("invokeOnMounted", &CommonEventManager::invokeOnMounted),
                    op("invokeOnDisMounted", &CommonEventManager::invokeOnDisMounted),
                    op("buttonInteractionDelay", &CommonEventManager::buttonInteractionDelay))

SceneInstance<CommonEventManager> CommonEventManager::Instance;

void CommonEventManager::awake() { Instance.publish(this); }

void CommonEventManager::onDestroy() { Instance.withdraw(this); }

void CommonEventManager::start() {
    // The search is by GameControllerFacts, but the reference is kept to the object's Component
    // side so that a Ref can hold it. setPlayerChildTarget casts it back.
    if (auto* controller = world().findObjectOfType<GameControllerFacts>(true)) {
        ChildReachingTag = controller->childReachingTag();
        gameController_.reset(dynamic_cast<Component*>(controller));
    }
    ModeBasedEvents& mode = modeEvents();
    objectsEnablerDisabler(mode.objectsToEnable, mode.objectsToDisable);
    // The common record comes second, so it wins where both name an object.
    objectsEnablerDisabler(CommonModeEvents.objectsToEnable, CommonModeEvents.objectsToDisable);
}

ModeBasedEvents& CommonEventManager::modeEvents() {
    switch (selectedGameMode(prefs())) {
    case GameMode::LevelMode:
        return LevelModeEvents;
    case GameMode::RoamingMode:
        return RoamingModeEvents;
    default:
        return FreeModeEvents;
    }
}

void CommonEventManager::invokeOnMounted(AnimalController* animal) {
    if (!animal) return;
    const Ref<AnimalController> mounted(animal);
    mountDisMountEventHandler(modeEvents().onMounted, *animal);
    // A listener may have taken the animal away.
    if (AnimalController* still = mounted.get()) mountDisMountEventHandler(CommonModeEvents.onMounted, *still);
    setPlayerChildTarget();
}

void CommonEventManager::invokeOnDisMounted(AnimalController* animal) {
    if (!animal) return;
    const Ref<AnimalController> dismounted(animal);
    mountDisMountEventHandler(modeEvents().onDisMounted, *animal);
    if (AnimalController* still = dismounted.get()) mountDisMountEventHandler(CommonModeEvents.onDisMounted, *still);
}

// The control to lock is the event system's current selection, so call this while handling the
// press itself. With nothing selected, or a selection without a Selectable, nothing is locked and
// no routine starts. delayedSelectable remembers only the latest control.
void CommonEventManager::buttonInteractionDelay(float delayTime) {
    GameObject* selected = world().module<EventSystem>().currentSelectedGameObject();
    Selectable* control = selected ? selected->getComponent<Selectable>() : nullptr;
    if (!control) return;
    delayedSelectable.reset(control);
    control->interactable = false;
    startRoutine(buttonInteractionOn(delayTime, Ref<Selectable>(control)));
}

// Each routine re-enables the control it was started for, so overlapping delays each
// give their own control back.
Routine CommonEventManager::buttonInteractionOn(float delayTime, Ref<Selectable> control) {
    co_await WaitSeconds{delayTime};
    if (Selectable* c = control.get()) c->interactable = true;
}

// Enabling runs before disabling, so an object named in both lists ends up off. The completion
// event comes last, and its listeners can therefore override what the lists did.
void CommonEventManager::mountDisMountEventHandler(CustomEvent& customEvent, AnimalController& animal) {
    setAllActive(customEvent.objectsToEnable, true);
    setAllActive(customEvent.objectsToDisable, false);
    customEvent.OnCompletionEvent(animal);
}

void CommonEventManager::objectsEnablerDisabler(const std::vector<Ref<GameObject>>& objectsToEnable,
                                                const std::vector<Ref<GameObject>>& objectsToDisable) {
    setAllActive(objectsToEnable, true);
    setAllActive(objectsToDisable, false);
}

// Needs both the child and its parent, and does nothing when either is absent. The goal is the
// parent's descendant tagged ChildReachingTag, or the parent itself when no such point exists. The
// tag was copied in start, so a later change of it in the controller is not seen here.
void CommonEventManager::setPlayerChildTarget() {
    const auto* controller = dynamic_cast<const GameControllerFacts*>(gameController_.get());
    GameObject* child = controller ? controller->partnerAnimalChild() : nullptr;
    if (!child) return;
    GameObject* parent = controller->partnerAnimal();
    if (!parent) return;
    GameObject* point = UtilityFunctions::FindChildWithTag(parent, ChildReachingTag);
    if (auto* ai = child->getComponentInChildren<AnimalAI>(true))
        ai->setTarget(point ? &point->transform() : &parent->transform());
}

} // namespace wr
