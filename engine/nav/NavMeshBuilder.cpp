/*
 * Turns walkable and blocking triangles into a tiled Detour mesh. The settings and the size of the
 * geometry are checked first, then the tile grid is laid out and each tile goes through Recast on
 * its own: voxels, regions, outlines, polygons and height detail, packed into bytes that the mesh
 * takes over. Tiles with nothing to walk on are left out, while an error in one ends the whole
 * build with a message. Tile placement, mesh origin and surface lift all rest on the same base
 * configuration, so they must change together.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wr {

namespace {

// Polygon references are 32 bits: tile and polygon bits share 22, leaving Detour the 10
// salt bits it requires.
constexpr int kReferenceBits = 22;
// At most 16384 tiles, which still leaves 8 bits, or 256 polygons, for each tile.
constexpr int kMaxTileBits = 14;
// Detour's query filters skip polygons that share no flag with them, so walkable polygons need at
// least one bit set.
constexpr unsigned short kWalkFlag = 1;
constexpr float kMaxEdgeLength = 12.0f;    // metres; longer outline edges are split
constexpr float kMaxOutlineError = 1.3f;   // cells an outline may stray from the voxel edge
constexpr int kMergeRegionCells = 20 * 20; // regions smaller than this merge into a neighbour

// A deleter for each library's free function. The function is a template argument, so the pointers
// carry no extra state.
template <auto Free>
struct Freer {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcFreePolyMeshDetail>>;
using DetourMesh = std::unique_ptr<dtNavMesh, Freer<dtFreeNavMesh>>;
using DetourBytes = std::unique_ptr<unsigned char, Freer<dtFree>>;

// Recast tells what went wrong only through its context's log.
class ErrorContext final : public rcContext {
public:
    ErrorContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

private:
    // Keeps a copy of the latest error, since the message buffer is only good during the call. A
    // negative length would turn into a huge size, hence the clamp to 0.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(std::max(len, 0)));
    }
};

struct TileData {
    DetourBytes bytes;
    int size = 0;
};

// What the tiles have in common, worked out once. The geometry and settings are held by reference
// and must outlive it.
struct BuildInput {
    const NavGeometry& geometry;
    std::vector<unsigned char> areas; // per triangle
    rcConfig config;                  // bounds of the whole mesh, sizes of one tile
    int maxPolygonsPerTile;
    const NavMeshBuildSettings& settings;
};

// The float checks are negated comparisons so that NaN fails them too: NaN > 0 is false, and the
// negation reports it.
std::string checkSettings(const NavMeshBuildSettings& s) {
    if (!(s.cellSize > 0) || !(s.cellHeight > 0)) return "the cell size and cell height must be above 0";
    if (!(s.agentHeight > 0) || !(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0))
        return "the agent height must be above 0, its radius and climb 0 or more";
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "the maximum slope must be from 0 to below 90 degrees";
    if (s.tileSize < 16 || s.tileSize > 1024) return "the tile size must be from 16 to 1024 cells";
    if (!(s.minRegionArea >= 0)) return "the minimum region area must be 0 or more";
    return {};
}

// Steep walkable triangles stay in as solid, unwalkable voxels, like obstacles.
std::vector<unsigned char> triangleAreas(const NavGeometry& geometry, float maxSlopeDegrees) {
    // The upward part of a unit normal is the cosine of the slope, so a 45 degree limit asks for
    // more than about 0.707. Triangles wound to face down have a negative value and stay
    // unwalkable.
    const float minUp = std::cos(maxSlopeDegrees * kDegToRad);
    const auto& c = geometry.corners();
    std::vector<unsigned char> areas(geometry.triangleCount(), RC_NULL_AREA);
    for (std::size_t t = 0; t < areas.size(); ++t) {
        if (!geometry.isWalkable(t)) continue;
        const float* v = &c[t * 9];
        const Vec3 a{v[0], v[1], v[2]}, b{v[3], v[4], v[5]}, d{v[6], v[7], v[8]};
        if (cross(b - a, d - a).normalized().y > minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

rcConfig baseConfig(const NavGeometry& geometry, const NavMeshBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Whole cells err on the strict side: clearance and radius round up, climb rounds down. With
    // the defaults, a 0.5 m radius becomes 2 cells of 0.3 m and a 0.75 m climb becomes 3 cells of
    // 0.2 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxOutlineError;
    // Square metres become cells: 2 m² with 0.3 m cells is 22 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Voxels past the tile's edge, so erosion and outlines at the edge see their neighbours.
    cfg.borderSize = cfg.walkableRadius + 3;
    // The border is added on both sides: 128 cells with a border of 5 make a grid 138 cells wide.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    const Vec3 min = geometry.boundsMin(), max = geometry.boundsMax();
    // Grid rows start half a cell below a whole number of cells, so ground lying on a cell
    // boundary is voxelized to a surface exactly half a cell above it (see NavMesh's lift).
    cfg.bmin[0] = min.x;
    // With the lowest ground at 0 and 0.2 m cells the grid starts at -0.1. The ground then lies
    // halfway up the first cell and is rounded to its top at 0.1, which is the lift given to the
    // mesh.
    cfg.bmin[1] = std::floor(min.y / s.cellHeight) * s.cellHeight - s.cellHeight * 0.5f;
    cfg.bmin[2] = min.z;
    cfg.bmax[0] = max.x;
    cfg.bmax[1] = max.y + s.agentHeight;
    cfg.bmax[2] = max.z;
    return cfg;
}

// Compares bounding rectangles only, and touching counts. A triangle let through needlessly costs
// time but does no harm, since voxelizing clips it to the grid.
bool overlapsXz(const float* v, const float* bmin, const float* bmax) {
    const float minX = std::min({v[0], v[3], v[6]}), maxX = std::max({v[0], v[3], v[6]});
    const float minZ = std::min({v[2], v[5], v[8]}), maxZ = std::max({v[2], v[5], v[8]});
    return maxX >= bmin[0] && minX <= bmax[0] && maxZ >= bmin[2] && minZ <= bmax[2];
}

// Empty data with an empty error: nothing walkable in this tile.
TileData buildTile(ErrorContext& ctx, const BuildInput& in, int tileX, int tileZ, std::string& error) {
    // Only the X and Z bounds are replaced below. The vertical ones stay those of the whole mesh,
    // so neighbouring tiles round heights alike and meet at their seams.
    rcConfig cfg = in.config;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // With 128 cells of 0.3 m and a border of 5, tile 1 covers 38.4 to 76.8 m from the origin and
    // is voxelized from 36.9 to 78.3 m.
    cfg.bmin[0] = in.config.bmin[0] + static_cast<float>(tileX) * tileWorld - border;
    cfg.bmin[2] = in.config.bmin[2] + static_cast<float>(tileZ) * tileWorld - border;
    cfg.bmax[0] = in.config.bmin[0] + static_cast<float>(tileX + 1) * tileWorld + border;
    cfg.bmax[2] = in.config.bmin[2] + static_cast<float>(tileZ + 1) * tileWorld + border;

    std::vector<float> corners;
    std::vector<unsigned char> areas;
    bool anyWalkable = false;
    const auto& all = in.geometry.corners();
    for (std::size_t t = 0; t < in.areas.size(); ++t) {
        const float* v = &all[t * 9];
        if (!overlapsXz(v, cfg.bmin, cfg.bmax)) continue;
        corners.insert(corners.end(), v, v + 9);
        // Kept in step with the corners: one area for every nine floats.
        areas.push_back(in.areas[t]);
        anyWalkable = anyWalkable || in.areas[t] == RC_WALKABLE_AREA;
    }
    // Obstacles alone make no surface, so the costly steps are skipped; beside walkable ground
    // they are kept and block it.
    if (!anyWalkable) return {};

    auto fail = [&](const char* step) {
        error = ctx.lastError.empty() ? std::string(step) : fmt::format("{}: {}", step, ctx.lastError);
        return TileData{};
    };

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the voxel grid");
    if (!rcRasterizeTriangles(&ctx, corners.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                              cfg.walkableClimb))
        return fail("voxelizing the triangles failed");
    // The order matters: this filter makes low obstacles such as kerbs walkable again, and the
    // next two then take away ledges and spots without headroom. Run last, it could bring back
    // what they removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return fail("building the walkable voxels failed");
    // The compact form replaces the solid voxels, so their memory is given back before the later
    // steps allocate theirs.
    solid.reset();
    // Erosion has to come before the distance field, and that before the regions, as each works on
    // the result of the one before.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return fail("keeping the agent radius failed");
    if (!rcBuildDistanceField(&ctx, *compact)) return fail("building the distance field failed");
    if (!rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("building the regions failed");

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("tracing the region outlines failed");
    // The radius or the minimum region area may have removed all the ground, which makes an empty
    // tile and not an error.
    if (contours->nconts == 0) return {};

    PolyMesh polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polygons))
        return fail("building the polygons failed");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polygons, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("building the height detail failed");
    // Detour refuses to pack a tile without polygons, so this must leave before that is taken for
    // a failure.
    if (polygons->npolys == 0) return {};
    // Recast lifts the height-detail vertices a cell above the polygons' own vertices;
    // lowered back, a raised floor reads as high as the same floor would on its own.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= cfg.ch;
    // Vertex indices are 16 bits with 0xffff kept to mean none, and polygon numbers must fit the
    // bits that the tile count left over.
    if (polygons->nverts >= 0xffff || polygons->npolys > in.maxPolygonsPerTile) {
        error = fmt::format("{} polygons and {} vertices are too many for one tile; lower the tile size",
                            polygons->npolys, polygons->nverts);
        return {};
    }
    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // Only borrows the Recast buffers; Detour copies them into its own block, so they can be freed
    // on return.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these in metres, unlike the cell counts in the Recast configuration.
    params.walkableHeight = in.settings.agentHeight;
    params.walkableRadius = in.settings.agentRadius;
    params.walkableClimb = in.settings.agentMaxClimb;
    params.tileX = tileX;
    params.tileY = tileZ;
    // Taken from the polygons and not from cfg, whose bounds still include the border that Recast
    // has already trimmed off here.
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &bytes, &size)) return fail("packing the tile for Detour failed");
    return {DetourBytes(bytes), size};
}

// The fewest bits that can number `count` things: 1 needs 0 bits, 12 and 16 need 4, and 17 needs
// 5.
int bitsFor(long long count) {
    int bits = 0;
    while ((1LL << bits) < count) ++bits;
    return bits;
}

} // namespace

// The result holds either a mesh or an error. A failure in any tile gives up the tiles already
// built, so no mesh with unexplained gaps is returned.
NavMeshBuildResult NavMeshBuilder::build(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    NavMeshBuildResult result;
    if (std::string problem = checkSettings(settings); !problem.empty()) {
        result.error = "bad build settings: " + problem;
        return result;
    }
    if (!geometry.hasWalkable()) {
        result.error = "no walkable geometry";
        return result;
    }

    const rcConfig config = baseConfig(geometry, settings);
    // Voxel columns hold heights in 13 bits; anything taller would be cut off silently.
    const double cellsHigh = (static_cast<double>(config.bmax[1]) - config.bmin[1]) / config.ch;
    // With 0.2 m cells the limit is about 1638 m, including the agent height added on top.
    if (cellsHigh > RC_SPAN_MAX_HEIGHT) {
        result.error = fmt::format("the geometry is {:.0f} m tall, more than {} cells of {} m; raise the cell height",
                                   config.bmax[1] - config.bmin[1], RC_SPAN_MAX_HEIGHT, config.ch);
        return result;
    }
    int cellsX = 0, cellsZ = 0;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &cellsX, &cellsZ);
    // Rounds up to whole tiles: 300 cells at 128 per tile make 3. Geometry narrower than half a
    // cell counts 0 cells and still gets one tile.
    const long long tilesX = std::max(1, (cellsX + config.tileSize - 1) / config.tileSize);
    const long long tilesZ = std::max(1, (cellsZ + config.tileSize - 1) / config.tileSize);
    if (tilesX * tilesZ > (1LL << kMaxTileBits)) {
        result.error =
            fmt::format("the geometry needs {} x {} tiles, more than {}; raise the tile size or the cell size", tilesX,
                        tilesZ, 1LL << kMaxTileBits);
        return result;
    }
    // 12 tiles take 4 bits, leaving 18, or 262144 polygons per tile. The check above keeps the
    // tile bits at 14 or fewer.
    const int tileBits = bitsFor(tilesX * tilesZ);
    const int polygonBits = kReferenceBits - tileBits;

    dtNavMeshParams meshParams{};
    // Origin and tile width must match the way buildTile places its tiles, or Detour would look
    // for them in the wrong place.
    rcVcopy(meshParams.orig, config.bmin);
    meshParams.tileWidth = static_cast<float>(config.tileSize) * config.cs;
    meshParams.tileHeight = meshParams.tileWidth;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << polygonBits;
    DetourMesh mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&meshParams))) {
        result.error = "Detour could not set up the mesh";
        return result;
    }

    const BuildInput input{geometry, triangleAreas(geometry, settings.agentMaxSlope), config, meshParams.maxPolys,
                           settings};
    ErrorContext ctx;
    int tilesBuilt = 0;
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            std::string error;
            TileData tile = buildTile(ctx, input, x, z, error);
            if (!error.empty()) {
                result.error = fmt::format("tile ({}, {}): {}", x, z, error);
                return result;
            }
            // No bytes and no error mean an empty tile; its place in the grid simply stays vacant.
            if (!tile.bytes) continue;
            // Detour takes the bytes over only when this succeeds, so they are released
            // afterwards; on failure they are still freed here.
            if (dtStatusFailed(mesh->addTile(tile.bytes.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                result.error = fmt::format("tile ({}, {}): Detour refused the tile", x, z);
                return result;
            }
            static_cast<void>(tile.bytes.release()); // the mesh frees it now
            ++tilesBuilt;
        }
    }
    if (tilesBuilt == 0) {
        result.error = "nothing walkable is left once the agent's radius, height and slope limits apply";
        return result;
    }
    // The lift is the half cell that baseConfig puts under the ground. Ownership passes to adopt
    // even when it returns nothing.
    result.mesh = NavMesh::adopt(mesh.release(), settings.cellHeight * 0.5f);
    if (!result.mesh) result.error = "Detour could not set up the mesh query";
    return result;
}

} // namespace wr
