#pragma once

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wr {

// Typed reads of a JSON document, each problem named with the path of the value at fault
// ("states[2].transitions[0].to"). Made plain, it keeps the first problem for a loader that
// refuses the whole document with one exact line. Made with a log and a file, it also logs
// every problem as "FILE: PLACE: WHAT", for readers that leave out the faulty entry and go
// on. Numbers are read within the range of the type asked for; nothing is cast blindly.
class JsonReader {
public:
    // Deeper nesting than content ever needs; a text nested further is refused unparsed, so
    // no reader, copy or dump of a value can run out of stack.
    static constexpr int kMaxDepth = 64;

    JsonReader() = default;
    JsonReader(Log& log, std::string file) : log_(&log), file_(std::move(file)) {}

    // The value of a JSON text, or nullopt with the reason (and the byte) in `problem`.
    // Never throws, whatever the bytes.
    static std::optional<nlohmann::json> parse(std::string_view text, std::string& problem);

    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    void fail(std::string_view where, std::string_view what);

    static std::string at(const std::string& where, std::string_view key);
    static std::string at(const std::string& where, std::size_t index);
    // A value as a complaint quotes it: short, whatever its size.
    static std::string excerpt(const nlohmann::json& value);

    // The member, or nullptr (a problem when required).
    const nlohmann::json* member(const nlohmann::json& object, const std::string& where, std::string_view key,
                                 bool required);
    // The member's elements; an absent optional one reads as empty.
    std::span<const nlohmann::json> array(const nlohmann::json& object, const std::string& where, std::string_view key,
                                          bool required);
    // Each read gives the fallback for an absent member (a problem when there is none), and
    // nullopt for one of the wrong kind or out of range.
    std::optional<std::string> string(const nlohmann::json& object, const std::string& where, std::string_view key,
                                      std::optional<std::string> fallback = std::nullopt);
    std::optional<float> number(const nlohmann::json& object, const std::string& where, std::string_view key,
                                std::optional<float> fallback = std::nullopt);
    std::optional<int> integer(const nlohmann::json& object, const std::string& where, std::string_view key,
                               std::optional<int> fallback = std::nullopt, int least = INT_MIN, int most = INT_MAX);
    std::optional<bool> boolean(const nlohmann::json& object, const std::string& where, std::string_view key,
                                std::optional<bool> fallback = std::nullopt);

    // The same checks on a value itself (an element of an array, say).
    std::optional<float> numberValue(const nlohmann::json& value, const std::string& where);
    std::optional<int> integerValue(const nlohmann::json& value, const std::string& where, int least = INT_MIN,
                                    int most = INT_MAX);

private:
    Log* log_ = nullptr;
    std::string file_;
    std::string problem_;
};

} // namespace wr
