/*
 * Asks the TerrainCache module of a World for lands and checks when it generates and when it hands
 * back one it kept. Hits and misses are told apart by the field pointer and by generatedCount,
 * while generateTerrain called directly shows what the heights should be. Each test starts from
 * the same small recipe in a fresh World, so the counts begin at zero.
 */
#include "engine/visual/TerrainCache.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>

namespace wr {
namespace {

// Each call builds a new but equal recipe, so a hit can come only from comparing contents, not
// from seeing the same object again.
TerrainRecipe smallLand() {
    TerrainRecipe r;
    r.seed = 5;
    r.playSide = 40;
    r.margin = 20;
    r.cell = 2;
    r.hollows.push_back({{5, -5}, {8, 6}, 0.6f});
    return r;
}

TEST(TerrainCache, TheSameRecipeIsGeneratedOnceAndSharedAfter) {
    World world;
    TerrainCache& cache = world.module<TerrainCache>();
    const GeneratedLand first = cache.land(smallLand());
    const GeneratedLand again = cache.land(smallLand());
    EXPECT_EQ(again.field, first.field) << "the kept field itself, not a copy";
    EXPECT_EQ(again.stamp, first.stamp);
    EXPECT_EQ(cache.generatedCount(), 1);
    // Exact equality of the heights holds only if generation gives the same result for the same
    // recipe each time.
    EXPECT_EQ(first.field->heights, generateTerrain(smallLand()).heights) << "the same land as generated directly";

    EXPECT_EQ(again.trianglesStamp(30), first.trianglesStamp(30));
    // The argument is mixed into the stamp, so results kept for one part of the land are not taken
    // for those of another.
    EXPECT_NE(first.trianglesStamp(30), first.trianglesStamp(40)) << "another part of the land is walked";

    // The second world has its own cache and generates the land again, so an equal stamp must come
    // from the recipe and not from a counter or an address.
    World another;
    EXPECT_EQ(another.module<TerrainCache>().land(smallLand()).stamp, first.stamp)
        << "the stamp is the same run to run";
}

// A kept field served for a recipe that differs in any way would put the player on the
// wrong land.
TEST(TerrainCache, AnyChangeToTheRecipeGeneratesItsOwnLand) {
    struct Case {
        const char* what;
        std::function<void(TerrainRecipe&)> change;
    };
    // Each case changes one thing only, so a part left out of the comparison is named by its
    // failure. The roll and hills cases need defaults other than 1 and 20 to be changes at all.
    const Case cases[] = {
        {"seed", [](auto& r) { r.seed = 6; }},
        {"play side", [](auto& r) { r.playSide = 44; }},
        {"margin", [](auto& r) { r.margin = 24; }},
        {"cell", [](auto& r) { r.cell = 2.5f; }},
        {"roll", [](auto& r) { r.roll = 1; }},
        {"hills", [](auto& r) { r.hills = 20; }},
        {"a hollow more",
         [](auto& r) {
             r.hollows.push_back({{-8, 8}, {4, 4}, 0.6f});
         }},
        {"no hollow", [](auto& r) { r.hollows.clear(); }},
        {"a hollow moved", [](auto& r) { r.hollows[0].centre.x = 6; }},
        {"a hollow deeper", [](auto& r) { r.hollows[0].depth = 1.2f; }},
    };
    for (const Case& c : cases) {
        World world;
        TerrainCache& cache = world.module<TerrainCache>();
        const GeneratedLand base = cache.land(smallLand());
        TerrainRecipe changed = smallLand();
        c.change(changed);
        const GeneratedLand other = cache.land(changed);
        EXPECT_NE(other.field, base.field) << c.what;
        // A new field is not enough: it must hold the land of the changed recipe.
        EXPECT_EQ(other.field->heights, generateTerrain(changed).heights) << c.what;
        EXPECT_NE(other.stamp, base.stamp) << c.what;
        // One generation for the base and one for the change.
        EXPECT_EQ(cache.generatedCount(), 2) << c.what;
    }
}

// The cache keeps four lands. After seeds 1 to 4, using 1 again leaves 2 as the oldest, so 5
// pushes out 2. Dropping by age of creation would push out 1 instead, and the count would show it.
TEST(TerrainCache, KeepsTheLandsUsedLastAndLetsTheOldestGo) {
    World world;
    TerrainCache& cache = world.module<TerrainCache>();
    auto withSeed = [](std::uint64_t seed) {
        TerrainRecipe r = smallLand();
        r.seed = seed;
        return r;
    };
    for (std::uint64_t seed = 1; seed <= 4; ++seed) cache.land(withSeed(seed));
    cache.land(withSeed(1)); // used again: now the newest
    cache.land(withSeed(5)); // one too many: seed 2 goes
    EXPECT_EQ(cache.generatedCount(), 5);
    // Four hits in a row; the count would rise if any of them had been dropped.
    for (std::uint64_t seed : {1, 3, 4, 5}) cache.land(withSeed(seed));
    EXPECT_EQ(cache.generatedCount(), 5) << "all still kept";
    // Asked for last, because generating it pushes out another land and would spoil the check
    // above.
    cache.land(withSeed(2));
    EXPECT_EQ(cache.generatedCount(), 6) << "the one let go is generated again";
}

} // namespace
} // namespace wr
