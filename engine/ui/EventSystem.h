#pragma once

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"
#include "engine/ui/PointerEventData.h"

#include <string>
#include <vector>

namespace wr {

class GameObject;
class World;

// Turns pointer input at screen points (pixels, origin bottom-left) into UI events. The
// pointer is touch-like: it exists from down to up, so moves without a press are
// ignored, a release leaves every object it was over, and a press while pressed first
// releases the earlier press without a click.
//
// Down goes to the nearest handler of PointerDown from the hit graphic upwards (or, with
// none, the nearest of PointerClick), which takes the press; its selectable becomes the
// selected object if interactable, and the selection is cleared otherwise. A move past
// dragThreshold from the press point begins a drag on the nearest Drag handler; if that is
// not the pressed object, the press is released there and no click follows. Up releases
// the press, and clicks it when the nearest click handler under the pointer is the object
// that took the press.
class EventSystem final : public WorldModule {
public:
    float dragThreshold = 10; // pixels

    explicit EventSystem(World& world);

    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    bool pointerPressed() const { return pressed_; }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(GameObject* object) { selected_.reset(object); }

    // The object of the topmost raycast target at a screen point.
    GameObject* raycast(Vec2 screen) const;
    // The nearest object from `start` upwards with an active, enabled handler of `type`.
    static GameObject* handlerObject(GameObject* start, EventTriggerType type);

    // What a person does to press a button or an event trigger: down and up at the centre
    // of its screen rectangle through the normal hit test. Empty when it was pressed;
    // otherwise why it could not be: inactive, disabled, not interactable, off screen,
    // covered by another object, or nothing there to press.
    std::string pressControl(GameObject& control);
    // Clicks the toggle on `toggle` only when its value differs from `on`; empty when the
    // toggle now reads `on`, otherwise why not.
    std::string setToggle(GameObject& toggle, bool on);

    void sceneLoaded() override;

private:
    void release(bool click);
    void deliver(GameObject* target, EventTriggerType type);
    void updateHover(GameObject* hit);
    void processDrag();

    World& world_;
    PointerEventData pointer_;
    bool pressed_ = false;
    std::vector<Ref<GameObject>> hovered_; // deepest first
    Ref<GameObject> selected_;
};

} // namespace wr
