/*
 * Answers rectangle queries from the layout code and solves that layout backwards when an object
 * changes parent. The reparenting records the old placement, moves the object, and then derives
 * scale, size and offset in that order from the new parent's space.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Screen.h"

namespace wr {

WR_DEFINE_COMPONENT(RectTransform)

Rect RectTransform::rect() const { return placementOf(gameObject()).local; }

Rect RectTransform::screenRect() const { return placementOf(gameObject()).screenRect(); }

void RectTransform::setParentKeepingScreenRect(GameObject* parent) {
    // Must be read before setParent, since placementOf follows the current parent.
    const RectPlacement before = placementOf(gameObject());
    gameObject().setParent(parent, false);
    const RectPlacement space = parent ? placementOf(*parent) : screenPlacement(world().module<Screen>().size());

    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    Vec3 localScale = transform().localScale();
    // Undoes the multiplication in childPlacement: 2 pixels per unit under a parent with 4 gives a
    // local scale of 0.5.
    localScale.x = safeDiv(before.scale.x, space.scale.x);
    localScale.y = safeDiv(before.scale.y, space.scale.y);
    transform().setLocalScale(localScale);

    // The size in its own units is unchanged, and with the scale above so are its pixels.
    const Vec2 spaceSize = space.local.size();
    const Vec2 anchorSpan{(anchorMax.x - anchorMin.x) * spaceSize.x, (anchorMax.y - anchorMin.y) * spaceSize.y};
    sizeDelta = before.local.size() - anchorSpan;
    const Vec2 reference{space.local.x + anchorMin.x * spaceSize.x + anchorSpan.x * pivot.x,
                         space.local.y + anchorMin.y * spaceSize.y + anchorSpan.y * pivot.y};
    // The old pivot's screen point in the new parent's units, minus the point the anchors choose,
    // leaves just the offset.
    anchoredPosition = space.toLocal(before.origin) - reference;
}

} // namespace wr
