/*
 * Runs short scripts against a small world and checks both what they do and what they say when
 * they fail. The fixture registers two scenes, and a script's scene command builds one of them; a
 * probe component then takes the call commands and keeps what it was given, so a test can read it
 * back in C++. Failures come back as text through run, and dump output is collected line by line
 * through the runner's print hook. World, runner and printed lines are shared by all the scripts
 * of one test.
 */
#include "engine/script/ScriptRunner.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace wr {

// Target for the call command. Its operations cover an int, a text, a float and an object
// argument, plus one that throws, and the fields record the last effect.
class ScriptProbe final : public Component {
public:
    WR_COMPONENT_TYPE
    static SceneInstance<ScriptProbe> Instance;

    int total = 0;
    std::string lastWord;
    // Borrowed pointer: the object belongs to the world and may be gone once another scene is
    // loaded.
    GameObject* lastObject = nullptr;

    void add(int n) { total += n; }
    void say(std::string word) {
        lastWord = word;
        // The "said " prefix gives scripts a known line to look for with expect log.
        log().write("said " + word);
    }
    void scale(float s) { time().setTimeScale(s); }
    void pick(GameObject* o) { lastObject = o; }
    void fail() { throw std::runtime_error("probe failure"); }

private:
    // Publishing on awake is what lets "call ScriptProbe.add" and "#ScriptProbe" find the probe
    // without a path. In a scene without a probe, such as Empty, the same call fails for want of
    // an instance.
    void awake() override { Instance.publish(this); }
};

SceneInstance<ScriptProbe> ScriptProbe::Instance;
// The text names are what scripts write after the dot. Their order here is also the order in the
// "it has: add, say, scale, pick, fail" message, so adding or moving an entry changes an expected
// string below.
WR_DEFINE_COMPONENT(ScriptProbe, op("add", &ScriptProbe::add), op("say", &ScriptProbe::say),
                    op("scale", &ScriptProbe::scale), op("pick", &ScriptProbe::pick), op("fail", &ScriptProbe::fail))

namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        world.registerScene("Probe", [](World& w) {
            GameObject& root = w.createObject("Root");
            root.addComponent<ScriptProbe>();
            GameObject& panel = w.createObject("Panel", &root);
            // Only the leaf is switched off. Its parent Panel stays active, which lets one scene
            // serve both expect active and expect inactive.
            w.createObject("Hidden", &panel).setActive(false);
        });
        world.registerScene("Empty", [](World&) {});
        // Without this hook the test could not see dump output. Each call adds one entry, and an
        // entry may span several lines, as the tree dump does.
        runner.print = [this](const std::string& line) { printed.push_back(line); };
    }

    // The failure message, or "" when the script passed.
    std::string run(std::string_view script) {
        if (runner.runText(script, "test.wrs")) return "";
        return runner.failure()->describe();
    }

    // Must stay above runner: members are built in the order they are declared, and the runner is
    // constructed with this world.
    World world;
    ScriptRunner runner{world, 1.0 / 60};
    std::vector<std::string> printed;
};

TEST_F(ScriptRunnerTest, PassingScriptDrivesTheWorld) {
    // The call forms differ in how the target is found: by the published instance, by the path
    // Root, or by #ScriptProbe, the object that carries the instance. The last word of the pick
    // step is an argument, and its path is turned into an object pointer.
    EXPECT_EQ(run("scene Probe\n"
                  "expect scene Probe\n"
                  "call ScriptProbe.add 2\n"
                  "call Root ScriptProbe.add 3\n"
                  "call ScriptProbe.say \"hello there\"\n"
                  "expect log \"said hello there\"\n"
                  "call #ScriptProbe ScriptProbe.pick Root/Panel\n"
                  "expect active Root/Panel\n"
                  "expect inactive Root/Panel/Hidden\n"
                  "expect instance ScriptProbe\n"),
              "");
    // 2 through the instance plus 3 through the path make 5, so both calls reached the same
    // component.
    EXPECT_EQ(ScriptProbe::Instance->total, 5);
    EXPECT_EQ(ScriptProbe::Instance->lastWord, "hello there");
    EXPECT_EQ(ScriptProbe::Instance->lastObject, world.find("Root/Panel"));
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineAndWhatWasFound) {
    struct Case {
        std::string script;
        std::string expected;
    };
    // The rows run in order on one world and one runner. The row that expects Key to be absent
    // therefore stands before those that store it. Line numbers count from 1, so "fly away" after
    // the scene line is reported as test.wrs:2. Known scenes are listed as Empty, Probe although
    // Probe is registered first.
    const Case cases[] = {
        {"scene Probe\nfly away", "test.wrs:2: fly away\n  unknown command \"fly\""},
        {"scene Nowhere", "no scene named \"Nowhere\" (scenes: Empty, Probe)"},
        {"scene Probe\nexpect scene Empty", "expected scene Empty, found Probe"},
        {"scene Probe\nexpect active Root/Panel/Hidden", "expected Root/Panel/Hidden active, found it inactive"},
        {"scene Probe\nexpect active Root/Nope", "no object at \"Root/Nope\""},
        {"scene Probe\ncall ScriptProbe.jump",
         "ScriptProbe has no operation jump (it has: add, say, scale, pick, fail)"},
        {"scene Probe\ncall ScriptProbe.add", "add takes 1 argument(s), got 0"},
        {"scene Probe\ncall ScriptProbe.add \"two\"", "add: argument 1 must be int, got text \"two\""},
        {"scene Probe\ncall ScriptProbe.add 1x", "\"1x\" is not a number"},
        {"scene Empty\ncall ScriptProbe.add 1", "no instance of ScriptProbe in scene Empty"},
        {"scene Probe\ncall Nobody.add 1", "Nobody has no scene instance"},
        {"scene Probe\ncall Root/Panel ScriptProbe.add 1", "Root/Panel has no ScriptProbe component"},
        {"scene Probe\ncall ScriptProbe.fail", "the step threw: probe failure"},
        {"wait soon", "usage: wait SECONDS"},
        {"frames -1", "usage: frames N"},
        {"prefs set Key int many", "\"many\" is not a 32-bit integer"},
        {"prefs set Key str bare", "prefs set KEY str needs a \"quoted text\""},
        {"expect prefs Key == 3", "expected Key == 3, found no such key"},
        {"prefs set Key str \"3\"\nexpect prefs Key == 3", "expected Key == 3, found \"3\""},
        {"prefs set Key int 3\nexpect prefs Key missing", "expected Key missing, found 3"},
        {"expect timescale 0.5", "expected time scale 0.5, found 1"},
        {"expect instance Nobody", "Nobody has no scene instance"},
        {"scene Empty\nexpect instance ScriptProbe", "expected an instance of ScriptProbe, found none"},
        {"expect log \"never\"", "expected the log line \"never\" since the previous expect log"},
        {"expect sideways",
         "unknown expectation \"sideways\" (expectations: active, distance, facing, inactive, instance, log"},
        {"expect", "unknown expectation \"\""},
        {"expect scene", "expect scene takes 1 word after it, got 0 (usage: expect scene NAME)"},
        {"expect active Root Panel", "expect active takes 1 word after it, got 2 (usage: expect active SEL)"},
        {"expect prefs Key", "expect prefs takes at least 2 words after it, got 1"},
        {"expect prefs Key is 3", "usage: expect prefs KEY missing"},
        {"expect log said", "usage: expect log \"LINE\""},
        {"wait", "wait takes 1 word after it, got 0 (usage: wait SECONDS)"},
        {"click", "click takes 1 word after it, got 0 (usage: click SEL)"},
        {"call", "call takes at least 1 word after it, got 0"},
        {"prefs jump", "unknown prefs command \"jump\" (prefs commands: clear, delete, flush, set)"},
        {"prefs set Key float 3", "usage: prefs set KEY int N"},
        {"dump everything", "unknown dump \"everything\" (dumps: log, prefs, tree, where)"},
        {"echo \"open", "unclosed quote"},
        {"scene Probe\nexpect active #Missing", "no instance of Missing and no active object with a Missing component"},
        {"scene Probe\nexpect active #ScriptProbe/Nope", "Root has no child \"Nope\""},
    };
    // Expected texts are matched as parts, so a row may give just the piece of the message that
    // matters to it.
    for (const auto& c : cases) {
        EXPECT_THAT(run(c.script), ::testing::HasSubstr(c.expected)) << c.script;
    }
}

TEST_F(ScriptRunnerTest, ExpectLogMatchesOnlyLinesAfterThePreviousMatch) {
    // Matching "said two" moves the search start past that line. "said one" was logged earlier, so
    // no-log passes although the line is in the log.
    EXPECT_EQ(run("scene Probe\n"
                  "call ScriptProbe.say \"one\"\n"
                  "call ScriptProbe.say \"two\"\n"
                  "expect log \"said two\"\n"
                  "expect no-log \"said one\"\n"),
              "");
    // A second script on the same runner does not bring the earlier lines back into reach.
    EXPECT_THAT(run("expect log \"said one\""), ::testing::HasSubstr("expected the log line \"said one\""));
    EXPECT_THAT(run("call ScriptProbe.say \"three\"\nexpect no-log \"said three\""),
                ::testing::HasSubstr("expected no log line \"said three\", found it"));
}

TEST_F(ScriptRunnerTest, WaitRunsFramesOfTheFixedStep) {
    // 1.5 s at 60 frames a second is 90 frames, and 10 more make 100.
    EXPECT_EQ(run("wait 1.5\nframes 10"), "");
    EXPECT_EQ(world.time().frameCount(), 100);
    // Waiting counts frames and not game time, or a time scale of 0 would make it endless. The 2 s
    // add 120 frames, for 220 in all, while the game clock stays at the 100 frames' worth it had
    // before.
    EXPECT_EQ(run("scene Probe\ncall ScriptProbe.scale 0\nwait 2\nexpect timescale 0"), "");
    EXPECT_EQ(world.time().frameCount(), 220);
    EXPECT_DOUBLE_EQ(world.time().time(), 100.0 / 60);
}

TEST_F(ScriptRunnerTest, PrefsCommandsEditTheStore) {
    // Deleting Coins must leave Name in place, so that the later clear is what removes it.
    EXPECT_EQ(run("prefs set Coins int 150\n"
                  "prefs set Name str \"Zebra\"\n"
                  "expect prefs Coins == 150\n"
                  "expect prefs Name == \"Zebra\"\n"
                  "prefs delete Coins\n"
                  "expect prefs Coins missing\n"
                  "prefs flush\n"
                  "prefs clear\n"
                  "expect prefs Name missing\n"),
              "");
}

TEST_F(ScriptRunnerTest, DumpsPrintTreePrefsAndLog) {
    EXPECT_EQ(run("scene Probe\nprefs set Coins int 7\ncall ScriptProbe.say \"hi\"\ndump tree\ndump prefs\ndump log\n"
                  "dump where Root/Panel"),
              "");
    // Looked up anywhere in the output, since its index depends on how many entries the dumps
    // before it print.
    EXPECT_THAT(printed, ::testing::Contains("Root/Panel is at 0.00 0.00 0.00"));
    ASSERT_GE(printed.size(), 3u);
    // The whole tree arrives as the first single entry: root, components and the inactive mark are
    // all found in printed[0].
    EXPECT_THAT(printed[0], ::testing::HasSubstr("Root (ScriptProbe)"));
    EXPECT_THAT(printed[0], ::testing::HasSubstr("Hidden [inactive]"));
    EXPECT_THAT(printed, ::testing::Contains("Coins = 7"));
    EXPECT_THAT(printed, ::testing::Contains("log: said hi"));
}

TEST_F(ScriptRunnerTest, MissingScriptFileIsReported) {
    EXPECT_FALSE(runner.runFile("/nonexistent/script.wrs"));
    EXPECT_THAT(runner.failure()->message, ::testing::StartsWith("cannot read the script file"));
}

} // namespace
} // namespace wr
