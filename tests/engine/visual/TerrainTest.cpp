#include "engine/visual/Terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wr {
namespace {

TerrainRecipe recipeWithALake() {
    TerrainRecipe r;
    r.seed = 3;
    r.playSide = 100;
    r.margin = 40;
    r.cell = 2;
    r.hollows.push_back({{20, -10}, {16, 10}, 0.6f});
    return r;
}

TEST(Terrain, TheSameRecipeGivesTheSameGroundAndAnotherSeedAnother) {
    const TerrainRecipe r = recipeWithALake();
    const Heightfield a = generateTerrain(r), b = generateTerrain(r);
    EXPECT_EQ(a.heights, b.heights);
    TerrainRecipe other = r;
    other.seed = 4;
    EXPECT_NE(generateTerrain(other).heights, a.heights);
    EXPECT_EQ(a.posts, 91);
    EXPECT_FLOAT_EQ(a.span(), 180);
    EXPECT_FLOAT_EQ(a.origin.x, -90);
}

// The hills start a quarter of the way in from the playable square's edge.
TEST(Terrain, PlayableGroundRollsWithinItsRangeAndHillsRiseBeyond) {
    const TerrainRecipe r = recipeWithALake();
    const Heightfield f = generateTerrain(r);
    float lowest = 1e9f, highest = -1e9f;
    for (float x = -30; x <= 30; x += 1.3f)
        for (float z = -35; z <= 35; z += 1.7f) {
            if (std::abs(x - 20) < 16 && std::abs(z + 10) < 13) continue; // the lake and its banks
            const float h = f.heightAt(x, z);
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
        }
    EXPECT_GE(lowest, 0.0f) << "no dry land below the water's level";
    EXPECT_LE(highest, r.roll + 1e-4f);
    EXPECT_GT(highest - lowest, r.roll * 0.3f) << "it rolls";
    // At the far corner the hills close the view.
    EXPECT_GT(f.heightAt(85, 85), r.hills * 0.3f);
}

TEST(Terrain, AHollowHoldsWaterWithABedBelowItsLevelAndBanksUpToTheLand) {
    const Heightfield f = generateTerrain(recipeWithALake());
    EXPECT_LT(f.heightAt(20, -10), -0.5f) << "the bed, in the middle";
    EXPECT_LT(f.heightAt(27.5f, -10), 0.0f) << "still under water near its edge";
    EXPECT_GT(f.heightAt(34, -10), 0.05f) << "dry land past the bank";
    // The bank climbs steadily outwards.
    float previous = f.heightAt(25, -10);
    for (float x = 26; x <= 33; x += 1) {
        EXPECT_GE(f.heightAt(x, -10), previous - 1e-4f) << x;
        previous = f.heightAt(x, -10);
    }
}

TEST(Terrain, TheShoreWindsWhileAllOfTheFootprintStaysUnderWater) {
    const TerrainRecipe r = recipeWithALake();
    const Heightfield f = generateTerrain(r);
    const TerrainHollow& lake = r.hollows.front();
    for (float x = 12.5f; x <= 27.5f; x += 1)
        for (float z = -14.5f; z <= -5.5f; z += 1) EXPECT_LT(f.heightAt(x, z), 0.0f) << x << ", " << z;
    // Northwards from the long side, where the land comes out of the water.
    float nearest = 1e9f, farthest = 0;
    for (float x = 13; x <= 27; x += 0.5f) {
        float out = 0;
        while (f.heightAt(x, -5 + out) < 0.05f && out < 20) out += 0.05f;
        nearest = std::min(nearest, out);
        farthest = std::max(farthest, out);
    }
    EXPECT_GT(farthest - nearest, 0.5f) << "a straight shore, " << nearest << " m out all along";
    EXPECT_LT(farthest, kBank + shoreWobble(lake));
    // Past the banks, about the water, the land stays above its level, so the surface
    // drawn beyond the footprint shows nowhere but in the hollow.
    const float from = kBank + shoreWobble(lake), to = from * 1.4f;
    for (float a = 0; a < 6.28f; a += 0.05f) {
        const float reach = from + (to - from) * (0.5f + 0.5f * std::sin(a * 7));
        const float x = 20 + (8 + reach) * std::cos(a), z = -10 + (5 + reach) * std::sin(a);
        EXPECT_GE(f.heightAt(x, z), kShoreHeight - 1e-4f) << x << ", " << z;
    }
}

TEST(Terrain, HeightsFollowTheDrawnTrianglesExactly) {
    Heightfield f;
    f.origin = {10, 20};
    f.cell = 2;
    f.posts = 3;
    f.heights = {0, 1, 2, 3, 4, 5, 6, 7, 9};
    struct Case {
        float x, z, height;
    } cases[] = {
        {10, 20, 0},          // a post
        {12, 22, 4},          // the middle post
        {11, 20, 0.5f},       // along an edge
        {11, 21, 2},          // on a cell's diagonal: the mean of its ends
        {11.5f, 20.5f, 1.5f}, // the low-x triangle: a + u(b - a) + v(d - b)
        {10.5f, 21.5f, 2.5f}, // the high-z one: a + v(c - a) + u(d - c)
        {5, 20, 0},           // beyond the grid: its edge
        {13, 24, 8},          // the far edge, half way along
    };
    for (const Case& c : cases) EXPECT_NEAR(f.heightAt(c.x, c.z), c.height, 1e-5f) << c.x << ", " << c.z;
    const Vec3 n = f.normalAt(11.5f, 20.5f);
    EXPECT_NEAR(n.length(), 1, 1e-5f);
    EXPECT_GT(n.y, 0);
    // The slope the normal tells matches the heights: a step along x climbs -n.x/n.y a metre.
    EXPECT_NEAR(-n.x / n.y, (f.heightAt(11.6f, 20.5f) - f.heightAt(11.4f, 20.5f)) / 0.2f, 1e-3f);
}

TEST(Terrain, WalkedTrianglesCoverTheSideAtTheGroundsHeightsClockwiseFromAbove) {
    const Heightfield f = generateTerrain(recipeWithALake());
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    terrainTriangles(f, 100, vertices, indices);
    ASSERT_EQ(indices.size() % 3, 0u);
    ASSERT_FALSE(indices.empty());
    Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (const Vec3& v : vertices) {
        EXPECT_NEAR(v.y, f.heightAt(v.x, v.z), 1e-5f);
        lo = {std::min(lo.x, v.x), 0, std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), 0, std::max(hi.z, v.z)};
    }
    EXPECT_LE(lo.x, -50);
    EXPECT_GE(hi.x, 50);
    EXPECT_LE(lo.z, -50);
    EXPECT_GE(hi.z, 50);
    int wrongWay = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vec3 a = vertices[static_cast<std::size_t>(indices[t])];
        const Vec3 b = vertices[static_cast<std::size_t>(indices[t + 1])];
        const Vec3 c = vertices[static_cast<std::size_t>(indices[t + 2])];
        // Clockwise seen from above, as a plane's are: (b - a) x (c - a) on x, z is negative.
        const float turn = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
        wrongWay += turn >= 0;
    }
    EXPECT_EQ(wrongWay, 0);
}

} // namespace
} // namespace wr
