#pragma once

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace wr {

class RectTransform;

// Lets the player drag a content rectangle larger than its viewport. Dragging keeps the
// content covering the viewport; along an axis where it is not larger it does not move. Normalized positions are 0 with
// the content's left (bottom) edge at the viewport's, 1 with its right (top) edge at the viewport's.
class ScrollRect final : public PointerHandler {
public:
    WR_COMPONENT_TYPE

    Ref<RectTransform> content;
    // None: the scroll rect's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    // Raised with the normalized position whenever the content moves.
    Event<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) override;

private:
    struct Bounds;
    bool bounds(Bounds& out) const;
    // Moves the content so that its edge sits at `normalized` along `axis` (0 x, 1 y).
    void place(const Bounds& b, int axis, float normalized);

    Vec2 dragStartPointer_{};
    Vec2 dragStartContent_{};
    bool dragging_ = false;
};

} // namespace wr
