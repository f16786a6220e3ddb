#include "engine/ui/UiRaycast.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace wr {

namespace {

RectPlacement rootPlacement(const Canvas& canvas, Vec2 screenSize) {
    const auto* rect = exactComponent<RectTransform>(canvas.gameObject());
    return canvasPlacement(screenSize, canvas.scaleFactor(), rect ? rect->pivot : Vec2{0.5f, 0.5f});
}

bool drawn(const Graphic* g) { return g && g->enabled(); }

// `placement` is the node's own space; `hasRect` says whether it is a rectangle of its own.
void visitInOrder(const GameObject& node, const RectPlacement& placement, bool hasRect,
                  const std::function<void(Graphic&, const Rect&)>& visit) {
    if (auto* g = node.getComponent<Graphic>(); hasRect && drawn(g)) visit(*g, placement.screenRect());
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        const GameObject& child = *node.child(i);
        if (!child.activeSelf()) continue;
        const auto* rect = exactComponent<RectTransform>(child);
        visitInOrder(child, rect ? childPlacement(placement, *rect) : placement, rect != nullptr, visit);
    }
}

// Children first and last child first: the reverse of drawing order, so the first hit is
// the topmost and the walk can stop there.
Graphic* topmostIn(const GameObject& node, const RectPlacement& placement, bool hasRect, Vec2 point) {
    for (std::size_t i = node.childCount(); i-- > 0;) {
        const GameObject& child = *node.child(i);
        if (!child.activeSelf()) continue;
        const auto* rect = exactComponent<RectTransform>(child);
        if (Graphic* hit =
                topmostIn(child, rect ? childPlacement(placement, *rect) : placement, rect != nullptr, point))
            return hit;
    }
    // The rectangle first: it is arithmetic, the graphic a search of the components.
    if (!hasRect || !placement.screenRect().contains(point)) return nullptr;
    auto* g = node.getComponent<Graphic>();
    return drawn(g) && g->raycastTarget ? g : nullptr;
}

} // namespace

std::vector<Canvas*> canvasesInDrawOrder(World& world) { return world.module<CanvasRegistry>().rootsInDrawOrder(); }

void forEachGraphicInDrawOrder(World& world, const std::function<void(Graphic&, const Rect&)>& visit) {
    const Vec2 screenSize = world.module<Screen>().size();
    for (Canvas* canvas : canvasesInDrawOrder(world))
        visitInOrder(canvas->gameObject(), rootPlacement(*canvas, screenSize), true, visit);
}

Graphic* raycastTopmost(World& world, Vec2 screenPoint) {
    const Vec2 screenSize = world.module<Screen>().size();
    const auto canvases = canvasesInDrawOrder(world);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* hit = topmostIn((*it)->gameObject(), rootPlacement(**it, screenSize), true, screenPoint))
            return hit;
    return nullptr;
}

} // namespace wr
