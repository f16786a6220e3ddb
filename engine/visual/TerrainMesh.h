#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/visual/Terrain.h"

#include <array>
#include <cstdint>
#include <vector>

namespace wr {

struct ViewVolume;

struct TerrainVertex {
    Vec3 position, normal, color;
};

// Levels of detail of a chunk of land: every post, every second, every fourth.
inline constexpr int kTerrainLods = 3;
inline constexpr int kTerrainChunkCells = 16;

struct IndexRange {
    std::uint32_t first = 0, count = 0;
};

// A square of the land, drawn as one, at the detail its distance allows. Each level's
// triangles hang a skirt down from the chunk's edges, so a neighbour drawn finer or
// coarser never shows a gap between them.
struct TerrainChunk {
    Vec3 centre;
    float radius = 0; // of a sphere holding all of it
    std::array<IndexRange, kTerrainLods> lods{};
    // The most any point of the chunk sits off its drawn triangles at each level, metres.
    std::array<float, kTerrainLods> error{};
};

struct TerrainMesh {
    std::vector<TerrainVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<TerrainChunk> chunks;
};

// The land's drawn mesh in chunks of `chunkCells` cells, tinted by height and slope
// (grass, dry grass, sand, mud, rock). The finest level is exactly the heightfield's two
// triangles a cell, so what is walked is what is seen.
TerrainMesh buildTerrainMesh(const Heightfield& field, Color grass, int chunkCells = kTerrainChunkCells);

struct TerrainPatch {
    int chunk = 0;
    int lod = 0;
};

// The chunks that may show in `seen`, nearest first, each at the coarsest level whose
// error stays under `maxPixels` on a screen `lines` high seen with a projection of this
// vertical scale (its row 1, column 1).
std::vector<TerrainPatch> terrainPatchesSeen(const std::vector<TerrainChunk>& chunks, const ViewVolume& seen,
                                             float verticalScale, float lines, float maxPixels = 1.0f);

} // namespace wr
