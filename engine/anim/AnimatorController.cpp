/*
 * Looks up a loaded controller's parameters, states and machines by name hash, scanning in order
 * and giving the first match or none. Names are never compared as text, so two names with equal
 * hashes count as the same one.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimatorHash.h"

#include <algorithm>

namespace wr {

const char* parameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

std::optional<std::size_t> AnimatorController::parameterIndex(int nameHash) const {
    auto it = std::find_if(parameters.begin(), parameters.end(), [&](auto& p) { return p.nameHash == nameHash; });
    if (it == parameters.end()) return std::nullopt;
    return static_cast<std::size_t>(it - parameters.begin());
}

std::optional<std::size_t> AnimatorController::stateIndex(std::string_view path) const {
    const int hash = animatorHash(path);
    auto it = std::find_if(states.begin(), states.end(),
                           [&](auto& s) { return s.pathHash == hash || s.fullPathHash == hash; });
    if (it == states.end()) return std::nullopt;
    return static_cast<std::size_t>(it - states.begin());
}

std::optional<std::size_t> AnimatorController::machineIndex(std::string_view path) const {
    const int hash = animatorHash(path);
    // Starts past the root at index 0, so the root can't be found by path; with no machines the
    // loop doesn't run.
    for (std::size_t i = 1; i < machines.size(); ++i)
        if (machines[i].pathHash == hash) return i;
    return std::nullopt;
}

std::vector<std::size_t> AnimatorController::machinesOf(std::size_t state) const {
    std::vector<std::size_t> chain;
    // Follows parent links until the root, which has none: for "Slip.Fall" it gives Slip, then the
    // root. The state index isn't checked.
    for (std::optional<std::size_t> m = states[state].machine; m; m = machines[*m].parent) chain.push_back(*m);
    return chain;
}

} // namespace wr
