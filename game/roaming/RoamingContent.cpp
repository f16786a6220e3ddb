/*
 * Turns the roaming waves JSON into plain vectors of pairs, kind pools, danger boxes, levels and
 * experience values. One pass over the root reads the sections in turn through a shared
 * JsonReader. The helpers that take this reader report a bad value with its place and yield
 * nothing for it, so the caller drops just that entry. A root that is missing or is not an object
 * gives empty vectors rather than a failure.
 */
#include "game/roaming/RoamingContent.h"

#include "engine/res/JsonReader.h"
#include "engine/res/Resources.h"

#include <optional>
#include <string>

namespace wr {

namespace {

using Json = nlohmann::json;

std::optional<AnimalName> kindAt(JsonReader& reader, const Json& object, const std::string& where, const char* key) {
    const auto text = reader.string(object, where, key);
    if (!text) return std::nullopt;
    auto kind = animalNameFromString(*text);
    if (!kind) reader.fail(JsonReader::at(where, key), "\"" + *text + "\" is no AnimalName");
    return kind;
}

// Compares the text with the names of the enum values 0 to 3, so a value added after these is not
// recognised until the bound grows with it.
std::optional<AnimalNature> natureFromString(std::string_view text) {
    for (int i = 0; i < 4; ++i)
        if (toString(static_cast<AnimalNature>(i)) == text) return static_cast<AnimalNature>(i);
    return std::nullopt;
}

std::optional<Vec3> vec3At(JsonReader& reader, const Json& object, const std::string& where, const char* key) {
    const auto values = reader.array(object, where, key, true);
    if (values.size() != 3) {
        // An empty result leaves without a message here, while two or four numbers are logged as a
        // wrong length.
        if (!values.empty()) reader.fail(JsonReader::at(where, key), "needs three numbers");
        return std::nullopt;
    }
    Vec3 v;
    // The pointers let one loop fill the members in array order: [4, 0, 9] gives x = 4, y = 0, z =
    // 9. One unusable number discards the whole vector.
    float* parts[] = {&v.x, &v.y, &v.z};
    for (std::size_t i = 0; i < 3; ++i) {
        auto n = reader.numberValue(values[i], JsonReader::at(JsonReader::at(where, key), i));
        if (!n) return std::nullopt;
        *parts[i] = *n;
    }
    return v;
}

// Appends in file order and keeps duplicates, which makes a kind likelier in a random pick: listed
// twice among three entries, it is drawn two times in three.
void readPool(JsonReader& reader, const Json& root, const char* key, std::vector<AnimalName>& pool) {
    const auto entries = reader.array(root, "", key, true);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string where = JsonReader::at(key, i);
        // The type is tested first because get<std::string>() throws on a JSON value that is not a
        // string.
        if (!entries[i].is_string()) {
            reader.fail(where, JsonReader::excerpt(entries[i]) + " is no AnimalName");
            continue;
        }
        if (auto kind = animalNameFromString(entries[i].get<std::string>()))
            pool.push_back(*kind);
        else
            reader.fail(where, JsonReader::excerpt(entries[i]) + " is no AnimalName");
    }
}

} // namespace

RoamingContent loadRoamingContent(const Resources& resources, Log& log) {
    RoamingContent content;
    auto root = resources.loadJson(kRoamingWavesFile);
    if (!root || !root->is_object()) return content;
    JsonReader reader(log, kRoamingWavesFile);
    const auto pairs = reader.array(*root, "", "pairs", true);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string where = JsonReader::at("pairs", i);
        // Both kinds are read before either is tested, so a pair with two bad names gets both
        // messages in one load.
        auto first = kindAt(reader, pairs[i], where, "first");
        auto second = kindAt(reader, pairs[i], where, "second");
        // A dropped pair moves the later ones down: if the second of three is bad, the third gets
        // index 1, and the saved pair counter selects by that index.
        if (first && second) content.pairs.push_back({*first, *second});
    }
    readPool(reader, *root, "highRatedAnimals", content.highRatedAnimals);
    readPool(reader, *root, "lowRatedAnimals", content.lowRatedAnimals);
    const auto zones = reader.array(*root, "", "dangerZones", false);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const std::string where = JsonReader::at("dangerZones", i);
        auto position = vec3At(reader, zones[i], where, "position");
        auto size = vec3At(reader, zones[i], where, "size");
        if (position && size) content.dangerZones.push_back({*position, *size});
    }
    const auto levels = reader.array(*root, "", "levels", true);
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (auto target = reader.integer(levels[i], JsonReader::at("levels", i), "maximumXpLevel", std::nullopt, 1))
            content.levels.push_back({*target});
    const auto stats = reader.array(*root, "", "xpStats", true);
    for (std::size_t i = 0; i < stats.size(); ++i) {
        const std::string where = JsonReader::at("xpStats", i);
        const auto natureText = reader.string(stats[i], where, "animalNature");
        const auto xp = reader.integer(stats[i], where, "killingXp", std::nullopt, 0);
        if (!natureText || !xp) continue;
        if (auto nature = natureFromString(*natureText))
            content.xpStats.push_back({*nature, *xp});
        else
            reader.fail(JsonReader::at(where, "animalNature"), "\"" + *natureText + "\" is no AnimalNature");
    }
    return content;
}

} // namespace wr
