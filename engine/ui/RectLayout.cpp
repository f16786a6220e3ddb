/*
 * Computes where a UI object sits on screen by walking from the hierarchy's root down to it. The
 * walk starts with the screen at one unit per pixel, switches to scaled units at the first canvas,
 * and then applies the anchors, pivot and local scale of each rectangle below. Nothing is cached,
 * so a result reflects the fields as they are at the call.
 */
#include "engine/ui/RectLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace wr {

namespace {
// A zero scale gives 0 instead of infinity or NaN, which would otherwise spread into the layouts
// below.
float safeDiv(float a, float b) { return b != 0 ? a / b : 0.0f; }
} // namespace

Vec2 RectPlacement::toLocal(Vec2 screenPoint) const {
    return {safeDiv(screenPoint.x - origin.x, scale.x), safeDiv(screenPoint.y - origin.y, scale.y)};
}

Rect RectPlacement::screenRect() const {
    const Vec2 a = toScreen(local.min());
    const Vec2 b = toScreen(local.max());
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

RectPlacement screenPlacement(Vec2 screenSize) { return {{0, 0}, {1, 1}, {0, 0, screenSize.x, screenSize.y}}; }

// At 1280x720 with factor 2 and a centred pivot, the origin is (640, 360) and the local rectangle
// runs from (-320, -180) with size 640x360.
RectPlacement canvasPlacement(Vec2 screenSize, float scaleFactor, Vec2 pivot) {
    const Vec2 size{safeDiv(screenSize.x, scaleFactor), safeDiv(screenSize.y, scaleFactor)};
    return {{screenSize.x * pivot.x, screenSize.y * pivot.y},
            {scaleFactor, scaleFactor},
            {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

RectPlacement childPlacement(const RectPlacement& parent, const RectTransform& child) {
    const Vec2 parentMin = parent.local.min();
    const Vec2 parentSize = parent.local.size();
    const Vec2 anchorMinPos{parentMin.x + child.anchorMin.x * parentSize.x,
                            parentMin.y + child.anchorMin.y * parentSize.y};
    const Vec2 anchorSpan{(child.anchorMax.x - child.anchorMin.x) * parentSize.x,
                          (child.anchorMax.y - child.anchorMin.y) * parentSize.y};
    // A rectangle shrunk past nothing has no area rather than a mirrored one.
    const Vec2 size{std::max(0.0f, anchorSpan.x + child.sizeDelta.x), std::max(0.0f, anchorSpan.y + child.sizeDelta.y)};
    // With a parent spanning -50..50, anchors 0 and 1, pivot 0.5, offset 10 and sizeDelta -20, the
    // pivot lands at 10 and the width is 80, so at local scale 1 the child covers -30..50.
    const Vec2 pivotPos{anchorMinPos.x + anchorSpan.x * child.pivot.x + child.anchoredPosition.x,
                        anchorMinPos.y + anchorSpan.y * child.pivot.y + child.anchoredPosition.y};
    const Vec3 localScale = child.transform().localScale();
    return {parent.toScreen(pivotPos),
            {parent.scale.x * localScale.x, parent.scale.y * localScale.y},
            {-child.pivot.x * size.x, -child.pivot.y * size.y, size.x, size.y}};
}

namespace {
struct Space {
    RectPlacement placement;
    bool inCanvas = false; // a canvas met further down is nested, not a root
};

Space spaceOf(const GameObject& object, Vec2 screenSize) {
    Space space = object.parent() ? spaceOf(*object.parent(), screenSize) : Space{screenPlacement(screenSize), false};
    const auto* rect = exactComponent<RectTransform>(object);
    // A root canvas returns early, so its own anchors, size and local scale are ignored; only its
    // pivot counts. A nested canvas falls through and is laid out like other children.
    if (!space.inCanvas) {
        if (const auto* canvas = exactComponent<Canvas>(object)) {
            const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
            return {canvasPlacement(screenSize, canvas->scaleFactor(), pivot), true};
        }
    }
    if (rect) space.placement = childPlacement(space.placement, *rect);
    return space;
}
} // namespace

RectPlacement placementOf(const GameObject& object) {
    return spaceOf(object, object.world().module<Screen>().size()).placement;
}

} // namespace wr
