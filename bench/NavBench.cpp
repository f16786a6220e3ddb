/*
 * Times the navigation module on one fixed map: rebuilding the mesh, sampling positions, finding
 * paths and moving agents. Each benchmark makes its own Map, whose constructor loads the scene, so
 * the queries have their ground and obstacles before timing starts. Map layout and query points
 * come from fixed seeds, which keeps the work the same from run to run.
 */
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace wr {
namespace {

constexpr float kHalfGround = 100.0f;
constexpr int kObstacles = 150;
constexpr int kSamples = 10'000;
constexpr int kPaths = 1'000;

// A 200 x 200 m ground strewn with rocks and walls, the size of a roaming map.
void buildMap(World& world) {
    GameObject& ground = world.createObject("Ground");
    // The ground gets its 200 m extent from the transform's scale, while the rocks below get
    // theirs from the source's size.
    ground.transform().setLocalScale({2 * kHalfGround, 1, 2 * kHalfGround});
    ground.addComponent<NavMeshSource>().shape = NavMeshSource::Shape::Plane;
    Random layout(7);
    for (int i = 0; i < kObstacles; ++i) {
        GameObject& rock = world.createObject("Rock");
        const Vec3 size{layout.range(1.0f, 6.0f), layout.range(1.0f, 4.0f), layout.range(1.0f, 6.0f)};
        // Half the height lifts the rock so that it stands on the ground: one 3 m high is centred
        // at 1.5. Centres stop at 90 m, so even a 6 x 6 m rock, about 4.2 m from centre to corner,
        // stays within the ground's edge at 100 m.
        rock.transform().setLocalPosition({layout.range(-90.0f, 90.0f), size.y / 2, layout.range(-90.0f, 90.0f)});
        rock.transform().setEulerAngles({0, layout.range(0.0f, 90.0f), 0});
        auto& source = rock.addComponent<NavMeshSource>();
        source.role = NavMeshSource::Role::Obstacle;
        source.size = size;
    }
}

struct Map {
    Map() {
        world.registerScene("Map", buildMap);
        world.loadSceneNow("Map");
    }
    Navigation& nav() { return world.module<Navigation>(); }
    World world;
};

// Reseeds on every call, so equal arguments return equal points. Nothing keeps the points clear of
// the rocks, so a query may begin or end inside one.
std::vector<Vec3> randomPoints(int count, float maxHeight) {
    Random random(11);
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i)
        points.push_back({random.range(-kHalfGround, kHalfGround), random.range(0.0f, maxHeight),
                          random.range(-kHalfGround, kHalfGround)});
    return points;
}

// Call it after the timed loop, when iterations() holds the full count. The inverted rate gives
// seconds per item: 10,000 items in an iteration of 5 ms show as 500 ns.
void perItem(benchmark::State& state, int items, const char* name) {
    state.SetItemsProcessed(state.iterations() * items);
    state.counters[name] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildMap(benchmark::State& state) {
    Map map;
    // Loading the map is not timed; each iteration rebuilds the mesh for the same, unchanged
    // scene.
    for (auto _ : state) benchmark::DoNotOptimize(map.nav().rebuild());
    state.counters["tiles"] = map.nav().mesh()->tileCount();
    state.counters["polygons"] = map.nav().mesh()->polygonCount();
}
BENCHMARK(BM_BuildMap)->Unit(benchmark::kMillisecond)->Iterations(5);

// As the spawner asks: a point up to a few metres off the ground, looked for within reach.
void BM_SamplePosition(benchmark::State& state) {
    Map map;
    const auto points = randomPoints(kSamples, 4.0f);
    const float reach = static_cast<float>(state.range(0));
    for (auto _ : state)
        for (Vec3 p : points) benchmark::DoNotOptimize(map.nav().samplePosition(p, reach));
    perItem(state, kSamples, "per_sample");
}
BENCHMARK(BM_SamplePosition)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_FindPath(benchmark::State& state) {
    Map map;
    const auto from = randomPoints(kPaths, 0.0f);
    auto to = from;
    // A second randomPoints call would return the same points and make every path start at its own
    // goal. Rotating by one instead pairs point 0 with point 1, and the last point with point 0.
    std::rotate(to.begin(), to.begin() + 1, to.end());
    for (auto _ : state)
        for (int i = 0; i < kPaths; ++i) benchmark::DoNotOptimize(map.nav().findPath(from[i], to[i]));
    perItem(state, kPaths, "per_path");
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMillisecond);

// A herd walking: one frame's cost of moving agents along their paths. Agents that
// arrive are sent off again between timed frames, so every timed frame moves them all.
void BM_AgentsWalking(benchmark::State& state) {
    Map map;
    const int count = static_cast<int>(state.range(0));
    const auto starts = randomPoints(count, 0.0f);
    const auto goals = randomPoints(count * 2, 0.0f);
    std::vector<NavMeshAgent*> agents;
    for (Vec3 start : starts) {
        GameObject& animal = map.world.createObject("Animal");
        animal.transform().setLocalPosition(start);
        agents.push_back(&animal.addComponent<NavMeshAgent>());
    }
    map.world.frame(1.0 / 60);
    std::size_t nextGoal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Choosing goals and calling setDestination happen while the timer is paused, so the timed
        // part is the frame alone. The goal index wraps, so the list never runs out however many
        // iterations are run.
        for (NavMeshAgent* agent : agents)
            if (agent->remainingDistance() < 1.0f) agent->setDestination(goals[nextGoal++ % goals.size()]);
        state.ResumeTiming();
        map.world.frame(1.0 / 60);
    }
    perItem(state, count, "per_agent");
}
BENCHMARK(BM_AgentsWalking)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wr
