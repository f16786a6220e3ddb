#include "game/audio_text/LocalizationData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace wr {

std::optional<LocalizationData> readLocalizationData(const nlohmann::json& document, std::string& problem) {
    if (!document.is_object()) {
        problem = "the document is not an object";
        return std::nullopt;
    }
    auto items = document.find("items");
    if (items == document.end() || !items->is_array()) {
        problem = "it has no \"items\" array";
        return std::nullopt;
    }
    LocalizationData data;
    data.items.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        const nlohmann::json& entry = (*items)[i];
        const bool wellFormed = entry.is_object() && entry.contains("key") && entry["key"].is_string() &&
                                entry.contains("value") && entry["value"].is_string();
        if (!wellFormed) {
            problem = fmt::format("entry {} is not an object with a text \"key\" and a text \"value\"", i);
            return std::nullopt;
        }
        data.items.push_back({entry["key"].get<std::string>(), entry["value"].get<std::string>()});
    }
    return data;
}

} // namespace wr
