#pragma once

#include "engine/visual/Scatter.h"
#include "game/gameplay/GameplayContent.h"

#include <cstdint>
#include <vector>

namespace wr {

class GameObject;
class World;

// The ground every level needs clear of scenery: its starts, spawn points, destinations
// and action zones, the lanes from the start to each of them, the roaming starts and the
// authored scenery pieces.
std::vector<KeepClear> groundToKeepClear(const GameplayContent& content);

// The savanna's grass, bushes, rocks, acacias and baobabs, scattered over `land` from
// `seed` by their rules and drawn instanced under a "Scenery" object. Trees inside the
// playable square carry a trunk collider that the navigation mesh walks round.
void scatterSavanna(World& world, const Heightfield& land, float playSide, std::uint64_t seed,
                    const std::vector<TerrainHollow>& water, const std::vector<KeepClear>& clear);

// A piece laid over water (a bridge), centred on the water along its long side and
// stretched, if it falls short, to reach from bank to bank where it stands with `footing`
// metres on the land at each end: the shore winds, so the authored length may not span the
// water there. A piece whose middle is on dry land comes back as it was.
struct Crossing {
    Vec3 position, size;
};
Crossing spanTheWater(const Heightfield& land, float waterLevel, Vec3 position, Vec3 size, float footing = 1.5f);

// A water piece's surface drawn past its footprint, over the banks: the land above the
// water's level hides it, so the shore is where the land meets the water.
void extendWaterSurface(World& world, GameObject& water, const TerrainHollow& hollow);

} // namespace wr
