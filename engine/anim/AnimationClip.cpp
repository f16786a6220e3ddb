/*
 * Turns JSON into animation clips and works out the pose a clip gives at a moment. Reading goes
 * from the clip to its curves to their keys, and the first problem reported to the JsonReader ends
 * it with an empty result. Playing goes the other way: apply wraps the playing time into the clip
 * once, samples each curve at that time and writes the value to the transform. Sampling relies on
 * the ascending key times that reading enforces.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Transform.h"
#include "engine/res/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wr {

namespace {

std::optional<WrapMode> wrapModeNamed(std::string_view name) {
    if (name == "once") return WrapMode::Once;
    if (name == "loop") return WrapMode::Loop;
    if (name == "pingPong") return WrapMode::PingPong;
    if (name == "clampForever") return WrapMode::ClampForever;
    return std::nullopt;
}

// The match is exact, case included. A name added here also belongs in the list that curveFromJson
// prints for an unknown property.
std::optional<TransformCurve::Property> propertyNamed(std::string_view name) {
    if (name == "localPosition") return TransformCurve::Property::LocalPosition;
    if (name == "localScale") return TransformCurve::Property::LocalScale;
    return std::nullopt;
}

// Checks the shape before converting, since get<float>() throws on an element that is not a
// number.
std::optional<Vec3> vec3(const nlohmann::json& value, const std::string& where, JsonReader& reader) {
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), [](auto& v) { return v.is_number(); })) {
        reader.fail(where, "expected three numbers [x, y, z]");
        return std::nullopt;
    }
    return Vec3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

std::optional<TransformCurve> curveFromJson(const nlohmann::json& json, const std::string& where, JsonReader& reader) {
    TransformCurve curve;
    const auto property = reader.string(json, where, "property");
    if (!property) return std::nullopt;
    const auto named = propertyNamed(*property);
    if (!named) {
        reader.fail(JsonReader::at(where, "property"),
                    "unknown property \"" + *property + "\" (localPosition, localScale)");
        return std::nullopt;
    }
    curve.property = *named;
    const auto keys = reader.array(json, where, "keys", true);
    // The failed() test avoids a second report when reading the array has already reported one.
    if (keys.empty() && !reader.failed()) reader.fail(JsonReader::at(where, "keys"), "a curve needs at least one key");
    for (std::size_t i = 0; i < keys.size() && !reader.failed(); ++i) {
        const std::string keyWhere = JsonReader::at(JsonReader::at(where, "keys"), i);
        const auto time = reader.number(keys[i], keyWhere, "time");
        const nlohmann::json* value = reader.member(keys[i], keyWhere, "value", true);
        if (!time || !value) return std::nullopt;
        const auto v = vec3(*value, JsonReader::at(keyWhere, "value"), reader);
        if (!v) return std::nullopt;
        // Equal times pass, which allows a jump: keys at 0, 1, 1 and 2 switch value at 1.
        if (*time < 0 || (!curve.keys.empty() && *time < curve.keys.back().time)) {
            reader.fail(JsonReader::at(keyWhere, "time"), "key times must be 0 or more and ascending");
            return std::nullopt;
        }
        curve.keys.push_back({*time, *v});
    }
    if (reader.failed()) return std::nullopt;
    return curve;
}

} // namespace

// Holds the first value before the first key and the last value after the last one; a curve
// without keys gives a zero-initialised Vec3.
Vec3 TransformCurve::sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The two returns above leave only times strictly
    // between the first and last key, so `next` has a key before it and is not the end. With keys
    // at 0 and 2, time 0.5 blends a quarter of the way.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    return span > 0 ? lerp(prev->value, next->value, (time - prev->time) / span) : next->value;
}

// Negative times count as 0, and a length of 0 or less gives 0 before fmod could divide by it. For
// a length of 2, time 5 lands on 1 when looping; a looping clip is back at 0 at exactly 2, while a
// clamped one stays at 2.
float AnimationClip::localTime(float time) const {
    if (length <= 0) return 0;
    switch (wrapMode) {
    case WrapMode::Loop:
        return std::fmod(std::max(time, 0.0f), length);
    case WrapMode::PingPong: {
        // One period is there and back, twice the length. With a length of 2, time 3 is 1 second
        // into the way back and gives 4 - 3 = 1.
        const float phase = std::fmod(std::max(time, 0.0f), 2 * length);
        return phase <= length ? phase : 2 * length - phase;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    return std::clamp(time, 0.0f, length);
}

// Properties without a curve keep what the transform has. If two curves drive the same property,
// the later one in the list wins.
void AnimationClip::apply(Transform& transform, float time) const {
    const float at = localTime(time);
    for (const TransformCurve& curve : curves) {
        const Vec3 value = curve.sample(at);
        switch (curve.property) {
        case TransformCurve::Property::LocalPosition:
            transform.setLocalPosition(value);
            break;
        case TransformCurve::Property::LocalScale:
            transform.setLocalScale(value);
            break;
        }
    }
}

std::optional<AnimationClip> AnimationClip::fromJson(const nlohmann::json& json, const std::string& where,
                                                     JsonReader& reader) {
    AnimationClip clip;
    const auto name = reader.string(json, where, "name", std::string());
    const auto wrap = reader.string(json, where, "wrapMode", std::string("once"));
    if (!name || !wrap) return std::nullopt;
    clip.name = *name;
    const auto mode = wrapModeNamed(*wrap);
    if (!mode) {
        reader.fail(JsonReader::at(where, "wrapMode"),
                    "unknown wrap mode \"" + *wrap + "\" (once, loop, pingPong, clampForever)");
        return std::nullopt;
    }
    clip.wrapMode = *mode;

    const auto curves = reader.array(json, where, "curves", false);
    float lastKey = 0;
    for (std::size_t i = 0; i < curves.size() && !reader.failed(); ++i) {
        auto curve = curveFromJson(curves[i], JsonReader::at(JsonReader::at(where, "curves"), i), reader);
        if (!curve) return std::nullopt;
        // back() has a key to return, as curveFromJson gives no curve without one.
        lastKey = std::max(lastKey, curve->keys.back().time);
        clip.curves.push_back(std::move(*curve));
    }
    // Falls back to 1 second when there are no curves or their keys all sit at 0, as the length
    // must be positive. A given length may be shorter than the last key; keys beyond it are then
    // not reached.
    const auto length = reader.number(json, where, "length", lastKey > 0 ? lastKey : 1.0f);
    if (!length || reader.failed()) return std::nullopt;
    // Written as a negated comparison so that NaN is turned down too.
    if (!(*length > 0)) {
        reader.fail(JsonReader::at(where, "length"), "must be more than 0 seconds");
        return std::nullopt;
    }
    clip.length = *length;
    return clip;
}

} // namespace wr
