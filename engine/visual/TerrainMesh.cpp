/*
 * Cuts a heightfield into chunks that share one vertex and one index list, then picks for a view
 * which chunks to draw and how finely. buildTerrainMesh lays down a chunk's posts once, and each
 * level of detail is only a range of indices over them, skirt included. Along with the ranges it
 * stores how far each level strays from the heights and a bounding sphere. terrainPatchesSeen
 * works from those numbers alone and never touches the vertices, so it must get the chunks in the
 * order they were built for its chunk numbers to fit.
 */
#include "engine/visual/TerrainMesh.h"

#include "engine/visual/SceneView.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

Vec3 mixGround(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// An S-curve from 0 at `from` to 1 at `to`, flat at both ends. `from` may be the larger, and then
// the result rises as x falls: from 0.25 to 0.02, x = 0.135 gives t = 0.5 and a result of 0.5. The
// two must differ, or this divides by zero.
float easeBetween(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The ground's own colour at a post: grass, drier higher up, sand at the water's edge, mud
// under it, rock where it is steep.
Vec3 groundColor(Vec3 grass, float height, float steepness) {
    const Vec3 dry{0.66f, 0.6f, 0.34f}, sand{0.78f, 0.71f, 0.52f}, mud{0.36f, 0.29f, 0.2f}, rock{0.52f, 0.5f, 0.47f};
    // Each mix covers the ones before it, so the order decides what wins. At height 1.75 the curve
    // is at 0.5, which makes the grass 0.375 dry.
    Vec3 c = mixGround(grass, dry, 0.75f * easeBetween(1.1f, 2.4f, height));
    c = mixGround(c, dry * 0.9f, easeBetween(3.0f, 6.0f, height));
    c = mixGround(c, sand, easeBetween(0.25f, 0.02f, height));
    c = mixGround(c, mud, easeBetween(-0.1f, -0.45f, height));
    // Last, so that a steep bank shows rock even where it would be sand or mud. Steepness is 1
    // minus the normal's y: rock begins at about 35 degrees of slope and is complete at about 53.
    return mixGround(c, rock, easeBetween(0.18f, 0.4f, steepness));
}

// The posts a level keeps along one side of a chunk `cells` wide: every `step`th, and
// always the last, so neighbouring chunks share their edge posts at every level.
std::vector<int> keptPosts(int cells, int step) {
    std::vector<int> kept;
    // Stops short of `cells`, which is then added once: 10 cells at step 4 keep 0, 4, 8, 10, and
    // 16 cells keep 0, 4, 8, 12, 16 with no post twice. Because the posts strictly rise,
    // coarseError never divides by a zero span.
    for (int i = 0; i < cells; i += step) kept.push_back(i);
    kept.push_back(cells);
    return kept;
}

// A chunk's posts from (x0, z0), `w` by `h` cells, read in its own coordinates.
struct ChunkGrid {
    const Heightfield& field;
    int x0, z0, w, h;
    float at(int x, int z) const { return field.post(x0 + x, z0 + z); }
};

// How far the posts stray from the triangles over the kept ones (split on the same
// diagonal as the finest cells).
float coarseError(const ChunkGrid& g, const std::vector<int>& xs, const std::vector<int>& zs) {
    float worst = 0;
    for (std::size_t j = 0; j + 1 < zs.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            // The corners of one coarse cell: b lies along x from a, c along z, and d opposite a.
            const float a = g.at(xs[i], zs[j]), b = g.at(xs[i + 1], zs[j]);
            const float c = g.at(xs[i], zs[j + 1]), d = g.at(xs[i + 1], zs[j + 1]);
            const auto spanX = static_cast<float>(xs[i + 1] - xs[i]), spanZ = static_cast<float>(zs[j + 1] - zs[j]);
            for (int z = zs[j]; z <= zs[j + 1]; ++z)
                for (int x = xs[i]; x <= xs[i + 1]; ++x) {
                    const float u = static_cast<float>(x - xs[i]) / spanX, v = static_cast<float>(z - zs[j]) / spanZ;
                    // The diagonal runs from a to d. Where u >= v the point is in triangle a, d,
                    // b, otherwise in a, c, d. With a, b and c at 0 and d at 4, the middle is
                    // drawn at 2, so a post of height 3 there is 1 off.
                    const float drawn = u >= v ? a + u * (b - a) + v * (d - b) : a + v * (c - a) + u * (d - c);
                    worst = std::max(worst, std::abs(g.at(x, z) - drawn));
                }
        }
    return worst;
}

} // namespace

TerrainMesh buildTerrainMesh(const Heightfield& f, Color grass, int chunkCells) {
    TerrainMesh mesh;
    const int cells = f.posts - 1;
    // Fewer than two posts a side make no cell, and the mesh stays empty.
    if (cells < 1) return mesh;
    // A chunk size of zero or less would keep the loops below from advancing.
    chunkCells = std::max(chunkCells, 1);
    const Vec3 base{grass.r, grass.g, grass.b};
    // Reads the whole field, not the chunk, so a post on a shared edge gets the same normal and
    // colour in both chunks and no seam shows. At the land's rim it asks the field for posts one
    // step outside.
    auto vertexAt = [&](int x, int z) {
        const Vec3 p = f.point(x, z);
        // The post's normal from its neighbours, so the light changes smoothly over a hill.
        const Vec3 n =
            Vec3{f.post(x - 1, z) - f.post(x + 1, z), 2 * f.cell, f.post(x, z - 1) - f.post(x, z + 1)}.normalized();
        return TerrainVertex{p, n, groundColor(base, p.y, 1 - n.y)};
    };
    for (int z0 = 0; z0 < cells; z0 += chunkCells)
        for (int x0 = 0; x0 < cells; x0 += chunkCells) {
            // The last chunk in a row takes what is left: 40 cells in chunks of 16 give 16, 16 and
            // 8.
            const ChunkGrid g{f, x0, z0, std::min(chunkCells, cells - x0), std::min(chunkCells, cells - z0)};
            TerrainChunk chunk;
            std::array<std::vector<int>, kTerrainLods> xs, zs;
            for (int lod = 0; lod < kTerrainLods; ++lod) {
                xs[static_cast<std::size_t>(lod)] = keptPosts(g.w, 1 << lod);
                zs[static_cast<std::size_t>(lod)] = keptPosts(g.h, 1 << lod);
                chunk.error[static_cast<std::size_t>(lod)] =
                    lod == 0 ? 0.0f
                             : coarseError(g, xs[static_cast<std::size_t>(lod)], zs[static_cast<std::size_t>(lod)]);
            }
            // The fixed half metre gives even a flat chunk, whose error is 0, a skirt.
            const float skirt = chunk.error.back() + 0.5f;
            const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
            const auto across = static_cast<std::uint32_t>(g.w + 1);
            Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
            for (int z = 0; z <= g.h; ++z)
                for (int x = 0; x <= g.w; ++x) {
                    mesh.vertices.push_back(vertexAt(x0 + x, z0 + z));
                    const Vec3 p = mesh.vertices.back().position;
                    // Lowered by the skirt's depth, so the sphere made from this box holds the
                    // skirt's bottom edge too.
                    low = {std::min(low.x, p.x), std::min(low.y, p.y - skirt), std::min(low.z, p.z)};
                    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
                }
            // Posts lie row by row from `first`: in a chunk 16 cells wide, post (2, 3) is first +
            // 3 * 17 + 2. The lowered copies come after the whole grid and are not reached this
            // way.
            auto post = [&](int x, int z) {
                return first + static_cast<std::uint32_t>(z) * across + static_cast<std::uint32_t>(x);
            };
            // Each post on the rim once more, lowered: the skirt's bottom edge.
            std::vector<std::uint32_t> lowered(mesh.vertices.size() - first, 0);
            auto lower = [&](int x, int z) {
                std::uint32_t& at = lowered[post(x, z) - first];
                // Zero can stand for "not made yet" because the chunk's own posts already fill the
                // front of the list, so no lowered copy has index 0. Levels share the copies: a
                // coarser level finds those the finest one made.
                if (at == 0) {
                    TerrainVertex v = mesh.vertices[post(x, z)];
                    v.position.y -= skirt;
                    at = static_cast<std::uint32_t>(mesh.vertices.size());
                    mesh.vertices.push_back(v);
                }
                return at;
            };
            for (int lod = 0; lod < kTerrainLods; ++lod) {
                const auto& kx = xs[static_cast<std::size_t>(lod)];
                const auto& kz = zs[static_cast<std::size_t>(lod)];
                IndexRange& range = chunk.lods[static_cast<std::size_t>(lod)];
                range.first = static_cast<std::uint32_t>(mesh.indices.size());
                for (std::size_t j = 0; j + 1 < kz.size(); ++j)
                    for (std::size_t i = 0; i + 1 < kx.size(); ++i) {
                        const std::uint32_t a = post(kx[i], kz[j]), b = post(kx[i + 1], kz[j]);
                        const std::uint32_t c = post(kx[i], kz[j + 1]), d = post(kx[i + 1], kz[j + 1]);
                        // Split from a to d as in coarseError; another diagonal would make the
                        // stored errors wrong. Both triangles are wound so that their edges' cross
                        // product points up.
                        mesh.indices.insert(mesh.indices.end(), {a, c, d, a, d, b});
                    }
                auto hang = [&](int xa, int za, int xb, int zb) {
                    const std::uint32_t p = post(xa, za), q = post(xb, zb);
                    const std::uint32_t pl = lower(xa, za), ql = lower(xb, zb);
                    mesh.indices.insert(mesh.indices.end(), {p, q, ql, p, ql, pl});
                };
                // The skirt hangs from the posts this level keeps, so its top edge follows the
                // level's drawn edge exactly.
                for (std::size_t i = 0; i + 1 < kx.size(); ++i) {
                    hang(kx[i], 0, kx[i + 1], 0);
                    hang(kx[i], g.h, kx[i + 1], g.h);
                }
                for (std::size_t j = 0; j + 1 < kz.size(); ++j) {
                    hang(0, kz[j], 0, kz[j + 1]);
                    hang(g.w, kz[j], g.w, kz[j + 1]);
                }
                range.count = static_cast<std::uint32_t>(mesh.indices.size()) - range.first;
            }
            // The box's middle and half its diagonal, which reaches every corner.
            chunk.centre = (low + high) * 0.5f;
            chunk.radius = (high - low).length() * 0.5f;
            mesh.chunks.push_back(chunk);
        }
    return mesh;
}

std::vector<TerrainPatch> terrainPatchesSeen(const std::vector<TerrainChunk>& chunks, const ViewVolume& seen,
                                             float verticalScale, float lines, float maxPixels) {
    std::vector<TerrainPatch> patches;
    std::vector<float> distances;
    // How many pixels one metre covers at a distance of one metre. With scale 1 and 1080 lines it
    // is 540, so an error of 0.1 shows as 0.9 pixels from 60 metres and passes a limit of 1, but
    // as 1.08 from 50 and fails.
    const float pixelsAtOneMetre = verticalScale * lines * 0.5f;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const TerrainChunk& chunk = chunks[i];
        if (!seen.sees(chunk.centre, chunk.radius)) continue;
        // The chunk's nearest point may be this near: its error looks largest there.
        const float nearest = std::max((chunk.centre - seen.eye).length() - chunk.radius, 1e-3f);
        int lod = 0;
        // Coarsest first, stopping at the first level that fits. If none does, lod stays 0, whose
        // error is 0.
        for (int l = kTerrainLods - 1; l > 0; --l)
            if (chunk.error[static_cast<std::size_t>(l)] * pixelsAtOneMetre / nearest <= maxPixels) {
                lod = l;
                break;
            }
        patches.push_back({static_cast<int>(i), lod});
        distances.push_back(nearest);
    }
    // Sorts positions rather than patches, since the distances sit in a list of their own. Chunks
    // whose sphere holds the eye all tie at 0.001, and their order among themselves is not fixed.
    std::vector<std::size_t> order(patches.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return distances[a] < distances[b]; });
    std::vector<TerrainPatch> sorted;
    sorted.reserve(patches.size());
    for (std::size_t i : order) sorted.push_back(patches[i]);
    return sorted;
}

} // namespace wr
