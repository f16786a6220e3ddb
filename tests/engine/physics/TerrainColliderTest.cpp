/*
 * Checks the terrain collider against the height field it was given, taking the field's own
 * heightAt and normalAt as the truth. Two fields serve as ground: generated hills for rays,
 * footprints and resting bodies, and a plain ramp whose heights can be worked out by hand. Some
 * tests go through a world and its Physics, while others build ColliderShape values directly and
 * call overlaps or heightfieldTopOver. Ray queries run without stepping the world first; resting
 * bodies and trigger contacts need frames to pass.
 */
#include "engine/physics/TerrainCollider.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightfieldShape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/visual/Terrain.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace wr {
namespace {

constexpr float kOnSurface = 2e-3f; // metres: what a ray's hit may be off the drawn ground

// Rolling land with hills about its edge, from the same generator as the game's ground.
std::shared_ptr<const Heightfield> hills() {
    TerrainRecipe recipe;
    // A fixed seed gives the same land on each call, so a failing point can be found again.
    recipe.seed = 11;
    recipe.playSide = 40;
    recipe.margin = 20;
    recipe.cell = 2.5f;
    // The ray test's case for the hollow aims at this same centre, (8, -6); move both together.
    recipe.hollows.push_back({{8, -6}, {6, 4}, 1.5f});
    return std::make_shared<const Heightfield>(generateTerrain(recipe));
}

// A plane rising one metre in four along x, four cells of 2 m a side from (0, 0).
std::shared_ptr<const Heightfield> ramp() {
    Heightfield f;
    f.cell = 2;
    f.posts = 5;
    // Posts are stored row by row, x running fastest. Swapping the loops would make the ramp climb
    // along z. Heights go from 0 to 2 over a span of 8 m, a range the overlap test passes on as
    // plain numbers.
    for (int z = 0; z < f.posts; ++z)
        for (int x = 0; x < f.posts; ++x) f.heights.push_back(0.5f * static_cast<float>(x));
    return std::make_shared<const Heightfield>(std::move(f));
}

// GoogleTest builds a fresh fixture for each test, so the world starts empty every time. Within
// one test the objects stay, including those added by earlier passes of a loop.
class TerrainColliders : public ::testing::Test {
protected:
    // Accepts a null field, which leaves a collider with no ground until setField is called on the
    // result. Callers that keep their own shared pointer can go on asking the same field for
    // expected heights. The object's name, "Terrain", is checked by the last test.
    TerrainCollider& ground(std::shared_ptr<const Heightfield> field, Vec3 at = {}) {
        GameObject& o = world.createObject("Terrain");
        o.transform().setLocalPosition(at);
        auto& c = o.addComponent<TerrainCollider>();
        c.setField(std::move(field));
        return c;
    }
    Physics& physics() { return world.module<Physics>(); }

    World world;
};

TEST_F(TerrainColliders, ARayFromAboveMeetsTheDrawnGround) {
    const auto field = hills();
    TerrainCollider& land = ground(field);
    // Worked out from origin.x but used for z as well, so the far corner case relies on the grid
    // starting at the same value on both axes. In the field's two-part origin, y is the world's z.
    const float edge = field->origin.x + field->span();
    const float c = field->cell;
    struct Case {
        const char* where;
        float x, z;
    };
    // Fractions of a cell choose the spot: 12.5 and 3.5 cells is a cell's middle, on its diagonal.
    // Offsets of 0.8 and 0.1 fall on one side of the line where both fractions are equal, 0.1 and
    // 0.8 on the other. The corner cases need the grid's outermost border to count as ground.
    const Case cases[] = {
        {"the centre", 0, 0},
        {"on a post", field->origin.x + 10 * c, field->origin.y + 7 * c},
        {"on a cell's diagonal", field->origin.x + 12.5f * c, field->origin.y + 3.5f * c},
        {"on an edge between cells", field->origin.x + 9 * c, field->origin.y + 4.3f * c},
        {"in the lower triangle", field->origin.x + 5.8f * c, field->origin.y + 5.1f * c},
        {"in the upper triangle", field->origin.x + 5.1f * c, field->origin.y + 5.8f * c},
        {"in the water's hollow", 8, -6},
        {"on the hills beyond the play area", -35, 31},
        {"at the grid's first corner", field->origin.x, field->origin.y},
        {"at the grid's far corner", edge, edge},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        const float drawn = field->heightAt(k.x, k.z);
        const auto hit = physics().raycast({k.x, 100, k.z}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &land);
        EXPECT_NEAR(hit->point.y, drawn, kOnSurface);
        // The ray starts at y 100 and goes straight down with unit length, so distance and height
        // must add up to 100.
        EXPECT_NEAR(hit->distance, 100 - drawn, kOnSurface);
        EXPECT_GT(hit->normal.y, 0);
        EXPECT_NEAR(hit->normal.length(), 1, 1e-4f);
    }
}

TEST_F(TerrainColliders, TheNormalIsTheDrawnTrianglesUpwardNormal) {
    const auto field = hills();
    ground(field);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> across(field->origin.x, field->origin.x + field->span());
    for (int i = 0; i < 100; ++i) {
        const float x = across(rng), z = across(rng);
        const auto hit = physics().raycast({x, 50, z}, {0, -1, 0});
        ASSERT_TRUE(hit) << x << ", " << z;
        // A vertical ray keeps its x and z, so the field can be asked for the normal at the very
        // same point. Normals jump from one triangle to the next, so this also shows that the ray
        // picked the right one.
        EXPECT_TRUE(approxEqual(hit->normal, field->normalAt(x, z), 1e-3f)) << x << ", " << z;
    }
}

// A shot at a hillside: whatever the slant, the hit lies on the drawn surface and the ray
// passes nowhere under the ground before it.
TEST_F(TerrainColliders, ASlantedRayMeetsTheGroundWhereItFirstGoesUnder) {
    const auto field = hills();
    ground(field);
    std::mt19937 rng(9);
    // From over the grid: a ray coming in from beyond its edge would meet the side of the
    // ground there, which has no face.
    std::uniform_real_distribution<float> across(field->origin.x, field->origin.x + field->span()), height(1, 10),
        unit(-1, 1), fall(-1, -0.1f);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        // Only x and z matter here; the next line lifts the start 1 to 10 m above the ground at
        // that spot. Braces make the random draws run left to right, which keeps the sequence
        // fixed.
        const Vec3 origin{across(rng), 0, across(rng)};
        const Vec3 from{origin.x, field->heightAt(origin.x, origin.z) + height(rng), origin.z};
        const Vec3 direction = Vec3{unit(rng), fall(rng), unit(rng)}.normalized();
        const auto hit = physics().raycast(from, direction, 200);
        // A miss is walked over the full 200 m the ray was allowed, so a hit that was wrongly left
        // out shows up as a point under the ground.
        const float reach = hit ? hit->distance : 200;
        // Stops 0.05 m short of the hit, since points right at the surface could fail by rounding
        // alone. A hit at 10 m is checked up to about 9.95 m.
        for (float t = 0; t < reach - 0.05f; t += 0.05f) {
            const Vec3 p = from + direction * t;
            // Heights are compared only over the grid. A ray may leave it sideways and then drop
            // below the land's level without having crossed any surface.
            const bool onGrid = p.x >= field->origin.x && p.z >= field->origin.y &&
                                p.x <= field->origin.x + field->span() && p.z <= field->origin.y + field->span();
            if (onGrid) {
                ASSERT_GE(p.y, field->heightAt(p.x, p.z) - kOnSurface) << "ray " << i << " at " << t;
            }
        }
        if (!hit) continue;
        ++hits;
        EXPECT_NEAR(hit->point.y, field->heightAt(hit->point.x, hit->point.z), kOnSurface) << "ray " << i;
    }
    // A miss is checked above too: it never went under the ground over the grid.
    EXPECT_GT(hits, 200) << "most rays slanting down over the land should meet it";
}

TEST_F(TerrainColliders, RaysThatMissTheGround) {
    const auto field = hills();
    ground(field);
    const float beyond = field->origin.x + field->span() + 5;
    const float below = -50;
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float maxDistance;
    };
    // Rays from below must pass through even when they start 0.1 m under the surface, so the
    // ground can be hit from above only. The short ray starts at y 40 and ends at y 30, before it
    // gets to the land.
    const Case cases[] = {
        {"up from under the ground", {3, below, 4}, {0, 1, 0}, 200},
        {"up from just under the surface", {3, field->heightAt(3, 4) - 0.1f, 4}, {0, 1, 0}, 200},
        {"down beside the grid", {beyond, 50, 0}, {0, -1, 0}, 200},
        {"down past the grid's corner", {beyond, 50, beyond}, {0, -1, 0}, 200},
        {"up into the sky", {3, 40, 4}, {0.2f, 1, 0}, 200},
        {"short of the ground", {3, 40, 4}, {0, -1, 0}, 10},
        {"level above the highest hill", {-60, 100, 0}, {1, 0, 0}, 500},
        {"across under the ground", {-60, below, 0}, {1, 0, 0.3f}, 500},
    };
    for (const Case& c : cases) EXPECT_FALSE(physics().raycast(c.origin, c.direction, c.maxDistance)) << c.what;
}

TEST_F(TerrainColliders, TheFieldIsShiftedByItsObjectAndSeenAtOnceWhenSet) {
    TerrainCollider& land = ground(nullptr, {10, 1, -4});
    EXPECT_FALSE(physics().raycast({11, 20, -3}, {0, -1, 0})) << "no field, no ground";
    // No frame runs between setting the field and the next ray, so the change has to show in
    // queries at once.
    land.setField(ramp());
    // The ramp's post (1, 0) is at x 2, height 0.5 in its own terms.
    const auto hit = physics().raycast({12, 20, -4}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // World x 12 less the object's 10 is the post at x 2, height 0.5; the object's own height of 1
    // makes it 1.5.
    EXPECT_NEAR(hit->point.y, 1.5f, kOnSurface);
    EXPECT_FALSE(physics().raycast({9, 20, -3}, {0, -1, 0})) << "the shifted grid starts at x 10";
}

// Each solid at a place relative to the ramp's surface, which is x / 4 high.
TEST_F(TerrainColliders, OtherSolidsOverlapTheGroundWhenTheyTouchOrSinkIntoIt) {
    const auto field = ramp();
    // The last two numbers are the ramp's lowest and highest posts. The shape is built from a raw
    // pointer, and the local shared pointer keeps the field alive while it is used.
    const ColliderShape land = ColliderShape::heightfield(field.get(), {}, 0, 2);
    struct Case {
        const char* what;
        ColliderShape other;
        bool overlaps;
    };
    const Quat turned = Quat::angleAxis(40, Vec3::up()) * Quat::angleAxis(25, Vec3::right());
    // At x 4 the ground is 1 high. A ball touching a slope has its centre above the ground by
    // radius / cos, here 0.5 / 0.9701 or about 0.515, and 0.01 less makes it overlap. The box with
    // a corner in the slope has its bottom at 1.1, while the ground under its uphill side at x 4.5
    // is 1.125. The sunk sphere and the buried box lie wholly below the surface and still count,
    // so the ground is solid beneath, not a thin sheet.
    const Case cases[] = {
        {"sphere above", ColliderShape::sphere({4, 2.5f, 4}, 0.5f), false},
        {"sphere resting on the slope", ColliderShape::sphere({4, 1.0f + 0.5f / 0.9701f - 0.01f, 4}, 0.5f), true},
        {"sphere sunk under it", ColliderShape::sphere({4, 0.2f, 4}, 0.1f), true},
        {"sphere beside the grid", ColliderShape::sphere({-1, 0, 4}, 0.5f), false},
        {"capsule lying above", ColliderShape::capsule({1, 1.5f, 4}, {7, 3, 4}, 0.3f), false},
        {"capsule with one end in the hill", ColliderShape::capsule({6, 1.2f, 4}, {6, 4, 4}, 0.1f), true},
        {"capsule along the slope within its radius", ColliderShape::capsule({1, 0.55f, 4}, {7, 2.05f, 4}, 0.35f),
         true},
        {"box above", ColliderShape::box({4, 2.2f, 4}, Quat::identity(), {0.5f, 0.5f, 0.5f}), false},
        {"box with a corner in the slope", ColliderShape::box({4, 1.6f, 4}, Quat::identity(), {0.5f, 0.5f, 0.5f}),
         true},
        {"turned box clear of the slope", ColliderShape::box({4, 2.9f, 4}, turned, {0.5f, 0.5f, 0.5f}), false},
        {"turned box dipping into it", ColliderShape::box({4, 1.5f, 4}, turned, {0.5f, 0.5f, 0.5f}), true},
        {"box buried in the hill", ColliderShape::box({6, 0.5f, 4}, Quat::identity(), {0.2f, 0.2f, 0.2f}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlaps(land, c.other), c.overlaps) << c.what;
        // The answer may not depend on which shape comes first.
        EXPECT_EQ(overlaps(c.other, land), c.overlaps) << c.what << ", asked the other way";
    }
}

TEST_F(TerrainColliders, TheTopUnderAFootprintIsTheHighestGroundUnderIt) {
    const auto field = hills();
    const ColliderShape land =
        ColliderShape::heightfield(field.get(), {}, *std::min_element(field->heights.begin(), field->heights.end()),
                                   *std::max_element(field->heights.begin(), field->heights.end()));
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> across(-40, 40), size(0.3f, 6);
    for (int i = 0; i < 100; ++i) {
        // The footprint has no height: only its x and z extent matters to the query.
        const Bounds foot = Bounds::fromCenterSize({across(rng), 0, across(rng)}, {size(rng), 0, size(rng)});
        const auto top = heightfieldTopOver(land, foot);
        ASSERT_TRUE(top);
        // Sampled finely, the footprint never finds ground above the top, and comes within
        // the sampling's reach of it.
        float sampled = -1e9f;
        // With 61 samples a side, a 6 m footprint is probed every 0.1 m. The true peak can fall
        // between samples, so the top may exceed the best sample a little but must never be lower.
        for (int a = 0; a <= 60; ++a)
            for (int b = 0; b <= 60; ++b) {
                const float x = foot.min().x + foot.size().x * static_cast<float>(a) / 60;
                const float z = foot.min().z + foot.size().z * static_cast<float>(b) / 60;
                sampled = std::max(sampled, field->heightAt(x, z));
            }
        EXPECT_GE(*top, sampled - 1e-4f) << i;
        EXPECT_LE(*top, sampled + 0.05f) << i;
    }
    EXPECT_FALSE(heightfieldTopOver(land, Bounds::fromCenterSize({200, 0, 0}, {2, 0, 2}))) << "off the grid";
}

TEST_F(TerrainColliders, ABodyDroppedOnASlopeComesToRestOnIt) {
    const auto field = hills();
    ground(field);
    struct Case {
        const char* what;
        Vec3 from;
    };
    const Case cases[] = {
        {"dropped from high above", {-33, 40, 12}},
        {"dropped onto the middle", {4, 10, -3}},
        {"put down inside a hill", {31, 0, -30}},
    };
    // The boxes share one world and stay where they land. Their starting places are far apart, so
    // none comes down on another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = world.createObject(c.what);
        o.transform().setLocalPosition(c.from);
        auto& box = o.addComponent<BoxCollider>();
        // Raises the box by half its height so that its bottom is at the object's origin. The
        // object's y is then the resting height itself, with no offset to take away.
        box.setCenter({0, 0.5f, 0});
        box.setSize({1, 1, 2});
        auto& body = o.addComponent<Rigidbody>();
        // 200 frames make 4 s, and a free fall of 40 m takes just under 3 s, so even the highest
        // drop has landed by then.
        test::runFrames(world, 200, 0.02);
        const float rest = o.transform().position().y;
        // The range of -10 to 100 is far looser than the land's real heights, and the result must
        // still match. Bounds are read after landing, so the footprint is the one the box really
        // rests on.
        const auto top = heightfieldTopOver(ColliderShape::heightfield(field.get(), {}, -10, 100), box.bounds());
        ASSERT_TRUE(top);
        EXPECT_NEAR(rest, *top, 1e-3f);
        EXPECT_EQ(body.velocity.y, 0);
        // The box sits on the highest ground under its whole footprint, so its middle may hang
        // above the slope but not cut into it.
        EXPECT_GE(rest, field->heightAt(c.from.x, c.from.z) - 1e-3f) << "not under the ground at its middle";
        test::runFrames(world, 50, 0.02);
        // Compared exactly: a body at rest may not jitter or creep in height from step to step.
        EXPECT_EQ(o.transform().position().y, rest) << "stays put";
    }
}

TEST_F(TerrainColliders, ATriggerOnTheHillsideTouchesTheGroundAndOneAboveItDoesNot) {
    const auto field = hills();
    ground(field);
    const float h = field->heightAt(20, 20);
    GameObject& low = world.createObject("Low");
    low.transform().setLocalPosition({20, h, 20});
    low.addComponent<SphereCollider>().setTrigger(true);
    GameObject& high = world.createObject("High");
    high.transform().setLocalPosition({20, h + 30, 20});
    high.addComponent<SphereCollider>().setTrigger(true);
    test::runFrames(world, 2, 0.02);
    // The one contact is the low trigger with the ground, and neither object needs a Rigidbody for
    // it. The triggers are 30 m apart, so they do not touch each other.
    EXPECT_EQ(physics().contactCount(), 1u);
    // The final false leaves triggers out. The low trigger is centred on this very spot, yet only
    // the terrain may come back.
    const auto found = physics().overlapSphere({20, h, 20}, 0.1f, kAllLayers, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->gameObject().name, "Terrain");
}

} // namespace
} // namespace wr
