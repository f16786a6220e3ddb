#pragma once

#include "engine/base/Math.h"
#include "engine/ui/Rect.h"

namespace wr {

class GameObject;
class RectTransform;

// Where a space sits on screen: the screen point of its origin (a rectangle's pivot), the
// pixels per unit along each axis, and its rectangle in its own units.
struct RectPlacement {
    Vec2 origin{};
    Vec2 scale{1, 1};
    Rect local{};

    Vec2 toScreen(Vec2 localPoint) const {
        return {origin.x + localPoint.x * scale.x, origin.y + localPoint.y * scale.y};
    }
    Vec2 toLocal(Vec2 screenPoint) const;
    // A negative scale mirrors the rectangle; the result is always normalised.
    Rect screenRect() const;
};

// The screen itself, one unit per pixel, for objects outside any canvas.
RectPlacement screenPlacement(Vec2 screenSize);
// A root canvas: the whole screen in units of the scale factor, origin at the pivot.
RectPlacement canvasPlacement(Vec2 screenSize, float scaleFactor, Vec2 pivot);
RectPlacement childPlacement(const RectPlacement& parent, const RectTransform& child);
// The space of an object: its own rectangle, or, for an object without one, the space it
// is in, so that objects without a rectangle pass their parent's space on to children.
RectPlacement placementOf(const GameObject& object);

} // namespace wr
