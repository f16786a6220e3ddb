#pragma once

namespace wr {

class World;

// A scene of the window front end's own: every primitive shape under a sun and a sky, a
// particle fountain, and a canvas with a title, a filled bar and a dial, a button that the
// jump key presses, a locked button and a run/walk toggle, so one look (or one
// screenshot) shows whether each part of the renderer draws.
inline constexpr const char* kRenderShowcaseScene = "RenderShowcase";
void buildRenderShowcaseScene(World& world);

} // namespace wr
