#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/WorldModule.h"
#include "engine/visual/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wr {

class World;

// Ground heights on a square grid of posts. Between posts the ground is two flat triangles
// per cell, split along the diagonal from the cell's low corner (x, z) to its high one, so
// the height read here is exactly the drawn ground's and the walked mesh's.
struct Heightfield {
    Vec2 origin;                // x and z of post (0, 0)
    float cell = 1;             // metres between posts
    int posts = 0;              // along each side
    std::vector<float> heights; // row by row: index z * posts + x

    float post(int x, int z) const;
    Vec3 point(int x, int z) const { return {origin.x + cell * x, post(x, z), origin.y + cell * z}; }
    // Outside the grid: the nearest edge's height.
    float heightAt(float x, float z) const;
    // The upward unit normal of the triangle under (x, z).
    Vec3 normalAt(float x, float z) const;
    float span() const { return cell * static_cast<float>(posts - 1); }
};

// Where the ground must hold water: a footprint on x and z, the bed that far below zero.
struct TerrainHollow {
    Vec2 centre, size;
    float depth = 0.6f;
    bool operator==(const TerrainHollow&) const = default;
};

// Metres: a bank climbs from the bed to the land over this much past the shore; the land
// about the water never dips below kShoreHeight, just above the water's level.
inline constexpr float kBank = 5;
inline constexpr float kShoreHeight = 0.08f;
// How far past its footprint a hollow's shore may wander: a narrow river less than a lake.
float shoreWobble(const TerrainHollow& hollow);

struct TerrainRecipe {
    std::uint64_t seed = 1;
    float playSide = 200; // the playable square, centred on the origin
    float margin = 120;   // the land beyond it, to the horizon's haze
    float cell = 2.5f;
    float roll = 2.2f; // heights inside the hills stay between zero and this
    float hills = 12;  // the hills about its edge rise to about this
    std::vector<TerrainHollow> hollows;
    bool operator==(const TerrainRecipe&) const = default;
};

// Rolling ground from the seed's value noise: gentle inside the playable square and never
// below zero outside the hollows, hills
// rising beyond it, a bed with sloping banks under each hollow. The same recipe always
// gives the same heights.
Heightfield generateTerrain(const TerrainRecipe& recipe);

// The walked part of a heightfield as triangles (clockwise seen from above) over its own
// vertices: the posts within `side` metres square about the origin.
void terrainTriangles(const Heightfield& field, float side, std::vector<Vec3>& vertices, std::vector<int>& indices);

// The scene's ground, reached as world.module<Terrain>(): flat at zero when it has none.
class Terrain final : public WorldModule {
public:
    explicit Terrain(World&) {}
    std::shared_ptr<const Heightfield> field;
    float heightAt(float x, float z) const { return field ? field->heightAt(x, z) : 0.0f; }
};

// Draws a heightfield as ground, tinted by height and slope (grass, dry grass, sand, mud,
// rock) and textured by the material's texture repeated every `tile` metres.
class TerrainRenderer final : public Component {
public:
    WR_COMPONENT_TYPE
    std::shared_ptr<const Heightfield> field;
    std::shared_ptr<Material> material;
    float tile = 6;

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
