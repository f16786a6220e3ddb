/*
 * Compares the animals' animator graph, with and without a jump, against one written out by hand,
 * then drives animators through it. For the comparison both sides become lists of text lines
 * matched in order, so the order of parameters, states and transitions counts as much as their
 * content. The later tests take the graph as given: they set parameters on an animator, run frames
 * of the world and read back the name of the current state.
 */
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "kit/animal/AnimalTemplates.h"
#include "tests/support/Content.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Writes the destination first, then the conditions in their stored order, then exit time and
// blending. Destination and parameters are indices into the controller, so the transition has to
// come from that same controller. A transition to Eat whose one condition is Action equal to 1
// reads "Eat if Action = 1".
std::string describe(const AnimatorController& c, const AnimatorTransition& t) {
    std::string text = c.states[t.destination].name;
    for (const AnimatorCondition& condition : t.conditions) {
        const std::string& p = c.parameters[condition.parameter].name;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            text += " if " + p;
            break;
        case AnimatorConditionMode::IfNot:
            text += " if not " + p;
            break;
        case AnimatorConditionMode::Equals:
            text += fmt::format(" if {} = {}", p, condition.threshold);
            break;
        // No expected line contains "compared", so a condition of another mode shows up as a
        // difference instead of being dropped.
        default:
            text += " if " + p + " compared";
            break;
        }
    }
    if (t.hasExitTime) text += fmt::format(" after {} of a play", t.exitTime);
    // The expected lines have no "blended" either: a transition with a duration other than 0 fails
    // the graph test.
    if (t.duration != 0) text += " blended";
    return text;
}

// The whole graph as lines, so a difference shows as the line that differs.
std::vector<std::string> describe(const AnimatorController& c) {
    std::vector<std::string> lines;
    for (const AnimatorParameter& p : c.parameters)
        lines.push_back(fmt::format("parameter {} {}", p.name, parameterTypeName(p.type)));
    lines.push_back("starts in " + c.states[c.defaultState()].name);
    for (const AnimatorState& s : c.states) {
        // The suffix appears for a speed other than 1 or an attached clip. The expected state
        // lines lack it, which pins the states down as bare ones that carry neither.
        lines.push_back(fmt::format("state {}{}", s.fullPath, s.speed != 1 || s.clip ? " (with speed or clip)" : ""));
        for (const AnimatorTransition& t : s.transitions) lines.push_back(s.name + " -> " + describe(c, t));
    }
    for (const AnimatorTransition& t : c.anyStateTransitions)
        lines.push_back("any -> " + describe(c, t) + (t.canTransitionToSelf ? "" : ", not to itself"));
    return lines;
}

// The lines must be pushed in the order in which describe walks a controller: parameters, the
// default state, the states with their own transitions below them, and the any-state transitions
// last.
std::vector<std::string> expectedGraph(bool canJump) {
    std::vector<std::string> lines = {"parameter Walk bool",  "parameter Speed float", "parameter Attack1 trigger",
                                      "parameter Action int", "parameter Death bool",  "parameter Damaged trigger"};
    if (canJump) lines.push_back("parameter _Jump bool");
    lines.push_back("starts in Idle");
    // Idle and Locomotion share these exits. The call comes after the line for Walk, so the
    // walking transition has to stand first in both states.
    auto leaveGround = [&](const std::string& from) {
        lines.push_back(from + " -> Attack if Attack1");
        lines.push_back(from + " -> Eat if Action = 1");
        lines.push_back(from + " -> Drink if Action = 2");
        lines.push_back(from + " -> Swim if Action = 3");
        if (canJump) lines.push_back(from + " -> Jump if _Jump");
    };
    lines.push_back("state Base Layer.Idle");
    lines.push_back("Idle -> Locomotion if Walk");
    leaveGround("Idle");
    lines.push_back("state Base Layer.Locomotion");
    lines.push_back("Locomotion -> Idle if not Walk");
    leaveGround("Locomotion");
    lines.push_back("state Base Layer.Attack");
    lines.push_back("Attack -> Idle after 1 of a play");
    // The three actions leave on Action = 0 alone. Walk is not among their exits, which is what
    // keeps a drinking animal in place in the next test.
    for (const char* action : {"Eat", "Drink", "Swim"}) {
        lines.push_back(std::string("state Base Layer.") + action);
        lines.push_back(std::string(action) + " -> Idle if Action = 0");
    }
    lines.push_back("state Base Layer.Damaged");
    lines.push_back("Damaged -> Idle after 1 of a play");
    lines.push_back("state Base Layer.Death");
    if (canJump) {
        lines.push_back("state Base Layer.Jump");
        lines.push_back("Jump -> Idle if not _Jump");
    }
    // Death is expected ahead of Damaged, and the list is compared in order, so swapping the two
    // in the controller fails here.
    lines.push_back("any -> Death if Death, not to itself");
    lines.push_back("any -> Damaged if Damaged");
    return lines;
}

TEST(AnimalAnimatorGraph, ThePackagedControllersHoldTheAnimalsStatesTransitionsAndParameters) {
    for (bool canJump : {false, true}) {
        SCOPED_TRACE(canJump ? "with jump" : "without jump");
        // A new world for each variant, with the capture attached before the controller is asked
        // for, so that messages from reading it are caught too.
        World world{test::withContent()};
        test::LogCapture log(world);
        const auto controller = animalAnimatorController(world, canJump);
        ASSERT_NE(controller, nullptr);
        EXPECT_THAT(describe(*controller), ElementsAreArray(expectedGraph(canJump)));
        EXPECT_EQ(animalAnimatorController(world, canJump), controller) << "read once and shared by the world";
        EXPECT_THAT(log.lines, IsEmpty());
    }
}

// Parameters set on a bare animator, one step after another, and the state each leads to.
TEST(AnimalAnimatorGraph, ParametersLeadFromStateToState) {
    struct Step {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state;
    };
    // The steps build on one another: state and parameters carry over from one to the next. Walk
    // is still true while the animal drinks, and it is cleared before Action returns to 0, which
    // is why "done drinking" ends in Idle and not in Locomotion. A step put in the middle can
    // change the result of those after it.
    const Step steps[] = {
        {"at rest", [](Animator&) {}, "Idle"},
        {"walking", [](Animator& a) { a.setBool("Walk", true); }, "Locomotion"},
        {"drinking on the way", [](Animator& a) { a.setInteger("Action", 2); }, "Drink"},
        {"an action is not left for walking", [](Animator&) {}, "Drink"},
        {"stopping", [](Animator& a) { a.setBool("Walk", false); }, "Drink"},
        {"done drinking", [](Animator& a) { a.setInteger("Action", 0); }, "Idle"},
        {"an attack", [](Animator& a) { a.setTrigger("Attack1"); }, "Attack"},
        {"a jump needs a jumping animal", [](Animator& a) { a.setBool("_Jump", true); }, "Attack"},
        {"a hit from anywhere", [](Animator& a) { a.setTrigger("Damaged"); }, "Damaged"},
        {"death wins over a hit of the same frame",
         [](Animator& a) {
             // Both are set before a frame runs, so the animator sees them together and has to
             // choose.
             a.setTrigger("Damaged");
             a.setBool("Death", true);
         },
         "Death"},
        {"and a later hit does not end it", [](Animator& a) { a.setTrigger("Damaged"); }, "Death"},
    };
    World world{test::withContent()};
    GameObject& o = world.createObject("Zebra");
    auto& animator = o.addComponent<Animator>();
    animator.setController(animalAnimatorController(world, false));
    for (const Step& step : steps) {
        step.set(animator);
        // The state is read after three frames, so it is the one the graph has settled in by then,
        // not the first one entered.
        test::runFrames(world, 3);
        EXPECT_EQ(animator.currentStateName(), step.state) << step.what;
    }
}

TEST(AnimalAnimatorGraph, PlayedStatesReturnToIdleOnceOver) {
    World world{test::withContent()};
    auto& animator = world.createObject("Horse").addComponent<Animator>();
    animator.setController(animalAnimatorController(world, true));
    // The second pass relies on the first having ended in Idle, since both triggers are fired from
    // there.
    for (const char* trigger : {"Attack1", "Damaged"}) {
        SCOPED_TRACE(trigger);
        animator.setTrigger(trigger);
        test::runFrames(world, 2);
        // Checked before the wait: if the trigger had done nothing, the animator would still be in
        // Idle and the wait below would succeed at once.
        EXPECT_NE(animator.currentStateName(), "Idle");
        EXPECT_TRUE(test::runUntil(
            world, [&] { return animator.currentStateName() == "Idle"; }, 2));
    }
    animator.setBool("_Jump", true);
    test::runFrames(world, 2);
    EXPECT_EQ(animator.currentStateName(), "Jump");
    // Jump has no exit time and its one way back is _Jump turning false, so it has to outlast
    // these 120 frames, unlike Attack and Damaged, which end after one play.
    test::runFrames(world, 120);
    EXPECT_EQ(animator.currentStateName(), "Jump") << "held for as long as the animal is in the air";
    animator.setBool("_Jump", false);
    test::runFrames(world, 2);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

} // namespace
} // namespace wr
