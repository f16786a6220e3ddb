/*
 * Turns a controller's JSON document into an AnimatorController, or into one log line and a null
 * pointer when something in it is wrong. A Builder fills the controller in three passes:
 * parameters, then the tree of machines and states, then transitions. The order matters, since
 * conditions store parameter indices and transitions store state indices, both of which must exist
 * by then. The passes share one JsonReader, whose failed() flag stops the loops and keeps later
 * passes from starting. A half-filled controller is thus never handed out.
 */
#include "engine/anim/AnimatorControllerReader.h"

#include "engine/anim/AnimatorHash.h"
#include "engine/base/Log.h"
#include "engine/res/JsonReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace wr {

namespace {

using json = nlohmann::json;

// The match is exact, so "Float" gives none; the caller turns that into a failure that lists the
// accepted names.
std::optional<AnimatorParameterType> parameterTypeNamed(std::string_view name) {
    if (name == "float") return AnimatorParameterType::Float;
    if (name == "int") return AnimatorParameterType::Int;
    if (name == "bool") return AnimatorParameterType::Bool;
    if (name == "trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<AnimatorConditionMode> conditionModeNamed(std::string_view name) {
    if (name == "if") return AnimatorConditionMode::If;
    if (name == "ifNot") return AnimatorConditionMode::IfNot;
    if (name == "greater") return AnimatorConditionMode::Greater;
    if (name == "less") return AnimatorConditionMode::Less;
    if (name == "equals") return AnimatorConditionMode::Equals;
    if (name == "notEqual") return AnimatorConditionMode::NotEqual;
    return std::nullopt;
}

// Decides at load which tests a parameter accepts, so a bad pairing stops the whole controller
// from loading. A trigger accepts only "if", a float only "greater" and "less"; "equals" on a
// float is refused, while an int accepts all four comparisons.
bool modeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
    case M::If:
        return type == T::Bool || type == T::Trigger;
    case M::IfNot:
        return type == T::Bool;
    case M::Greater:
    case M::Less:
        return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual:
        return type == T::Int;
    }
    return false;
}

// The root has an empty path, so its children get no prefix: "" and "Slip" give "Slip", then
// "Slip" and "Fall" give "Slip.Fall".
std::string joined(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "." + name;
}

// Holds what the passes share for one document. Call readParameters(), readMachine() for the root,
// then readTransitions(), going on only while the reader hasn't failed; after a failure the
// controller is incomplete and must be dropped.
class Builder {
public:
    JsonReader reader;
    AnimatorController controller;

    void readParameters(const json& root) {
        const auto list = reader.array(root, "", "parameters", false);
        for (std::size_t i = 0; i < list.size() && !reader.failed(); ++i)
            readParameter(list[i], JsonReader::at("parameters", i));
    }

    // Reads one machine and, by recursion, those inside it. The machine is added before its
    // children, so the root gets index 0 and a parent's index is lower than its children's.
    void readMachine(const json& object, const std::string& where, const std::string& name, const std::string& path,
                     std::optional<std::size_t> parent) {
        // Kept as an index because the recursion below appends to the same vector, which may move
        // its elements and would leave a reference dangling.
        const std::size_t index = controller.machines.size();
        // The default state of 0 is only a placeholder until the end of this method.
        controller.machines.push_back({name, path, animatorHash(path), parent, 0});

        const auto states =
            reader.array(object, where, "states", !parent.has_value()); // a sub-machine may hold only sub-machines
        for (std::size_t i = 0; i < states.size() && !reader.failed(); ++i)
            readState(states[i], JsonReader::at(JsonReader::at(where, "states"), i), path, index);
        const auto machines = reader.array(object, where, "subStateMachines", false);
        for (std::size_t i = 0; i < machines.size() && !reader.failed(); ++i) {
            const std::string at = JsonReader::at(JsonReader::at(where, "subStateMachines"), i);
            // The name is checked before the recursive call adds the machine; afterwards the
            // lookup would find the machine itself and report a duplicate.
            const auto sub = childName(machines[i], at, path);
            if (!sub) return;
            readMachine(machines[i], at, *sub, joined(path, *sub), index);
        }
        if (reader.failed()) return;

        // Resolved last, when the machines inside this one are complete, so the default may name
        // one of them. If the root's default is "Slip" and Slip's default is "Fall", the root gets
        // the index of "Slip.Fall".
        const auto defaultName = reader.string(object, where, "defaultState");
        if (!defaultName) return;
        const auto state = destination(joined(path, *defaultName));
        if (!state) {
            reader.fail(JsonReader::at(where, "defaultState"), fmt::format("unknown state \"{}\"", *defaultName));
            return;
        }
        controller.machines[index].defaultState = *state;
    }

    // Runs after the whole tree is read, so a transition may lead to a state that comes later in
    // the document or sits in another machine. Each list keeps the document's order.
    void readTransitions(const json& root) {
        for (auto& [state, object, where] : pendingTransitions_) {
            const auto list = reader.array(*object, where, "transitions", false);
            for (std::size_t i = 0; i < list.size() && !reader.failed(); ++i) {
                auto t = readTransition(list[i], JsonReader::at(JsonReader::at(where, "transitions"), i));
                if (t) controller.states[state].transitions.push_back(std::move(*t));
            }
        }
        const auto any = reader.array(root, "", "anyStateTransitions", false);
        for (std::size_t i = 0; i < any.size() && !reader.failed(); ++i) {
            auto t = readTransition(any[i], JsonReader::at("anyStateTransitions", i));
            if (t) controller.anyStateTransitions.push_back(std::move(*t));
        }
    }

private:
    // A state's transitions, put off until all states are known. The state is held by index
    // because the states vector still grows; the JSON object is held by pointer and must stay
    // alive until readTransitions() has run.
    struct Pending {
        std::size_t state;
        const json* object;
        std::string where;
    };

    void readParameter(const json& object, const std::string& where) {
        AnimatorParameter p;
        const auto name = reader.string(object, where, "name");
        const auto type = reader.string(object, where, "type");
        if (!name || !type) return;
        const auto kind = parameterTypeNamed(*type);
        if (!kind) {
            reader.fail(JsonReader::at(where, "type"),
                        fmt::format("unknown parameter type \"{}\" (float, int, bool, trigger)", *type));
            return;
        }
        p.name = *name;
        p.nameHash = animatorHash(*name);
        p.type = *kind;
        // The parameter isn't in the list yet, so a hit means an earlier one has the same hash.
        // Different names with equal hashes are refused too, since lookups couldn't tell them
        // apart.
        if (name->empty() || controller.parameterIndex(p.nameHash)) {
            reader.fail(JsonReader::at(where, "name"),
                        fmt::format("parameter name \"{}\" is empty or used twice", *name));
            return;
        }
        if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) {
            const auto value = reader.boolean(object, where, "default", false);
            if (!value) return;
            p.defaultBool = *value;
        } else if (p.type == AnimatorParameterType::Int) {
            // Looks at the raw number before it is read as an integer: 2.5 truncates to 2, differs
            // and fails, while 3.0 passes as whole. A missing default skips the test and becomes
            // 0.
            const nlohmann::json* given = reader.member(object, where, "default", false);
            if (given && given->is_number() && std::trunc(given->get<double>()) != given->get<double>()) {
                reader.fail(JsonReader::at(where, "default"), "an int parameter needs a whole number");
                return;
            }
            const auto value = reader.integer(object, where, "default", 0);
            if (!value) return;
            p.defaultInt = *value;
            p.defaultFloat = static_cast<float>(*value);
        } else {
            const auto value = reader.number(object, where, "default", 0.0f);
            if (!value) return;
            // Converting a float beyond int's range is undefined, so the limit stays a little
            // below the largest int, 2147483647. A default of 2.5 gives 2 here, 3e9 gives 0, and
            // NaN gives 0 as well because its comparison is false.
            p.defaultFloat = *value;
            // Only an int parameter reads it; kept as before where it fits.
            p.defaultInt = std::abs(*value) < 2.1e9f ? static_cast<int>(*value) : 0;
        }
        controller.parameters.push_back(std::move(p));
    }

    // A state's or sub-machine's name, unique among its siblings and free of the path
    // separator.
    std::optional<std::string> childName(const json& object, const std::string& where, const std::string& machinePath) {
        auto name = reader.string(object, where, "name");
        if (!name) return std::nullopt;
        const std::string path = joined(machinePath, *name);
        // A dot inside a name would make paths ambiguous: a root state "Slip.Fall" would share its
        // path with state "Fall" in machine "Slip".
        if (name->empty() || name->find('.') != std::string::npos) {
            reader.fail(JsonReader::at(where, "name"),
                        fmt::format("\"{}\" is not a usable name (empty or has a '.')", *name));
            return std::nullopt;
        }
        // States and machines share one set of paths, so a state and a sub-machine of the same
        // parent can't have the same name. This lets destination() resolve a path to one or the
        // other.
        if (controller.stateIndex(path) || controller.machineIndex(path)) {
            reader.fail(JsonReader::at(where, "name"), fmt::format("\"{}\" is used twice in one machine", *name));
            return std::nullopt;
        }
        return name;
    }

    // Adds the state only once all its own fields are read; its transitions are merely noted for
    // later.
    void readState(const json& object, const std::string& where, const std::string& machinePath, std::size_t machine) {
        const auto name = childName(object, where, machinePath);
        if (!name) return;
        AnimatorState state;
        state.name = *name;
        state.path = joined(machinePath, *name);
        state.fullPath = fmt::format("{}.{}", AnimatorController::kRootName, state.path);
        state.nameHash = animatorHash(state.name);
        state.pathHash = animatorHash(state.path);
        state.fullPathHash = animatorHash(state.fullPath);
        state.machine = machine;
        const auto speed = reader.number(object, where, "speed", 1.0f);
        if (!speed) return;
        state.speed = *speed;
        if (const json* clip = reader.member(object, where, "clip", false)) {
            state.clip = AnimationClip::fromJson(*clip, JsonReader::at(where, "clip"), reader);
            if (!state.clip) return;
            // A clip without a name of its own takes the state's name.
            if (state.clip->name.empty()) state.clip->name = state.name;
        }
        // The size before the push is the index the state is about to get, so this line must come
        // before the next one.
        pendingTransitions_.push_back({controller.states.size(), &object, where});
        controller.states.push_back(std::move(state));
    }

    // Gives the state a path leads to, with a machine standing for its default state. That default
    // must already be resolved, which holds because readMachine() finishes inner machines first
    // and transitions are read after all of them.
    std::optional<std::size_t> destination(const std::string& path) const {
        if (auto state = controller.stateIndex(path)) return state;
        if (auto machine = controller.machineIndex(path)) return controller.machines[*machine].defaultState;
        return std::nullopt;
    }

    std::optional<AnimatorTransition> readTransition(const json& object, const std::string& where) {
        AnimatorTransition t;
        const auto to = reader.string(object, where, "to");
        const auto hasExitTime = reader.boolean(object, where, "hasExitTime", false);
        const auto exitTime = reader.number(object, where, "exitTime", 1.0f);
        const auto duration = reader.number(object, where, "duration", 0.0f);
        const auto toSelf = reader.boolean(object, where, "canTransitionToSelf", true);
        // The optional fields have fallbacks, yet each is still tested: none here means the value
        // couldn't be read.
        if (!to || !hasExitTime || !exitTime || !duration || !toSelf) return std::nullopt;
        const auto target = destination(*to);
        if (!target) {
            reader.fail(JsonReader::at(where, "to"), fmt::format("unknown state \"{}\"", *to));
            return std::nullopt;
        }
        // A machine's name is settled here once and for all: "Slip" is stored as the index of its
        // default state, so playing the transition needs no path lookup.
        t.destination = *target;
        t.hasExitTime = *hasExitTime;
        // Stored even without an exit time, so exitTime means something only together with
        // hasExitTime.
        t.exitTime = *exitTime;
        t.duration = *duration;
        t.canTransitionToSelf = *toSelf;

        const auto conditions = reader.array(object, where, "conditions", false);
        for (std::size_t i = 0; i < conditions.size() && !reader.failed(); ++i) {
            auto c = readCondition(conditions[i], JsonReader::at(JsonReader::at(where, "conditions"), i));
            if (!c) return std::nullopt;
            t.conditions.push_back(*c);
        }
        // Tested before the emptiness check below, so a failure while reading the list isn't
        // followed by a complaint that there are no conditions.
        if (reader.failed()) return std::nullopt;
        // It would be taken on every frame, restarting its state forever.
        if (t.conditions.empty() && !t.hasExitTime) {
            reader.fail(where, "a transition needs a condition or an exit time");
            return std::nullopt;
        }
        return t;
    }

    std::optional<AnimatorCondition> readCondition(const json& object, const std::string& where) {
        AnimatorCondition c;
        const auto parameter = reader.string(object, where, "parameter");
        const auto mode = reader.string(object, where, "mode");
        if (!parameter || !mode) return std::nullopt;
        // Finds the parameter among those already read and keeps its index, which stays valid
        // because no parameter is added or moved after the first pass.
        const auto index = controller.parameterIndex(animatorHash(*parameter));
        if (!index) {
            reader.fail(JsonReader::at(where, "parameter"), fmt::format("unknown parameter \"{}\"", *parameter));
            return std::nullopt;
        }
        const auto kind = conditionModeNamed(*mode);
        if (!kind) {
            reader.fail(JsonReader::at(where, "mode"),
                        fmt::format("unknown mode \"{}\" (if, ifNot, greater, less, equals, notEqual)", *mode));
            return std::nullopt;
        }
        const AnimatorParameterType type = controller.parameters[*index].type;
        if (!modeFits(*kind, type)) {
            reader.fail(JsonReader::at(where, "mode"), fmt::format("\"{}\" does not apply to the {} parameter \"{}\"",
                                                                   *mode, parameterTypeName(type), *parameter));
            return std::nullopt;
        }
        c.parameter = *index;
        c.mode = *kind;
        // Only the four comparing modes read a threshold, and they can't do without one. For "if"
        // and "ifNot" it stays 0 and one given in the document isn't looked at.
        const bool compares = *kind != AnimatorConditionMode::If && *kind != AnimatorConditionMode::IfNot;
        if (compares) {
            const auto threshold = reader.number(object, where, "threshold");
            if (!threshold) return std::nullopt;
            c.threshold = *threshold;
        }
        return c;
    }

    std::vector<Pending> pendingTransitions_;
};

} // namespace

// Failures of every pass end up in the one check at the bottom, so a bad document gives a single
// log line. On success the controller is moved into a shared const object, which animators can
// share without copying it.
std::shared_ptr<const AnimatorController> AnimatorControllerReader::read(const json& document, std::string_view name,
                                                                         Log& log) {
    Builder b;
    b.controller.name = std::string(name);
    if (!document.is_object()) {
        b.reader.fail("", "not an animator controller (expected a JSON object)");
    } else {
        b.readParameters(document);
        // The empty path keeps "Base Layer" out of the children's paths, and having no parent
        // marks this machine as the root, for which "states" is required.
        if (!b.reader.failed())
            b.readMachine(document, "", std::string(AnimatorController::kRootName), "", std::nullopt);
        if (!b.reader.failed()) b.readTransitions(document);
    }
    if (b.reader.failed()) {
        log.write(fmt::format("Animator controller {} not loaded: {}", name, b.reader.problem()));
        return nullptr;
    }
    return std::make_shared<const AnimatorController>(std::move(b.controller));
}

} // namespace wr
