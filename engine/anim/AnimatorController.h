#pragma once

#include "engine/anim/AnimationClip.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// "float", "int", "bool" or "trigger", for log lines.
const char* parameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false; // also a trigger's
};

// If and IfNot test a bool or trigger; Greater and Less a float or int; Equals and NotEqual
// an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::size_t parameter = 0; // index into the controller's parameters
    float threshold = 0;
};

// Taken when every condition holds and, with an exit time, once the state's normalized time
// has reached it (counted over all loops: 1.5 is halfway through the second). The switch
// is immediate; `duration` is kept for a blend the player does not do.
struct AnimatorTransition {
    std::size_t destination = 0; // a state index
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool canTransitionToSelf = true; // read for any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::string path;     // from the root machine: "Slip.Fall"
    std::string fullPath; // with the root's name: "Base Layer.Slip.Fall"
    int nameHash = 0;
    int pathHash = 0;
    int fullPathHash = 0;
    std::size_t machine = 0;
    float speed = 1;
    std::optional<AnimationClip> clip;
    std::vector<AnimatorTransition> transitions;

    // Seconds at speed 1: the clip's, or 1 for a state without one.
    float length() const { return clip ? clip->length : 1.0f; }
    bool loops() const { return clip && clip->wrapMode != WrapMode::Once && clip->wrapMode != WrapMode::ClampForever; }
};

struct AnimatorStateMachine {
    std::string name;
    std::string path; // empty for the root
    int pathHash = 0;
    std::optional<std::size_t> parent; // none for the root
    std::size_t defaultState = 0;
};

// The parameters, states and sub-state machines of one animator layer, as loaded; shared
// read-only by every animator that plays it.
struct AnimatorController {
    static constexpr std::string_view kRootName = "Base Layer";

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateMachine> machines; // the root first
    std::vector<AnimatorTransition> anyStateTransitions;

    std::size_t defaultState() const { return machines.front().defaultState; }
    std::optional<std::size_t> parameterIndex(int nameHash) const;
    // By path from the root, or by full path.
    std::optional<std::size_t> stateIndex(std::string_view path) const;
    std::optional<std::size_t> machineIndex(std::string_view path) const;
    // The machines holding the state, innermost first, the root last.
    std::vector<std::size_t> machinesOf(std::size_t state) const;
};

} // namespace wr
