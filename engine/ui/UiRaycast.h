#pragma once

#include "engine/base/Math.h"
#include "engine/ui/Rect.h"

#include <functional>
#include <vector>

namespace wr {

class Canvas;
class Graphic;
class World;

// Drawing order: root canvases by ascending sortOrder (equal orders in hierarchy order);
// inside a canvas an object draws before its children and a child before its later
// siblings. Hits go to the last drawn, that is the topmost.

// Root canvases that are active and enabled, first drawn first.
std::vector<Canvas*> canvasesInDrawOrder(World& world);
// Every graphic that is drawn, first drawn first, with its screen rectangle. A graphic on
// an object without a RectTransform is not drawn; a root canvas's own graphic covers the
// screen.
void forEachGraphicInDrawOrder(World& world, const std::function<void(Graphic&, const Rect&)>& visit);
// The topmost enabled raycast target containing a screen point, or null.
Graphic* raycastTopmost(World& world, Vec2 screenPoint);

} // namespace wr
