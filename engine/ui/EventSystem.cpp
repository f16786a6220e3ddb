/*
 * Turns the raw down, move and up of one pointer into enter, exit, press, click and drag events
 * for handlers on UI objects. Each input raycasts for the topmost graphic, and handlerObject()
 * climbs from there to the object that takes the event. The press and drag targets are chosen at
 * pointer down and kept in pointer_ until release(), along with the hover chain in hovered_.
 * pressControl() and setToggle() drive controls from code through the same down and up path, and
 * report in words why a control could not be pressed.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRaycast.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace wr {

namespace {

const char* eventName(EventTriggerType type) {
    switch (type) {
    case EventTriggerType::PointerEnter:
        return "PointerEnter";
    case EventTriggerType::PointerExit:
        return "PointerExit";
    case EventTriggerType::PointerDown:
        return "PointerDown";
    case EventTriggerType::PointerUp:
        return "PointerUp";
    case EventTriggerType::PointerClick:
        return "PointerClick";
    case EventTriggerType::BeginDrag:
        return "BeginDrag";
    case EventTriggerType::Drag:
        return "Drag";
    case EventTriggerType::EndDrag:
        return "EndDrag";
    }
    return "?";
}

template <typename Visit>
void forEachHandler(const GameObject& object, Visit&& visit) {
    for (const auto& c : object.components()) {
        if (!c->alive()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) visit(*h);
    }
}

// Passing false for requireEnabled also counts disabled handlers, which lets pressControl() tell a
// disabled control from one with no handler at all.
bool hasHandler(const GameObject& object, EventTriggerType type, bool requireEnabled) {
    bool found = false;
    forEachHandler(object, [&](PointerHandler& h) {
        found |= h.handlesPointer(type) && (!requireEnabled || h.isActiveAndEnabled());
    });
    return found;
}

GameObject* selectableTarget(GameObject* pressed) {
    if (!pressed) return nullptr;
    auto* s = pressed->getComponent<Selectable>();
    return s && s->canAct() ? pressed : nullptr;
}

} // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

GameObject* EventSystem::raycast(Vec2 screen) const {
    Graphic* g = raycastTopmost(world_, screen);
    return g ? &g->gameObject() : nullptr;
}

// The start object is tried first, then its ancestors, so a hit on a label inside a button finds
// the button.
GameObject* EventSystem::handlerObject(GameObject* start, EventTriggerType type) {
    for (GameObject* o = start; o; o = o->parent())
        if (hasHandler(*o, type, true)) return o;
    return nullptr;
}

void EventSystem::pointerDown(Vec2 screen) {
    // A second down without an up ends the earlier press first: its target gets the up and any
    // drag its end, but no click follows.
    if (pressed_) release(false);
    GameObject* hit = raycast(screen);
    pointer_ = {};
    pointer_.position = screen;
    pointer_.pressPosition = screen;
    pointer_.hit.reset(hit);
    pressed_ = true;
    // pointer_ is filled in before this because the enter handlers receive it.
    updateHover(hit);

    GameObject* press = handlerObject(hit, EventTriggerType::PointerDown);
    const bool takesDown = press != nullptr;
    // An object that takes only clicks still becomes the press target, since release() needs one
    // to match the click against.
    if (!press) press = handlerObject(hit, EventTriggerType::PointerClick);
    pointer_.pointerPress.reset(press);
    pointer_.pointerDrag.reset(handlerObject(hit, EventTriggerType::Drag));
    // Selected before the down is delivered, so its handlers see the new selection.
    setSelectedGameObject(selectableTarget(press));
    if (takesDown) deliver(press, EventTriggerType::PointerDown);
}

void EventSystem::pointerMove(Vec2 screen) {
    // Without a press, moves are ignored, so hover is tracked only while the pointer is down.
    if (!pressed_) return;
    GameObject* hit = raycast(screen);
    pointer_.delta = screen - pointer_.position;
    pointer_.position = screen;
    pointer_.hit.reset(hit);
    updateHover(hit);
    if (!(pointer_.delta == Vec2{})) processDrag();
}

void EventSystem::pointerUp(Vec2 screen) {
    if (!pressed_) return;
    // Also without motion: what is under the pointer may have changed since the press.
    pointerMove(screen);
    release(true);
}

void EventSystem::release(bool click) {
    pointer_.delta = {};
    GameObject* press = pointer_.pointerPress.get();
    deliver(press, EventTriggerType::PointerUp);
    // A click needs the release to land on the object that was pressed. If a child takes only the
    // down and its parent the click, the press target is the child, the two differ and no click is
    // sent.
    if (click && press && press == handlerObject(pointer_.hit.get(), EventTriggerType::PointerClick))
        deliver(press, EventTriggerType::PointerClick);
    if (pointer_.dragging) deliver(pointer_.pointerDrag.get(), EventTriggerType::EndDrag);
    pressed_ = false;
    pointer_.pointerPress.reset();
    pointer_.pointerDrag.reset();
    pointer_.dragging = false;
    // An empty chain sends an exit to what was still hovered, after the press state is cleared.
    updateHover(nullptr);
}

void EventSystem::processDrag() {
    GameObject* drag = pointer_.pointerDrag.get();
    if (!drag) return;
    if (!pointer_.dragging) {
        // Measured from the press position, not from the last move: with a threshold of 10, two
        // moves of 6 in one direction start the drag on the second. Once dragging, the distance no
        // longer matters.
        if ((pointer_.position - pointer_.pressPosition).length() < dragThreshold) return;
        pointer_.dragging = true;
        deliver(drag, EventTriggerType::BeginDrag);
    }
    // A drag taken by another object, such as a list around a button, ends the button's press
    // early and clears it, so no click follows on release. When one object is both press and drag
    // target, it keeps the press and can still be clicked.
    if (GameObject* press = pointer_.pointerPress.get(); press && press != drag) {
        deliver(press, EventTriggerType::PointerUp);
        pointer_.pointerPress.reset();
    }
    // The reference is read again because the handlers just called may have destroyed the drag
    // target.
    deliver(pointer_.pointerDrag.get(), EventTriggerType::Drag);
}

// Handlers are gathered first: a handler may add or remove components while it runs.
void EventSystem::deliver(GameObject* target, EventTriggerType type) {
    if (!target) return;
    std::vector<Ref<PointerHandler>> handlers;
    forEachHandler(*target, [&](PointerHandler& h) {
        if (h.handlesPointer(type)) handlers.emplace_back(&h);
    });
    for (auto& ref : handlers) {
        PointerHandler* h = ref.get();
        // An earlier handler in this loop may have destroyed or disabled this one.
        if (!h || !h->isActiveAndEnabled()) continue;
        try {
            h->onPointerEvent(type, pointer_);
        } catch (const std::exception& e) {
            world_.log().write(fmt::format("{} on {} failed: {}", eventName(type), target->path(), e.what()));
        }
    }
}

// Enter and exit go to every object on the way from the hit up to, not including, the
// nearest object that was and still is under the pointer.
void EventSystem::updateHover(GameObject* hit) {
    // Moving from button A to button B in one panel sends exit to A and enter to B, while the
    // panel hears nothing. The chains hold references, as a handler may destroy objects further
    // along.
    std::vector<Ref<GameObject>> now;
    for (GameObject* o = hit; o; o = o->parent()) now.emplace_back(o);
    auto contains = [](const std::vector<Ref<GameObject>>& chain, GameObject* o) {
        return std::any_of(chain.begin(), chain.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
    };
    // The new chain is stored before any event goes out, so a handler that causes another hover
    // update starts from the current state.
    const std::vector<Ref<GameObject>> before = std::exchange(hovered_, now);
    for (const auto& ref : before) {
        GameObject* o = ref.get();
        if (!o) continue;
        if (contains(now, o)) break;
        deliver(o, EventTriggerType::PointerExit);
    }
    for (const auto& ref : now) {
        GameObject* o = ref.get();
        if (!o || contains(before, o)) break;
        deliver(o, EventTriggerType::PointerEnter);
    }
}

// Returns an empty string once the click has been sent, otherwise the first obstacle found. The
// checks run from the control's own state to its place on screen and then to what lies over it, so
// the reason names the nearest cause.
std::string EventSystem::pressControl(GameObject& control) {
    const std::string path = control.path();
    if (!control.activeInHierarchy()) return path + " is inactive";
    if (!hasHandler(control, EventTriggerType::PointerClick, false))
        return path + " has no Button, Toggle or EventTrigger";
    if (!hasHandler(control, EventTriggerType::PointerClick, true)) return path + " is disabled";
    std::vector<Selectable*> selectables;
    control.getComponents(selectables);
    for (Selectable* s : selectables)
        if (s->enabled() && !s->interactable) return path + " is not interactable";

    const auto* rect = control.getComponent<RectTransform>();
    if (!rect) return path + " has no RectTransform";
    const Vec2 centre = rect->screenRect().center();
    const Screen& screen = world_.module<Screen>();
    if (!Rect{0, 0, screen.size().x, screen.size().y}.contains(centre))
        return fmt::format("{} is off screen at ({}, {})", path, centre.x, centre.y);
    GameObject* hit = raycast(centre);
    if (!hit) return path + " has no raycast target at its centre";
    // Picks the press target just as pointerDown() will. Both it and the click target must be the
    // control, or release() would send the click elsewhere or nowhere.
    GameObject* press = handlerObject(hit, EventTriggerType::PointerDown);
    if (!press) press = handlerObject(hit, EventTriggerType::PointerClick);
    if (press != &control || handlerObject(hit, EventTriggerType::PointerClick) != &control)
        return path + " is covered by " + hit->path();

    pointerDown(centre);
    pointerUp(centre);
    return {};
}

// Changes the toggle through a click, so the usual handlers run. A toggle already in the wanted
// state is not clicked, as that could flip it away.
std::string EventSystem::setToggle(GameObject& object, bool on) {
    auto* toggle = object.getComponent<Toggle>();
    if (!toggle) return object.path() + " is not a toggle";
    if (toggle->isOn() == on) return {};
    if (std::string reason = pressControl(object); !reason.empty()) return reason;
    // A delivered click does not guarantee a change, so the state is read again.
    if (toggle->isOn() != on) return object.path() + " stayed " + (on ? "off" : "on") + " when clicked";
    return {};
}

// Drops the press and hover state without sending up, exit or end-drag events.
void EventSystem::sceneLoaded() {
    pressed_ = false;
    pointer_ = {};
    hovered_.clear();
}

} // namespace wr
