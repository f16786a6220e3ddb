#pragma once

#include "engine/base/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

class JsonReader;
class Transform;

// What a clip does when its time runs past its length.
enum class WrapMode {
    Once,         // a legacy clip stops at its end; an animator state holds its last pose
    Loop,         // starts over
    PingPong,     // plays backwards, then forwards again
    ClampForever, // holds its last pose and keeps playing
};

// Keyframes of one transform property, linearly interpolated, times in seconds ascending.
struct TransformCurve {
    enum class Property { LocalPosition, LocalScale };
    struct Key {
        float time = 0;
        Vec3 value{};
    };

    Property property = Property::LocalScale;
    std::vector<Key> keys;

    Vec3 sample(float time) const;
};

// A named animation of an object's own transform, played by an animator's state or by a
// legacy clip player.
struct AnimationClip {
    std::string name;
    float length = 1; // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<TransformCurve> curves;

    // Where in the clip `time` seconds of playing land, after wrapping.
    float localTime(float time) const;
    void apply(Transform& transform, float time) const;

    // {"name": "Pulse", "length": 1, "wrapMode": "loop", "curves": [{"property": "localScale",
    //  "keys": [{"time": 0, "value": [1, 1, 1]}, ...]}]}. "length" defaults to the last key's
    // time, "wrapMode" to "once"; properties are "localPosition" and "localScale". Problems go
    // to `reader`, located under `where`.
    static std::optional<AnimationClip> fromJson(const nlohmann::json& json, const std::string& where,
                                                 JsonReader& reader);
};

} // namespace wr
