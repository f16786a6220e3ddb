/*
 * Checks the reader that turns JSON into an AnimatorController. One test reads a controller that
 * uses nested machines, all four parameter types and both kinds of transition, then follows the
 * names in the JSON to the indices and hashes in the result. The other feeds it valid JSON that is
 * not a valid controller, and expects no result and a single log line that gives the place of the
 * fault.
 */
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace wr {
namespace {

class AnimatorControllerReaderTest : public ::testing::Test {
protected:
    // Gives null when the reader refuses the controller. The text must be well-formed JSON, since
    // parse() throws otherwise and the reader is never reached. The name "anim/Test" returns in
    // the log lines checked below.
    std::shared_ptr<const AnimatorController> read(const std::string& text) {
        return AnimatorControllerReader::read(nlohmann::json::parse(text), "anim/Test", log);
    }

    Log log;
    // Built from log, so it must be declared after it.
    test::LogCapture logged{log};
};

// Machines are nested two deep here: Slip lies in the root and Deep lies in Slip. A machine names
// its default state from inside itself ("Fall"), while a transition gives the path from the root
// ("Slip.Land"). One transition leads to a machine and not to a state, which the test below
// follows to Fall.
constexpr const char* kRider = R"({
  "parameters": [{"name": "speed", "type": "float", "default": 0.5},
                 {"name": "lives", "type": "int", "default": 3},
                 {"name": "slipping", "type": "bool", "default": true},
                 {"name": "jump", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 2, "wrapMode": "loop"},
     "transitions": [{"to": "Slip", "conditions": [{"parameter": "slipping", "mode": "if"}]},
                     {"to": "Slip.Land", "hasExitTime": true, "exitTime": 0.5, "duration": 0.25}]},
    {"name": "Run", "speed": 2}
  ],
  "subStateMachines": [
    {"name": "Slip", "defaultState": "Fall",
     "states": [{"name": "Fall"}, {"name": "Land"}],
     "subStateMachines": [{"name": "Deep", "defaultState": "Sink", "states": [{"name": "Sink"}]}]}
  ],
  "anyStateTransitions": [{"to": "Run", "canTransitionToSelf": false,
                           "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 1}]}]
})";

TEST_F(AnimatorControllerReaderTest, ReadsParametersStatesMachinesAndTransitions) {
    const auto controller = read(kRider);
    // The log lines are printed on failure because they hold the reader's reason; the pointer is
    // dereferenced from here on.
    ASSERT_TRUE(controller) << ::testing::PrintToString(logged.lines);
    EXPECT_TRUE(logged.lines.empty());

    ASSERT_EQ(controller->parameters.size(), 4u);
    EXPECT_EQ(controller->parameters[0].type, AnimatorParameterType::Float);
    EXPECT_FLOAT_EQ(controller->parameters[0].defaultFloat, 0.5f);
    EXPECT_EQ(controller->parameters[1].defaultInt, 3);
    EXPECT_TRUE(controller->parameters[2].defaultBool);
    EXPECT_EQ(controller->parameters[3].type, AnimatorParameterType::Trigger);
    // The hash is kept beside the name, so a parameter can be matched by hash without hashing its
    // name again.
    EXPECT_EQ(controller->parameters[3].nameHash, animatorHash("jump"));

    // The "Base Layer." prefix is optional in a lookup: Slip.Fall is found without it and
    // Slip.Land with it.
    const auto idle = controller->stateIndex("Idle");
    const auto fall = controller->stateIndex("Slip.Fall");
    const auto land = controller->stateIndex("Base Layer.Slip.Land");
    const auto run = controller->stateIndex("Run");
    // Each lookup is checked before its result is dereferenced as an index into states.
    ASSERT_TRUE(idle && fall && land && run && controller->stateIndex("Slip.Deep.Sink"));
    EXPECT_EQ(controller->defaultState(), *idle);
    EXPECT_FALSE(controller->stateIndex("Fall")) << "states are found by their path, not their bare name";

    const AnimatorState& fallState = controller->states[*fall];
    EXPECT_EQ(fallState.name, "Fall");
    EXPECT_EQ(fallState.fullPath, "Base Layer.Slip.Fall");
    // A state has two hashes: one of its bare name, which states in different machines may share,
    // and one of its full path with the "Base Layer." prefix.
    EXPECT_EQ(fallState.nameHash, animatorHash("Fall"));
    EXPECT_EQ(fallState.fullPathHash, animatorHash("Base Layer.Slip.Fall"));
    EXPECT_FLOAT_EQ(fallState.length(), 1) << "a state without a clip lasts a second";
    EXPECT_FLOAT_EQ(controller->states[*idle].length(), 2);
    // Whether a state loops follows from the wrap mode of its clip.
    EXPECT_TRUE(controller->states[*idle].loops());
    EXPECT_FLOAT_EQ(controller->states[*run].speed, 2);

    const auto slip = controller->machineIndex("Slip");
    const auto deep = controller->machineIndex("Slip.Deep");
    ASSERT_TRUE(slip && deep);
    // The JSON says "Fall" relative to Slip, but the stored value is an index into the
    // controller's one list of states, so it equals the index found by path.
    EXPECT_EQ(controller->machines[*slip].defaultState, *fall);
    // The machines come innermost first and end with the root, which is machine 0: for
    // Slip.Deep.Sink that is Deep, Slip, root. Code that walks this list outwards depends on the
    // order.
    EXPECT_EQ(controller->machinesOf(*controller->stateIndex("Slip.Deep.Sink")),
              (std::vector<std::size_t>{*deep, *slip, 0}));

    const auto& transitions = controller->states[*idle].transitions;
    ASSERT_EQ(transitions.size(), 2u);
    EXPECT_EQ(transitions[0].destination, *fall) << "a transition to a machine enters its default state";
    EXPECT_EQ(transitions[0].conditions[0].mode, AnimatorConditionMode::If);
    // The condition stores the position of "slipping" in the parameter list, counted from 0, and
    // not its name. The order of the parameters therefore matters once a controller is read.
    EXPECT_EQ(transitions[0].conditions[0].parameter, 2u);
    // The second entry in the JSON stays second in the list, so the order in which transitions are
    // written is kept.
    EXPECT_EQ(transitions[1].destination, *land);
    EXPECT_TRUE(transitions[1].hasExitTime);
    EXPECT_FLOAT_EQ(transitions[1].exitTime, 0.5f);
    EXPECT_FLOAT_EQ(transitions[1].duration, 0.25f);

    ASSERT_EQ(controller->anyStateTransitions.size(), 1u);
    // Any-state transitions are held by the controller and not by a state, so they are looked up
    // apart from the states' own lists.
    EXPECT_FALSE(controller->anyStateTransitions[0].canTransitionToSelf);
    EXPECT_EQ(controller->anyStateTransitions[0].conditions[0].mode, AnimatorConditionMode::Greater);
    EXPECT_FLOAT_EQ(controller->anyStateTransitions[0].conditions[0].threshold, 1);
}

TEST_F(AnimatorControllerReaderTest, AFaultyControllerIsLoggedOnceWithWhereAndNotLoaded) {
    // The name labels the case in a failure, json is the faulty controller and problem is the part
    // of the log line that must appear.
    struct Case {
        const char* name;
        const char* json;
        const char* problem;
    };
    // Nearly every case has one fault in an otherwise complete controller, so that no other check
    // can answer first. Places count from 0: the second of two states named "A" is reported at
    // states[1]. Numbers outside their type are refused and not cut down to fit: -1e39 is past the
    // largest float, about 3.4e38 in size. A condition mode must also suit its parameter's type,
    // so "greater" is refused for a bool and "equals" for a float.
    const Case cases[] = {
        {"not an object", R"([1, 2])", "not an animator controller"},
        {"a localization table", R"({"items": [{"key": "a", "value": "b"}]})", "states: missing"},
        {"no default state", R"({"states": [{"name": "A"}]})", "defaultState: missing"},
        {"unknown default state", R"({"defaultState": "B", "states": [{"name": "A"}]})",
         "defaultState: unknown state \"B\""},
        {"no default in a sub-machine",
         R"({"defaultState": "A", "states": [{"name": "A"}], "subStateMachines": [{"name": "S", "states": [{"name": "B"}]}]})",
         "subStateMachines[0].defaultState: missing"},
        {"a wrong type", R"({"defaultState": "A", "states": [{"name": "A", "speed": "fast"}]})",
         "states[0].speed: expected a number"},
        {"a name that is not text", R"({"defaultState": "A", "states": [{"name": 7}]})",
         "states[0].name: expected a string"},
        {"a state named twice", R"({"defaultState": "A", "states": [{"name": "A"}, {"name": "A"}]})",
         "states[1].name: \"A\" is used twice"},
        {"a dotted state name", R"({"defaultState": "A", "states": [{"name": "A.B"}]})",
         "states[0].name: \"A.B\" is not a usable name"},
        {"unknown state in a transition",
         R"({"defaultState": "A", "states": [{"name": "A", "transitions": [{"to": "Nowhere", "hasExitTime": true}]}]})",
         "states[0].transitions[0].to: unknown state \"Nowhere\""},
        {"a bare name for a nested state",
         R"({"defaultState": "A", "states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}],
             "subStateMachines": [{"name": "S", "defaultState": "B", "states": [{"name": "B"}]}]})",
         "states[0].transitions[0].to: unknown state \"B\""},
        {"unknown parameter in a condition",
         R"({"defaultState": "A", "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "x", "mode": "if"}]}]}]})",
         "states[0].transitions[0].conditions[0].parameter: unknown parameter \"x\""},
        {"a comparison of a bool",
         R"({"parameters": [{"name": "b", "type": "bool"}], "defaultState": "A",
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "b", "mode": "greater", "threshold": 1}]}]}]})",
         "\"greater\" does not apply to the bool parameter \"b\""},
        {"equality of a float",
         R"({"parameters": [{"name": "f", "type": "float"}], "defaultState": "A",
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "equals", "threshold": 1}]}]}]})",
         "\"equals\" does not apply to the float parameter \"f\""},
        {"a comparison without a threshold",
         R"({"parameters": [{"name": "i", "type": "int"}], "defaultState": "A",
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "i", "mode": "less"}]}]}]})",
         "conditions[0].threshold: missing"},
        {"an unknown condition mode",
         R"({"parameters": [{"name": "i", "type": "int"}], "defaultState": "A",
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "i", "mode": "atLeast", "threshold": 1}]}]}]})",
         "conditions[0].mode: unknown mode \"atLeast\""},
        {"a transition that is always ready",
         R"({"defaultState": "A", "states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "states[0].transitions[0]: a transition needs a condition or an exit time"},
        {"an unknown parameter type",
         R"({"parameters": [{"name": "p", "type": "vector"}], "defaultState": "A", "states": [{"name": "A"}]})",
         "parameters[0].type: unknown parameter type \"vector\""},
        {"a parameter named twice",
         R"({"parameters": [{"name": "p", "type": "int"}, {"name": "p", "type": "bool"}], "defaultState": "A", "states": [{"name": "A"}]})",
         "parameters[1].name: parameter name \"p\" is empty or used twice"},
        {"a fractional int default",
         R"({"parameters": [{"name": "p", "type": "int", "default": 1.5}], "defaultState": "A", "states": [{"name": "A"}]})",
         "parameters[0].default: an int parameter needs a whole number"},
        {"an int default past an int",
         R"({"parameters": [{"name": "p", "type": "int", "default": 1.2e47}], "defaultState": "A", "states": [{"name": "A"}]})",
         "parameters[0].default: 1.2e+47 is out of range"},
        {"a float default past a float",
         R"({"parameters": [{"name": "p", "type": "float", "default": 1e300}], "defaultState": "A", "states": [{"name": "A"}]})",
         "parameters[0].default: 1e+300 is out of range"},
        {"a threshold past a float",
         R"({"parameters": [{"name": "i", "type": "int"}], "defaultState": "A",
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "i", "mode": "less", "threshold": -1e39}]}]}]})",
         "conditions[0].threshold: -1e+39 is out of range"},
        {"a bool default that is a number",
         R"({"parameters": [{"name": "p", "type": "bool", "default": 1}], "defaultState": "A", "states": [{"name": "A"}]})",
         "parameters[0].default: expected true or false"},
        {"a faulty clip", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"length": -1}}]})",
         "states[0].clip.length: must be more than 0 seconds"},
        {"an any-state transition to nowhere",
         R"({"defaultState": "A", "states": [{"name": "A"}], "anyStateTransitions": [{"to": "Z", "hasExitTime": true}]})",
         "anyStateTransitions[0].to: unknown state \"Z\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is shared by all cases, so it is emptied for each to count only its own
        // lines.
        logged.clear();
        EXPECT_FALSE(read(c.json));
        // ElementsAre with one matcher demands exactly one line. A reader that reported a fault
        // twice, or went on and reported what followed from it, would fail here even with the
        // right text in the first line.
        EXPECT_THAT(logged.lines, ::testing::ElementsAre(::testing::AllOf(
                                      ::testing::StartsWith("Animator controller anim/Test not loaded: "),
                                      ::testing::HasSubstr(c.problem))));
    }
}

} // namespace
} // namespace wr
