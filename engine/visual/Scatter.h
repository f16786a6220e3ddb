#pragma once

#include "engine/base/Math.h"
#include "engine/visual/Terrain.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wr {

// One piece of scenery standing on the land: its foot, its turn about the vertical
// (degrees) and its size against the model's own.
struct Placement {
    Vec3 position;
    float yaw = 0;
    float scale = 1;
};

// Ground that scenery leaves clear: a round patch about a point, or a lane of that
// half-width between two points.
struct KeepClear {
    Vec2 from, to;
    float radius = 0;
};

// Where a kind of scenery grows and how thickly.
struct ScatterRule {
    std::string kind;      // also varies the pattern, so two kinds never share spots
    float perHectare = 10; // on the ground it likes best
    float spacing = 10;    // metres: one chance a square this wide, so none crowd
    float reach = 100;     // half the side of the square it grows in, about the origin
    float minScale = 0.8f, maxScale = 1.2f;
    float footprint = 0.5f; // metres it takes up itself, kept out of the clear ground
    float maxSlope = 0.25f; // 1 - the ground normal's height: steeper ground stays bare
    float minHeight = 0.2f; // above the water's level, so none stands in the shallows
    float maxHeight = 1e9f;
    // Thicker by this factor at the water's edge, fading to none extra kWaterReach away.
    float byWater = 1;
};

// Metres from the water within which a rule's byWater applies.
inline constexpr float kWaterReach = 25;

// Pieces of one rule on the land, the same for the same seed: a jittered grid of chances,
// each kept with the rule's density times how much it likes the ground there (height,
// slope, water near by), none in the water's footprints or on the clear ground.
std::vector<Placement> scatter(const Heightfield& land, const ScatterRule& rule, std::uint64_t seed,
                               const std::vector<TerrainHollow>& water, const std::vector<KeepClear>& clear);

// Metres from (x, z) to the nearest ground kept clear, less its radius (negative inside).
float clearanceAt(const std::vector<KeepClear>& clear, Vec2 at);

} // namespace wr
