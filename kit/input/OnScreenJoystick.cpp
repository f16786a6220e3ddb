/*
 * Turns pointer events on a pad into a deflection and hands it to apply, which stores it, writes
 * the world's Joystick and moves the knob. Letting go, or being disabled while deflected, goes the
 * same way with a zero deflection.
 */
#include "kit/input/OnScreenJoystick.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "kit/input/Joystick.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(OnScreenJoystick)

bool OnScreenJoystick::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerDown || type == EventTriggerType::Drag ||
           type == EventTriggerType::PointerUp || type == EventTriggerType::EndDrag;
}

void OnScreenJoystick::onPointerEvent(EventTriggerType type, const PointerEventData& data) {
    if (type == EventTriggerType::PointerUp || type == EventTriggerType::EndDrag) {
        apply({});
        return;
    }
    const auto* pad = gameObject().getComponent<RectTransform>();
    if (!pad) return;
    const Rect screen = pad->screenRect();
    // The shorter side sets the radius: on a 200 by 100 pad it is 50, so a pointer 25 to the right
    // of the centre gives 0.5.
    const float radius = 0.5f * std::min(screen.width, screen.height);
    if (radius <= 0) return;
    Vec2 v = (data.position - screen.center()) * (1.0f / radius);
    const float length = v.length();
    // Scaling the whole vector keeps its direction: (3, 4) becomes (0.6, 0.8).
    if (length > 1) v = v * (1.0f / length);
    if (length < deadZone) v = {};
    apply(v);
}

void OnScreenJoystick::onDisable() {
    // A stick hidden mid-drag never sees its pointer go up.
    if (value_ != Vec2{}) apply({});
}

void OnScreenJoystick::apply(Vec2 value) {
    value_ = value;
    // Written before the knob is looked up, so steering works without one.
    world().module<Joystick>().setValue(value);
    RectTransform* k = knob.get();
    const auto* pad = gameObject().getComponent<RectTransform>();
    if (!k || !pad) return;
    // The knob's offset is in the pad's own units, which a canvas scaler may make differ
    // from pixels.
    const Rect own = pad->rect();
    const float radius = 0.5f * std::min(own.width, own.height);
    k->anchoredPosition = value * (radius * knobRange);
}

} // namespace wr
