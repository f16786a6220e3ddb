/*
 * Times writing, committing, flushing and reading integers in a PrefsStore kept in a real folder
 * under the system's temp directory. Each benchmark opens a TempStore of its own, so none starts
 * with another's values. Loops that write take their value from a round counter, which makes every
 * write a change. Where only part of an iteration counts, the clock is paused or the time is set
 * by hand.
 */
#include "engine/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace wr {
namespace {

namespace fs = std::filesystem;

// A fresh folder per benchmark, gone when it ends.
class TempStore {
public:
    explicit TempStore(const char* name)
        : dir_(fs::temp_directory_path() / ("wildride_prefs_bench_" + std::to_string(::getpid()) + "_" + name)) {
        // Process ids come round again, so a folder left by a run that was cut short is cleared
        // before the store opens in it.
        fs::remove_all(dir_);
        store_.emplace(dir_ / "progress.db", log_);
    }
    ~TempStore() {
        // The store goes before its folder; left to the member destructors, it would still exist
        // while its files are removed.
        store_.reset();
        std::error_code ec;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor, which would end the program.
        fs::remove_all(dir_, ec);
    }
    PrefsStore& operator*() { return *store_; }
    PrefsStore* operator->() { return &*store_; }

private:
    fs::path dir_;
    Log log_;
    std::optional<PrefsStore> store_;
};

// The running number keeps the keys distinct while they share 50 level prefixes: 137 gives
// "Level37.Collected137".
std::vector<std::string> makeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("Level" + std::to_string(i % 50) + ".Collected" + std::to_string(i));
    return keys;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The cost a game script pays per setInt: memory only, the file waits for the frame's end.
void BM_Prefs_Write10kThenOneCommit(benchmark::State& state) {
    constexpr int kWrites = 10000;
    TempStore store("write");
    const auto keys = makeKeys(kWrites);
    int round = 0;
    double commitSeconds = 0;
    for (auto _ : state) {
        ++round; // a new value each round, or the writes would be skipped as unchanged
        for (const auto& key : keys) store->setInt(key, round);
        // The commit stays out of the benchmark's own time and is summed by hand for
        // commit_10k_ms.
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        store->commitFrame();
        commitSeconds += secondsSince(start);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
    // The inverted rate reads as seconds per write: an iteration of 5 ms shows as 0.5
    // microseconds.
    state.counters["per_write"] = benchmark::Counter(
        static_cast<double>(kWrites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["commit_10k_ms"] = commitSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Prefs_Write10kThenOneCommit)->Unit(benchmark::kMillisecond);

// The end-of-frame transaction of a busy frame.
void BM_Prefs_CommitFrameOf100Writes(benchmark::State& state) {
    TempStore store("commit");
    const auto keys = makeKeys(1000);
    int round = 0;
    for (auto _ : state) {
        ++round;
        // The window moves by 100 keys a round: round 1 writes keys 100 to 199, round 10 is back
        // at 0 to 99.
        for (int i = 0; i < 100; ++i) store->setInt(keys[(round * 100 + i) % keys.size()], round);
        const auto start = std::chrono::steady_clock::now();
        store->commitFrame();
        // Under UseManualTime only this span counts, so the setInt calls above are left out.
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_Prefs_CommitFrameOf100Writes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What every frame without a write costs.
void BM_Prefs_CommitFrameWithoutWrites(benchmark::State& state) {
    TempStore store("idle");
    store->setInt("a", 1);
    store->commitFrame();
    for (auto _ : state) store->commitFrame();
}
BENCHMARK(BM_Prefs_CommitFrameWithoutWrites);

// A checkpoint save: one write made durable at once.
void BM_Prefs_WriteAndFlush(benchmark::State& state) {
    TempStore store("flush");
    const auto keys = makeKeys(100);
    int round = 0;
    for (auto _ : state) {
        ++round;
        store->setInt(keys[static_cast<std::size_t>(round) % keys.size()], round);
        store->flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Prefs_WriteAndFlush)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_Prefs_Read(benchmark::State& state) {
    TempStore store("read");
    const auto keys = makeKeys(10000);
    for (const auto& key : keys) store->setInt(key, 1);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(keys[i++ % keys.size()]));
}
BENCHMARK(BM_Prefs_Read);

} // namespace
} // namespace wr
