/*
 * Times one world frame under three loads, namely updating components, waiting routines and
 * repeating delayed calls, and then the loading of a scene. Each benchmark builds its own World,
 * and the frame benchmarks also run warm-up frames before the `state` loop, so the setup stays out
 * of the figure. Frames advance by a fixed 1/60 s, so the work that falls due does not depend on
 * the machine's speed.
 */
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace wr {
namespace {

constexpr double kFrame = 1.0 / 60;

class Spinner final : public Component {
public:
    int turns = 0;

private:
    void update() override { ++turns; }
};

class Idle final : public Component {};

class Waiter final : public Component {
public:
    long resumed = 0;
    void begin(int count, int frames) {
        for (int i = 0; i < count; ++i) startRoutine(loop(frames));
    }

private:
    // Never returns, so a started routine stays part of the load for the whole run. For 100 frames
    // the wait is 100 / 60, about 1.67 s.
    Routine loop(int frames) {
        const float seconds = static_cast<float>(frames * kFrame);
        for (;;) {
            co_await WaitSeconds{seconds};
            ++resumed;
        }
    }
};

class Repeater final : public Component {
public:
    WR_COMPONENT_TYPE
    long fired = 0;
    void fire() { ++fired; }
};

} // namespace

// The name given here is the one invokeRepeating passes below, so the two strings must stay equal.
WR_DEFINE_COMPONENT(Repeater, op("fire", &Repeater::fire))

namespace {

// One frame of updating components; idle components beside them must cost nothing.
void BM_FrameOfUpdatingComponents(benchmark::State& state) {
    World world;
    world.beginBuild();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.createObject("spinner");
        o.addComponent<Spinner>();
        o.addComponent<Idle>();
    }
    world.endBuild();
    world.frame(kFrame);
    for (auto _ : state) world.frame(kFrame);
    // Seconds per component, printed with an SI prefix ("5n" is 5 ns).
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 100,000 routines wait 100 frames each, staggered so 1,000 resume every frame.
void BM_FrameOfWaitingRoutines(benchmark::State& state) {
    constexpr int kWaiting = 100000, kFramesPerWait = 100, kDuePerFrame = kWaiting / kFramesPerWait;
    World world;
    Waiter& waiter = world.createObject("waiter").addComponent<Waiter>();
    // Each pass starts 1,000 routines and then steps a frame, which sets the batches one frame
    // apart. Started all at once, the 100,000 would come due together.
    for (int f = 0; f < kFramesPerWait; ++f) {
        waiter.begin(kDuePerFrame, kFramesPerWait);
        world.frame(kFrame);
    }
    // Resumptions during the setup are subtracted, so the counter covers timed frames alone.
    const long before = waiter.resumed;
    long frames = 0;
    for (auto _ : state) {
        world.frame(kFrame);
        ++frames;
    }
    state.counters["resumed_per_frame"] = static_cast<double>(waiter.resumed - before) / static_cast<double>(frames);
    state.counters["waiting"] = static_cast<double>(world.routines().waitingCount());
}
BENCHMARK(BM_FrameOfWaitingRoutines)->Unit(benchmark::kMicrosecond);

// 10,000 repeating delayed calls, 100 due each frame.
void BM_FrameOfPendingDelayedCalls(benchmark::State& state) {
    constexpr int kPending = 10000, kFramesPerRate = 100;
    World world;
    world.beginBuild();
    std::vector<Repeater*> repeaters;
    for (int i = 0; i < 100; ++i) repeaters.push_back(&world.createObject("repeater").addComponent<Repeater>());
    world.endBuild();
    const float rate = static_cast<float>(kFramesPerRate * kFrame);
    // Call i first fires after i % 100 + 1 frames: 1 for i = 0, 100 for i = 99, and 1 again for i
    // = 100. As there are also 100 repeaters, calls due in the same frame belong to the same
    // repeater.
    for (int i = 0; i < kPending; ++i)
        repeaters[static_cast<std::size_t>(i) % repeaters.size()]->invokeRepeating(
            "fire", static_cast<float>((i % kFramesPerRate + 1) * kFrame), rate);
    for (int f = 0; f < kFramesPerRate; ++f) world.frame(kFrame);
    for (auto _ : state) world.frame(kFrame);
    state.counters["pending"] = static_cast<double>(world.delayedCalls().pendingCount());
}
BENCHMARK(BM_FrameOfPendingDelayedCalls)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    world.registerScene("Big", [count](World& w) {
        // Here i counts objects, not passes: the second increment stands for the child, so 5,000
        // gives 2,500 pairs. An odd count would create one object more than asked.
        for (int i = 0; i < count; ++i) {
            GameObject& parent = w.createObject("group");
            parent.addComponent<Spinner>();
            w.createObject("child", &parent).addComponent<Idle>();
            ++i;
        }
    });
    for (auto _ : state) world.loadSceneNow("Big");
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_SceneLoad)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wr
