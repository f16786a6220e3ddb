/*
 * Checks the packaged language tables against each other and against the keys that the code and
 * the level files ask for. The level files are walked as plain JSON: holdsKey picks fields by
 * their names and collectKeys gathers their values with the path to each. readTable reads a table
 * without a manager, so that repeats, gaps and stray spaces can be reported one by one. The last
 * test loads each table through a real manager, where a single log line is a failure.
 */
#include "engine/core/World.h"
#include "game/audio_text/LocalizationData.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/state/PrefsConstants.h"
#include "tests/support/Content.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wr {
namespace {

namespace fs = std::filesystem;

using test::contentDir;

// Authored fields that hold a table key: "objectiveKey", "helpKey", "roamingHelpKey", and
// the records' "...LocalizedText", "localizedHelpString" spellings. Empty keys are skipped:
// they mean "no text here".
bool holdsKey(const std::string& member) {
    // The size is compared first because the subtraction is unsigned and would wrap for a name
    // shorter than the tail. For "helpKey" it is 7 - 3 = 4, where "Key" begins.
    const auto endsWith = [&](std::string_view tail) {
        return member.size() >= tail.size() && member.compare(member.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Case counts: a name ending in a small "key" does not match, and the two spellings of
    // "localized" are searched for separately.
    return endsWith("Key") || member.find("Localized") != std::string::npos ||
           member.find("localized") != std::string::npos;
}

// Walks the document depth first and lengthens the path as it goes, as in "doc.levels[0].helpKey".
// Text is taken only as the value of a named member, so numbers and strings met on their own end
// the walk there.
void collectKeys(const nlohmann::json& node, const std::string& where, std::map<std::string, std::string>& keys) {
    if (node.is_object()) {
        for (auto& [member, value] : node.items()) {
            if (value.is_string() && holdsKey(member)) {
                // emplace leaves an existing entry alone, so a key used in several places keeps
                // the first one found.
                if (auto key = value.get<std::string>(); !key.empty()) keys.emplace(key, where + "." + member);
            } else {
                // A field with a key's name that holds an object or array is searched like any
                // other.
                collectKeys(value, where + "." + member, keys);
            }
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) collectKeys(node[i], where + "[" + std::to_string(i) + "]", keys);
    }
}

// Every key the packaged level data uses, with where it was first found.
std::map<std::string, std::string> keysUsedByLevels() {
    std::map<std::string, std::string> keys;
    const fs::path levels = contentDir() / "levels";
    // Without this the iterator would throw on a missing folder. No levels means no level keys,
    // and the keys used by code are still checked.
    if (!fs::exists(levels)) return keys;
    for (auto& entry : fs::directory_iterator(levels)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The last argument turns exceptions off: a bad file gives a discarded document, which is
        // reported below and adds no keys, and the other files are still read.
        const auto document = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(document.is_discarded()) << entry.path();
        collectKeys(document, entry.path().filename().string(), keys);
    }
    return keys;
}

// The same entries twice: items in the file's order with any repeats, values by key for lookups.
struct Table {
    std::string name;
    std::vector<LocalizationItem> items;
    std::map<std::string, std::string> values;
};

// Problems are recorded with EXPECT and the function goes on, so a table that can't be read comes
// back empty and the caller's own checks run on it.
Table readTable(const std::string& name) {
    Table table{name, {}, {}};
    std::ifstream in(contentDir() / "localization" / (name + ".json"));
    EXPECT_TRUE(in.good()) << name << " is not packaged";
    const auto document = nlohmann::json::parse(in, nullptr, false);
    std::string problem;
    auto data = readLocalizationData(document, problem);
    EXPECT_TRUE(data) << name << ": " << problem;
    if (data) table.items = data->items;
    for (auto& item : table.items)
        EXPECT_TRUE(table.values.emplace(item.key, item.value).second) << name << " repeats " << item.key;
    return table;
}

TEST(LocalizationContent, TheKeyFieldCollectorFindsKeysAtAnyDepthAndOnlyInKeyFields) {
    const auto document = nlohmann::json::parse(R"({
        "roamingObjectiveKey": "roaming_objective",
        "roamingObjectiveText": "not a key",
        "levels": [{"objectiveKey": "level_1_objective", "helpText": "not a key",
                    "destinations": [{"helpKey": "level_1_destination_1"}, {"helpKey": ""}]}],
        "objectiveLocalizedText": "from_a_record",
        "localizedHelpString": "attack_key",
        "count": 3
    })");
    std::map<std::string, std::string> keys;
    // "doc" stands for the file name that begins each path in real use.
    collectKeys(document, "doc", keys);
    std::set<std::string> found;
    for (auto& [key, where] : keys) found.insert(key);
    EXPECT_EQ(found, (std::set<std::string>{"roaming_objective", "level_1_objective", "level_1_destination_1",
                                            "from_a_record", "attack_key"}));
    EXPECT_EQ(keys.at("level_1_destination_1"), "doc.levels[0].destinations[0].helpKey");
}

TEST(LocalizationContent, EveryPackagedTableIsALanguageButtonsTable) {
    std::set<std::string> listed(LocalizationTables::ALL.begin(), LocalizationTables::ALL.end());
    // The set drops repeats, so a smaller size gives away a table listed twice.
    EXPECT_EQ(listed.size(), LocalizationTables::ALL.size()) << "a table is listed twice";
    EXPECT_TRUE(listed.contains(LocalizationTables::DEFAULT_TABLE));
    EXPECT_STREQ(LocalizationTables::DEFAULT_TABLE, "localizedText_en");
    std::set<std::string> packaged;
    for (auto& entry : fs::directory_iterator(contentDir() / "localization"))
        if (entry.path().extension() == ".json") packaged.insert(entry.path().stem().string());
    // Equality works both ways: a file missing from the list would have no button, and a listed
    // name without a file would have nothing to load.
    EXPECT_EQ(packaged, listed);
}

TEST(LocalizationContent, EveryTableHoldsTheSameKeysAsEnglish) {
    const Table english = readTable(LocalizationTables::ENGLISH);
    // Two empty tables would hold the same keys, so the comparison needs an English table with
    // entries.
    ASSERT_FALSE(english.items.empty());
    for (const char* name : LocalizationTables::ALL) {
        SCOPED_TRACE(name);
        const Table table = readTable(name);
        for (auto& [key, value] : english.values) EXPECT_TRUE(table.values.contains(key)) << "lacks " << key;
        // Both directions are needed, since a key that one language alone has would be missed by
        // the loop above.
        for (auto& [key, value] : table.values) EXPECT_TRUE(english.values.contains(key)) << "extra key " << key;
    }
}

TEST(LocalizationContent, EveryTableHoldsEveryKeyThatCodeAndLevelsUse) {
    std::map<std::string, std::string> used = keysUsedByLevels();
    std::set<std::string> codeKeys;
    for (const char* key : LocalizationKeys::ALL) {
        // One set serves both lists, so a key that stands in each of them also counts as listed
        // twice.
        EXPECT_TRUE(codeKeys.insert(key).second) << key << " is listed twice";
        // A key already found in a level keeps the level's path as its place.
        used.emplace(key, "LocalizationKeys");
    }
    for (const char* key : LocalizationKeys::ANIMAL_NAMES) {
        EXPECT_TRUE(codeKeys.insert(key).second) << key << " is listed twice";
        used.emplace(key, "LocalizationKeys::ANIMAL_NAMES");
    }
    // Two keys known to be in use must have turned up, so the loop below can't pass on an empty
    // collection.
    EXPECT_TRUE(used.contains("wave_text"));
    EXPECT_TRUE(used.contains("quest_mode"));
    for (const char* name : LocalizationTables::ALL) {
        SCOPED_TRACE(name);
        const Table table = readTable(name);
        for (auto& [key, where] : used)
            EXPECT_TRUE(table.values.contains(key)) << "lacks " << key << " used by " << where;
    }
}

// A blank value shows nothing, and a space at either end doubles the space that code adds
// ("wave_text", then " ", then the number) or shifts a centred caption.
TEST(LocalizationContent, EveryValueHasWordsAndNoSpaceOrBreakAtItsEnds) {
    for (const char* name : LocalizationTables::ALL) {
        // The loop binds to a member of the returned Table, which keeps the whole Table alive
        // until the loop ends.
        for (auto& item : readTable(name).items) {
            SCOPED_TRACE(std::string(name) + ": " + item.key);
            // Stops here because front() and back() may not be called on an empty string.
            ASSERT_FALSE(item.value.empty());
            for (char end : {item.value.front(), item.value.back()}) {
                EXPECT_NE(end, ' ');
                // A lookup turns the tilde into a line break, so at an end it would show as one.
                EXPECT_NE(end, '~');
                EXPECT_NE(end, '\n');
            }
        }
    }
}

TEST(LocalizationContent, EveryTableLoadsThroughTheManagerWithoutALogLine) {
    for (const char* name : LocalizationTables::ALL) {
        SCOPED_TRACE(name);
        // The capture needs the world's Log, which is first handed out while the world is being
        // constructed, so it starts empty and is filled in by the callback. That way lines logged
        // later in the construction are caught too.
        std::optional<test::LogCapture> logged;
        WorldSettings settings;
        settings.contentDir = contentDir();
        World world(settings, [&](Log& log) { logged.emplace(log); });
        world.prefs().setString(PrefsConstants::LOCALIZED_FILE_NAME, name);
        auto& manager = world.createObject("Texts").addComponent<LocalizationManager>();
        EXPECT_TRUE(manager.GetIsReady());
        // The name is unchanged, so the manager did not fall back to the default table.
        EXPECT_EQ(world.prefs().getString(PrefsConstants::LOCALIZED_FILE_NAME), name);
        EXPECT_NE(manager.GetLocalizedValue(LocalizationKeys::WAVE_TEXT), "Localized text not found");
        // Each line becomes a failure of its own, so the report shows what the log said.
        for (auto& line : logged->lines) ADD_FAILURE() << line;
    }
}

} // namespace
} // namespace wr
