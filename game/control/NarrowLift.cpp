/*
 * Works out each frame which lift the canvas width calls for and moves the control only when that
 * differs from the lift in place.
 */
#include "game/control/NarrowLift.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(NarrowLift)

void NarrowLift::start() {
    if (auto* rect = gameObject().getComponent<RectTransform>()) wide_ = rect->anchoredPosition;
    update();
}

void NarrowLift::update() {
    const Vec2 screen = world().module<Screen>().size();
    const CanvasScaler* scaler = gameObject().getComponentInParent<CanvasScaler>();
    // A screen 1200 pixels wide at scale factor 2 counts as 600 units, so a step with narrowerThan
    // 700 applies.
    const float width = screen.x / (scaler ? scaler->scaleFactorFor(screen) : 1.0f);
    float lift = 0;
    for (const Step& step : steps)
        if (width < step.narrowerThan) lift = std::max(lift, step.lift);
    if (lift == lifted_) return;
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return;
    lifted_ = lift;
    // Added to the position saved at start, so successive lifts don't pile up.
    rect->anchoredPosition = wide_ + Vec2{0, lift};
}

} // namespace wr
