#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wr {

// Typed reads of a JSON document that keep the first problem found, with the path of the
// value at fault ("states[2].transitions[0].to"), so a loader can report one exact line.
class JsonReader {
public:
    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    void fail(std::string_view where, std::string_view what);

    static std::string at(const std::string& where, std::string_view key);
    static std::string at(const std::string& where, std::size_t index);

    // The member, or nullptr (a problem when required).
    const nlohmann::json* member(const nlohmann::json& object, const std::string& where, std::string_view key,
                                 bool required);
    // The member's elements; an absent optional one reads as empty.
    std::span<const nlohmann::json> array(const nlohmann::json& object, const std::string& where, std::string_view key,
                                          bool required);
    std::optional<std::string> string(const nlohmann::json& object, const std::string& where, std::string_view key,
                                      std::optional<std::string> fallback = std::nullopt);
    std::optional<float> number(const nlohmann::json& object, const std::string& where, std::string_view key,
                                std::optional<float> fallback = std::nullopt);
    std::optional<bool> boolean(const nlohmann::json& object, const std::string& where, std::string_view key,
                                std::optional<bool> fallback = std::nullopt);

private:
    std::string problem_;
};

} // namespace wr
