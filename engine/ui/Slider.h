#pragma once

#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace wr {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between two limits, set by pressing or dragging along the slider's own
// rectangle. The value always reads inside the current limits (given in either order),
// rounded when wholeNumbers is set.
class Slider final : public Selectable {
public:
    WR_COMPONENT_TYPE

    // Its anchors along the direction are set to cover 0 to the normalized value.
    Ref<RectTransform> fillRect;
    // Its anchors along the direction are set to the normalized value.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Raised with the new value whenever the value changes, by the pointer or from code.
    Event<float> onValueChanged;

    float value() const { return limited(value_); }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue; 0 when the limits coincide.
    float normalizedValue() const;
    void setNormalizedValue(float normalized);

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) override;

private:
    void start() override;

    float limited(float v) const;
    void set(float v, bool notify);
    void updateVisuals();

    float value_ = 0;
};

} // namespace wr
