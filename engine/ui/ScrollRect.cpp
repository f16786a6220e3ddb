/*
 * Scrolls by changing the content's anchoredPosition, either from a normalized position or from a
 * drag. Both paths measure view and content in screen pixels, work out how much content is hidden
 * on each axis, and divide pixel distances by the scale of the content's parent to get
 * anchoredPosition units. A drag needs BeginDrag first, which records the start that later Drag
 * events are measured from. Listeners hear of a change once both axes are done.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(ScrollRect, op("setHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition),
                    op("setVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition))

// Screen rectangles of view and content, and the pixels per unit of the space the
// content's anchoredPosition is given in.
struct ScrollRect::Bounds {
    Rect view;
    Rect content;
    Vec2 contentSpaceScale;
};

namespace {
float& axisOf(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float along(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

bool ScrollRect::bounds(Bounds& out) const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewport.get();
    if (!v) v = gameObject().getComponent<RectTransform>();
    if (!c || !v) return false;
    out.view = v->screenRect();
    out.content = c->screenRect();
    const GameObject* contentParent = c->gameObject().parent();
    out.contentSpaceScale = contentParent ? placementOf(*contentParent).scale : Vec2{1, 1};
    return true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!bounds(b)) return {};
    Vec2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = along(b.content.size(), axis) - along(b.view.size(), axis);
        const float offset = along(b.view.min(), axis) - along(b.content.min(), axis);
        // Content that fits has no range to divide by, so it reads 1 when its lower edge lies
        // below the view's and 0 otherwise.
        axisOf(result, axis) = hidden <= 0 ? (offset > 0 ? 1.0f : 0.0f) : offset / hidden;
    }
    return result;
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
    Bounds b;
    if (!bounds(b)) return;
    const Vec2 before = content->anchoredPosition;
    // One measurement serves both axes, because moving the content along x leaves its y edges
    // alone.
    place(b, 0, position.x);
    place(b, 1, position.y);
    if (!(content->anchoredPosition == before)) onValueChanged(normalizedPosition());
}

void ScrollRect::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, verticalNormalizedPosition()}); }

void ScrollRect::setVerticalNormalizedPosition(float y) { setNormalizedPosition({horizontalNormalizedPosition(), y}); }

void ScrollRect::place(const Bounds& b, int axis, float normalized) {
    const float hidden = along(b.content.size(), axis) - along(b.view.size(), axis);
    const float scale = along(b.contentSpaceScale, axis);
    if (hidden <= 0 || scale == 0) return;
    // With the view at 0..100 and content 300 wide, 200 is hidden, so 0.25 puts the content's edge
    // at -50; from 0 at scale 2 that changes anchoredPosition by -25.
    const float targetMin = along(b.view.min(), axis) - clamp01(normalized) * hidden;
    axisOf(content->anchoredPosition, axis) += (targetMin - along(b.content.min(), axis)) / scale;
}

bool ScrollRect::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::BeginDrag || type == EventTriggerType::Drag || type == EventTriggerType::EndDrag;
}

void ScrollRect::onPointerEvent(EventTriggerType type, const PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c) return;
    if (type == EventTriggerType::BeginDrag) {
        dragging_ = true;
        // From the press, not from where the drag threshold was crossed, so the content
        // stays under the finger.
        dragStartPointer_ = data.pressPosition;
        dragStartContent_ = c->anchoredPosition;
        return;
    }
    if (type == EventTriggerType::EndDrag) {
        dragging_ = false;
        return;
    }
    if (!dragging_) return;
    Bounds b;
    if (!bounds(b)) return;
    const Vec2 before = c->anchoredPosition;
    const bool axisOn[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = along(b.content.size(), axis) - along(b.view.size(), axis);
        const float scale = along(b.contentSpaceScale, axis);
        if (!axisOn[axis] || hidden <= 0 || scale == 0) continue;
        // Where the drag would put the content's edge, kept within the hidden span.
        const float moved = (along(data.position, axis) - along(dragStartPointer_, axis)) / scale;
        // Measured from the drag's start rather than the last event, so movement lost to clamping
        // does not build up: content held at a limit moves again once the pointer returns within
        // range.
        const float wanted = along(dragStartContent_, axis) + moved;
        const float edge = along(b.content.min(), axis) + (wanted - along(c->anchoredPosition, axis)) * scale;
        const float viewMin = along(b.view.min(), axis);
        // The edge may lie from fully scrolled (viewMin - hidden) to unscrolled (viewMin). With
        // viewMin 100 and hidden 200, an edge wanted at 130 is held at 100, which at scale 2 takes
        // 15 units off the wanted position.
        const float clampedEdge = std::clamp(edge, viewMin - hidden, viewMin);
        axisOf(c->anchoredPosition, axis) = wanted + (clampedEdge - edge) / scale;
    }
    if (!(c->anchoredPosition == before)) onValueChanged(normalizedPosition());
}

} // namespace wr
