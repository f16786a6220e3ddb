#pragma once

#include "game/state/LevelRecords.h"

#include <vector>

namespace wr {

class GameObject;
class RoamingManager;
class World;

// The roaming waves and the roaming experience of the gameplay scene: their managers with the
// authored waves (content/roaming/waves.json), the danger zones, the wave banner, and the
// experience panel and level-up dialog on `canvas`, shown in roaming mode only. The animals
// are spawned around `rider` from `opponents`, the templates the game controller also uses.
RoamingManager& buildRoaming(World& world, GameObject& canvas, GameObject& rider,
                             const std::vector<RoamingAnimal>& opponents);

} // namespace wr
