#pragma once

namespace wr {

class GameController;
class World;

// The gameplay scene's canvas: the timer background and the three outcome panels, hidden,
// with the failure and times-up panels' buttons bound to the controller's operations. Fills
// the controller's panel and timer-background fields.
void buildGamePlayCanvas(World& world, GameController& controller);

} // namespace wr
