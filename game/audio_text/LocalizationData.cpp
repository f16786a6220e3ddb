/*
 * Turns a parsed JSON document into a LocalizationData in one pass, all or nothing: the first bad
 * entry discards the entries read so far and leaves its reason in the problem string.
 */
#include "game/audio_text/LocalizationData.h"

#include "engine/res/JsonReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace wr {

std::optional<LocalizationData> readLocalizationData(const nlohmann::json& document, std::string& problem) {
    if (!document.is_object()) {
        problem = "the document is not an object";
        return std::nullopt;
    }
    JsonReader reader;
    const nlohmann::json* items = reader.member(document, "", "items", false);
    if (!items || !items->is_array()) {
        problem = "it has no \"items\" array";
        return std::nullopt;
    }
    LocalizationData data;
    data.items.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        const std::string where = JsonReader::at("items", i);
        auto key = reader.string((*items)[i], where, "key");
        // The value is read only once the key was found, so after a bad key the reader's problem
        // is still about the key.
        auto value = key ? reader.string((*items)[i], where, "value") : std::nullopt;
        if (!value) {
            problem = fmt::format("entry {} is not an object with a text \"key\" and a text \"value\" ({})", i,
                                  reader.problem());
            return std::nullopt;
        }
        // Both strings are moved out, since key and value are not used again in this pass.
        data.items.push_back({std::move(*key), std::move(*value)});
    }
    return data;
}

} // namespace wr
