#pragma once

namespace wr {

class GameObject;
class World;

// The pause button and the pause screen over the gameplay canvas, served by a
// GamePlayButtonHandler on the canvas.
void buildPauseScreen(World& world, GameObject& canvas);

} // namespace wr
