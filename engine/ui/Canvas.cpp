/*
 * Works out a canvas's scale and nesting on demand, and keeps the canvas listed in the world's
 * CanvasRegistry while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace wr {

WR_DEFINE_COMPONENT(Canvas)

float Canvas::scaleFactor() const {
    const auto* scaler = gameObject().getComponent<CanvasScaler>();
    // A disabled scaler counts as none.
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->scaleFactorFor(world().module<Screen>().size());
}

bool Canvas::isRootCanvas() const {
    const GameObject* parent = gameObject().parent();
    // The search starts at the parent so that this canvas does not find itself.
    return !parent || !parent->getComponentInParent<Canvas>();
}

void Canvas::onEnable() { world().module<CanvasRegistry>().add(*this); }

void Canvas::onDisable() { world().module<CanvasRegistry>().remove(*this); }

} // namespace wr
