/*
 * Builds terrain meshes from small heightfields and holds them against the ground they came from.
 * drawnHeight reads a height back out of one level's triangles, so a test can compare what is
 * drawn with heightAt and with the error the chunk states for that level. The same ranges and
 * errors then serve to judge the skirts, the bounding spheres and the levels picked for a view.
 * Chunk errors are in metres, so the view test turns them into pixels before it compares them.
 */
#include "engine/visual/TerrainMesh.h"

#include "engine/visual/SceneView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace wr {
namespace {

// 40 cells a side: two whole chunks of 16 and a narrower one of 8 along each.
Heightfield rollingField() {
    // The margin lies on both sides, so the land spans 40 + 2 * 20 = 80 m, which at 2 m a cell
    // gives the 40 cells.
    TerrainRecipe r;
    r.seed = 5;
    r.playSide = 40;
    r.margin = 20;
    r.cell = 2;
    r.hollows.push_back({{6, -4}, {8, 6}, 0.6f});
    return generateTerrain(r);
}

// The height of the range's triangles over (x, z); skirts stand upright and hold no point.
std::optional<float> drawnHeight(const TerrainMesh& mesh, IndexRange range, float x, float z) {
    for (std::uint32_t i = range.first; i + 2 < range.first + range.count; i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                   c = mesh.vertices[mesh.indices[i + 2]].position;
        // Twice the triangle's signed area seen from above. An upright skirt triangle has none and
        // is skipped before the divisions below. The sign depends on the winding, but it cancels
        // out in u and v, so either winding works.
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::abs(area) < 1e-6f) continue;
        const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / area;
        const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / area;
        // u and v are the weights of b and c, which leaves 1 - u - v for a. The slack lets a point
        // on a shared edge be found in spite of rounding; the first triangle that holds the point
        // answers.
        if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) continue;
        return a.y + u * (b.y - a.y) + v * (c.y - a.y);
    }
    return std::nullopt;
}

TEST(TerrainMesh, EveryLevelCoversTheLandOnceAndStraysNoFurtherThanItsError) {
    const Heightfield f = rollingField();
    const TerrainMesh mesh = buildTerrainMesh(f, {0.4f, 0.6f, 0.3f, 1}, 16);
    ASSERT_EQ(mesh.chunks.size(), 9u);
    for (const TerrainChunk& chunk : mesh.chunks) {
        // The ground rolls, so a coarser level that claimed no error would not have been measured.
        EXPECT_EQ(chunk.error[0], 0.0f);
        for (int lod = 1; lod < kTerrainLods; ++lod) EXPECT_GT(chunk.error[static_cast<std::size_t>(lod)], 0.0f);
    }
    // These offsets and steps keep the samples off the chunk borders, 32 and 64 m from the origin,
    // where two chunks would both hold a point and the count of holders would be 2.
    for (float x = f.origin.x + 0.3f; x < f.origin.x + f.span(); x += 1.7f)
        for (float z = f.origin.y + 0.2f; z < f.origin.y + f.span(); z += 1.3f) {
            int holders = 0;
            const TerrainChunk* chunk = nullptr;
            for (const TerrainChunk& c : mesh.chunks)
                if (drawnHeight(mesh, c.lods[0], x, z)) {
                    ++holders;
                    chunk = &c;
                }
            ASSERT_EQ(holders, 1) << x << ", " << z;
            // The finest level is the walked ground itself.
            EXPECT_NEAR(*drawnHeight(mesh, chunk->lods[0], x, z), f.heightAt(x, z), 1e-4f) << x << ", " << z;
            for (int lod = 1; lod < kTerrainLods; ++lod) {
                const auto drawn = drawnHeight(mesh, chunk->lods[static_cast<std::size_t>(lod)], x, z);
                ASSERT_TRUE(drawn) << "level " << lod << " leaves a hole at " << x << ", " << z;
                EXPECT_LE(std::abs(*drawn - f.heightAt(x, z)), chunk->error[static_cast<std::size_t>(lod)] + 1e-4f)
                    << "level " << lod << " at " << x << ", " << z;
            }
        }
}

// Where a chunk drawn coarse meets one drawn fine, their edges part by up to the coarse
// one's error; the skirts must reach further down than that, or the sky shows through.
TEST(TerrainMesh, SkirtsHangBelowEveryEdgeFurtherThanTheCoarsestError) {
    const Heightfield f = rollingField();
    const TerrainMesh mesh = buildTerrainMesh(f, {0.4f, 0.6f, 0.3f, 1}, 16);
    for (const TerrainChunk& chunk : mesh.chunks)
        for (const IndexRange& range : chunk.lods) {
            float lowest = 1e9f, lowestPost = 1e9f;
            // The skirts' vertices are in the range too, so they set lowest, while lowestPost
            // takes the ground's height at the same places.
            for (std::uint32_t i = range.first; i < range.first + range.count; ++i) {
                const Vec3 p = mesh.vertices[mesh.indices[i]].position;
                lowest = std::min(lowest, p.y);
                lowestPost = std::min(lowestPost, f.heightAt(p.x, p.z));
            }
            EXPECT_LT(lowest, lowestPost - chunk.error.back()) << "at chunk centre " << chunk.centre.x;
            // The bounding sphere decides whether a chunk is in view, so it has to reach down to
            // the skirts' lower ends as well.
            EXPECT_LE(chunk.centre.y - chunk.radius, lowest);
        }
}

TEST(TerrainMesh, OnlyChunksInViewAreDrawnNearestFirstAndCoarserWithDistance) {
    Heightfield flat;
    flat.origin = {-200, -200};
    flat.cell = 2.5f;
    // 161 posts make 160 cells of 2.5 m: 400 m a side, centred on the origin, in 10 * 10 chunks of
    // 16 cells.
    flat.posts = 161;
    flat.heights.assign(161u * 161u, 0.0f);
    // A ripple of 0.1 m every other post: the coarse levels miss it.
    for (int z = 0; z < flat.posts; ++z)
        for (int x = 1; x < flat.posts; x += 2) flat.heights[static_cast<std::size_t>(z * flat.posts + x)] = 0.1f;
    const TerrainMesh mesh = buildTerrainMesh(flat, {0.4f, 0.6f, 0.3f, 1}, 16);
    ViewSetup view;
    view.eye = {0, 3, 0};
    view.view = Mat4::view(view.eye, Quat::identity()); // looking along +z
    view.projection = Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    const ViewVolume seen = viewVolumeOf(view, 130);
    const float scale = view.projection.at(1, 1);
    const std::vector<TerrainPatch> patches = terrainPatchesSeen(mesh.chunks, seen, scale, 540);
    ASSERT_FALSE(patches.empty());
    EXPECT_LT(patches.size(), mesh.chunks.size() / 2) << "what is behind or beyond the haze is left out";
    float previous = 0;
    for (const TerrainPatch& p : patches) {
        const TerrainChunk& chunk = mesh.chunks[static_cast<std::size_t>(p.chunk)];
        EXPECT_TRUE(seen.sees(chunk.centre, chunk.radius));
        // The distance to the chunk's sphere, not to its centre. With the eye inside the sphere
        // the difference is zero or less, so the floor keeps the division below finite and
        // positive.
        const float nearest = std::max((chunk.centre - view.eye).length() - chunk.radius, 1e-3f);
        EXPECT_GE(nearest, previous - 1e-4f) << "nearest first";
        previous = nearest;
        // Half of the 540 lines is 270. A 60 degree vertical angle gives a scale of about 1.73, so
        // an error of 0.1 m covers 0.1 * 1.73 * 270 / nearest pixels and comes under one pixel
        // from about 47 m on.
        const float pixels = chunk.error[static_cast<std::size_t>(p.lod)] * scale * 270 / nearest;
        EXPECT_LE(pixels, 1.0f) << "chunk " << p.chunk << " at level " << p.lod;
    }
    EXPECT_EQ(patches.front().lod, 0) << "the ground under the eye at full detail";
    EXPECT_GT(patches.back().lod, 0) << "the farthest chunk coarser";
    // A screen twice as tall tells finer detail apart: never a coarser level.
    const std::vector<TerrainPatch> sharper = terrainPatchesSeen(mesh.chunks, seen, scale, 1080);
    // The view is the same, so the patches should match in number and order; the loop pairs them
    // by index and relies on that.
    ASSERT_EQ(sharper.size(), patches.size());
    for (std::size_t i = 0; i < patches.size(); ++i) EXPECT_LE(sharper[i].lod, patches[i].lod);
}

TEST(TerrainMesh, ALandTooSmallForACellHasNoChunks) {
    Heightfield one;
    // A cell needs two posts along each side, so a single post makes none, and neither does a
    // default heightfield.
    one.posts = 1;
    one.heights = {0.5f};
    EXPECT_TRUE(buildTerrainMesh(one, {0.4f, 0.6f, 0.3f, 1}).chunks.empty());
    EXPECT_TRUE(buildTerrainMesh(Heightfield{}, {0.4f, 0.6f, 0.3f, 1}).chunks.empty());
}

} // namespace
} // namespace wr
