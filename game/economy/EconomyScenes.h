#pragma once

namespace wr {

class World;

// The level screen and the weapon screen.
void registerEconomyScenes(World& world);
void buildLevelSelectionScene(World& world);

} // namespace wr
