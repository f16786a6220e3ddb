/*
 * Checks when a navigation mesh may be reused instead of built, in three layers. The first derives
 * keys from a scene's sources and build settings and demands another key when an input changes.
 * The second encodes a built mesh together with a key and decodes it intact, under another key,
 * and damaged. The third loads scenes through Navigation and asks where the mesh came from: a
 * build, memory or the file navmesh/Field.bin. There a stale or damaged file must lead to a build
 * that replaces it.
 */
#include "engine/nav/NavMeshCache.h"

#include "NavTestWorld.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace wr {
namespace {

namespace fs = std::filesystem;
using navtest::addGround;
using navtest::addWall;
using navtest::Field;
using test::LogCapture;
using Origin = Navigation::MeshOrigin;

// Plain triangles in place of sources: the field's ground and, for its wall, one upright sheet 3 m
// high that runs from corner to corner of the wall's footprint. It blocks the straight way as the
// wall does.
NavGeometry fieldGeometry() {
    NavGeometry g;
    const Vec3 a{-10, 0, -10}, b{-10, 0, 10}, c{10, 0, 10}, d{10, 0, -10};
    g.addTriangle(a, b, c, true);
    g.addTriangle(a, c, d, true);
    g.addTriangle({-0.5f, 0, -6}, {-0.5f, 3, -6}, {0.5f, 3, 6}, false);
    g.addTriangle({-0.5f, 0, -6}, {0.5f, 3, 6}, {0.5f, 0, 6}, false);
    return g;
}

// The field's sources in a world of their own, with a change made to them first.
std::uint64_t fieldKey(const std::function<void(World&)>& change = {}, const NavMeshBuildSettings& settings = {}) {
    World world;
    Field::build(world);
    // Lies off the field, at x 20 to 24, and gives the vertex, index and stamp cases a source made
    // of triangles to change.
    auto& hill = world.createObject("Hill").addComponent<NavMeshSource>();
    hill.shape = NavMeshSource::Shape::Triangles;
    hill.vertices = {{20, 0, 0}, {20, 0, 4}, {24, 1, 0}};
    hill.indices = {0, 1, 2};
    // The default is an empty function, which would throw if called; it stands for the unchanged
    // scene.
    if (change) change(world);
    const std::vector<NavMeshSource*> sources = world.findObjectsOfType<NavMeshSource>();
    return NavMeshCache::keyOf(sources, settings);
}

// The object and its source must both exist, so the name has to be one that addGround, addWall or
// fieldKey gives.
NavMeshSource& sourceOf(World& world, std::string_view name) {
    return *world.find(name)->getComponent<NavMeshSource>();
}

TEST(NavMeshCache, TheKeyFollowsEveryInputOfTheBuild) {
    const std::uint64_t base = fieldKey();
    // Each call makes its own world, so equal keys show that nothing peculiar to one world, such
    // as an address, gets into the key. Otherwise a new run could not use the file.
    EXPECT_EQ(fieldKey(), base) << "the same input, the same key";

    struct Case {
        const char* what;
        std::function<void(World&)> change;
        NavMeshBuildSettings settings;
    };
    // Starts from the defaults and changes one field, so a settings case differs from the base in
    // that input alone. The value must not equal the default, or the key would be the base's.
    auto setting = [](std::function<void(NavMeshBuildSettings&)> change) {
        NavMeshBuildSettings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"a longer wall", [](World& w) { sourceOf(w, "Wall").size.z = 12.5f; }, {}},
        {"the wall walkable", [](World& w) { sourceOf(w, "Wall").role = NavMeshSource::Role::Walkable; }, {}},
        {"the wall's centre", [](World& w) { sourceOf(w, "Wall").center.y = 0.1f; }, {}},
        {"the wall a plane", [](World& w) { sourceOf(w, "Wall").shape = NavMeshSource::Shape::Plane; }, {}},
        {"the wall moved",
         [](World& w) {
             // addWall puts the 3 m high wall at (0, 1.5, 0), so z is the one coordinate that
             // changes.
             w.find("Wall")->transform().setLocalPosition({0, 1.5f, 0.5f});
         },
         {}},
        {"the wall turned",
         [](World& w) { w.find("Wall")->transform().setLocalRotation(Quat::angleAxis(10, Vec3::up())); },
         {}},
        {"the ground mirrored",
         [](World& w) {
             // Covers the same 20 x 20 m as before; the sign of the scale alone has to show in the
             // key.
             w.find("Ground")->transform().setLocalScale({-20, 1, 20});
         },
         {}},
        {"the ground under a moved parent",
         [](World& w) {
             GameObject& parent = w.createObject("Parent");
             parent.transform().setLocalPosition({0, 0.5f, 0});
             // Nothing on the ground's source is touched, so the key has to take in what the
             // parent does to it.
             w.find("Ground")->setParent(&parent, false);
         },
         {}},
        {"a source fewer", [](World& w) { w.destroyImmediate(*w.find("Wall")); }, {}},
        {"a vertex moved", [](World& w) { sourceOf(w, "Hill").vertices[2].y = 1.5f; }, {}},
        {"the triangle wound the other way",
         [](World& w) {
             // The same three corners in another order: the indices count, not just the vertices.
             sourceOf(w, "Hill").indices = {0, 2, 1};
         },
         {}},
        {"a triangle more",
         [](World& w) {
             auto& hill = sourceOf(w, "Hill");
             hill.vertices.push_back({24, 1, 4});
             hill.indices.insert(hill.indices.end(), {1, 3, 2});
         },
         {}},
        {"a stamp in place of the triangles", [](World& w) { sourceOf(w, "Hill").contentStamp = 7; }, {}},
        {"cell size", {}, setting([](auto& s) { s.cellSize = 0.25f; })},
        {"cell height", {}, setting([](auto& s) { s.cellHeight = 0.1f; })},
        {"agent radius", {}, setting([](auto& s) { s.agentRadius = 0.4f; })},
        {"agent height", {}, setting([](auto& s) { s.agentHeight = 1.5f; })},
        {"slope", {}, setting([](auto& s) { s.agentMaxSlope = 30.0f; })},
        {"climb", {}, setting([](auto& s) { s.agentMaxClimb = 0.5f; })},
        {"region area", {}, setting([](auto& s) { s.minRegionArea = 3.0f; })},
        {"tile size", {}, setting([](auto& s) { s.tileSize = 64; })},
    };
    // EXPECT rather than ASSERT, so one run names all the inputs that the key misses.
    for (const Case& c : cases) EXPECT_NE(fieldKey(c.change, c.settings), base) << c.what;
}

// The stamp stands for the triangles: whoever sets it answers for them, and the key then
// reads them no more.
TEST(NavMeshCache, AStampedSourceIsKeyedByItsStampAlone) {
    auto stamped = [](std::uint64_t stamp, float height) {
        return fieldKey([=](World& w) {
            auto& hill = sourceOf(w, "Hill");
            hill.contentStamp = stamp;
            hill.vertices[2].y = height;
        });
    };
    // Without a stamp, moving this vertex from 1 to 1.5 does change the key, as the table above
    // checks.
    EXPECT_EQ(stamped(7, 1), stamped(7, 1.5f));
    EXPECT_NE(stamped(7, 1), stamped(8, 1));
}

// Gives each test a mesh built afresh, with its encoded bytes and the key they were made for.
class NavMeshCacheBytes : public ::testing::Test {
protected:
    void SetUp() override {
        built = NavMeshBuilder::build(fieldGeometry(), {}).mesh;
        // A failure here skips the test's body, so the tests can dereference built without a
        // check.
        ASSERT_TRUE(built);
        // Taken from a scene with a hill that fieldGeometry lacks. The key need not belong to this
        // mesh: these tests just need decode to compare it with the one encoded.
        key = fieldKey();
        bytes = NavMeshCache::encode(*built, key);
    }
    std::unique_ptr<NavMesh> built;
    std::uint64_t key = 0;
    std::vector<std::uint8_t> bytes;
};

TEST_F(NavMeshCacheBytes, ADecodedMeshAnswersAsTheBuiltOne) {
    auto decoded = NavMeshCache::decode(bytes, key);
    ASSERT_EQ(decoded.outcome, NavMeshCache::Decoded::Mesh) << decoded.problem;
    const NavMesh& mesh = *decoded.mesh;
    EXPECT_EQ(mesh.tileCount(), built->tileCount());
    EXPECT_EQ(mesh.polygonCount(), built->polygonCount());
    EXPECT_EQ(mesh.surfaceLift(), built->surfaceLift());
    const Vec3 reach{2, 3, 2};
    const NavPath original = built->findPath({-5, 0, 0}, {5, 0, 0}, reach);
    const NavPath copy = mesh.findPath({-5, 0, 0}, {5, 0, 0}, reach);
    ASSERT_EQ(copy.corners.size(), original.corners.size());
    // A distance of exactly 0 demands that coordinates survive the encoding without rounding; a
    // tolerance would hide a lossy format.
    for (std::size_t i = 0; i < copy.corners.size(); ++i) EXPECT_EQ(distance(copy.corners[i], original.corners[i]), 0);
    EXPECT_GT(copy.length(), 15.0f) << "round the wall";
    const auto nearest = mesh.nearestPoint({3, 0.4f, 2}, reach);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(distance(*nearest, *built->nearestPoint({3, 0.4f, 2}, reach)), 0);
}

TEST_F(NavMeshCacheBytes, BytesMadeForAnotherKeyAreNotUsed) {
    // The bytes are intact but belong to other input. That is told apart from damage because a
    // changed scene is normal and must not be logged as a broken file.
    const auto decoded = NavMeshCache::decode(bytes, key + 1);
    EXPECT_EQ(decoded.outcome, NavMeshCache::Decoded::OtherKey);
    EXPECT_FALSE(decoded.mesh);
}

TEST_F(NavMeshCacheBytes, DamagedBytesAreNeverTrusted) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // The cases hit the length, magic, key, tiles and checksum. A flipped key byte must come out
    // as Damaged and not as OtherKey, so the integrity of the bytes has to be settled before the
    // key decides.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut to the header", [](auto& b) { b.resize(20); }},
        {"cut in a tile", [](auto& b) { b.resize(b.size() / 2); }},
        {"last byte gone", [](auto& b) { b.pop_back(); }},
        {"a byte added", [](auto& b) { b.push_back(0); }},
        {"a flipped byte in the magic", [](auto& b) { b[1] ^= 0x20; }},
        {"a flipped byte in the key", [](auto& b) { b[13] ^= 0x01; }},
        {"a flipped byte in a tile", [](auto& b) { b[b.size() / 2] ^= 0x40; }},
        {"a flipped checksum", [](auto& b) { b.back() ^= 0x80; }},
        {"zeroed", [](auto& b) { std::fill(b.begin(), b.end(), 0); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> damaged = bytes;
        c.damage(damaged);
        const auto decoded = NavMeshCache::decode(damaged, key);
        EXPECT_EQ(decoded.outcome, NavMeshCache::Decoded::Damaged) << c.what;
        EXPECT_FALSE(decoded.mesh) << c.what;
        EXPECT_FALSE(decoded.problem.empty()) << c.what;
    }
}

// The module's use of the cache: scenes loaded again and again, worlds made again (a new
// run), with a data folder or without.
class NavMeshReuse : public ::testing::Test {
protected:
    // Stands for one run of the program: a world of its own, hence no mesh in memory from an
    // earlier run. The constructor loads the scene, so origin and route can be asked for at once.
    // Two runs share meshes through dataDir alone.
    struct Run {
        explicit Run(const fs::path& dataDir, SceneBuilder builder = Field::build)
            : world([&] {
                  WorldSettings s;
                  s.dataDir = dataDir;
                  return s;
              }()),
              log(world) {
            world.registerScene("Field", std::move(builder));
            world.loadSceneNow("Field");
        }
        Navigation& nav() { return world.module<Navigation>(); }
        // Tells which geometry is in use: 10 m across open ground, over 15 m round a wall.
        float route() { return nav().findPath({-5, 0, 0}, {5, 0, 0}).length(); }
        // Must stay ahead of log, which is built from it and is destroyed before it.
        World world;
        LogCapture log;
    };

    // Named after the scene, so scenes registered as Field share this file whatever their
    // geometry.
    fs::path cacheFile() const { return folder.path() / "navmesh" / "Field.bin"; }
    std::vector<char> fileBytes() const {
        std::ifstream in(cacheFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeFile(const std::vector<char>& content) const {
        // The stream creates no folders, so a Run must have written its cache before this is
        // called.
        std::ofstream out(cacheFile(), std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    test::TempFolder folder{"navcache"};
};

TEST_F(NavMeshReuse, ASceneLoadedAgainReusesItsMeshFromMemory) {
    Run run(folder.path());
    EXPECT_EQ(run.nav().lastMeshOrigin(), Origin::Built);
    // Kept to compare by address later: the mesh has to outlive the switch to the other scene.
    const NavMesh* first = run.nav().mesh();
    run.world.registerScene("Open", [](World& w) { addGround(w, 20, 20); });
    run.world.loadSceneNow("Open");
    EXPECT_EQ(run.nav().lastMeshOrigin(), Origin::Built);
    EXPECT_NEAR(run.route(), 10.0f, 0.05f);
    run.world.loadSceneNow("Field");
    EXPECT_EQ(run.nav().lastMeshOrigin(), Origin::Memory);
    // The same address shows that the mesh was kept, not built or decoded again.
    EXPECT_EQ(run.nav().mesh(), first);
    EXPECT_GT(run.route(), 15.0f);
    EXPECT_EQ(run.log.countContaining("Navigation mesh built for scene Field"), 2) << "the same line either way";
}

TEST_F(NavMeshReuse, ANewRunReadsTheMeshFromTheDataFolder) {
    float builtRoute = 0;
    {
        Run first(folder.path());
        EXPECT_EQ(first.nav().lastMeshOrigin(), Origin::Built);
        builtRoute = first.route();
    }
    ASSERT_TRUE(fs::exists(cacheFile()));
    // The first run's world is gone by now, which leaves the file as the one way for the mesh to
    // get across.
    Run second(folder.path());
    EXPECT_EQ(second.nav().lastMeshOrigin(), Origin::File);
    EXPECT_EQ(second.route(), builtRoute);
    EXPECT_EQ(second.log.countContaining("damaged"), 0);
}

TEST_F(NavMeshReuse, ChangedGeometryIsBuiltAndReplacesTheFile) {
    { Run first(folder.path()); }
    const auto before = fileBytes();
    // The same scene name, hence the same file, but a longer wall and so another key.
    Run moved(folder.path(), [](World& w) {
        addGround(w, 20, 20);
        addWall(w, -0.5f, -8, 0.5f, 8); // longer than the field's
    });
    EXPECT_EQ(moved.nav().lastMeshOrigin(), Origin::Built);
    EXPECT_EQ(moved.log.countContaining("damaged"), 0) << "other geometry is no damage";
    EXPECT_NE(fileBytes(), before);
    // Proves that the file now holds the longer wall's mesh: had the old one stayed, the origin
    // would be Built again.
    Run again(folder.path(), [](World& w) {
        addGround(w, 20, 20);
        addWall(w, -0.5f, -8, 0.5f, 8);
    });
    EXPECT_EQ(again.nav().lastMeshOrigin(), Origin::File);
}

TEST_F(NavMeshReuse, ADamagedFileIsReportedAndBuiltOver) {
    { Run first(folder.path()); }
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> damage;
    };
    const Case cases[] = {
        {"cut short", [](auto& b) { b.resize(b.size() / 3); }},
        {"a flipped byte", [](auto& b) { b[b.size() / 2] ^= 0x10; }},
        {"not a cache at all",
         [](auto& b) {
             b.assign({'h', 'e', 'l', 'l', 'o'});
         }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    // Read once and copied for each case, so damage doesn't add up.
    const auto good = fileBytes();
    for (const Case& c : cases) {
        auto damaged = good;
        c.damage(damaged);
        writeFile(damaged);
        // A new Run has nothing in memory and must turn to the damaged file.
        Run run(folder.path());
        EXPECT_EQ(run.nav().lastMeshOrigin(), Origin::Built) << c.what;
        EXPECT_EQ(run.log.countContaining("Navigation mesh cache navmesh/Field.bin is damaged"), 1) << c.what;
        EXPECT_GT(run.route(), 15.0f) << c.what;
        // Byte for byte equality needs a build and an encoding that repeat exactly, so nothing
        // that varies between runs, such as a time, may go into the file.
        EXPECT_EQ(fileBytes(), good) << c.what << ": written again, whole";
    }
}

TEST_F(NavMeshReuse, AStampedGroundIsFoundKeptUntilItsStampChanges) {
    // Scenes made by this differ in the stamp alone; the triangles are the same 20 x 20 m ground.
    auto stampedGround = [](std::uint64_t stamp) {
        return [stamp](World& w) {
            auto& ground = w.createObject("Ground").addComponent<NavMeshSource>();
            ground.shape = NavMeshSource::Shape::Triangles;
            ground.vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, -10}, {10, 0, 10}};
            ground.indices = {0, 1, 2, 2, 1, 3};
            ground.contentStamp = stamp;
        };
    };
    Run run(folder.path(), stampedGround(1));
    EXPECT_EQ(run.nav().lastMeshOrigin(), Origin::Built);
    run.world.loadSceneNow("Field");
    EXPECT_EQ(run.nav().lastMeshOrigin(), Origin::Memory);
    EXPECT_NEAR(run.route(), 10.0f, 0.05f);
    // Replaces the builder under the same name. The triangles are unchanged, yet the new stamp
    // must rule out both the mesh in memory and the one in the file.
    run.world.registerScene("Field", stampedGround(2));
    run.world.loadSceneNow("Field");
    EXPECT_EQ(run.nav().lastMeshOrigin(), Origin::Built);
}

TEST_F(NavMeshReuse, WithoutADataFolderNothingIsWritten) {
    // An empty path means no data folder; the fixture's own folder isn't passed in.
    Run run({});
    EXPECT_EQ(run.nav().lastMeshOrigin(), Origin::Built);
    run.world.loadSceneNow("Field");
    EXPECT_EQ(run.nav().lastMeshOrigin(), Origin::Memory);
    EXPECT_EQ(run.log.countContaining("Data file"), 0) << "no complaint about the missing folder";
    EXPECT_TRUE(fs::is_empty(folder.path()));
    // Looked up in the working directory, which is where an empty data folder joined with navmesh
    // would lead.
    EXPECT_FALSE(fs::exists("navmesh")) << "nor beside the program";
}

} // namespace
} // namespace wr
