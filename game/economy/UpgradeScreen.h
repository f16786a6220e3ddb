#pragma once

#include "engine/base/Math.h"

namespace wr {

class GameObject;
class World;

// The bar upgrade screen over `canvas`, opened by an "UpgradeButton" placed on `opener` at
// `openerPosition`: a row of segments, the next cost and the buy button for each of the
// three bars, the video offers of hunger and stamina, the coin balance with its floating
// change, and the not-enough-coins dialog, served by a SnakeUpgradationHandler and the
// scene's StoreClickHandler.
void buildUpgradeScreen(World& world, GameObject& canvas, GameObject& opener, Vec2 openerPosition);

} // namespace wr
