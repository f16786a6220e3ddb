#include "engine/prefs/PrefsStore.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wr {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

constexpr int kKeysPerFrame = 5;

std::string frameKey(int round, int frame, int k) {
    return "r" + std::to_string(round) + "_f" + std::to_string(frame) + "_k" + std::to_string(k);
}
std::string roundKey(int round, const std::string& name) { return "r" + std::to_string(round) + "_" + name; }
std::string textFor(int frame, int k) { return "v" + std::to_string(frame) + "_" + std::to_string(k); }

// One frame of the writer: new keys of both kinds, an overwrite and a delete, so that
// every kind of change has to survive (or vanish) together.
void writeFrame(PrefsStore& store, int round, int frame) {
    for (int k = 0; k < kKeysPerFrame; ++k) {
        if (k % 2 == 0)
            store.setInt(frameKey(round, frame, k), frame * 10 + k);
        else
            store.setString(frameKey(round, frame, k), textFor(frame, k));
    }
    store.setInt(roundKey(round, "last"), frame);
    store.setInt(roundKey(round, "tmp" + std::to_string(frame)), frame);
    store.deleteKey(roundKey(round, "tmp" + std::to_string(frame - 1)));
}

void report(int fd, int value) {
    while (::write(fd, &value, sizeof value) < 0 && errno == EINTR) {
    }
}

// The child writes frames until it is killed, telling the parent about each frame only
// once commitFrame (or flush) has returned. A negative report means the store complained.
[[noreturn]] void runWriter(const fs::path& file, int round, bool flushing, int fd) {
    Log log;
    bool complained = false;
    Connection listening = log.messageReceived.connect([&](const std::string&) { complained = true; });
    PrefsStore store(file, log);
    for (int frame = 0;; ++frame) {
        writeFrame(store, round, frame);
        if (flushing && frame % 3 == 0)
            store.flush();
        else
            store.commitFrame();
        report(fd, complained ? -1 : frame);
    }
}

struct Killed {
    int lastReported = -1; // -1: nothing reported
    bool complained = false;
};

// Runs a writer in a child process and SIGKILLs it `delay` after the fork, or, with
// `framesFirst`, `delay` after it has reported that many frames, so that the kill lands in
// the steady frame loop however slow the machine is (a sanitizer build, a busy CI box).
Killed runAndKill(const fs::path& file, int round, bool flushing, std::chrono::microseconds delay,
                  int framesFirst = 0) {
    int fds[2];
    if (::pipe(fds) != 0) ADD_FAILURE() << "pipe: " << std::strerror(errno);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        runWriter(file, round, flushing, fds[1]);
    }
    ::close(fds[1]);

    Killed result;
    std::string pending;
    // False once the pipe is closed (or stays silent for the whole timeout).
    auto take = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready <= 0) return ready < 0 && errno == EINTR;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) return n < 0 && errno == EINTR;
        pending.append(buffer, static_cast<std::size_t>(n));
        while (pending.size() >= sizeof(int)) {
            int value;
            std::memcpy(&value, pending.data(), sizeof value);
            pending.erase(0, sizeof value);
            if (value < 0)
                result.complained = true;
            else
                result.lastReported = value;
        }
        return true;
    };
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (result.lastReported + 1 < framesFirst && std::chrono::steady_clock::now() < patience) take(100);
    const auto deadline = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        take(static_cast<int>(left.count()));
    }
    ::kill(pid, SIGKILL);
    while (take(5000)) {
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
    return result;
}

using Snapshot = std::map<std::string, PrefsValue>;

Snapshot snapshotOf(const PrefsStore& store) {
    auto entries = store.entries();
    return {entries.begin(), entries.end()};
}

// Reads the file as the killed writer left it, its log included, and leaves the log
// unmerged so that the next writer has to recover it.
Snapshot peek(const fs::path& file, std::string& integrity) {
    Snapshot seen;
    integrity = "cannot open";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM prefs", -1, &stmt, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                if (sqlite3_column_int(stmt, 1) == 0)
                    seen.emplace(key, sqlite3_column_int(stmt, 2));
                else
                    seen.emplace(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))));
            }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return seen;
}

class PrefsCrashTest : public ::testing::Test {
protected:
    // The frame after the last reported one may have committed before the kill; either way
    // frames are whole. Checks every key of the round and returns the frames found.
    int expectWholeFrames(const Snapshot& seen, int round, int lastReported) {
        auto find = [&](const std::string& key) -> std::optional<PrefsValue> {
            auto it = seen.find(key);
            return it == seen.end() ? std::nullopt : std::optional(it->second);
        };
        const int committed = find(frameKey(round, lastReported + 1, 0)) ? lastReported + 1 : lastReported;
        for (int frame = 0; frame <= committed; ++frame)
            for (int k = 0; k < kKeysPerFrame; ++k) {
                const auto key = frameKey(round, frame, k);
                const PrefsValue want = k % 2 == 0 ? PrefsValue(frame * 10 + k) : PrefsValue(textFor(frame, k));
                if (find(key) != want) {
                    ADD_FAILURE() << key << " is missing or wrong (frames committed: " << committed << ")";
                    return committed;
                }
            }
        const std::string prefix = "r" + std::to_string(round) + "_";
        std::vector<std::string> extra;
        std::size_t count = 0;
        for (auto& [key, value] : seen) {
            if (!key.starts_with(prefix)) continue;
            ++count;
            if (key.starts_with(prefix + "tmp") && key != roundKey(round, "tmp" + std::to_string(committed)))
                extra.push_back(key);
        }
        EXPECT_THAT(extra, IsEmpty()) << "a frame is in the file only in part, or its delete was lost";
        if (committed >= 0) {
            EXPECT_EQ(find(roundKey(round, "last")), PrefsValue(committed));
            EXPECT_EQ(count, static_cast<std::size_t>((committed + 1) * kKeysPerFrame + 2)) << "part of a frame";
        } else {
            EXPECT_EQ(count, 0u) << "part of a frame";
        }
        return committed;
    }

    test::TempFolder folder_{"prefs_crash"};
    fs::path root_ = folder_.path();
    Log log_;
    test::LogCapture logCapture_{log_};
    std::vector<std::string>& lines_ = logCapture_.lines;
};

// Kills land anywhere: while the file is created, during a commit, between a commit and
// its report. Each file takes several kills in a row so that recovering a killed log and
// then being killed again is covered too.
TEST_F(PrefsCrashTest, KilledWriterLosesNoFinishedFrameAndLeavesAReadableFile) {
    constexpr int kRounds = 80;
    constexpr int kRoundsPerFile = 4;
    constexpr int kSteadyFrames = 20;
    std::mt19937 random(20240611);
    std::vector<int> committed(kRounds, -1);
    int framesSeen = 0, earlyKills = 0;

    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        const int group = round / kRoundsPerFile;
        const fs::path file = root_ / ("progress" + std::to_string(group) + ".db");
        const bool flushing = group % 3 == 2;
        const bool early = random() % 6 == 0;
        const std::chrono::microseconds delay(early ? random() % 3000 : random() % 40000);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) + " us" +
                     (flushing ? ", flushing" : ""));

        const Killed killed = runAndKill(file, round, flushing, delay, early ? 0 : kSteadyFrames);
        EXPECT_FALSE(killed.complained) << "the writer's store logged a problem on opening";
        earlyKills += killed.lastReported < 0;

        if (!fs::exists(file)) {
            EXPECT_EQ(killed.lastReported, -1);
            continue;
        }
        // The last writer of a file is followed by the store itself, which must take the file
        // back as it is; the others by a look that leaves the killed log for the next writer.
        Snapshot seen;
        std::string integrity;
        if (round % kRoundsPerFile == kRoundsPerFile - 1) {
            {
                PrefsStore store(file, log_);
                EXPECT_THAT(lines_, IsEmpty()) << "the file was not taken back as it was";
                seen = snapshotOf(store);
            }
            peek(file, integrity);
        } else {
            seen = peek(file, integrity);
        }
        EXPECT_EQ(integrity, "ok");
        for (int r = group * kRoundsPerFile; r < round; ++r) {
            SCOPED_TRACE("earlier round " + std::to_string(r));
            expectWholeFrames(seen, r, committed[r]);
        }
        committed[round] = expectWholeFrames(seen, round, killed.lastReported);
        framesSeen += committed[round] + 1;
    }
    if (HasFailure()) return;
    // The schedule must really have hit both the start-up and the steady frame loop.
    EXPECT_GT(earlyKills, 0);
    EXPECT_GE(framesSeen, (kRounds - earlyKills) * kSteadyFrames / 2);
}

// The plain case without luck involved: the process dies halfway through a frame.
TEST_F(PrefsCrashTest, ProcessDyingMidFrameKeepsTheFramesBefore) {
    const fs::path file = root_ / "progress.db";
    const pid_t pid = ::fork();
    if (pid == 0) {
        Log log;
        PrefsStore store(file, log);
        writeFrame(store, 0, 0);
        store.commitFrame();
        writeFrame(store, 0, 1);
        store.flush();
        writeFrame(store, 0, 2);
        ::_exit(0); // no destructor: the frame in progress dies with the process
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    PrefsStore store(file, log_);
    EXPECT_THAT(lines_, IsEmpty());
    EXPECT_EQ(expectWholeFrames(snapshotOf(store), 0, 1), 1);
}

} // namespace
} // namespace wr
