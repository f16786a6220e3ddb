#pragma once

namespace wr {

class GameObject;
class World;

// The gameplay scene's heads-up display and its managers: the objective screen, the help
// panel and its toggle, the kill-progress panel, the destinations, the level clock and the
// rider's health bar.
// `canvas` is the gameplay canvas; `player` the rider, who carries the health manager.
void buildGameplayHud(World& world, GameObject& canvas, GameObject& timerBackground, GameObject& player);

} // namespace wr
