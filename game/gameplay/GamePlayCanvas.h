#pragma once

namespace wr {

class GameController;
class World;

// The gameplay scene's canvas: the timer background and the three outcome panels, hidden,
// with the failure and times-up panels' buttons bound to the controller's operations. Fills
// the controller's panel and timer-background fields.
void buildGamePlayCanvas(World& world, GameController& controller);
// The debug canvas: the log console with its clear and pause buttons, and the shortcut
// panel's buttons; left inactive unless `shown`.
void buildDebugCanvas(World& world, bool shown);

} // namespace wr
