#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace wr {

// One entry of a language table. The value keeps its "~" marks; lookups turn them into
// line breaks.
struct LocalizationItem {
    std::string key;
    std::string value;
};

// A whole language table, entries in file order. Keys are not checked for repeats here:
// the manager stops its load at a repeat, keeping the entries before it.
struct LocalizationData {
    std::vector<LocalizationItem> items;
};

// The table in `document`, or none when it is not one: not an object, no "items" array, or
// an entry that is not an object or lacks a text "key" or "value". `problem` then says
// which, for the caller's log line. Other members are ignored.
std::optional<LocalizationData> readLocalizationData(const nlohmann::json& document, std::string& problem);

} // namespace wr
