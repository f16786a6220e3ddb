/*
 * Drives the manager through its loads and lookups, and watches four things: the values it
 * returns, its readiness, the table name kept in the preferences and the log. The manager loads
 * its first table while it is being added, so preferences and table files must be in place before
 * createManager is called. Later loads go through LoadLocalizedText, and each replaces the table
 * before it. The last tests cover which manager is the shared Instance, within a scene and across
 * two, and how its operations are found by name.
 */
#include "game/audio_text/LocalizationManager.h"

#include "engine/core/World.h"
#include "game/state/PrefsConstants.h"
#include "tests/game/audio_text/LocalizationTestContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wr {
namespace {

using localizationtest::TableFixture;

// What a lookup returns for a key the table lacks. Lookups give no other sign of failure, so the
// tests compare with this text.
constexpr const char* kMissing = "Localized text not found";

class LocalizationManagerTest : public TableFixture {
protected:
    // The table named in the preferences is loaded before this returns, with no frame needed. The
    // world owns the manager, so the reference is good only as long as its object lives.
    LocalizationManager& createManager(World& world, const std::string& name = "LocalizationManager") {
        return world.createObject(name).addComponent<LocalizationManager>();
    }
    // The fallback is no table's name, so a preference that was never written can't pass for a
    // saved one.
    static std::string savedName(World& world) {
        return world.prefs().getString(PrefsConstants::LOCALIZED_FILE_NAME, "<none>");
    }
};

TEST_F(LocalizationManagerTest, CreationLoadsTheSavedLanguageOrEnglish) {
    struct Case {
        std::optional<std::string> saved;
        std::string greeting;
        std::string savedAfter;
    };
    // With nothing saved the manager falls back to English and also writes that name to the
    // preferences; a saved name is used and left as it is.
    for (const Case& c :
         {Case{std::nullopt, "Hello", "localizedText_en"}, Case{"localizedText_fr", "Bonjour", "localizedText_fr"},
          Case{"localizedText_en", "Hello", "localizedText_en"}}) {
        SCOPED_TRACE(c.saved.value_or("nothing saved"));
        auto world = makeWorld();
        // This has to come before the manager is made, since that is when the preference is read.
        if (c.saved) world->prefs().setString(PrefsConstants::LOCALIZED_FILE_NAME, *c.saved);
        LocalizationManager& manager = createManager(*world);
        EXPECT_EQ(LocalizationManager::Instance.get(), &manager);
        EXPECT_TRUE(manager.GetIsReady());
        EXPECT_EQ(manager.GetLocalizedValue("greeting"), c.greeting);
        EXPECT_EQ(savedName(*world), c.savedAfter);
    }
}

TEST_F(LocalizationManagerTest, LookupTurnsTildesIntoLineBreaksAndReportsAbsentKeys) {
    // In this raw string the backslashes belong to the JSON, whose parser turns them into a line
    // break, quotes and an accented letter. Tildes pass through the parser and are changed by the
    // lookup.
    writeTable("lookups", R"({"items": [
        {"key": "plain", "value": "Hunt 3 lions"},
        {"key": "two_lines", "value": "Drink at~the lake"},
        {"key": "many", "value": "a~b~~c"},
        {"key": "edges", "value": "~x~"},
        {"key": "escaped", "value": "Line\nbreak \"quoted\" caf\u00e9"},
        {"key": "empty", "value": ""}
    ]})");
    auto world = makeWorld();
    LocalizationManager& manager = createManager(*world);
    manager.LoadLocalizedText("lookups");
    ASSERT_TRUE(manager.GetIsReady());
    // Drops what creating the manager and loading may have logged, so that the lookups alone are
    // judged below.
    logged().clear();

    struct Case {
        const char* key;
        std::string expected;
    };
    // Each tilde becomes one break, at the ends and in pairs too: "a~b~~c" gives "a\nb\n\nc". Case
    // matters in keys, and "greeting" is gone because this table took the place of the English
    // one. The accented letter comes out as the two UTF-8 bytes c3 a9.
    for (const Case& c :
         {Case{"plain", "Hunt 3 lions"}, Case{"two_lines", "Drink at\nthe lake"}, Case{"many", "a\nb\n\nc"},
          Case{"edges", "\nx\n"}, Case{"escaped", "Line\nbreak \"quoted\" caf\xc3\xa9"}, Case{"empty", ""},
          Case{"absent", kMissing}, Case{"PLAIN", kMissing}, Case{"", kMissing}, Case{"greeting", kMissing}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(manager.GetLocalizedValue(c.key), c.expected);
    }
    // The table keeps the marks; only what a lookup returns is changed.
    EXPECT_EQ(manager.GetLocalizedValue("two_lines"), "Drink at\nthe lake");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logged().lines.empty()) << "an absent key is not logged, found: " << logged().lines.front();
}

TEST_F(LocalizationManagerTest, AFailedLoadEmptiesTheTableAndKeepsTheSavedNameAndReadiness) {
    struct Case {
        const char* what;
        std::optional<std::string> text; // none: no such resource
        // Entries that must still be found after the failed load; those in lost must not be.
        std::vector<std::pair<std::string, std::string>> kept;
        std::vector<std::string> lost;
        std::string logged;
    };
    // A malformed entry costs the whole table: "a" is lost although its own entry is good. A
    // repeated key keeps the entries before it, so "a" stays "1", "b" stays "2" and "c", which
    // comes after, never arrives. "greeting" is lost in each case, as the English table is dropped
    // whatever goes wrong. Entries are counted from 0, so "entry 1" is the second.
    const std::vector<Case> cases = {
        {"missing resource", std::nullopt, {}, {"greeting", "a"}, "not loaded"},
        {"text that is not JSON", R"({"items": [{"key": "a", "value": "x"})", {}, {"greeting", "a"}, "not loaded"},
        {"a document that is not an object", R"([{"key": "a", "value": "x"}])", {}, {"greeting", "a"}, "not an object"},
        {"no items array", R"({"items": {"key": "a", "value": "x"}})", {}, {"greeting", "a"}, "no \"items\" array"},
        {"an entry without a value",
         R"({"items": [{"key": "a", "value": "x"}, {"key": "b"}]})",
         {},
         {"greeting", "a", "b"},
         "entry 1"},
        {"a key that is not text",
         R"({"items": [{"key": "a", "value": "x"}, {"key": 3, "value": "y"}]})",
         {},
         {"greeting", "a"},
         "entry 1"},
        {"an entry that is not an object",
         R"({"items": [{"key": "a", "value": "x"}, "b"]})",
         {},
         {"greeting", "a"},
         "entry 1"},
        {"a repeated key",
         R"({"items": [{"key": "a", "value": "1"}, {"key": "b", "value": "2"}, {"key": "a", "value": "3"},
                       {"key": "c", "value": "4"}]})",
         {{"a", "1"}, {"b", "2"}},
         {"greeting", "c"},
         "repeats the key \"a\" at entry 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text) writeTable("broken", *c.text);
        auto world = makeWorld();
        LocalizationManager& manager = createManager(*world);
        // The English table has to load first, or there would be no readiness and no saved name
        // for the failure to leave alone.
        ASSERT_TRUE(manager.GetIsReady());
        logged().clear();

        manager.LoadLocalizedText(c.text ? "broken" : "localizedText_gone");

        for (auto& [key, value] : c.kept) EXPECT_EQ(manager.GetLocalizedValue(key), value) << key;
        for (auto& key : c.lost) EXPECT_EQ(manager.GetLocalizedValue(key), kMissing) << key;
        EXPECT_TRUE(manager.GetIsReady()) << "a failed load does not take readiness back";
        EXPECT_EQ(savedName(*world), "localizedText_en");
        // One line for each failure: the problem is neither passed over nor reported twice.
        EXPECT_EQ(logged().countContaining(c.logged), 1);
    }
}

// Unlike a failure after a good load, this one has no earlier readiness to keep. A repeated key
// counts as a failure here just as an absent table does.
TEST_F(LocalizationManagerTest, AFirstLoadThatFailsLeavesTheManagerNotReadyAndTheSavedNameAlone) {
    writeTable("repeats", R"({"items": [{"key": "a", "value": "1"}, {"key": "a", "value": "2"}]})");
    for (const char* saved : {"localizedText_gone", "repeats"}) {
        SCOPED_TRACE(saved);
        auto world = makeWorld();
        world->prefs().setString(PrefsConstants::LOCALIZED_FILE_NAME, saved);
        LocalizationManager& manager = createManager(*world);
        EXPECT_FALSE(manager.GetIsReady());
        EXPECT_EQ(savedName(*world), saved) << "the next start tries the same language again";

        // The manager is still usable: a later load that works makes it ready and puts its own
        // name in place of the one that failed.
        manager.LoadLocalizedText("localizedText_fr");
        EXPECT_TRUE(manager.GetIsReady());
        EXPECT_EQ(savedName(*world), "localizedText_fr");
    }
}

TEST_F(LocalizationManagerTest, ALoadReplacesTheWholeTable) {
    auto world = makeWorld();
    LocalizationManager& manager = createManager(*world);
    ASSERT_EQ(manager.GetLocalizedValue("only_en"), "Only in English");

    manager.LoadLocalizedText("localizedText_fr");
    EXPECT_EQ(manager.GetLocalizedValue("greeting"), "Bonjour");
    // A key the French table lacks does not fall back to the English value.
    EXPECT_EQ(manager.GetLocalizedValue("only_en"), kMissing);
    EXPECT_EQ(savedName(*world), "localizedText_fr");

    logged().clear();
    // Repeated keys are an error within one table. If the old entries were still there during this
    // load, each key would look repeated and be logged.
    manager.LoadLocalizedText("localizedText_fr");
    EXPECT_EQ(manager.GetLocalizedValue("greeting"), "Bonjour");
    EXPECT_EQ(manager.GetLocalizedValue("two_lines"), "Bonjour\nle monde");
    EXPECT_TRUE(logged().lines.empty()) << "loading the same table again is no error";
}

// The members of an entry may come in any order, and unknown ones are skipped both in the entries
// and beside "items".
TEST_F(LocalizationManagerTest, MembersOtherThanKeyAndValueAreIgnored) {
    writeTable("annotated", R"({"version": 3, "items": [
        {"key": "a", "value": "x", "comment": "for translators"},
        {"note": "ignored", "value": "y", "key": "b"}
    ]})");
    auto world = makeWorld();
    LocalizationManager& manager = createManager(*world);
    manager.LoadLocalizedText("annotated");
    EXPECT_EQ(manager.GetLocalizedValue("a"), "x");
    EXPECT_EQ(manager.GetLocalizedValue("b"), "y");
    // A table is saved under whatever name it was loaded by, not just under a language's name.
    EXPECT_EQ(savedName(*world), "annotated");
}

TEST_F(LocalizationManagerTest, ASecondManagerInOneSceneDestroysItsOwnObject) {
    auto world = makeWorld();
    world->registerScene("Menu", [](World& w) {
        w.createObject("First").addComponent<LocalizationManager>();
        w.createObject("Second").addComponent<LocalizationManager>();
    });
    ASSERT_TRUE(world->loadSceneNow("Menu"));
    // Gives the second object's removal a frame to take effect before the scene is searched.
    world->frame(localizationtest::kFrame);

    EXPECT_EQ(logged().countContaining("Instance Destroyed"), 1);
    ASSERT_TRUE(LocalizationManager::Instance);
    EXPECT_EQ(LocalizationManager::Instance->gameObject().name, "First");
    EXPECT_NE(world->find("First"), nullptr);
    // The whole object goes, not just the component on it.
    EXPECT_EQ(world->find("Second"), nullptr);
    EXPECT_EQ(LocalizationManager::Instance->GetLocalizedValue("greeting"), "Hello");
}

// The menu's manager goes with its scene, so the garage's becomes the Instance instead of being
// destroyed as a second one. Preferences belong to the world and outlast the scene, which is how
// the French choice gets across.
TEST_F(LocalizationManagerTest, AManagerOfAnEarlierSceneCountsAsEmpty) {
    auto world = makeWorld();
    world->registerScene("Menu", [](World& w) { w.createObject("MenuTexts").addComponent<LocalizationManager>(); });
    world->registerScene("Garage", [](World& w) { w.createObject("GarageTexts").addComponent<LocalizationManager>(); });
    ASSERT_TRUE(world->loadSceneNow("Menu"));
    LocalizationManager::Instance->LoadLocalizedText("localizedText_fr");
    ASSERT_TRUE(world->loadSceneNow("Garage"));
    world->frame(localizationtest::kFrame);

    EXPECT_EQ(logged().countContaining("Instance Destroyed"), 0);
    ASSERT_TRUE(LocalizationManager::Instance);
    EXPECT_EQ(LocalizationManager::Instance->gameObject().name, "GarageTexts");
    EXPECT_EQ(LocalizationManager::Instance->GetLocalizedValue("greeting"), "Bonjour") << "the saved language";
}

TEST_F(LocalizationManagerTest, ButtonsAndScriptsReachTheOperationsByName) {
    auto world = makeWorld();
    LocalizationManager& manager = createManager(*world);
    // Operations are looked up by their text name, so renaming one would break callers that the
    // compiler can't check.
    const Operation* load = manager.type().find("LoadLocalizedText");
    ASSERT_NE(load, nullptr);
    const std::vector<Value> args = {std::string("localizedText_fr")};
    ASSERT_TRUE(load->call(manager, args).ok());
    EXPECT_EQ(manager.GetLocalizedValue("greeting"), "Bonjour");
    EXPECT_NE(manager.type().find("updateLocalizedTexts"), nullptr);
    EXPECT_EQ(manager.type().name(), "LocalizationManager");
}

} // namespace
} // namespace wr
