#pragma once

#include "engine/core/WorldModule.h"
#include "engine/visual/Terrain.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wr {

class World;

// Land the world has generated, with a stamp of its heights.
struct GeneratedLand {
    std::shared_ptr<const Heightfield> field;
    // The same for the same heights, in every run: what follows from the land alone (the
    // walked triangles) can be named by it instead of by its own content.
    std::uint64_t stamp = 0;

    // A stamp for terrainTriangles(*field, side).
    std::uint64_t trianglesStamp(float side) const;
};

// The land follows from its recipe alone, and a scene loaded again (play again, the next
// level) asks for the same recipe: the last few fields are kept by recipe, so a reload
// does not generate them again. Reached as world.module<TerrainCache>().
class TerrainCache final : public WorldModule {
public:
    explicit TerrainCache(World&) {}

    GeneratedLand land(const TerrainRecipe& recipe);
    // How many fields were generated rather than found kept.
    int generatedCount() const { return generated_; }

private:
    struct Kept {
        TerrainRecipe recipe;
        GeneratedLand land;
    };
    std::vector<Kept> kept_; // newest last
    int generated_ = 0;
};

} // namespace wr
