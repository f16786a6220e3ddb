/*
 * Runs once at start: it puts its own rectangle's anchored y at zero, then stretches its parent's
 * anchors.
 */
#include "game/ui/layout/ScrollViewContentAdjuster.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace wr {

WR_DEFINE_COMPONENT(ScrollViewContentAdjuster)

void ScrollViewContentAdjuster::start() {
    rect.reset(gameObject().getComponent<RectTransform>());
    RectTransform* content = rect.get();
    if (!content) {
        log("no RectTransform to adjust");
        return;
    }
    content->anchoredPosition.y = 0;
    GameObject* parent = gameObject().parent();
    auto* parentRect = parent ? parent->getComponent<RectTransform>() : nullptr;
    if (!parentRect) return;
    // Anchors are fractions of the enclosing rectangle, so 0 to 1 on both axes spans all of it.
    parentRect->anchorMin = {0, 0};
    parentRect->anchorMax = {1, 1};
}

} // namespace wr
