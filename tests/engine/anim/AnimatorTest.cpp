/*
 * Checks the Animator from its parameters to the transform it moves. The tests build a controller
 * from JSON, set parameters, run a counted number of frames and look at the current state, so most
 * expected values come from frames of 1/60 s and a state length of 1 s where there is no clip. No
 * state is entered before the first frame, and changes made between frames act in the next one.
 * Later tests cover behaviours, which are called on each switch of state, and the pulse controller
 * loaded from the content folder.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/core/World.h"
#include "tests/support/Content.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using test::kFrame;

class AnimatorTest : public ::testing::Test {
protected:
    // A refused controller fails the test and prints the captured log lines, which hold the
    // reader's reason.
    std::shared_ptr<const AnimatorController> controller(const std::string& json) {
        auto c = AnimatorControllerReader::read(nlohmann::json::parse(json), "test", world.log());
        EXPECT_TRUE(c) << ::testing::PrintToString(logged.lines);
        return c;
    }
    // Returns before any frame has run, so the animator has its parameters but no current state
    // yet.
    Animator& animatorFor(const std::string& json) {
        Animator& animator = hero.addComponent<Animator>();
        animator.setController(controller(json));
        return animator;
    }
    void frames(int count) { test::runFrames(world, count, kFrame); }

    World world;
    // Created from world, so it must be declared after it.
    GameObject& hero = world.createObject("Hero");
    test::LogCapture logged{world};
};

// One parameter of each type, and a single state without transitions, so frames cannot change a
// value behind the test's back.
constexpr const char* kParameters = R"({
  "parameters": [{"name": "speed", "type": "float", "default": 0.25},
                 {"name": "lives", "type": "int", "default": 3},
                 {"name": "grounded", "type": "bool", "default": true},
                 {"name": "jump", "type": "trigger"}],
  "defaultState": "Idle", "states": [{"name": "Idle"}]})";

TEST(AnimatorHash, IsTheStableCrc32OfTheName) {
    struct Case {
        const char* name;
        int hash;
    };
    // The expected numbers are written out and not computed, so a change to the hash is noticed
    // even if names and lookups still agree with each other.
    for (Case c : {Case{"Damaged", 326473335}, Case{"Death", 646380074}, Case{"_Jump", 1520752947}, Case{"", 0}}) {
        EXPECT_EQ(Animator::stringToHash(c.name), c.hash) << c.name;
    }
    // Fails to compile unless the hash can be worked out in a constant expression.
    static_assert(Animator::stringToHash("isOpen") == 88970920, "usable in constants");
}

TEST_F(AnimatorTest, ListsItsParametersWithTheirDefaults) {
    Animator& animator = animatorFor(kParameters);
    const auto params = animator.parameters();
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0].name, "speed");
    EXPECT_EQ(params[2].nameHash, Animator::stringToHash("grounded"));
    EXPECT_FLOAT_EQ(animator.getFloat("speed"), 0.25f);
    EXPECT_EQ(animator.getInteger("lives"), 3);
    EXPECT_TRUE(animator.getBool("grounded"));
    // A trigger is read through getBool and starts out not set.
    EXPECT_FALSE(animator.getBool("jump"));
    EXPECT_TRUE(animator.hasParameter(Animator::stringToHash("jump")));
    // Names are case-sensitive, so "Jump" is another parameter than "jump".
    EXPECT_FALSE(animator.hasParameter(Animator::stringToHash("Jump")));
}

TEST_F(AnimatorTest, ParametersAreSetAndReadByNameOrByHash) {
    Animator& animator = animatorFor(kParameters);
    const int speed = Animator::stringToHash("speed");
    const int lives = Animator::stringToHash("lives");
    const int grounded = Animator::stringToHash("grounded");
    const int jump = Animator::stringToHash("jump");

    // Most values are written one way and read the other, which proves that name and hash reach
    // the same parameter.
    animator.setFloat("speed", 2.5f);
    EXPECT_FLOAT_EQ(animator.getFloat(speed), 2.5f);
    animator.setFloat(speed, 4);
    EXPECT_FLOAT_EQ(animator.getFloat("speed"), 4);
    animator.setInteger(lives, 7);
    EXPECT_EQ(animator.getInteger("lives"), 7);
    animator.setBool("grounded", false);
    EXPECT_FALSE(animator.getBool(grounded));
    animator.setTrigger(jump);
    EXPECT_TRUE(animator.getBool("jump"));
    animator.resetTrigger("jump");
    EXPECT_FALSE(animator.getBool(jump));
    EXPECT_TRUE(logged.lines.empty()) << ::testing::PrintToString(logged.lines);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOncePerParameter) {
    Animator& animator = animatorFor(kParameters);
    // Differs from the real "grounded" only in its first letter, so it is unknown.
    animator.setBool("Grounded", true);
    animator.setBool("Grounded", true);
    animator.setFloat("lives", 9);
    animator.setFloat("lives", 9);
    EXPECT_EQ(animator.getInteger("lives"), 3) << "a mistyped set changes nothing";
    EXPECT_EQ(animator.getInteger("nothing"), 0);
    // Five faulty calls leave three lines: the repeated setBool and the repeated setFloat count
    // once each, and the read of "nothing" adds the third. An unknown name is reported by its
    // hash, a mistyped one by its name.
    EXPECT_THAT(logged.lines, ElementsAre(AllOf(HasSubstr("Animator on Hero"), HasSubstr("no parameter with id")),
                                          AllOf(HasSubstr("\"lives\" is a int"), HasSubstr("set as a float")),
                                          HasSubstr("no parameter with id")));
}

// One transition from A to B with a single condition on the named parameter.
std::string oneTransition(const std::string& condition) {
    // The text is pasted between the brackets of the conditions array, so two objects joined by a
    // comma make a transition that needs both.
    return R"({"parameters": [{"name": "f", "type": "float"}, {"name": "i", "type": "int"},
                              {"name": "b", "type": "bool"}, {"name": "t", "type": "trigger"}],
              "defaultState": "A",
              "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [)" +
           condition + R"(]}]}, {"name": "B"}]})";
}

TEST_F(AnimatorTest, EachConditionKindDecidesTheTransition) {
    struct Case {
        const char* condition;
        std::function<void(Animator&)> set;
        bool taken;
    };
    // Each mode has a case that meets it and one that does not. Those for greater and less sit on
    // the threshold itself, 0.5 or 2, which must not count. The last two cases share a pair of
    // conditions, and only meeting both takes the transition.
    const Case cases[] = {
        {R"({"parameter": "f", "mode": "greater", "threshold": 0.5})", [](Animator& a) { a.setFloat("f", 0.6f); },
         true},
        {R"({"parameter": "f", "mode": "greater", "threshold": 0.5})", [](Animator& a) { a.setFloat("f", 0.5f); },
         false},
        {R"({"parameter": "f", "mode": "less", "threshold": 0.5})", [](Animator& a) { a.setFloat("f", 0.4f); }, true},
        {R"({"parameter": "f", "mode": "less", "threshold": 0.5})", [](Animator& a) { a.setFloat("f", 0.5f); }, false},
        {R"({"parameter": "i", "mode": "greater", "threshold": 2})", [](Animator& a) { a.setInteger("i", 3); }, true},
        {R"({"parameter": "i", "mode": "greater", "threshold": 2})", [](Animator& a) { a.setInteger("i", 2); }, false},
        {R"({"parameter": "i", "mode": "less", "threshold": 2})", [](Animator& a) { a.setInteger("i", 1); }, true},
        {R"({"parameter": "i", "mode": "less", "threshold": 2})", [](Animator& a) { a.setInteger("i", 2); }, false},
        {R"({"parameter": "i", "mode": "equals", "threshold": 2})", [](Animator& a) { a.setInteger("i", 2); }, true},
        {R"({"parameter": "i", "mode": "equals", "threshold": 2})", [](Animator& a) { a.setInteger("i", 3); }, false},
        {R"({"parameter": "i", "mode": "notEqual", "threshold": 2})", [](Animator& a) { a.setInteger("i", 3); }, true},
        {R"({"parameter": "i", "mode": "notEqual", "threshold": 2})", [](Animator& a) { a.setInteger("i", 2); }, false},
        {R"({"parameter": "b", "mode": "if"})", [](Animator& a) { a.setBool("b", true); }, true},
        {R"({"parameter": "b", "mode": "if"})", [](Animator& a) { a.setBool("b", false); }, false},
        {R"({"parameter": "b", "mode": "ifNot"})", [](Animator& a) { a.setBool("b", false); }, true},
        {R"({"parameter": "b", "mode": "ifNot"})", [](Animator& a) { a.setBool("b", true); }, false},
        {R"({"parameter": "t", "mode": "if"})", [](Animator& a) { a.setTrigger("t"); }, true},
        {R"({"parameter": "t", "mode": "if"})", [](Animator&) {}, false},
        {R"({"parameter": "b", "mode": "if"}, {"parameter": "i", "mode": "equals", "threshold": 1})",
         [](Animator& a) { a.setBool("b", true); }, false},
        {R"({"parameter": "b", "mode": "if"}, {"parameter": "i", "mode": "equals", "threshold": 1})",
         [](Animator& a) {
             a.setBool("b", true);
             a.setInteger("i", 1);
         },
         true},
    };
    // Set before the first state is entered, and after frames in which nothing changed:
    // a change must be seen however long the animator has been waiting.
    for (const bool waitedFirst : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.condition) + (c.taken ? " taken" : " not taken") +
                         (waitedFirst ? ", set after frames in state A" : ""));
            GameObject& object = world.createObject("Case");
            Animator& animator = object.addComponent<Animator>();
            animator.setController(controller(oneTransition(c.condition)));
            if (waitedFirst) {
                frames(3);
                // Defaults that already meet the condition leave nothing to wait for.
                if (animator.currentStateName() != "A") {
                    // An ifNot condition, for example, holds for a bool that starts out false, so
                    // the animator is already in B. Such cases are decided by the first pass
                    // alone. The object is destroyed here too, because continue skips the call at
                    // the end of the loop.
                    world.destroy(object);
                    continue;
                }
            }
            c.set(animator);
            frames(3);
            EXPECT_EQ(animator.currentStateName(), c.taken ? "B" : "A");
            world.destroy(object);
        }
}

TEST_F(AnimatorTest, AnExitTimeWaitsForTheNormalizedTime) {
    // A lasts 2 s, so its exit time of 0.75 falls at 1.5 s, which is frame 90. B has no clip and
    // lasts 1 s, so 1.5 is again 90 frames. Both waits below stop one frame short first.
    Animator& animator = animatorFor(R"({"defaultState": "A",
        "states": [{"name": "A", "clip": {"length": 2, "wrapMode": "loop"},
                    "transitions": [{"to": "B", "hasExitTime": true, "exitTime": 0.75}]},
                   {"name": "B", "transitions": [{"to": "C", "hasExitTime": true, "exitTime": 1.5}]},
                   {"name": "C"}]})");
    EXPECT_EQ(animator.currentStateHash(), 0) << "no state before the first frame";
    frames(89);
    EXPECT_EQ(animator.currentStateName(), "A");
    EXPECT_EQ(animator.currentStateHash(), Animator::stringToHash("A"));
    EXPECT_NEAR(animator.currentStateInfo().normalizedTime, 89.0 / 120, 1e-4);
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "B");
    EXPECT_EQ(animator.currentStateHash(), Animator::stringToHash("B"));
    // The new state starts at exactly 0, so the frames for B are counted afresh from the switch.
    EXPECT_EQ(animator.currentStateInfo().normalizedTime, 0);
    frames(89);
    EXPECT_EQ(animator.currentStateName(), "B") << "an exit time above 1 counts over the loops";
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "C");
}

TEST_F(AnimatorTest, AnExitTimeWithAConditionWaitsForBoth) {
    Animator& animator = animatorFor(R"({"parameters": [{"name": "go", "type": "bool"}], "defaultState": "A",
        "states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true, "exitTime": 0.5,
                                                  "conditions": [{"parameter": "go", "mode": "if"}]}]},
                   {"name": "B"}]})");
    animator.setBool("go", true);
    // The state lasts 1 s and the exit time is 0.5, so frame 30 would be the first to allow the
    // switch.
    frames(29);
    EXPECT_EQ(animator.currentStateName(), "A") << "the condition alone is not enough";
    // Cleared before frame 30, so the exit time passes while the condition does not hold.
    animator.setBool("go", false);
    frames(60);
    EXPECT_EQ(animator.currentStateName(), "A") << "past the exit time, the condition is still needed";
    animator.setBool("go", true);
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "B");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesItAndWaitsOtherwise) {
    Animator& animator =
        animatorFor(R"({"parameters": [{"name": "hit", "type": "trigger"}, {"name": "rest", "type": "bool"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "transitions": [{"to": "Hurt", "conditions": [{"parameter": "hit", "mode": "if"}]}]},
                   {"name": "Hurt", "transitions": [{"to": "Idle", "conditions": [{"parameter": "hit", "mode": "if"}]},
                                                    {"to": "Sleep", "conditions": [{"parameter": "rest", "mode": "if"}]}]},
                   {"name": "Sleep", "transitions": [{"to": "Idle", "conditions": [{"parameter": "rest", "mode": "ifNot"}]}]}]})");
    // Enters Idle, so that the frame after the trigger has only the switch to make.
    frames(1);
    animator.setTrigger("hit");
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "Hurt");
    EXPECT_FALSE(animator.getBool("hit"));
    // Hurt has a transition of its own on the same trigger, so a trigger left set would send the
    // animator back to Idle.
    frames(5);
    EXPECT_EQ(animator.currentStateName(), "Hurt") << "a consumed trigger does not fire the way back";

    animator.setBool("rest", true);
    frames(1);
    ASSERT_EQ(animator.currentStateName(), "Sleep");
    animator.setTrigger("hit");
    frames(5);
    EXPECT_TRUE(animator.getBool("hit")) << "no transition of Sleep tests it, so it waits";
    animator.setBool("rest", false);
    // Only one switch is made in this frame. Sleep gives way to Idle, and although the waiting
    // trigger already meets Idle's condition, Hurt is entered a frame later.
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "Hurt") << "the waiting trigger fires once a state tests it";
    // Set and reset with no frame between them, so no transition sees the trigger.
    animator.setTrigger("hit");
    animator.resetTrigger("hit");
    frames(2);
    EXPECT_EQ(animator.currentStateName(), "Hurt");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayBarTheirOwnState) {
    Animator& animator =
        animatorFor(R"({"parameters": [{"name": "dead", "type": "bool"}, {"name": "walk", "type": "bool"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "transitions": [{"to": "Walk", "conditions": [{"parameter": "walk", "mode": "if"}]}]},
                   {"name": "Walk"}, {"name": "Death"}],
        "anyStateTransitions": [{"to": "Death", "canTransitionToSelf": false,
                                 "conditions": [{"parameter": "dead", "mode": "if"}]}]})");
    // Both conditions hold from the start. If Idle's own transition were tried first, the animator
    // would be in Walk after the frame.
    animator.setBool("walk", true);
    animator.setBool("dead", true);
    // One frame is enough to enter the default state and leave it again.
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "Death");
    frames(30);
    // Death lasts 1 s, so 30 frames give 0.5. The parameter "dead" is still true all this time,
    // and without canTransitionToSelf being false the time could start over.
    EXPECT_NEAR(animator.currentStateInfo().normalizedTime, 0.5f, 1e-4)
        << "not restarted by its own any-state transition";
}

TEST_F(AnimatorTest, TheStateInfoNamesTheStateAndItsTime) {
    // The default state of the controller names a machine, so the first state entered is that
    // machine's own default, Trot.
    Animator& animator = animatorFor(R"({"defaultState": "Move",
        "subStateMachines": [{"name": "Move", "defaultState": "Trot",
                              "states": [{"name": "Trot", "speed": 2, "clip": {"length": 4, "wrapMode": "loop"}}]}],
        "states": [{"name": "Rest"}]})");
    EXPECT_EQ(animator.currentStateInfo().nameHash, 0) << "nothing before the first update";
    frames(60);
    const AnimatorStateInfo info = animator.currentStateInfo();
    EXPECT_EQ(animator.currentStateName(), "Trot");
    // A state answers to its bare name, its path from the root and its path with the "Base Layer."
    // prefix.
    EXPECT_TRUE(info.isName("Trot"));
    EXPECT_TRUE(info.isName("Move.Trot"));
    EXPECT_TRUE(info.isName("Base Layer.Move.Trot"));
    EXPECT_FALSE(info.isName("Rest"));
    EXPECT_EQ(info.fullPathHash, Animator::stringToHash("Base Layer.Move.Trot"));
    EXPECT_FLOAT_EQ(info.length, 4);
    EXPECT_TRUE(info.loop);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4) << "1 s at state speed 2 over a 4 s clip";
    // The length is that of the clip and is not divided by the state's speed of 2. Rest has no
    // clip and so lasts 1 s.
    EXPECT_FLOAT_EQ(animator.stateLength("Move.Trot"), 4);
    EXPECT_FLOAT_EQ(animator.stateLength("Rest"), 1);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtTheNextUpdate) {
    Animator& animator = animatorFor(R"({"defaultState": "A",
        "states": [{"name": "A"}, {"name": "B", "clip": {"length": 2}}]})");
    frames(1);
    animator.play("B", 0.5f);
    // play() only notes the request; the current state does not change until a frame runs.
    EXPECT_EQ(animator.currentStateName(), "A");
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "B");
    // The frame that makes the jump also advances the state, by 1/60 s of a 2 s clip, which is
    // 1/120.
    EXPECT_NEAR(animator.currentStateInfo().normalizedTime, 0.5f + 1.0f / 120, 1e-4);
    animator.play("Nowhere");
    EXPECT_THAT(logged.lines, ElementsAre(HasSubstr("no state \"Nowhere\" to play")));
}

TEST_F(AnimatorTest, TimeFollowsTheUpdateMode) {
    struct Case {
        AnimatorUpdateMode mode;
        float timeScale;
        float expected;
    };
    // The state lasts 1 s and 30 frames are half a second, so full speed gives 0.5 and a time
    // scale of 0.5 gives 0.25. With a scale of 0 only the unscaled mode moves on.
    for (Case c : {Case{AnimatorUpdateMode::Normal, 0, 0}, Case{AnimatorUpdateMode::Normal, 0.5f, 0.25f},
                   Case{AnimatorUpdateMode::UnscaledTime, 0, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.timeScale));
        GameObject& object = world.createObject("Case");
        Animator& animator = object.addComponent<Animator>();
        animator.updateMode = c.mode;
        animator.setController(controller(R"({"defaultState": "A", "states": [{"name": "A"}]})"));
        world.time().setTimeScale(c.timeScale);
        frames(30);
        EXPECT_NEAR(animator.currentStateInfo().normalizedTime, c.expected, 1e-4);
        world.destroy(object);
        // The time scale belongs to the world, which the cases share, so it is put back for the
        // next one.
        world.time().setTimeScale(1);
        frames(1);
    }
}

TEST_F(AnimatorTest, DisablingStartsItOverFromTheDefaultStateWithItsParametersKept) {
    Animator& animator = animatorFor(R"({"parameters": [{"name": "open", "type": "bool"}], "defaultState": "Closed",
        "states": [{"name": "Closed", "transitions": [{"to": "Open", "conditions": [{"parameter": "open", "mode": "if"}]}]},
                   {"name": "Open"}]})");
    animator.setBool("open", true);
    frames(10);
    EXPECT_EQ(animator.currentStateName(), "Open");
    hero.setActive(false);
    hero.setActive(true);
    // Enabling again does not enter a state by itself; the name stays empty until the next frame,
    // as it was before the first.
    EXPECT_EQ(animator.currentStateName(), "");
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "Open") << "entered Closed, then took the transition again";
    EXPECT_TRUE(animator.getBool("open"));
}

// Writes each call it gets into a list shared with other recorders, so the order between several
// behaviours can be checked. It also keeps the state info of the last enter and exit.
class Recorder final : public StateMachineBehaviour {
public:
    // The list is held by reference and must still exist whenever the behaviour is called.
    Recorder(std::string label, std::vector<std::string>& calls) : label_(std::move(label)), calls_(calls) {}

    void onStateEnter(Animator&, const AnimatorStateInfo& state) override {
        calls_.push_back("enter " + label_);
        entered = state;
    }
    void onStateExit(Animator&, const AnimatorStateInfo& state) override {
        calls_.push_back("exit " + label_);
        exited = state;
    }
    void onStateMachineEnter(Animator&, int) override { calls_.push_back("enter machine " + label_); }
    void onStateMachineExit(Animator&, int) override { calls_.push_back("exit machine " + label_); }

    AnimatorStateInfo entered;
    AnimatorStateInfo exited;

private:
    std::string label_;
    std::vector<std::string>& calls_;
};

// The bool "slip" leads from Idle into the machine and, once false, from Land back to Idle; the
// trigger "next" moves from Fall to Land inside it. Even there the target is written as a path
// from the root, "Slip.Land".
constexpr const char* kSlipping =
    R"({"parameters": [{"name": "slip", "type": "bool"}, {"name": "next", "type": "trigger"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "transitions": [{"to": "Slip", "conditions": [{"parameter": "slip", "mode": "if"}]}]}],
    "subStateMachines": [{"name": "Slip", "defaultState": "Fall",
        "states": [{"name": "Fall", "transitions": [{"to": "Slip.Land", "conditions": [{"parameter": "next", "mode": "if"}]}]},
                   {"name": "Land", "transitions": [{"to": "Idle", "conditions": [{"parameter": "slip", "mode": "ifNot"}]}]}]}]})";

TEST_F(AnimatorTest, BehavioursHearEveryExitBeforeAnyEnter) {
    std::vector<std::string> calls;
    Animator& animator = hero.addComponent<Animator>();
    // Behaviours are added before there is a controller, so their states are matched by path
    // later. The first argument is that path, and the rest go to the Recorder's constructor.
    auto& idle = animator.addBehaviour<Recorder>("Idle", "Idle", calls);
    // This path names a machine, so the recorder hears the machine calls and not those of the
    // states inside.
    animator.addBehaviour<Recorder>("Slip", "Slip", calls);
    auto& fall = animator.addBehaviour<Recorder>("Slip.Fall", "Fall", calls);
    animator.addBehaviour<Recorder>("Slip.Land", "Land", calls);
    animator.setController(controller(kSlipping));

    frames(1);
    EXPECT_THAT(calls, ElementsAre("enter Idle"));
    EXPECT_TRUE(idle.entered.isName("Idle"));
    EXPECT_EQ(idle.entered.normalizedTime, 0);

    calls.clear();
    // With the frame before and the one after, Idle runs for 30 frames of its one second, so it is
    // left at a normalized time of 0.5.
    frames(28);
    animator.setBool("slip", true);
    frames(1);
    // Going in, the machine is entered before the state inside it; on the way out the state is
    // left first and then the machine.
    EXPECT_THAT(calls, ElementsAre("exit Idle", "enter machine Slip", "enter Fall"));
    EXPECT_NEAR(idle.exited.normalizedTime, 0.5f, 1e-4);
    EXPECT_TRUE(fall.entered.isName("Slip.Fall"));

    calls.clear();
    animator.setTrigger("next");
    frames(1);
    EXPECT_THAT(calls, ElementsAre("exit Fall", "enter Land")) << "moving inside a machine does not leave it";

    calls.clear();
    animator.setBool("slip", false);
    frames(1);
    EXPECT_THAT(calls, ElementsAre("exit Land", "exit machine Slip", "enter Idle"));
}

TEST_F(AnimatorTest, AFaultyBehaviourIsLoggedAndTheOthersStillRun) {
    struct Throws final : StateMachineBehaviour {
        // Stands for a behaviour with a fault: the exception must be caught and logged, and must
        // not end the frame.
        void onStateEnter(Animator&, const AnimatorStateInfo&) override { throw std::runtime_error("no body"); }
    };
    std::vector<std::string> calls;
    Animator& animator = hero.addComponent<Animator>();
    animator.addBehaviour<Throws>("Idle");
    // Added to the same state after the throwing one, so it is called only if the animator carries
    // on past the exception.
    animator.addBehaviour<Recorder>("Idle", "Idle", calls);
    animator.addBehaviour<Recorder>("Walk", "Walk", calls);
    animator.setController(controller(kSlipping));
    frames(1);
    EXPECT_THAT(calls, ElementsAre("enter Idle"));
    // The unmatched "Walk" is reported first, which shows that paths are matched before a state is
    // entered and its behaviours are called.
    EXPECT_THAT(logged.lines, ElementsAre(HasSubstr("no state or sub-state machine \"Walk\""),
                                          AllOf(HasSubstr("onStateEnter"), HasSubstr("\"Idle\""), HasSubstr("Hero"),
                                                HasSubstr("no body"))));
    // A behaviour that threw stays attached.
    EXPECT_NE(animator.getBehaviour<Throws>(), nullptr);
}

TEST_F(AnimatorTest, ABehaviourThatSwapsTheControllerEndsTheSwitch) {
    struct Swapper final : StateMachineBehaviour {
        std::shared_ptr<const AnimatorController> next;
        // Replaces the controller in the middle of a switch, when Idle is being left and Slip has
        // not been entered. What remains of the switch refers to the old controller and must be
        // dropped.
        void onStateExit(Animator& animator, const AnimatorStateInfo&) override { animator.setController(next); }
    };
    std::vector<std::string> calls;
    Animator& animator = hero.addComponent<Animator>();
    animator.addBehaviour<Swapper>("Idle").next =
        controller(R"({"defaultState": "Other", "states": [{"name": "Other"}]})");
    animator.addBehaviour<Recorder>("Slip", "Slip", calls);
    animator.setController(controller(kSlipping));
    frames(1);
    animator.setBool("slip", true);
    frames(1);
    // The recorder on Slip would have written an entry if the old switch had gone on.
    EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);
    // The new controller enters its default state in the frame after the swap.
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "Other");
}

TEST_F(AnimatorTest, ItsStateClipDrivesTheTransform) {
    Animator& animator = animatorFor(R"({"defaultState": "Bob",
        "states": [{"name": "Bob", "clip": {"length": 1, "wrapMode": "pingPong",
            "curves": [{"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}}]})");
    animator.speed = 0.5f;
    // 60 frames at half speed are 0.5 s of the clip, halfway from y 0 to y 2.
    frames(60);
    EXPECT_TRUE(approxEqual(hero.transform().localPosition(), {0, 1, 0}));
    // 150 frames in all make 1.25 s of the clip. A pingPong clip of 1 s turns round at its end, so
    // that is read at 0.75 and gives y 1.5.
    frames(90);
    EXPECT_TRUE(approxEqual(hero.transform().localPosition(), {0, 1.5f, 0}))
        << "2.5 s at half speed is on the way back";
}

// Uses a world with the test content, because ScaleUpDown is loaded by name and not written out in
// the test.
class ScaleUpDownTest : public ::testing::Test {
protected:
    World world{test::withContent()};
    GameObject& control = world.createObject("JumpButton");
};

TEST_F(ScaleUpDownTest, PulsesTheScaleOfAHighlightedControlEverySecond) {
    Animator& animator = control.addComponent<Animator>();
    ASSERT_TRUE(animator.loadController("ScaleUpDown"));
    struct Step {
        int frames;
        float scale;
    };
    // The steps add up to 0.25, 0.5, 1, 1.5 and 1.75 s. The scale is at its peak of 1.2 halfway
    // through each second and back at 1 on the full second.
    for (Step s : {Step{15, 1.1f}, Step{15, 1.2f}, Step{30, 1.0f}, Step{30, 1.2f}, Step{15, 1.1f}}) {
        test::runFrames(world, s.frames, kFrame);
        EXPECT_NEAR(control.transform().localScale().x, s.scale, 1e-4);
        // Compared exactly, since all three axes must grow by the same amount.
        EXPECT_EQ(control.transform().localScale().x, control.transform().localScale().y);
        EXPECT_EQ(control.transform().localScale().x, control.transform().localScale().z);
    }
    EXPECT_TRUE(animator.currentStateInfo().loop);
    // The 105 frames make 1.75 s of a clip of 1 s; the normalized time goes on counting over the
    // loops and does not return to 0.
    EXPECT_NEAR(animator.currentStateInfo().normalizedTime, 1.75f, 1e-4);
}

TEST_F(ScaleUpDownTest, HoldsStillWhileTheGameIsFrozen) {
    control.addComponent<Animator>().loadController("ScaleUpDown");
    // Stops in the middle of the rise, at a scale of about 1.1, where any time that still passed
    // would change it.
    test::runFrames(world, 15, kFrame);
    world.time().setTimeScale(0);
    const Vec3 held = control.transform().localScale();
    test::runFrames(world, 30, kFrame);
    EXPECT_EQ(control.transform().localScale(), held);
}

} // namespace
} // namespace wr
