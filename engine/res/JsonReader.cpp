/*
 * Parses JSON text without letting exceptions out and reads typed values from the result. The
 * reads by key go through member(), which tells an absent value from a present one, then check the
 * kind and range. Problems all pass through fail(), which logs each if there is a log and
 * remembers the first, so a caller can make many reads and ask failed() at the end. A problem does
 * not stop later reads.
 */
#include "engine/res/JsonReader.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>

namespace wr {

namespace {

// How deep the text nests, outside strings; stops counting past the limit.
std::optional<std::size_t> tooDeepAt(std::string_view text, int limit) {
    // This is a count of brackets, not a check of the syntax: mismatched ones are left to the
    // parser. With limit 2, "[[[" returns offset 2.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<nlohmann::json> JsonReader::parse(std::string_view text, std::string& problem) {
    if (auto at = tooDeepAt(text, kMaxDepth)) {
        // The offset counts from 0 and the message from 1, as the parser's own byte positions do.
        problem = fmt::format("at byte {}: nested deeper than {} levels", *at + 1, kMaxDepth);
        return std::nullopt;
    }
    // With exceptions turned off, a failure comes back as a discarded value. That differs from a
    // JSON null, so the text "null" parses successfully.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_discarded()) return value;

    // Only the failing path pays for a second parse, to learn where the text went wrong. A
    // number past a double's range is reported as out_of_range, not as a parse_error.
    problem = "unknown parse error";
    try {
        [[maybe_unused]] auto again = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        problem = fmt::format("at byte {}: {}", e.byte, e.what());
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
    }
    return std::nullopt;
}

// An empty `where` stands for the document itself and leaves out the place. The stored problem has
// no file name; the logged line does.
void JsonReader::fail(std::string_view where, std::string_view what) {
    const std::string line = where.empty() ? std::string(what) : fmt::format("{}: {}", where, what);
    if (log_) log_->write(fmt::format("{}: {}", file_, line));
    // Later problems are often consequences of the first, so the first is kept. Its being
    // non-empty is also what failed() tests, so `what` must not be empty when `where` is.
    if (problem_.empty()) problem_ = line;
}

// Builds the path step by step: an empty path and "states" give "states", then index 2 gives
// "states[2]", then "to" gives "states[2].to".
std::string JsonReader::at(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
}

std::string JsonReader::at(const std::string& where, std::size_t index) { return fmt::format("{}[{}]", where, index); }

std::string JsonReader::excerpt(const nlohmann::json& value) {
    constexpr std::size_t kLongest = 40;
    if (value.is_array()) return fmt::format("an array of {}", value.size());
    if (value.is_object()) return fmt::format("an object of {} members", value.size());
    // The replace handler keeps dump from throwing on a string that is not valid UTF-8. Arrays and
    // objects were answered above, so a large tree is not written out just to be cut.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

const nlohmann::json* JsonReader::member(const nlohmann::json& object, const std::string& where, std::string_view key,
                                         bool required) {
    // This is a problem even for an optional member, since the fault lies in the parent and not in
    // an absent key.
    if (!object.is_object()) {
        fail(where, "expected an object");
        return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) fail(at(where, key), "missing");
        return nullptr;
    }
    // Points into `object`, so it is valid only while that value lives unchanged. A member that is
    // present but null is returned like any other, and the typed reads then refuse it.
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
    // The span views the document's own elements without copying them, so the document must
    // outlive it.
    return value->get_ref<const nlohmann::json::array_t&>();
}

std::optional<std::string> JsonReader::string(const nlohmann::json& object, const std::string& where,
                                              std::string_view key, std::optional<std::string> fallback) {
    // The member is required exactly when there is no fallback. string(), number(), integer() and
    // boolean() share this pattern.
    const nlohmann::json* value = member(object, where, key, !fallback);
    // Without a fallback this returns nullopt, and member() has already reported the problem. If
    // `object` is not an object, the fallback is still returned, though a problem is recorded.
    if (!value) return fallback;
    if (!value->is_string()) {
        fail(at(where, key), "expected a string");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<float> JsonReader::numberValue(const nlohmann::json& value, const std::string& where) {
    if (!value.is_number()) {
        fail(where, "expected a number");
        return std::nullopt;
    }
    const double wide = value.get<double>();
    // The range is tested before the cast, because converting a double beyond float's range is
    // undefined. 1e39 is refused, while 1e-50 passes and becomes 0.
    if (!std::isfinite(wide) || std::abs(wide) > FLT_MAX) {
        fail(where, fmt::format("{} is out of range", excerpt(value)));
        return std::nullopt;
    }
    return static_cast<float>(wide);
}

std::optional<int> JsonReader::integerValue(const nlohmann::json& value, const std::string& where, int least,
                                            int most) {
    if (!value.is_number()) {
        fail(where, "expected a number");
        return std::nullopt;
    }
    const double wide = value.get<double>();
    // Judges the value and not its spelling: 3.0 is accepted as 3, and 2.5 is refused.
    if (std::trunc(wide) != wide) {
        fail(where, fmt::format("expected a whole number, not {}", excerpt(value)));
        return std::nullopt;
    }
    // Both ends are allowed. The test must precede the cast below, which is undefined for a value
    // an int cannot hold.
    if (!(wide >= least && wide <= most)) {
        fail(where, fmt::format("{} is out of range ({} to {})", excerpt(value), least, most));
        return std::nullopt;
    }
    return static_cast<int>(wide);
}

std::optional<float> JsonReader::number(const nlohmann::json& object, const std::string& where, std::string_view key,
                                        std::optional<float> fallback) {
    const nlohmann::json* value = member(object, where, key, !fallback);
    if (!value) return fallback;
    return numberValue(*value, at(where, key));
}

std::optional<int> JsonReader::integer(const nlohmann::json& object, const std::string& where, std::string_view key,
                                       std::optional<int> fallback, int least, int most) {
    const nlohmann::json* value = member(object, where, key, !fallback);
    // The fallback is returned as given, without being held to `least` and `most`.
    if (!value) return fallback;
    return integerValue(*value, at(where, key), least, most);
}

std::optional<bool> JsonReader::boolean(const nlohmann::json& object, const std::string& where, std::string_view key,
                                        std::optional<bool> fallback) {
    const nlohmann::json* value = member(object, where, key, !fallback);
    if (!value) return fallback;
    // The numbers 0 and 1 do not count as booleans.
    if (!value->is_boolean()) {
        fail(at(where, key), "expected true or false");
        return std::nullopt;
    }
    return value->get<bool>();
}

} // namespace wr
