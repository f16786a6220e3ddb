#pragma once

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace wr {

class RectTransform;

// The on-screen stick: a round pad (this object's rectangle, which must catch the pointer,
// e.g. with an Image) and a knob inside it. Pressing or dragging on the pad sets the
// Joystick axes from where the pointer is against the pad's centre, as a fraction of the
// pad's radius, at most 1 in length; letting go centres both the knob and the axes.
class OnScreenJoystick final : public PointerHandler {
public:
    WR_COMPONENT_TYPE

    // Moved with the pointer inside the pad; optional. Anchored and pivoted at the pad's
    // centre, so its anchored position is its offset from the centre.
    Ref<RectTransform> knob;
    // How far the knob may travel, as a fraction of the pad's radius.
    float knobRange = 1.0f;
    // Deflections shorter than this fraction of the radius read as centred.
    float deadZone = 0.0f;

    Vec2 value() const { return value_; }

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) override;

private:
    void onDisable() override;

    void apply(Vec2 value);

    Vec2 value_{};
};

} // namespace wr
