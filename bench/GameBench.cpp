// The whole game, headless: the gameplay scene as the game builds it from content/, with
// its controller, managers, canvas and scenery, plus as many AI animals as a busy map has.
// Frame figures are per frame over a long run (mean, 99th percentile, longest), because a
// hitch hides in a mean.

#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameplayScenes.h"
#include "game/gameplay/PlayerHealthManager.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/AnimalAI.h"
#include "kit/animal/AnimalController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace wr {
namespace {

constexpr double kFrame = 1.0 / 60;
using Clock = std::chrono::steady_clock;

// This thread's processor time: on a shared machine the wall clock also counts the time
// other programs had the core, which says nothing about the game.
std::chrono::nanoseconds threadCpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// One frame's wall and processor time.
struct FrameClock {
    Clock::time_point wall = Clock::now();
    std::chrono::nanoseconds cpu = threadCpuNow();
};

// A data folder of the run's own, empty at the start, so a cache from an earlier run
// never makes a "cold" figure warm; removed when the run is done with it.
struct FreshDataDir {
    explicit FreshDataDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("wildride-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~FreshDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    FreshDataDir(const FreshDataDir&) = delete;
    FreshDataDir& operator=(const FreshDataDir&) = delete;

    std::filesystem::path path;
};

WorldSettings gameSettings(const std::filesystem::path& dataDir) {
    WorldSettings settings;
    settings.contentDir = WILDRIDE_SOURCE_CONTENT;
    settings.dataDir = dataDir;
    settings.seed = 5;
    return settings;
}

struct FrameTimes {
    std::vector<double> us;
    std::vector<double> cpuUs;

    void add(Clock::duration d) { us.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    void add(const FrameClock& started) {
        add(Clock::now() - started.wall);
        cpuUs.push_back(std::chrono::duration<double, std::micro>(threadCpuNow() - started.cpu).count());
    }
    double mean() const { return us.empty() ? 0 : std::accumulate(us.begin(), us.end(), 0.0) / us.size(); }
    double percentile(double p) const {
        if (us.empty()) return 0;
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
    }
    double longest() const { return us.empty() ? 0 : *std::max_element(us.begin(), us.end()); }

    void report(benchmark::State& state) const {
        state.counters["mean_us"] = mean();
        state.counters["p99_us"] = percentile(0.99);
        state.counters["max_us"] = longest();
        FrameTimes cpu;
        cpu.us = cpuUs;
        state.counters["cpu_mean_us"] = cpu.mean();
        state.counters["cpu_p99_us"] = cpu.percentile(0.99);
    }
};

// The gameplay scene in roaming mode (no level set up), with `animals` opponents of every
// kind spread over the ground, each with an AI that wanders, chases or flees by nature.
struct Game {
    explicit Game(int animals, const std::string& name = "frame") : dataDir(name), world(gameSettings(dataDir.path)) {
        registerGameplayScenes(world);
        world.prefs().setInt(PrefsConstants::SELECTED_MODE, 1);
        world.loadSceneNow(PrefsConstants::GAME_PLAY_SCENE_NAME);
        world.frame(kFrame);
        // Hundreds of predators kill a rider within seconds, and the failure stops the
        // game's time: every frame after that would measure a paused game.
        if (auto* health = PlayerHealthManager::Instance.get())
            health->life = health->totalHealth = PlayerHealthManager::kFreeModeHealth;
        GameController* controller = GameController::Instance.get();
        if (!controller || controller->opponentAnimalsArray.empty()) return;
        Random layout(17);
        for (int i = 0; i < animals; ++i) spawn(*controller, layout, i);
        for (int i = 0; i < 120; ++i) world.frame(kFrame); // into a steady state
    }

    AnimalController& spawn(GameController& controller, Random& layout, int i) {
        const auto& kinds = controller.opponentAnimalsArray;
        const ObjectTemplate& kind = kinds[static_cast<std::size_t>(i) % kinds.size()].animal;
        const Vec3 at{layout.range(-90.0f, 90.0f), 0, layout.range(-90.0f, 90.0f)};
        GameObject& animal = world.instantiate(kind, at, Quat::angleAxis(layout.range(0.0f, 360.0f), Vec3::up()));
        animal.addComponent<AnimalAI>();
        return *animal.getComponent<AnimalController>();
    }

    // A frame figure counts only while the game is played.
    bool inPlay() { return world.time().timeScale() > 0; }

    FreshDataDir dataDir; // outlives the world that writes to it
    World world;
};

// One frame of the whole game with 300 AI animals: mean and 99th percentile over 10,000.
void BM_GameFrame300AI(benchmark::State& state) {
    Game game(300);
    FrameTimes times;
    for (auto _ : state) {
        const FrameClock started;
        game.world.frame(kFrame);
        times.add(started);
    }
    if (!game.inPlay()) state.SkipWithError("the game stopped during the run");
    times.report(state);
}
// WILDRIDE_BENCH_FRAMES shortens the run, for callgrind: instruction counts need no
// ten thousand frames to be steady.
benchmark::IterationCount framesToRun() {
    const char* asked = std::getenv("WILDRIDE_BENCH_FRAMES");
    const long frames = asked ? std::strtol(asked, nullptr, 10) : 0;
    return frames > 0 ? frames : 10'000;
}
BENCHMARK(BM_GameFrame300AI)->Unit(benchmark::kMicrosecond)->Iterations(framesToRun());

// 1,000 AI animals, ten of which die every frame and are replaced by fresh ones, so the
// deaths' notices, the controller's bookkeeping and spawning all show.
void BM_GameFrame1000AIWithDeaths(benchmark::State& state) {
    Game game(1000, "deaths");
    GameController* controller = GameController::Instance.get();
    std::vector<AnimalController*> alive = game.world.findObjectsOfType<AnimalController>();
    std::erase_if(alive, [](AnimalController* a) { return a->gameObject().getComponent<AnimalAI>() == nullptr; });
    Random layout(23);
    int spawned = 0;
    FrameTimes times;
    for (auto _ : state) {
        const FrameClock started;
        for (int k = 0; k < 10 && !alive.empty(); ++k) {
            const std::size_t pick = static_cast<std::size_t>(layout.range(0, static_cast<int>(alive.size())));
            AnimalController* victim = alive[pick];
            alive[pick] = alive.back();
            alive.pop_back();
            victim->getDamaged({victim->health + 1});
            game.world.destroy(victim->gameObject(), 1.0f);
            if (controller) alive.push_back(&game.spawn(*controller, layout, spawned++));
        }
        game.world.frame(kFrame);
        times.add(started);
    }
    if (!game.inPlay()) state.SkipWithError("the game stopped during the run");
    times.report(state);
}
BENCHMARK(BM_GameFrame1000AIWithDeaths)->Unit(benchmark::kMicrosecond)->Iterations(1'000);

// Loading the gameplay scene again from the gameplay scene, as "next level" and "retry"
// do: the longest frame of the reload and the 30 frames after it.
void BM_GameplayReload(benchmark::State& state) {
    Game game(0, "reload");
    FrameTimes worst;
    FrameTimes all;
    for (auto _ : state) {
        game.world.loadScene(PrefsConstants::GAME_PLAY_SCENE_NAME);
        FrameTimes reload;
        for (int i = 0; i < 31; ++i) {
            const FrameClock started;
            game.world.frame(kFrame);
            reload.add(started);
            all.add(started);
        }
        worst.us.push_back(reload.longest());
        worst.cpuUs.push_back(*std::max_element(reload.cpuUs.begin(), reload.cpuUs.end()));
    }
    state.counters["longest_frame_us"] = worst.longest();
    state.counters["cpu_longest_frame_us"] = *std::max_element(worst.cpuUs.begin(), worst.cpuUs.end());
    state.counters["median_longest_frame_us"] = worst.percentile(0.5);
    state.counters["mean_frame_us"] = all.mean();
}
BENCHMARK(BM_GameplayReload)->Unit(benchmark::kMillisecond)->Iterations(20);

// From nothing to the first gameplay frame in this process: the world, its store in
// memory, the gameplay scene and one frame. Cold: a data folder with nothing in it, as on
// the first run; warm: the folder a previous start left behind.
void startToFirstFrame(benchmark::State& state, bool warm) {
    const FreshDataDir fresh(warm ? "warm" : "cold");
    const std::filesystem::path& dir = fresh.path;
    if (warm) {
        World first(gameSettings(dir));
        registerGameplayScenes(first);
        first.loadSceneNow(PrefsConstants::GAME_PLAY_SCENE_NAME);
        first.frame(kFrame);
    }
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            state.ResumeTiming();
        }
        World world(gameSettings(dir));
        registerGameplayScenes(world);
        world.loadSceneNow(PrefsConstants::GAME_PLAY_SCENE_NAME);
        world.frame(kFrame);
        benchmark::DoNotOptimize(world.module<Navigation>().hasMesh());
    }
}
void BM_StartToFirstGameplayFrameCold(benchmark::State& state) { startToFirstFrame(state, false); }
BENCHMARK(BM_StartToFirstGameplayFrameCold)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_StartToFirstGameplayFrameWarm(benchmark::State& state) { startToFirstFrame(state, true); }
BENCHMARK(BM_StartToFirstGameplayFrameWarm)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace wr
