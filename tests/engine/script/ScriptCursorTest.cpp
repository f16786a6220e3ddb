/*
 * Plays scripts one step at a time against a live World, as a front end with its own frame loop
 * would. A step runs lines until the script needs a frame, finishes or fails; the caller plays
 * that frame and steps again. The scene's FrameLogger writes a numbered line in each update, so a
 * script can check how many frames really passed.
 */
#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

// Writes "frame N" in each update, so a script can see how many frames were played.
class FrameLogger final : public Component {
public:
    WR_COMPONENT_TYPE
    int frames = 0;

private:
    void update() override { log().write("frame " + std::to_string(++frames)); }
};

} // namespace

WR_DEFINE_COMPONENT(FrameLogger)

namespace {

constexpr double kStep = 1.0 / 60;

class ScriptCursorTest : public ::testing::Test {
protected:
    World world;
    // Takes the world by name and the step length, so it is declared after the world it works on.
    ScriptRunner script{world, kStep};
    std::vector<std::string> printed;

    void SetUp() override {
        // Collects echoed lines in the fixture instead of leaving them to the runner's own output.
        script.print = [this](const std::string& line) { printed.push_back(line); };
        world.registerScene("Field", [](World& w) { w.createObject("Logger").addComponent<FrameLogger>(); });
        world.loadSceneNow("Field");
    }

    // What the front end does: a world frame for each Frame step, until the script stops.
    ScriptStep playToEnd(int* frames = nullptr) {
        for (int n = 0;; ++n) {
            const auto s = script.step();
            if (s != ScriptStep::Frame) {
                // n counts the frames already played, as the step that ends the script plays none.
                if (frames) *frames = n;
                return s;
            }
            world.frame(kStep);
        }
    }
};

TEST_F(ScriptCursorTest, LinesBetweenWaitsRunAtOnceAndEachWaitedFrameIsOneStep) {
    // A wait of 0.05 seconds at 60 frames a second is 3 frames, so "three" is printed by the
    // fourth step.
    script.loadText("echo one\necho two\nwait 0.05\necho three\n", "demo.wrs");
    EXPECT_EQ(script.step(), ScriptStep::Frame);
    EXPECT_EQ(printed, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(script.step(), ScriptStep::Frame);
    EXPECT_EQ(script.step(), ScriptStep::Frame);
    EXPECT_EQ(printed.size(), 2u) << "the line after the wait waits for its three frames";
    EXPECT_EQ(script.step(), ScriptStep::Finished);
    EXPECT_EQ(printed.back(), "three");
    // Stepping past the end is allowed and must not run the last line again.
    EXPECT_EQ(script.step(), ScriptStep::Finished);
}

TEST_F(ScriptCursorTest, WaitsAndFramesAskForAsManyFramesAsAHeadlessRunPlays) {
    struct Case {
        const char* text;
        int frames;
    };
    // The last case adds up 30, 2 and 3 frames; zero waits and zero frames must not ask for any.
    const Case cases[] = {
        {"wait 1", 60},  {"wait 0.1", 6}, {"wait 0", 0},
        {"frames 5", 5}, {"frames 0", 0}, {"wait 0.5\nframes 2\nwait 0.05", 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        script.loadText(c.text, "t.wrs");
        // Starts at -1 so that a count never written cannot pass for the expected 0.
        int frames = -1;
        EXPECT_EQ(playToEnd(&frames), ScriptStep::Finished);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(ScriptCursorTest, TheLineAfterAWaitSeesTheFramesTheFrontEndPlayed) {
    // The first check fails if too few frames were played, the second if there was one too many.
    script.loadText("wait 0.05\nexpect log \"frame 3\"\nexpect no-log \"frame 4\"", "t.wrs");
    EXPECT_EQ(playToEnd(), ScriptStep::Finished) << (script.failure() ? script.failure()->describe() : "");
}

TEST_F(ScriptCursorTest, AFailingLineStopsTheScriptWithItsOwnLineNumber) {
    struct Case {
        const char* text;
        int line;
        const char* message; // part of it
    };
    // Blank lines and comments count towards the line number, and a wait before the bad line must
    // not shift it. The unclosed quote expects an empty message part, which matches any text.
    const Case cases[] = {
        {"echo a\n\nexpect scene Nope", 3, "expected scene Nope, found Field"},
        {"# a comment\nwait soon", 2, "usage: wait SECONDS"},
        {"wait -1", 1, "usage: wait SECONDS"},
        {"frames 1.5", 1, "usage: frames N"},
        {"wait 0.05\nfly away", 2, "unknown command \"fly\""},
        {"echo \"unclosed", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Loading replaces the failed script of the case before, so the runner has to start again
        // from a clean state.
        script.loadText(c.text, "bad.wrs");
        EXPECT_EQ(playToEnd(), ScriptStep::Failed);
        ASSERT_TRUE(script.failure());
        EXPECT_EQ(script.failure()->line, c.line);
        EXPECT_EQ(script.failure()->file, "bad.wrs");
        EXPECT_NE(script.failure()->message.find(c.message), std::string::npos) << script.failure()->message;
        EXPECT_EQ(script.step(), ScriptStep::Failed) << "and stays failed";
    }
}

TEST_F(ScriptCursorTest, AFileThatCannotBeReadIsAFailure) {
    EXPECT_FALSE(script.load("/no/such/script.wrs"));
    ASSERT_TRUE(script.failure());
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message.
    EXPECT_EQ(script.failure()->message.rfind("cannot read the script file", 0), 0u);
    EXPECT_EQ(script.step(), ScriptStep::Failed);
}

} // namespace
} // namespace wr
