#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace wr {

class GameObject;

// A UI rectangle laid out inside the rectangle of the nearest ancestor that has one (a
// root canvas counts as the whole screen). Anchors and pivot are fractions of the parent's
// and of its own rectangle; anchoredPosition and sizeDelta are in the parent's units.
// The object's transform adds its localScale (x, y), applied about the pivot; its
// position and rotation are not part of layout or hit testing. Layout is computed when
// asked, so every field can be written freely.
class RectTransform final : public Component {
public:
    WR_COMPONENT_TYPE

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // The pivot's offset from the point between the anchors chosen by the pivot.
    Vec2 anchoredPosition{};
    // Size minus the span of the anchors; the whole size when both anchors coincide.
    Vec2 sizeDelta{100, 100};

    // In its own units, relative to its pivot.
    Rect rect() const;
    // In screen pixels, origin bottom-left, y up, with every scale on the way applied.
    Rect screenRect() const;
    // Moves it under another object and solves anchoredPosition, sizeDelta and the
    // transform's localScale so that it covers the same pixels as before.
    void setParentKeepingScreenRect(GameObject* parent);
};

} // namespace wr
