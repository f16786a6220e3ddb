#pragma once

#include "engine/anim/AnimatorController.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string_view>

namespace wr {

class Log;

// Builds an animator controller from its packaged JSON form:
//   {"parameters": [{"name": "isOpen", "type": "bool", "default": false}],
//    "defaultState": "Closed",
//    "states": [{"name": "Closed", "speed": 1, "clip": {...AnimationClip...},
//                "transitions": [{"to": "Open", "conditions": [{"parameter": "isOpen", "mode": "if"}],
//                                 "hasExitTime": false, "exitTime": 1, "duration": 0}]}],
//    "subStateMachines": [{"name": "Slip", "defaultState": "Fall", "states": [...], "subStateMachines": [...]}],
//    "anyStateTransitions": [{"to": "Slip", "conditions": [...], "canTransitionToSelf": true}]}
// Parameter types are float, int, bool and trigger; condition modes if, ifNot, greater, less,
// equals and notEqual, the last four with a "threshold". A machine's "defaultState" is a
// path within it; a transition's "to" is a path from the root ("Slip.Fall"); a path that
// names a sub-state machine means that machine's default state.
class AnimatorControllerReader {
public:
    // Nothing, with one log line naming `name` and the place at fault, when the document is
    // not a well-formed controller.
    static std::shared_ptr<const AnimatorController> read(const nlohmann::json& json, std::string_view name, Log& log);
};

} // namespace wr
