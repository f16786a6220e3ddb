/*
 * Reads typed members out of parsed JSON and records a wrong shape as a problem. The typed reads
 * go through member(), which checks the parent and the key's presence, then test the value's own
 * type. Because the first problem sticks, a caller can make a run of reads and check failed() once
 * at the end.
 */
#include "engine/anim/JsonReader.h"

#include <fmt/format.h>

namespace wr {

void JsonReader::fail(std::string_view where, std::string_view what) {
    // Later problems are dropped, as they may only follow from the first. An empty where stands
    // for the document root and adds no prefix.
    if (problem_.empty()) problem_ = where.empty() ? std::string(what) : fmt::format("{}: {}", where, what);
}

std::string JsonReader::at(const std::string& where, std::string_view key) {
    // at("states[2]", "to") gives "states[2].to", while at("", "states") gives plain "states".
    return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
}

std::string JsonReader::at(const std::string& where, std::size_t index) { return fmt::format("{}[{}]", where, index); }

const nlohmann::json* JsonReader::member(const nlohmann::json& object, const std::string& where, std::string_view key,
                                         bool required) {
    if (!object.is_object()) {
        fail(where, "expected an object");
        return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) fail(at(where, key), "missing");
        return nullptr;
    }
    return &*it;
}

std::span<const nlohmann::json> JsonReader::array(const nlohmann::json& object, const std::string& where,
                                                  std::string_view key, bool required) {
    const nlohmann::json* value = member(object, where, key, required);
    if (!value) return {};
    if (!value->is_array()) {
        fail(at(where, key), "expected an array");
        return {};
    }
    // A reference, not a copy: the span views the document's own storage, so the document must
    // outlive it and stay unchanged.
    return value->get_ref<const nlohmann::json::array_t&>();
}

std::optional<std::string> JsonReader::string(const nlohmann::json& object, const std::string& where,
                                              std::string_view key, std::optional<std::string> fallback) {
    const nlohmann::json* value = member(object, where, key, !fallback);
    // Without a fallback this returns nullopt. If the parent is not an object, the fallback still
    // comes back, but failed() is then true.
    if (!value) return fallback;
    if (!value->is_string()) {
        fail(at(where, key), "expected a string");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<float> JsonReader::number(const nlohmann::json& object, const std::string& where, std::string_view key,
                                        std::optional<float> fallback) {
    const nlohmann::json* value = member(object, where, key, !fallback);
    if (!value) return fallback;
    if (!value->is_number()) {
        fail(at(where, key), "expected a number");
        // A fallback covers absence only. A value of the wrong type, including an explicit null,
        // is a problem.
        return std::nullopt;
    }
    return value->get<float>();
}

std::optional<bool> JsonReader::boolean(const nlohmann::json& object, const std::string& where, std::string_view key,
                                        std::optional<bool> fallback) {
    const nlohmann::json* value = member(object, where, key, !fallback);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        fail(at(where, key), "expected true or false");
        return std::nullopt;
    }
    return value->get<bool>();
}

} // namespace wr
