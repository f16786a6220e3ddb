/*
 * The tests build small scenes from navigation sources, load them into a World and compare the
 * Navigation module's answers with positions and lengths worked out from the scene's measurements.
 * Loading runs the scene's builder and then makes the mesh, so settings are changed before the
 * load, while sources added later wait for a rebuild. The captured log is checked beside the
 * answers, since failures are told apart by what is said and how often. Tests that build a scene
 * per case make a World inside the loop, so nothing carries over. The last tests compare NavMesh
 * queries that keep a footing with fresh ones.
 */
#include "engine/nav/Navigation.h"

#include "NavTestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace wr {
namespace {

using navtest::addBox;
using navtest::addGround;
using navtest::addWall;
using navtest::Field;
using test::LogCapture;
using Role = NavMeshSource::Role;
using Shape = NavMeshSource::Shape;

// The capture is constructed from the world, so world must be declared before log; being destroyed
// in reverse order, the capture also goes while the world still exists.
class NavigationTest : public ::testing::Test {
protected:
    // The scene is loaded before this returns, so a test can query the mesh on its next line.
    // Settings meant for the build have to be set before calling it.
    void load(const std::string& name, SceneBuilder builder) {
        world.registerScene(name, std::move(builder));
        world.loadSceneNow(name);
    }
    // Looks the module up at each call and may be used before any scene is loaded, which is how
    // tests change the settings that the first build will read.
    Navigation& nav() { return world.module<Navigation>(); }

    World world;
    LogCapture log{world};
};

// Every point of the route, sampled every 10 cm, keeps out of the wall's footprint.
void expectRouteClearsWall(const NavPath& path) {
    // Starts at the second corner, so a path of fewer than two corners passes unchecked. The
    // caller asserts the number of corners first.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 a = path.corners[i - 1], b = path.corners[i];
        // The added 1 rounds the spacing down below 10 cm and keeps the divisor from being zero
        // when two corners coincide. A 0.25 m segment gives 2 + 1 = 3 steps of about 8.3 cm, and
        // the loop includes both ends.
        const int steps = static_cast<int>(distance(a, b) / 0.1f) + 1;
        for (int s = 0; s <= steps; ++s) {
            const Vec3 p = lerp(a, b, static_cast<float>(s) / static_cast<float>(steps));
            // A failed ASSERT leaves this helper at the first bad sample, which avoids a flood of
            // messages, but the test that called it carries on.
            ASSERT_FALSE(Field::insideWall(p)) << "segment " << i << " passes (" << p.x << ", " << p.z << ")";
        }
    }
}

TEST_F(NavigationTest, LoadingASceneWithSourcesBuildsItsMesh) {
    World fresh; // no one has asked for the module: the sources must make it
    LogCapture freshLog(fresh);
    fresh.registerScene("Field", Field::build);
    fresh.loadSceneNow("Field");

    // findModule can answer null, so it shows whether the load itself made the module; module()
    // hands back a reference and could not tell the two apart.
    Navigation* module = fresh.findModule<Navigation>();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->hasMesh());
    EXPECT_GE(module->mesh()->polygonCount(), 1);
    EXPECT_EQ(freshLog.countContaining("Navigation mesh built for scene Field"), 1);
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
    load("Field", Field::build);
    // The ground's walkable edge lies an agent radius (2 cells, 0.6 m) inside its rim at 10.
    struct Case {
        // An empty expected means that no point may be found. The tolerance covers x and z, and is
        // widened to 0.4 m, a little over one 0.3 m cell, where the answer lies on an edge whose
        // place depends on the voxels. Height is held to 0.05 m throughout.
        const char* what;
        Vec3 point;
        float maxDistance;
        std::optional<Vec3> expected;
        float tolerance = 0.05f;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // From (12, 0, 0) the edge at 9.4 is 2.6 m away, inside a reach of 3 but not of 1. From (12,
    // 0, 12) the mesh corner is 2.6 m off along each axis, within a box of 3, yet about 3.7 m in a
    // straight line, so nothing is found. The probe inside the wall sits at x 0.2 rather than 0 so
    // that one side is clearly nearer.
    const Case cases[] = {
        {"on the ground", {3, 0, 3}, 1, Vec3{3, 0, 3}},
        {"above the ground", {3, 1.5f, 3}, 2, Vec3{3, 0, 3}},
        {"past the rim, within reach", {12, 0, 0}, 3, Vec3{9.4f, 0, 0}, 0.4f},
        {"past the rim, out of reach", {12, 0, 0}, 1, std::nullopt},
        {"high above the ground", {3, 10, 3}, 5, std::nullopt},
        {"in the search box's corner but not its sphere", {12, 0, 12}, 3, std::nullopt},
        {"inside the wall", {0.2f, 0, 0}, 2, Vec3{1.1f, 0, 0}, 0.4f},
        {"negative distance", {3, 0, 3}, -1, std::nullopt},
        {"far off the mesh", {500, 0, 500}, 10, std::nullopt},
        {"far off the mesh with a vast reach", {500, 0, 500}, 1e6f, Vec3{9.4f, 0, 9.4f}, 0.4f},
        {"infinite reach", {500, 0, 500}, inf, Vec3{9.4f, 0, 9.4f}, 0.4f},
        {"not a number", {std::nanf(""), 0, 0}, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = nav().samplePosition(c.point, c.maxDistance);
        // Both must agree on whether there is a point before either is dereferenced below.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (!found) continue;
        EXPECT_NEAR(found->x, c.expected->x, c.tolerance);
        EXPECT_NEAR(found->y, c.expected->y, 0.05f);
        EXPECT_NEAR(found->z, c.expected->z, c.tolerance);
        // The reach is a straight-line distance, so even an answer within the edge tolerance fails
        // if it lies farther off than was asked for. With infinite reach this holds for any finite
        // point.
        EXPECT_LE(distance(*found, c.point), c.maxDistance);
        EXPECT_FALSE(Field::insideWall(*found));
    }
}

TEST(NavigationHeights, SampledPointsSitOnTheGroundNotOnTheVoxelsAboveIt) {
    // Heights on a whole number of cells come out exact; others within half a cell.
    struct Case {
        float groundY;
        float tolerance;
    };
    // With cells 0.2 m high, 3 is 15 cells and -2.4 is 12 cells down, so both are exact. 1.1 is
    // 5.5 cells and 7.37 is 36.85, so they may be off by up to half a cell, 0.1 m, with 0.01 m to
    // spare.
    for (const Case c : {Case{0, 0.02f}, Case{3, 0.02f}, Case{-2.4f, 0.02f}, Case{1.1f, 0.11f}, Case{7.37f, 0.11f}}) {
        SCOPED_TRACE(c.groundY);
        World world;
        world.registerScene("Raised", [&](World& w) { addGround(w, 20, 20, {0, c.groundY, 0}); });
        world.loadSceneNow("Raised");
        // The probe hangs half a metre above the ground, directly over the mesh, so the answer has
        // to differ from it in height but keep its x and z.
        const auto found = world.module<Navigation>().samplePosition({2, c.groundY + 0.5f, -3}, 2);
        ASSERT_TRUE(found);
        EXPECT_NEAR(found->y, c.groundY, c.tolerance);
        EXPECT_NEAR(found->x, 2, 0.01f);
        EXPECT_NEAR(found->z, -3, 0.01f);
    }
}

TEST_F(NavigationTest, PathGoesRoundTheWall) {
    load("Field", Field::build);
    const Vec3 from{-5, 0, 0}, to{5, 0, 0};
    const NavPath path = nav().findPath(from, to);

    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The two ends and at least one bend; a straight line through the wall would have two corners.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_TRUE(approxEqual(path.corners.front(), from, 0.05f));
    EXPECT_TRUE(approxEqual(path.corners.back(), to, 0.05f));
    // Round an end of the wall, 6.6 m off the straight line: about 16.5 m against 10.
    EXPECT_GT(path.length(), 15.0f);
    EXPECT_LT(path.length(), 18.0f);
    // Corners outside the wall do not prove that the segments between them are, so the route is
    // sampled as well.
    for (Vec3 corner : path.corners) EXPECT_FALSE(Field::insideWall(corner));
    expectRouteClearsWall(path);
}

TEST_F(NavigationTest, PathInTheOpenIsOneStraightSegment) {
    load("Field", Field::build);
    // At z = -8 the straight line passes beyond the wall's end, so the start and the goal are the
    // two corners that remain.
    const NavPath path = nav().findPath({-5, 0, -8}, {5, 0, -8});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.length(), 10.0f, 0.05f);
}

TEST_F(NavigationTest, PathsCrossTileSeamsAsIfThereWereNone) {
    load("Wide", [](World& w) { addGround(w, 100, 100); });
    // At least three tiles are needed along each side, 100 / 38.4 being 2.6, so the diagonal
    // walked below has to cross seams.
    ASSERT_GT(nav().mesh()->tileCount(), 4); // 38.4 m tiles over 100 m
    const NavPath path = nav().findPath({-45, 0, -45}, {45, 0, 45});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // A corner may fall where the line crosses a tile's corner, but the route stays straight.
    for (Vec3 corner : path.corners) EXPECT_NEAR(corner.x, corner.z, 0.05f);
    // The diagonal spans 90 m along both axes, about 127.3 m. A detour at a seam would lengthen
    // it.
    EXPECT_NEAR(path.length(), std::sqrt(2.0f) * 90.0f, 0.1f);
}

TEST_F(NavigationTest, ACutOffDestinationGivesAPartialPathToTheNearestReachablePoint) {
    load("Pen", [](World& w) {
        addGround(w, 20, 20);
        navtest::addPen(w);
    });
    const Vec3 inside{6, 0, 6};
    // Without mesh near the destination the result would be Invalid, not Partial, so this makes
    // sure the case being tested is the one meant.
    ASSERT_TRUE(nav().samplePosition(inside, 0.5f)); // the pen's floor is mesh, just cut off

    const NavPath path = nav().findPath({-5, 0, -5}, inside);
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_FALSE(navtest::insidePenOuterEdge(path.corners.back()));
    // The route must really approach the pen: its start is about 15.6 m from the destination, so a
    // path that gave up early would fail here.
    EXPECT_LT(navtest::horizontalDistance(path.corners.back(), inside), 4.0f);
}

TEST_F(NavigationTest, EndsOutOfTheMeshsReachGiveNoPath) {
    load("Field", Field::build);
    struct Case {
        const char* what;
        Vec3 from, to;
    };
    // An end with no mesh near it makes the whole path Invalid, with no corners, whichever end it
    // is. That differs from a destination on cut-off mesh, which gives a Partial path.
    const Case cases[] = {
        {"destination beyond the rim", {-5, 0, -8}, {50, 0, 0}},
        {"start beyond the rim", {50, 0, 0}, {-5, 0, -8}},
        {"destination high in the air", {-5, 0, -8}, {3, 8, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NavPath path = nav().findPath(c.from, c.to);
        EXPECT_EQ(path.status, NavPathStatus::Invalid);
        EXPECT_TRUE(path.corners.empty());
    }
}

TEST_F(NavigationTest, StepsUpToTheClimbLimitAreWalkedOnHigherOnesAreNot) {
    // 0.75 / 0.2 is 3.75, which is cut to 3 cells. A step of 0.6 m is exactly three cells and
    // passes; 0.8 m is four and does not, although it is a mere 5 cm over the setting.
    struct Case {
        float height;
        NavPathStatus expected;
    };
    // The default climb of 0.75 m counts as 0.6 m: three whole cells of 0.2 m.
    for (const Case c : {Case{0.4f, NavPathStatus::Complete}, Case{0.6f, NavPathStatus::Complete},
                         Case{0.8f, NavPathStatus::Partial}, Case{1.2f, NavPathStatus::Partial}}) {
        SCOPED_TRACE(c.height);
        World world;
        world.registerScene("Step", [&](World& w) {
            addGround(w, 20, 20);
            // The centre is at half the height, so the box stands on the ground with its top at
            // c.height. It covers x from 4 to 8 and z from -3 to 3.
            addBox(w, Role::Walkable, {6, c.height / 2, 0}, {4, c.height, 6});
        });
        world.loadSceneNow("Step");
        Navigation& nav = world.module<Navigation>();
        const auto top = nav.samplePosition({6, c.height + 0.5f, 0}, 1);
        // The top is mesh in each case, even when it is too high to step onto. What changes with
        // the height is whether a path from the ground gets there.
        ASSERT_TRUE(top);
        EXPECT_NEAR(top->y, c.height, 0.02f);
        EXPECT_EQ(nav.findPath({-5, 0, 0}, *top).status, c.expected);
    }
}

TEST_F(NavigationTest, SlopesSteeperThanTheLimitAreNotWalkable) {
    struct Case {
        float degrees;
        bool walkable;
    };
    for (const Case c : {Case{20, true}, Case{40, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        // Height gained over the ramp's 4 m run: about 1.46 m at 20 degrees, 3.36 m at 40 and 6.93
        // m at 60.
        const float rise = 4.0f * std::tan(c.degrees * kDegToRad);
        World world;
        world.registerScene("Ramp", [&](World& w) {
            addGround(w, 10, 10, {-20, 0, 0}); // so there is a mesh either way
            auto& ramp = w.createObject("Ramp").addComponent<NavMeshSource>();
            ramp.shape = Shape::Triangles;
            ramp.vertices = {{0, 0, -3}, {0, 0, 3}, {4, rise, -3}, {4, rise, 3}};
            // Both triangles are wound to face up: (v1 - v0) x (v2 - v0) is (-6 * rise, 24, 0) for
            // each. Swapping two indices of one would turn it face down.
            ramp.indices = {0, 1, 2, 2, 1, 3};
        });
        world.loadSceneNow("Ramp");
        // The middle of the ramp, 2 m from its low and high ends and 3 m from its sides, so the
        // agent radius taken off the edges cannot decide the result.
        const auto found = world.module<Navigation>().samplePosition({2, rise / 2, 0}, 0.5f);
        EXPECT_EQ(found.has_value(), c.walkable);
    }
}

TEST_F(NavigationTest, SourceShapesArePlacedByTheirTransformAndFields) {
    struct Case {
        const char* what;
        std::function<void(World&)> build;
        Vec3 probe;
        bool onMesh;
    };
    // Each probe is queried with a reach of 0.3 m, so it tells whether there is mesh at that very
    // place. Cases that expect none still need walkable ground somewhere, or they would pass
    // merely because the scene has no mesh.
    const Case cases[] = {
        {"moved plane, at its new place",
         [](World& w) {
             addGround(w, 10, 10, {100, 0, 0});
         },
         {100, 0, 2},
         true},
        {"moved plane, not at the origin",
         [](World& w) {
             addGround(w, 10, 10, {100, 0, 0});
             addGround(w, 4, 4, {-100, 0, 0}); // keeps a mesh without covering the probe
         },
         {0, 0, 0},
         false},
        {"mirrored plane still faces up",
         [](World& w) {
             // One negative scale reverses the winding of the triangles, which would make the
             // plane face down if the winding were taken as it comes.
             addGround(w, 20, 20).transform().setLocalScale({-20, 1, 20});
         },
         {3, 0, 3},
         true},
        {"plane turned on its side is a wall, not a floor",
         [](World& w) {
             addGround(w, 20, 20).transform().setLocalRotation(Quat::fromEuler({0, 0, 90}));
             addGround(w, 4, 4, {-100, 0, 0});
         },
         {0, 0, 0},
         false},
        {"rotated plane keeps its extent",
         [](World& w) {
             // A strip 20 m long in x and 2 m wide in z. Turned a quarter about y it runs along z,
             // so z = 8 is on it, whereas unturned it would end 1 m from the centre.
             addGround(w, 20, 2).transform().setLocalRotation(Quat::fromEuler({0, 90, 0}));
         },
         {0, 0, 8},
         true},
        {"box top is walked on",
         [](World& w) {
             addBox(w, Role::Walkable, {0, -0.5f, 0}, {20, 1, 20});
         },
         {3, 0, 3},
         true},
        {"box bottom is not",
         [](World& w) {
             // The box spans heights 4.5 to 5.5. Its top is walkable, but lies 1 m above the probe
             // at the bottom face, out of the 0.3 m reach.
             addBox(w, Role::Walkable, {0, 5, 0}, {20, 1, 20});
             addGround(w, 4, 4, {-100, 0, 0});
         },
         {3, 4.5f, 3},
         false},
        {"obstacle on the ground carves it",
         [](World& w) {
             addGround(w, 20, 20);
             addBox(w, Role::Obstacle, {0, 1, 0}, {6, 2, 6});
         },
         {0, 0, 0},
         false},
        {"obstacle high overhead leaves the ground",
         [](World& w) {
             addGround(w, 20, 20);
             // The obstacle's underside is at 5 m, which leaves the agent room to pass beneath it.
             addBox(w, Role::Obstacle, {0, 6, 0}, {6, 2, 6});
         },
         {0, 0, 0},
         true},
        {"triangles are scaled by size",
         [](World& w) {
             auto& s = w.createObject("Tri").addComponent<NavMeshSource>();
             s.shape = Shape::Triangles;
             s.vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}};
             s.indices = {0, 1, 2, 2, 1, 3};
             // Stretches the corners from 1 m to 5 m either side of the origin. Without it the
             // probe at (3, 0, 3) would be off the triangles.
             s.size = {5, 1, 5};
         },
         {3, 0, 3},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.registerScene("Shapes", c.build);
        world.loadSceneNow("Shapes");
        ASSERT_TRUE(world.module<Navigation>().hasMesh());
        EXPECT_EQ(world.module<Navigation>().samplePosition(c.probe, 0.3f).has_value(), c.onMesh);
    }
}

TEST_F(NavigationTest, DisabledAndInactiveSourcesAreLeftOut) {
    load("Field", [](World& w) {
        addGround(w, 20, 20);
        // The two ways of leaving a source out: here the component is disabled on a live object,
        // and on the next line the whole object is made inactive.
        addWall(w, -0.5f, -6, 0.5f, 6).getComponent<NavMeshSource>()->setEnabled(false);
        addWall(w, -5, 2, 5, 3).setActive(false);
    });
    const NavPath path = nav().findPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(path.length(), 10.0f, 0.05f);
    // The route along z = 0 tells about the first wall alone. This point lies in the footprint of
    // the second, which spans z from 2 to 3.
    EXPECT_TRUE(nav().samplePosition({0, 0, 2.5f}, 0.1f));
}

TEST_F(NavigationTest, MalformedTrianglesAreReportedOnceAndTheSourceLeftOut) {
    struct Case {
        const char* what;
        std::vector<int> indices;
        const char* reported;
    };
    // The reports give the position in the index list and then the vertex it names. With four
    // vertices the valid ones are 0 to 3, so the 7 at position 5 and the -1 at position 2 are both
    // out of range.
    const Case cases[] = {
        {"index past the vertices", {0, 1, 2, 2, 1, 7}, "index 5 refers to vertex 7 of 4"},
        {"negative index", {0, 1, -1}, "index 2 refers to vertex -1 of 4"},
        {"a triangle short", {0, 1, 2, 2}, "4 indices do not make whole triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        LogCapture lines(world);
        world.registerScene("Bad", [&](World& w) {
            // Good ground well away from the bad source, so that a mesh is still built and the
            // probe at the origin shows the bad source was skipped.
            addGround(w, 4, 4, {-50, 0, 0});
            auto& s = w.createObject("Hill").addComponent<NavMeshSource>();
            s.shape = Shape::Triangles;
            s.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}, {5, 0, 5}};
            s.indices = c.indices;
        });
        world.loadSceneNow("Bad");
        Navigation& nav = world.module<Navigation>();
        // Goes over the same source a second time; the count of 1 below shows that the load and
        // this rebuild together report it once.
        nav.rebuild();
        EXPECT_EQ(lines.countContaining("NavMeshSource on Hill"), 1);
        EXPECT_EQ(lines.countContaining(c.reported), 1);
        EXPECT_TRUE(nav.hasMesh());
        EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.5f)); // the bad source's ground is not there
        // Loading again runs the builder anew and makes a new source, which is reported for
        // itself. The mesh comes from memory this time, so the report cannot depend on a build
        // taking place.
        world.loadSceneNow("Bad");
        EXPECT_EQ(nav.lastMeshOrigin(), Navigation::MeshOrigin::Memory);
        EXPECT_EQ(lines.countContaining(c.reported), 2) << "reported again when the mesh is found kept";
    }
}

TEST_F(NavigationTest, BadBuildSettingsFailTheBuildWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(NavMeshBuildSettings&)> spoil;
        const char* reason;
    };
    // Cell height shares the complaint about cell size, and agent radius the one about agent
    // height. The last case fails for want of ground: a 15 m radius taken off a field whose rim is
    // 10 m from its centre leaves nothing.
    const Case cases[] = {
        {"zero cell size", [](NavMeshBuildSettings& s) { s.cellSize = 0; }, "cell size"},
        {"cell height not a number", [](NavMeshBuildSettings& s) { s.cellHeight = std::nanf(""); }, "cell size"},
        {"zero agent height", [](NavMeshBuildSettings& s) { s.agentHeight = 0; }, "agent height"},
        {"negative agent radius", [](NavMeshBuildSettings& s) { s.agentRadius = -1; }, "agent height"},
        {"vertical slope", [](NavMeshBuildSettings& s) { s.agentMaxSlope = 90; }, "slope"},
        {"tiny tiles", [](NavMeshBuildSettings& s) { s.tileSize = 8; }, "tile size"},
        {"negative region area", [](NavMeshBuildSettings& s) { s.minRegionArea = -1; }, "region area"},
        {"an agent too wide for any ground", [](NavMeshBuildSettings& s) { s.agentRadius = 15; }, "nothing walkable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        LogCapture lines(world);
        // Asking for the module before the load creates the chance to spoil its settings before
        // they are read.
        Navigation& nav = world.module<Navigation>();
        c.spoil(nav.settings);
        world.registerScene("Field", Field::build);
        world.loadSceneNow("Field");
        EXPECT_FALSE(nav.hasMesh());
        EXPECT_EQ(lines.countContaining("Navigation mesh build failed for scene Field"), 1);
        EXPECT_EQ(lines.countContaining(c.reason), 1);
        EXPECT_FALSE(nav.samplePosition({3, 0, 3}, 1));
        EXPECT_EQ(nav.findPath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Invalid);
        EXPECT_EQ(lines.lines.size(), 1u); // the failure already said there is no mesh
    }
}

TEST_F(NavigationTest, GroundNeedingTooManyTilesFailsBeforeBuildingAny) {
    // Tiles of 16 cells at 0.01 m are 0.16 m wide, so 200 m of ground needs 1250 a side, over 1.5
    // million in all against the limit of 16384.
    nav().settings.cellSize = 0.01f;
    nav().settings.tileSize = 16;
    load("Huge", [](World& w) { addGround(w, 200, 200); });
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_EQ(log.countContaining("Navigation mesh build failed for scene Huge"), 1);
    EXPECT_EQ(log.countContaining("tiles, more than 16384"), 1);
}

TEST_F(NavigationTest, GeometryTallerThanTheVoxelColumnsFailsTheBuild) {
    nav().settings.cellHeight = 0.01f; // 8191 cells reach 82 m
    load("Cliff", [](World& w) {
        addGround(w, 20, 20);
        // Stands from 0 to 100 m, beyond the 82 m that the columns can hold, while the flat ground
        // alone would fit.
        addBox(w, Role::Walkable, {50, 50, 0}, {4, 100, 4});
    });
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_EQ(log.countContaining("Navigation mesh build failed for scene Cliff: the geometry is 102 m tall"), 1);
}

TEST_F(NavigationTest, SceneWithoutWalkableGeometryHasNoMeshAndSaysSoOnce) {
    load("Bare", [](World& w) { addBox(w, Role::Obstacle, {0, 1, 0}, {2, 2, 2}); });
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_EQ(log.countContaining("Scene Bare has no navigation mesh: no walkable geometry"), 1);
    EXPECT_FALSE(nav().samplePosition({0, 0, 0}, 100));
    EXPECT_EQ(nav().findPath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Invalid);
    // The load has already explained the missing mesh, so the two queries above add no lines of
    // their own.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(NavigationTest, SceneThatUsesNoNavigationIsQuietUntilAsked) {
    load("Menu", [](World& w) { w.createObject("Button"); });
    // A scene without any sources is no fault, so loading it logs nothing. The first query that
    // needs a mesh is what brings the message, and the two after it stay silent.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(nav().samplePosition({0, 0, 0}, 10));
    EXPECT_FALSE(nav().samplePosition({1, 0, 0}, 10));
    EXPECT_EQ(nav().findPath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Invalid);
    EXPECT_EQ(log.countContaining("samplePosition found nothing: no navigation mesh in scene Menu"), 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(NavigationTest, EachSceneLoadBuildsThatScenesMesh) {
    world.registerScene("Walled", Field::build);
    world.registerScene("Open", [](World& w) { addGround(w, 20, 20); });
    world.registerScene("Menu", [](World& w) { w.createObject("Button"); });
    // Calls nav() afresh each time, so the length is measured on the mesh of whichever scene is
    // loaded by then: over 15 m round the wall, 10 m in the open.
    auto routeLength = [&] { return nav().findPath({-5, 0, 0}, {5, 0, 0}).length(); };

    world.loadSceneNow("Walled");
    EXPECT_GT(routeLength(), 15.0f);
    world.loadSceneNow("Open");
    EXPECT_NEAR(routeLength(), 10.0f, 0.05f);
    world.loadSceneNow("Walled");
    EXPECT_GT(routeLength(), 15.0f);
    world.loadSceneNow("Menu"); // the last scene's mesh must not linger
    EXPECT_FALSE(nav().hasMesh());
    world.loadScene("Walled"); // at the end of a frame, as the game loads scenes
    world.frame(1.0 / 60);
    EXPECT_GT(routeLength(), 15.0f);
    // One line for each of the three loads of Walled, including the one put off to the end of the
    // frame.
    EXPECT_EQ(log.countContaining("Navigation mesh built for scene Walled"), 3);
}

TEST_F(NavigationTest, RebuildTakesInSourcesAddedSinceTheLoad) {
    load("Open", [](World& w) { addGround(w, 20, 20); });
    addWall(world, -0.5f, -6, 0.5f, 6);
    EXPECT_NEAR(nav().findPath({-5, 0, 0}, {5, 0, 0}).length(), 10.0f, 0.05f); // not before it is asked
    EXPECT_TRUE(nav().rebuild());
    EXPECT_GT(nav().findPath({-5, 0, 0}, {5, 0, 0}).length(), 15.0f);
    // One line from the load and one from the rebuild; adding the wall did not cause a build by
    // itself.
    EXPECT_EQ(log.countContaining("Navigation mesh built for scene Open"), 2);
}

} // namespace
} // namespace wr

namespace wr {
namespace {

// Rolling land east of the field, as the game's terrain is: a grid of posts a metre apart
// with heights from two waves, so its polygons carry many height-detail triangles.
void addRollingLand(World& world, float lift = 0) {
    auto& land = world.createObject("Rolling").addComponent<NavMeshSource>();
    land.shape = Shape::Triangles;
    // 21 posts make 20 squares a side, so the land covers x from 12 to 32 and z from -10 to 10.
    constexpr int kPosts = 21;
    for (int z = 0; z < kPosts; ++z)
        for (int x = 0; x < kPosts; ++x) {
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            land.vertices.push_back(
                {12 + fx, lift + 0.6f * std::sin(fx * 0.7f) + 0.4f * std::cos(fz * 0.9f), -10 + fz});
        }
    for (int z = 0; z + 1 < kPosts; ++z)
        for (int x = 0; x + 1 < kPosts; ++x) {
            // Posts are stored row by row, x running fastest, which this index relies on. For x =
            // 2, z = 1 it is 23, and the square is split into 23, 44, 24 and 24, 44, 45, both
            // facing up. The loops stop one post early because each square reaches to the next row
            // and column.
            const int i = z * kPosts + x;
            land.indices.insert(land.indices.end(), {i, i + kPosts, i + 1, i + 1, i + kPosts, i + kPosts + 1});
        }
}

// A point walked in small steps with its footing kept gets the answers a fresh search
// gives at every step: over level ground, across polygon edges, round a wall, up a ramp
// onto a raised floor, off the mesh and back, over rolling land.
TEST(NavMeshFooting, AWalkedPointGetsTheAnswersOfAFreshSearchAtEveryStep) {
    World world;
    world.registerScene("Hill", [](World& w) {
        Field::build(w);
        auto& ramp = w.createObject("Ramp").addComponent<NavMeshSource>();
        ramp.shape = Shape::Triangles;
        ramp.vertices = {{2, 0, -9}, {2, 0, -7}, {6, 1.5f, -9}, {6, 1.5f, -7}};
        ramp.indices = {0, 1, 2, 2, 1, 3};
        // The floor's top is at 1.5 m and begins at x = 6, just where the ramp ends at that
        // height, so the walk can pass from one to the other.
        addBox(w, Role::Walkable, {8, 0.75f, -8}, {4, 1.5f, 2}, "Floor");
        addRollingLand(w);
    });
    world.loadSceneNow("Hill");
    const NavMesh& mesh = *world.module<Navigation>().mesh();
    struct Walk {
        const char* what;
        Vec3 from, to;
    };
    const Walk walks[] = {
        {"across the field", {-9, 0, -9}, {-9, 0, 9}},
        {"diagonally past the wall's end", {-4, 0, 9}, {4, 0, 5}},
        {"up the ramp onto the floor", {-2, 0, -8}, {9.5f, 1.5f, -8}},
        {"off the edge and back", {8, 0, 9}, {8, 0, 12}},
        {"across the rolling land", {13, 0, -9}, {31, 0, 9}},
        {"along a crest and back", {30, 0, -6}, {14, 0, -5.5f}},
    };
    // The walks are straight lines and the ground is not, so the vertical reach must bridge the
    // gap. At x = 6 on the ramp walk the point is at about 1.04 m and the surface at 1.5 m; the
    // rolling land strays up to 1 m from zero.
    const Vec3 reach{0.5f, 1.0f, 0.5f};
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.what);
        // New for each walk and then handed from step to step, so the first query has nothing to
        // go on and the later ones start from where the previous one ended.
        NavFooting footing;
        const int steps = static_cast<int>(distance(w.from, w.to) / 0.05f);
        int answered = 0;
        for (int i = 0; i <= steps; ++i) {
            const Vec3 p = lerp(w.from, w.to, static_cast<float>(i) / static_cast<float>(steps));
            const auto fresh = mesh.nearestPoint(p, reach);
            const auto kept = mesh.nearestPointFrom(footing, p, reach);
            ASSERT_EQ(kept.has_value(), fresh.has_value()) << "step " << i;
            // Past the field's edge neither search finds a point, which counts as agreement. The
            // kept footing is still passed on to the next step.
            if (!fresh) continue;
            ++answered;
            EXPECT_NEAR(kept->x, fresh->x, 1e-4f) << "step " << i;
            EXPECT_NEAR(kept->y, fresh->y, 1e-3f) << "step " << i;
            EXPECT_NEAR(kept->z, fresh->z, 1e-4f) << "step " << i;
        }
        // If no step had an answer, the comparisons above would all have been skipped and the walk
        // would prove nothing.
        EXPECT_GT(answered, 0);
    }
}

// A footing kept across a rebuild (the same land lifted a little, so the old heights are
// still within reach) answers from the new mesh, not from the triangle it last stood on.
TEST(NavMeshFooting, AFootingFromAnotherMeshGetsTheNewMeshsAnswers) {
    World world;
    world.registerScene("Low", [](World& w) { addRollingLand(w); });
    world.registerScene("High", [](World& w) { addRollingLand(w, 0.3f); });
    const Vec3 reach{0.5f, 1.0f, 0.5f};
    NavFooting footing;
    world.loadSceneNow("Low");
    for (int i = 0; i < 20; ++i) {
        const auto low = world.module<Navigation>().mesh()->nearestPointFrom(footing, {20 + 0.01f * i, 0, 0}, reach);
        ASSERT_TRUE(low);
    }
    // The footing must really hold a triangle of the old mesh, or the query after the reload would
    // be no different from a fresh one.
    ASSERT_GE(footing.triangle, 0) << "standing on a triangle of the rolling land";
    world.loadSceneNow("High");
    const NavMesh& high = *world.module<Navigation>().mesh();
    // One more centimetre along the same walk, so the old triangle would be the natural place to
    // look. Near here the land is at about -0.74 m in Low and -0.44 m in High, both within 1 m of
    // the probe.
    const Vec3 next{20.2f, 0, 0};
    const auto kept = high.nearestPointFrom(footing, next, reach);
    const auto fresh = high.nearestPoint(next, reach);
    ASSERT_TRUE(kept && fresh);
    // An answer from the old triangle would be about 0.3 m too low, far outside this tolerance.
    EXPECT_NEAR(kept->y, fresh->y, 1e-3f);
}

} // namespace
} // namespace wr
