/*
 * Runs the lesson queue: an entry is taken from the front, waits its delay, is lifted onto the
 * help screen and pulses, and a pointer event or the OK button leads through hideLater to
 * hideHelp, which puts the control back and schedules the next. isHelpToShow is the gate between
 * lessons: showHelpOfPriorityQueueItem shuts it, and hideHelp or an abandoned showTimedHelp opens
 * it. The queue, the waiting routine and lastHelpObject hold plain pointers, so a HelpObject has
 * to outlive its use here. lessonsOff_ is checked both before and after a lesson's wait.
 */
#include "game/help/HelpManager.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/help/ShowHelpOnEnable.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace wr {

namespace {
constexpr const char* kHelpPulseController = "ScaleUpDown";
} // namespace

SceneInstance<HelpManager> HelpManager::Instance;

WR_DEFINE_COMPONENT(HelpManager, op("showHelpOfPriorityQueueItem", &HelpManager::showHelpOfPriorityQueueItem),
                    op("hideHelp", &HelpManager::hideHelp), op("endLessons", &HelpManager::endLessons))

void HelpManager::awake() { Instance.publish(this); }

void HelpManager::onDestroy() { Instance.withdraw(this); }

void HelpManager::start() {
    // Nothing in the game writes the plain key; set, it turns every lesson off (a tester's or
    // a returning player's choice), where otherwise lessons of controls that appear later in
    // play would still open by themselves.
    lessonsOff_ = prefs().getInt(PrefsConstants::START_HELP_SHOWN_ONCE, 0) == 1;
    for (ShowHelpOnEnable* lesson : world().findObjectsOfType<ShowHelpOnEnable>())
        if (lesson->isActiveAndEnabled()) lesson->registerInHelpQueue();
}

GameObject* HelpManager::shownControl() const {
    return lastHelpObject ? lastHelpObject->controlToBeShown.get() : nullptr;
}

// The sort is stable, so equal priorities keep their order of arrival: with a Normal lesson
// waiting, two High ones added in turn both go before it, first come first. The routine started
// here opens whichever lesson is in front when it wakes, not necessarily this one. With the
// default showHelpDelayTime of 1, a lone lesson opens after about 2 seconds: 1 here and 1 more in
// showTimedHelp.
void HelpManager::addItemToHelpPriorityQueue(HelpObject& helpObject) {
    priorityList.push_back({&helpObject});
    std::stable_sort(priorityList.begin(), priorityList.end(), [](const PriorityListObj& a, const PriorityListObj& b) {
        return static_cast<int>(a.helpObject->priority) > static_cast<int>(b.helpObject->priority);
    });
    if (isObjectiveShown && !lessonsOff_) startRoutine(showNextLater(helpObject.showHelpDelayTime));
}

// Drops every entry for this object, duplicates included; a lesson already taken for showing is no
// longer in the list and is not affected.
void HelpManager::removeItemFromHelpPriorityQueue(const HelpObject& helpObject) {
    std::erase_if(priorityList, [&](const PriorityListObj& entry) { return entry.helpObject == &helpObject; });
}

Routine HelpManager::showNextLater(float delay) {
    co_await WaitSeconds{delay};
    showHelpOfPriorityQueueItem();
}

void HelpManager::showHelpOfPriorityQueueItem() {
    if (lessonsOff_ || !isHelpToShow || priorityList.empty()) return;
    HelpObject* next = priorityList.front().helpObject;
    priorityList.erase(priorityList.begin());
    isHelpToShow = false;
    startRoutine(showTimedHelp(next, next->showHelpDelayTime));
}

Routine HelpManager::showTimedHelp(HelpObject* helpObject, float delay) {
    co_await WaitSeconds{delay};
    GameObject* control = helpObject->controlToBeShown.get();
    GameObject* screen = helpScreen.get();
    if (lessonsOff_ || !control || !screen) {
        // Lessons ended while this one waited, or the control went with its scene object:
        // nothing to teach.
        isHelpToShow = true;
        co_return;
    }
    screen->setActive(true);
    if (!control->activeSelf()) control->setActive(true);
    lastHelpObject = helpObject;
    if (Text* text = helpText.get()) {
        const auto* localization = LocalizationManager::Instance.get();
        text->text = localization ? localization->GetLocalizedValue(helpObject->helpKey) : helpObject->helpKey;
    }
    addEventTriggers(*helpObject);
    loadAnimator(*control);
    // The screens cover the whole canvas alike, so a control keeps its anchored place when it
    // moves between them: the same place on screen.
    dependantControlParents.clear();
    // A missing companion still adds a null parent: putBack pairs the two lists by index, and a
    // gap would hand later companions the wrong parents.
    for (auto& dependant : helpObject->dependantControlToBeShown) {
        GameObject* d = dependant.get();
        dependantControlParents.emplace_back(d ? d->parent() : nullptr);
        if (!d) continue;
        d->setParent(screen, false);
        d->setActive(true);
    }
    objCurrentParent.reset(control->parent());
    control->setParent(screen, false);
    if (auto* lesson = control->getComponent<ShowHelpOnEnable>()) lesson->objectHelpShowStart();
}

void HelpManager::addEventTriggers(HelpObject& helpObject) {
    GameObject* control = helpObject.controlToBeShown.get();
    if (!control) return;
    GameObject* target = control;
    if (helpObject.triggerTypes == TriggerTypes::BeginDrag && control->childCount() > 0) target = control->child(0);
    auto* trigger = target->getComponent<EventTrigger>();
    if (!trigger) trigger = &target->addComponent<EventTrigger>();
    // Stays PointerEnter for ExtraOkButton, so touching the control finishes such a lesson as well
    // as pressing OK.
    EventTriggerType type = EventTriggerType::PointerEnter;
    switch (helpObject.triggerTypes) {
    case TriggerTypes::click:
        type = EventTriggerType::PointerClick;
        break;
    case TriggerTypes::BeginDrag:
        type = EventTriggerType::BeginDrag;
        break;
    case TriggerTypes::Drag:
        type = EventTriggerType::Drag;
        break;
    case TriggerTypes::ExtraOkButton:
        break;
    }
    const Ref<HelpManager> owner(this);
    // The entry acts on its first firing only. It stays on the control: removing the
    // control's entries of this event would take the attack help's with them.
    auto fired = std::make_shared<bool>(false);
    trigger->addEntry(type).callback.add([owner, fired](const PointerEventData&) {
        HelpManager* help = owner.get();
        // With a close pending the event is passed over without marking this entry fired, so a
        // second touch does not start a second hideLater.
        if (!help || help->pendingHide_ || *fired) return;
        *fired = true;
        setActiveIfSet(help->helpTextOkButton, false);
        help->pendingHide_ = true;
        help->hideRoutine_ = help->startRoutine(help->hideLater(help->helpScreenHidingTime));
    });
    if (helpObject.triggerTypes != TriggerTypes::ExtraOkButton) return;
    GameObject* ok = helpTextOkButton.get();
    if (!ok) return;
    ok->setActive(true);
    if (auto* button = ok->getComponent<Button>()) {
        // Lessons share this button; a handler left from an earlier lesson would run along with
        // the new one.
        button->onClick.removeAll();
        button->onClick.add([owner] {
            HelpManager* help = owner.get();
            if (!help) return;
            if (GameObject* b = help->helpTextOkButton.get()) {
                if (auto* okButton = b->getComponent<Button>()) okButton->onClick.removeAll();
                b->setActive(false);
            }
            // At once, even when a touch already asked for the close two seconds on: that
            // late close would otherwise shut the next lesson.
            help->stopRoutine(help->hideRoutine_);
            // Even a zero delay goes through a routine; the flag keeps a touch on the control from
            // starting another close until hideHelp clears it.
            help->pendingHide_ = true;
            help->hideRoutine_ = help->startRoutine(help->hideLater(0));
        });
    }
}

void HelpManager::loadAnimator(GameObject& control) {
    auto* animator = control.getComponent<Animator>();
    if (!animator) animator = &control.addComponent<Animator>();
    animator->loadController(kHelpPulseController);
}

Routine HelpManager::hideLater(float delay) {
    co_await WaitSeconds{delay};
    hideHelp();
}

void HelpManager::hideHelp() {
    pendingHide_ = false;
    setActiveIfSet(helpScreen, false);
    // Two waits add up before the next lesson: by default 1 second here and 1 more for its own
    // showHelpDelayTime.
    if (!priorityList.empty()) startRoutine(showNextLater(nextHelpDelayTime));
    isHelpToShow = true;
    if (!lastHelpObject) return;
    GameObject* control = lastHelpObject->controlToBeShown.get();
    HelpObject* shown = lastHelpObject;
    // Cleared before the control is put back, so update stops forcing it on and a repeated
    // hideHelp leaves it alone.
    lastHelpObject = nullptr;
    if (!control) return;
    auto* lesson = control->getComponent<ShowHelpOnEnable>();
    if (auto* animator = control->getComponent<Animator>()) world().destroy(*animator);
    if (lesson) {
        lesson->isHelpShownOnce = true;
        // A lesson with moreHelp goes round twice: the first finish empties moreHelp and queues it
        // again, the second finds it empty and saves the key as learnt.
        if (!shown->moreHelp.empty()) {
            shown->helpDescription = shown->moreHelp;
            shown->moreHelp.clear();
            addItemToHelpPriorityQueue(*shown);
        } else {
            prefs().setInt(lesson->shownKey(), 1);
        }
        lesson->objectHelpShowFinish();
    }
    putBack(*control, *shown);
}

void HelpManager::putBack(GameObject& control, const HelpObject& shown) {
    control.transform().setLocalScale({1, 1, 1});
    control.setParent(objCurrentParent.get(), false);
    const auto& dependants = shown.dependantControlToBeShown;
    for (std::size_t i = 0; i < dependants.size() && i < dependantControlParents.size(); ++i)
        if (GameObject* d = dependants[i].get()) d->setParent(dependantControlParents[i].get(), false);
    // update switched this control on after it had been turned off, so it goes back to inactive;
    // clearing the flag lets update watch the next lesson.
    if (isForcedOn) {
        log().write("is Forced on is false ");
        isForcedOn = false;
        control.setActive(false);
    }
}

// Does not go through hideHelp, which would save the lesson as learnt and schedule the next.
// Routines still waiting in showNextLater or showTimedHelp are not stopped; they find lessonsOff_
// set when they wake and show nothing.
void HelpManager::endLessons() {
    lessonsOff_ = true;
    priorityList.clear();
    stopRoutine(hideRoutine_);
    pendingHide_ = false;
    setActiveIfSet(helpScreen, false);
    setActiveIfSet(helpTextOkButton, false);
    HelpObject* shown = std::exchange(lastHelpObject, nullptr);
    GameObject* control = shown ? shown->controlToBeShown.get() : nullptr;
    if (!control) return;
    // Not learnt: the player never used it, so the lesson is offered again next level.
    if (auto* animator = control->getComponent<Animator>()) world().destroy(*animator);
    if (auto* lesson = control->getComponent<ShowHelpOnEnable>()) lesson->objectHelpShowFinish();
    putBack(*control, *shown);
}

// Keeps the taught control on screen when it is switched off during its lesson: it is switched on
// again, and isForcedOn remembers that putBack must undo this.
void HelpManager::update() {
    if (!lastHelpObject || isForcedOn) return;
    GameObject* control = lastHelpObject->controlToBeShown.get();
    if (control && !control->activeSelf()) {
        control->setActive(true);
        isForcedOn = true;
    }
}

} // namespace wr
