#pragma once

#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wr::test {

// Lifecycle calls as "label.hook", in the order the world made them.
class CallLog {
public:
    void add(std::string call) { calls_.push_back(std::move(call)); }

    std::vector<std::string> take() { return std::exchange(calls_, {}); }

    // Without update, fixedUpdate and lateUpdate, which would drown the one-off hooks.
    std::vector<std::string> takeLifecycle() {
        std::vector<std::string> kept;
        for (auto& call : take())
            if (!endsWith(call, ".update") && !endsWith(call, ".fixedUpdate") && !endsWith(call, ".lateUpdate"))
                kept.push_back(std::move(call));
        return kept;
    }

private:
    static bool endsWith(std::string_view s, std::string_view tail) {
        return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
    }
    std::vector<std::string> calls_;
};

// Records every hook it gets. `react` runs right after a hook is recorded, so a test can
// act from inside the frame at a precise point.
class Probe : public Component {
public:
    Probe(CallLog& log, std::string label) : log_(log), label_(std::move(label)) {}

    std::function<void(Probe&, std::string_view hook)> react;
    // Off by default: a fixed step falls on most frames but not all, which would make
    // every frame's expected calls depend on the fixed-step backlog.
    bool recordsFixedUpdate = false;
    int authored = 0;
    int authoredSeenInAwake = -1;

protected:
    void awake() override {
        authoredSeenInAwake = authored;
        record("awake");
    }
    void onEnable() override { record("onEnable"); }
    void start() override { record("start"); }
    void update() override { record("update"); }
    void fixedUpdate() override {
        if (recordsFixedUpdate) record("fixedUpdate");
    }
    void lateUpdate() override { record("lateUpdate"); }
    void onDisable() override { record("onDisable"); }
    void onDestroy() override { record("onDestroy"); }

private:
    void record(std::string_view hook) {
        log_.add(label_ + "." + std::string(hook));
        if (react) react(*this, hook);
    }
    CallLog& log_;
    std::string label_;
};

class WorldTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // `frame` is the number of the frame being run (1 for the first), and stays at the
    // last one between frames, so components can stamp what they do with it.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            world.frame(kFrame);
        }
    }

    // The number of frames stepped until `done` held, or -1 if it still did not after `limit`.
    int stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (done()) return i;
        }
        return -1;
    }

    bool loggedContains(std::string_view part) const { return logCapture.contains(part); }

    Probe& probe(GameObject& object, std::string label) { return object.addComponent<Probe>(calls, std::move(label)); }

    static std::vector<std::string> seq(std::initializer_list<const char*> items) {
        return {items.begin(), items.end()};
    }

    // Declared before the world: its teardown still records into them.
    CallLog calls;
    int frame = 0;
    World world;
    LogCapture logCapture{world};
    std::vector<std::string>& logged = logCapture.lines;
};

} // namespace wr::test
