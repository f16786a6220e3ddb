/*
 * Tests the world-wide queries, raycast and overlapSphere, through the Physics module of a fresh
 * world. The early tests pin down what a query filters and returns: masks, triggers, lengths, bad
 * input and when a move becomes visible. The later ones move, resize and crowd colliders to show
 * that the broad phase never changes an answer, the last by comparing with a plain loop over every
 * collider. Colliders are mostly made through add(), and results are turned into object names so
 * that failures read plainly.
 */
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr int kTerrain = 8;
constexpr int kAnimals = 9;

class PhysicsQueries : public ::testing::Test {
protected:
    // C must be a collider type. The layer is set before the component is added, so the collider
    // starts out on its final layer; the returned reference lets a test reshape it afterwards.
    template <typename C>
    C& add(std::string name, Vec3 at, int layer = 0, bool trigger = false) {
        GameObject& o = world.createObject(std::move(name));
        o.transform().setLocalPosition(at);
        o.layer = layer;
        C& c = o.addComponent<C>();
        c.setTrigger(trigger);
        return c;
    }
    // A miss becomes the word "nothing", so no object in these tests may carry that name.
    std::string hitName(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask mask = kAllLayers, bool queryTriggers = true) {
        const auto hit = physics.raycast(origin, direction, maxDistance, mask, queryTriggers);
        return hit ? hit->collider->gameObject().name : "nothing";
    }
    // Keeps the order and any duplicates of the query's result; the tests compare without order,
    // but a collider found twice would still fail.
    std::vector<std::string> names(const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name);
        return out;
    }

    World world;
    // Must stay below world, since members are initialised in the order they are declared and this
    // one is fetched from it.
    Physics& physics = world.module<Physics>();
};

TEST_F(PhysicsQueries, RaycastReturnsTheNearestHitWithinLengthOnMaskedLayers) {
    // Added farthest first, so returning the first match would not pass for the nearest. The near
    // sides lie at 9.5, 4.5 and 2.5 m.
    add<SphereCollider>("Deer", {0, 0, 10}, kAnimals);
    add<BoxCollider>("Rock", {0, 0, 5}, kTerrain);
    add<SphereCollider>("Zone", {0, 0, 3}, 0, true);
    struct Case {
        const char* name;
        float maxDistance;
        LayerMask mask;
        bool queryTriggers;
        const char* expected;
    };
    const float far = std::numeric_limits<float>::infinity();
    for (const Case& c : {
             // The last column follows from those distances: 4.4 m stops short of the rock at 4.5
             // m, while exactly 4.5 m still counts as a hit.
             Case{"nearest of all", far, kAllLayers, true, "Zone"},
             Case{"triggers left out", far, kAllLayers, false, "Rock"},
             Case{"terrain masked out", far, ~layerBit(kTerrain), false, "Deer"},
             Case{"only animals", far, layerBit(kAnimals), true, "Deer"},
             Case{"short of the rock", 4.4f, kAllLayers, false, "nothing"},
             Case{"just reaching the rock", 4.5f, kAllLayers, false, "Rock"},
             Case{"empty mask", far, 0, true, "nothing"},
         }) {
        EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.queryTriggers), c.expected) << c.name;
    }
}

// Each layer keeps its colliders apart from the others': a query must still see every layer
// it asks for, whether a layer holds small colliders, only wide ones or only the ground, and
// a collider that changed its layer where it stands.
TEST_F(PhysicsQueries, QueriesSeeEveryLayerWhateverItHolds) {
    add<SphereCollider>("Deer", {0, 0, 10}, kAnimals);
    add<BoxCollider>("Wide", {0, 0, 20}, 5, true).setSize({60, 2, 2});
    add<BoxCollider>("Ground", {0, -5, 0}, kTerrain).setSize({4000, 1, 4000});
    SphereCollider& moved = add<SphereCollider>("Moved", {0, 0, 30}, 3);
    // Ignoring a pair of layers concerns touches between colliders; rays and overlaps on either
    // layer must still find what is there.
    physics.ignoreLayerCollision(kAnimals, 5);
    // The layer is a plain field written with no call to Physics, and no sync follows, so the
    // queries below must notice the change themselves.
    moved.gameObject().layer = 4;
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, 100, layerBit(kAnimals)), "Deer");
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, 100, layerBit(5)), "Wide");
    // The ground's top is at -5 + 0.5 = -4.5, so the ray from y = 5 meets it after 9.5 m.
    EXPECT_EQ(hitName({0, 5, 0}, {0, -1, 0}, 100, layerBit(kTerrain)), "Ground");
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, 100, layerBit(4)), "Moved") << "by the layer it is on now";
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, 100, layerBit(3)), "nothing");
    // The probe spans z from 18.5 to 21.5, clear of Deer, which ends at 10.5, and of Moved, which
    // starts at 29.5.
    EXPECT_THAT(names(physics.overlapSphere({0, 0, 20}, 1.5f)), UnorderedElementsAre("Wide"));
    EXPECT_THAT(names(physics.overlapSphere({0, -5, 0}, 1, layerBit(kTerrain))), UnorderedElementsAre("Ground"));
}

TEST_F(PhysicsQueries, RaycastHitCarriesPointNormalAndDistance) {
    auto& rock = add<BoxCollider>("Rock", {0, 0, 5});
    // The direction is 2 long on purpose: the distance must still come out in metres, and the
    // sideways 0.2 must be kept in the point.
    const auto hit = physics.raycast({0.2f, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &rock);
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_TRUE(approxEqual(hit->point, {0.2f, 0, 4.5f}));
    EXPECT_TRUE(approxEqual(hit->normal, {0, 0, -1}));
}

TEST_F(PhysicsQueries, RaycastStartingInsideAColliderSeesPastIt) {
    add<SphereCollider>("Camera zone", {0, 0, 0}, 0, true).setRadius(3);
    add<SphereCollider>("Deer", {0, 0, 10});
    // The ray leaves the zone's surface at 3 m, and that way out must not count as a hit either.
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Deer");
}

TEST_F(PhysicsQueries, RaycastIgnoresBadDirectionsAndLengths) {
    add<SphereCollider>("Deer", {0, 0, 10});
    // Deer stands right in the ray's path, so each "nothing" comes from the bad argument and not
    // from an empty world.
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 0}), "nothing");
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, -1), "nothing");
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::quiet_NaN()), "nothing");
}

TEST_F(PhysicsQueries, OverlapSphereFindsWhatTouchesItOnMaskedLayers) {
    add<SphereCollider>("Deer", {2, 0, 0}, kAnimals);
    add<BoxCollider>("Rock", {-2, 0, 0}, kTerrain);
    add<SphereCollider>("Zone", {0, 2, 0}, 0, true);
    add<SphereCollider>("Far", {10, 0, 0}, kAnimals);
    // Inside the sphere's bounds but off its surface.
    add<BoxCollider>("Corner", {1.9f, 1.9f, 1.9f});

    EXPECT_THAT(names(physics.overlapSphere({0, 0, 0}, 2)), UnorderedElementsAre("Deer", "Rock", "Zone"));
    EXPECT_THAT(names(physics.overlapSphere({0, 0, 0}, 2, kAllLayers, false)), UnorderedElementsAre("Deer", "Rock"));
    EXPECT_THAT(names(physics.overlapSphere({0, 0, 0}, 2, layerBit(kAnimals))), UnorderedElementsAre("Deer"));
    // The three near colliders all begin 1.5 m from the centre, so a radius of 1 reaches none of
    // them.
    EXPECT_THAT(names(physics.overlapSphere({0, 0, 0}, 1)), IsEmpty());
    EXPECT_THAT(names(physics.overlapSphere({0, 0, 0}, -1)), IsEmpty());
}

TEST_F(PhysicsQueries, ObjectsOnALayerOutsideTheMaskRangeAreNeverFoundAndLogged) {
    // Capturing starts before the object exists, so the line is caught whenever it is written.
    const test::LogCapture log(world);
    const std::vector<std::string>& lines = log.lines;
    add<SphereCollider>("Odd", {0, 0, 5}, 40);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "nothing");
    EXPECT_THAT(names(physics.overlapSphere({0, 0, 5}, 1)), IsEmpty());
    // Two queries have run by now, so one line means the layer is reported once and not on each
    // query.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Odd"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("40"), std::string::npos) << lines[0];
}

TEST_F(PhysicsQueries, QueriesSeeNewCollidersAtOnceAndMovesFromTheNextSync) {
    auto& deer = add<SphereCollider>("Deer", {0, 0, 10});
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Deer") << "added since the last sync";

    deer.transform().setLocalPosition({5, 0, 10});
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Deer") << "moved within the frame: not seen yet";
    // A move is picked up only by a sync, whereas adding a collider above and deactivating one
    // below take effect without it.
    physics.syncTransforms();
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "nothing");

    deer.transform().setLocalPosition({0, 0, 10});
    world.frame(1.0 / 60);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Deer") << "a new frame syncs before its first query";

    deer.gameObject().setActive(false);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "nothing") << "gone at once";
}

// The broad phase keeps small colliders in its cells, wide ones (a 30 m trigger about an
// animal) in cells eight times as wide, and the widest aside; a collider growing and
// shrinking across those, and a change of cell size, must leave it found exactly where it is.
TEST_F(PhysicsQueries, AColliderGrowingPastTheCellsAndBackIsFoundWhereItIs) {
    add<SphereCollider>("Pebble", {0, 0, 0});
    auto& zone = add<SphereCollider>("Zone", {100, 0, 0}, 0, true);
    // The order takes in every change between the three sizes, in both directions, including the
    // jumps from smallest to largest and back.
    for (const float radius : {0.5f, 20.0f, 300.0f, 20.0f, 0.5f, 300.0f, 0.5f}) {
        SCOPED_TRACE(radius);
        zone.setRadius(radius);
        physics.syncTransforms();
        const float edge = 100 - radius; // its near side, on the way from the pebble
        // At y = 5 the ray clears the pebble and ends before the zone's near side. For radius 300
        // the edge is -200, so the length is negative and the answer is "nothing" for that reason
        // alone.
        EXPECT_EQ(hitName({0, 5, 0}, {1, 0, 0}, edge - 0.1f), "nothing");
        if (radius < 100) {
            // Starting at x = 2 puts the pebble, which ends at 0.5, behind the ray. The zone is
            // then 97.5 m away for radius 0.5 and 78 m for radius 20.
            EXPECT_EQ(hitName({2, 0, 0}, {1, 0, 0}), "Zone");
            EXPECT_NEAR(physics.raycast({2, 0, 0}, {1, 0, 0})->distance, edge - 2, 1e-3f);
            EXPECT_THAT(names(physics.overlapSphere({edge + 0.05f, 0, 0}, 0.1f)), UnorderedElementsAre("Zone"));
        } else {
            // The origin is inside the pebble as well, so neither of the two may be hit.
            EXPECT_EQ(hitName({0, 0, 0}, {1, 0, 0}), "nothing") << "starts inside it";
            EXPECT_THAT(names(physics.overlapSphere({0, 0, 0}, 0.1f)), UnorderedElementsAre("Pebble", "Zone"));
        }
        EXPECT_THAT(names(physics.overlapSphere({100, 0, 0}, 0.1f)), UnorderedElementsAre("Zone"));
    }
    zone.setRadius(20);
    // Changed while the zone is wide and without a sync, so the next query has to work with the
    // new cells by itself. The zone's near side is at 80, and the probe at 81 lies inside it.
    physics.cellSize = 2;
    EXPECT_THAT(names(physics.overlapSphere({81, 0, 0}, 0.5f)), UnorderedElementsAre("Zone")) << "new cells";
    zone.gameObject().setActive(false);
    EXPECT_THAT(names(physics.overlapSphere({100, 0, 0}, 30)), IsEmpty()) << "gone from the wide cells";
    EXPECT_EQ(hitName({2, 0, 0}, {1, 0, 0}), "nothing");
}

// The broad phase keeps each collider with a box somewhat larger than it, so that the small
// moves of a step (and a collider shrinking a little) leave its cells alone; what queries
// answer must still be the collider where and as large as it is now.
TEST_F(PhysicsQueries, SmallMovesAndShrinksAreSeenExactly) {
    auto& deer = add<SphereCollider>("Deer", {0, 0, 0});
    struct Step {
        const char* what;
        Vec3 at;
        float radius;
    };
    // The steps act on one collider in turn, so their order matters: each starts from whatever box
    // the step before left behind. The second, for example, reaches from 0.05 to 1.05, past the
    // 0.5 where the first ended.
    const Step steps[] = {
        {"where it came", {0, 0, 0}, 0.5f},
        {"poking just out of where it was", {0.55f, 0, 0}, 0.5f},
        {"a few centimetres on", {0.06f, 0, 0}, 0.5f},
        {"a little more", {0.2f, 0, 0}, 0.5f},
        {"back past its start", {-0.15f, 0, 0}, 0.5f},
        {"shrunk in place", {-0.15f, 0, 0}, 0.3f},
        {"grown a little", {-0.15f, 0, 0}, 0.6f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        deer.transform().setLocalPosition(step.at);
        deer.setRadius(step.radius);
        physics.syncTransforms();
        const float right = step.at.x + step.radius, left = step.at.x - step.radius;
        EXPECT_NEAR(physics.raycast({5, 0, 0}, {-1, 0, 0})->distance, 5 - right, 1e-4f);
        EXPECT_NEAR(physics.raycast({-5, 0, 0}, {1, 0, 0})->distance, left + 5, 1e-4f);
        // The probe's edge stays 0.01 off the sphere, a gap so small that the larger kept box may
        // well cover it; only a test against the exact shape tells them apart.
        EXPECT_THAT(names(physics.overlapSphere({right + 0.02f, 0, 0}, 0.01f)), IsEmpty()) << "just beyond it";
        EXPECT_THAT(names(physics.overlapSphere({left - 0.02f, 0, 0}, 0.01f)), IsEmpty()) << "just beyond it";
        EXPECT_THAT(names(physics.overlapSphere({right - 0.02f, 0, 0}, 0.01f)), UnorderedElementsAre("Deer"));
        EXPECT_EQ(hitName({right + 0.01f, 5, 0}, {0, -1, 0}), "nothing") << "a ray passing just beside it";
    }
}

// A crowded field of every kind, with some colliders far larger than a cell: the grid's
// answers must be those of asking every collider.
TEST_F(PhysicsQueries, GridAnswersMatchAskingEveryCollider) {
    // The fixed seed makes a failure repeatable with the same standard library. The draws sit in
    // braced lists, which are evaluated left to right; as plain function arguments their order
    // would be unspecified.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-30, 30), size(0.2f, 4), angle(0, 360), unit(-1, 1);
    std::vector<Collider*> all;
    for (int i = 0; i < 400; ++i) {
        const Vec3 at{across(rng), across(rng) * 0.3f, across(rng)};
        const std::string name = std::to_string(i);
        const int layer = i % 4;
        // The explicit return type is needed because the branches return three different collider
        // types, and it keeps them references to the components in the world.
        Collider& c = [&]() -> Collider& {
            if (i % 3 == 0) {
                auto& box = add<BoxCollider>(name, at, layer);
                // Among the boxes only multiples of 93 pass this test, so five of them get a
                // length of 4 to 80 m.
                box.setSize({size(rng), size(rng), size(rng) * (i % 31 == 0 ? 20 : 1)});
                return box;
            }
            if (i % 3 == 1) {
                auto& sphere = add<SphereCollider>(name, at, layer);
                sphere.setRadius(size(rng) * 0.5f);
                return sphere;
            }
            auto& capsule = add<CapsuleCollider>(name, at, layer);
            capsule.setRadius(size(rng) * 0.3f);
            capsule.setHeight(size(rng) * 2);
            return capsule;
        }();
        c.transform().setLocalEulerAngles({angle(rng), angle(rng), angle(rng)});
        c.setTrigger(i % 5 == 0);
        all.push_back(&c);
    }
    // Set well below the size of many colliders, so that they span several cells.
    physics.cellSize = 2;

    // Layer 2 is left out, so a quarter of the colliders must be skipped by every query.
    const LayerMask mask = layerBit(0) | layerBit(1) | layerBit(3);
    int hits = 0;
    for (int r = 0; r < 300; ++r) {
        const Vec3 origin{across(rng), across(rng) * 0.3f, across(rng)};
        const Vec3 direction = Vec3{unit(rng), unit(rng) * 0.3f, unit(rng)}.normalized();
        // Together with the triggers flag below, every mix of limited or endless ray and triggers
        // in or out comes up within six rays.
        const float length = r % 2 ? 25.0f : std::numeric_limits<float>::infinity();
        const bool triggers = r % 3 != 0;
        std::optional<RaycastHit> expected;
        for (Collider* c : all) {
            // A single collider's raycast is given neither mask nor trigger flag, so the reference
            // loop applies both by hand.
            if (!inMask(c->gameObject().layer, mask) || (c->isTrigger() && !triggers)) continue;
            if (auto hit = c->raycast(origin, direction, length);
                hit && (!expected || hit->distance < expected->distance))
                expected = hit;
        }
        const auto actual = physics.raycast(origin, direction, length, mask, triggers);
        // Must be fatal: past this point both hold a hit or neither does, which the reads of
        // expected below rely on.
        ASSERT_EQ(actual.has_value(), expected.has_value()) << "ray " << r;
        if (!actual) continue;
        ++hits;
        EXPECT_EQ(actual->collider, expected->collider) << "ray " << r;
        EXPECT_FLOAT_EQ(actual->distance, expected->distance) << "ray " << r;
    }
    // Guards against the comparison passing merely because both sides kept missing.
    EXPECT_GT(hits, 60) << "many rays should meet something in this crowd";

    for (int q = 0; q < 100; ++q) {
        const Vec3 center{across(rng), across(rng) * 0.3f, across(rng)};
        // Every tenth sphere is wide enough to take in a large part of the field; the others are
        // about the size of the colliders.
        const float radius = q % 10 == 0 ? 40.0f : size(rng);
        const ColliderShape probe = ColliderShape::sphere(center, radius);
        std::vector<Collider*> expected;
        // Triggers are not filtered here, since overlapSphere includes them unless told otherwise.
        for (Collider* c : all)
            if (inMask(c->gameObject().layer, mask) && overlaps(probe, c->worldShape())) expected.push_back(c);
        std::vector<Collider*> actual = physics.overlapSphere(center, radius, mask);
        // Sorting by address removes the order of discovery, while a missing or repeated collider
        // still makes the lists differ.
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(actual, expected) << "sphere " << q;
    }
}

} // namespace
} // namespace wr
