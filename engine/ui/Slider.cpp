/*
 * Turns a press or drag on the slider's rectangle, or a call from code, into a stored number and
 * moves the fill and handle anchors to match. A pointer position becomes a fraction, then a value,
 * and both setters end in set, which limits, stores, updates the anchors and only then notifies.
 * Reading limits the stored number again, so changed limits count at once.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(Slider, op("setValue", &Slider::setValue))

void Slider::setValue(float v) { set(v, true); }

void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    // Limits given in reverse still work because both signs cancel: from 10 to 0, a value of 7.5
    // gives -2.5 / -10 = 0.25.
    return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float normalized) { setValue(minValue + (maxValue - minValue) * clamp01(normalized)); }

bool Slider::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerDown || type == EventTriggerType::Drag;
}

void Slider::onPointerEvent(EventTriggerType, const PointerEventData& data) {
    if (!canAct()) return;
    const auto* track = gameObject().getComponent<RectTransform>();
    if (!track) return;
    const Rect r = track->screenRect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    float along = horizontal ? (data.position.x - r.x) / length : (data.position.y - r.y) / length;
    // On a track at x 100, 200 wide, a pointer at 150 gives 0.25, which RightToLeft turns into
    // 0.75.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) along = 1 - along;
    setNormalizedValue(along);
}

void Slider::start() { updateVisuals(); }

float Slider::limited(float v) const {
    // std::clamp requires its low bound not to exceed the high one, so the limits are sorted
    // first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    const float next = limited(v);
    if (next == value()) {
        // The raw number may lie outside limits that have since narrowed; storing the limited one
        // stops it from returning if they widen again.
        value_ = next;
        return;
    }
    value_ = next;
    updateVisuals();
    if (notify) onValueChanged(next);
}

void Slider::updateVisuals() {
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float n = normalizedValue();
    auto axis = [horizontal](Vec2& v) -> float& { return horizontal ? v.x : v.y; };
    if (RectTransform* fill = fillRect.get()) {
        axis(fill->anchorMin) = reversed ? 1 - n : 0;
        axis(fill->anchorMax) = reversed ? 1 : n;
    }
    if (RectTransform* handle = handleRect.get()) {
        axis(handle->anchorMin) = reversed ? 1 - n : n;
        axis(handle->anchorMax) = reversed ? 1 - n : n;
    }
}

} // namespace wr
