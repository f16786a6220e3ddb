/*
 * Derives the help line's place from the canvas width alone and applies it to the RectTransform
 * whenever that width changes.
 */
#include "game/help/AttackHelpLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(AttackHelpLayout)

AttackHelpPlace attackHelpPlace(float canvasWidth) {
    using L = AttackHelpLayout;
    // Below 950 units of canvas the room falls under 560 and the line drops.
    const float room = canvasWidth - L::kLeftReserve - L::kRightReserve;
    if (room < L::kNarrowest)
        return {{0, L::kDroppedY}, {std::min(L::kWidth, std::max(canvasWidth - 40, 0.0f)), L::kHeight}};
    const float width = std::min(L::kWidth, room);
    // Centred when it fits there; else pushed clear of whichever side it would cover.
    const float half = canvasWidth * 0.5f;
    // As width never exceeds room, lowest stays at or below highest, which clamp requires. A
    // canvas of 1280 gives -20 to 190, so the line is centred; 1000 gives 85 for both.
    const float lowest = L::kLeftReserve + width * 0.5f - half;
    const float highest = half - L::kRightReserve - width * 0.5f;
    return {{std::clamp(0.0f, lowest, highest), L::kTopY}, {width, L::kHeight}};
}

void AttackHelpLayout::start() { update(); }

void AttackHelpLayout::update() {
    const Vec2 screen = world().module<Screen>().size();
    const CanvasScaler* scaler = gameObject().getComponentInParent<CanvasScaler>();
    const float width = screen.x / (scaler ? scaler->scaleFactorFor(screen) : 1.0f);
    if (width == placedFor_) return;
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return;
    // Recorded only once a RectTransform is found, so until then each update tries again.
    placedFor_ = width;
    const AttackHelpPlace place = attackHelpPlace(width);
    rect->anchoredPosition = place.position;
    rect->sizeDelta = place.size;
}

} // namespace wr
