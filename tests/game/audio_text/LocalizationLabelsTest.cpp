/*
 * Checks how labels take their words from the language table: LocalizedText looks up its key
 * through LocalizationManager and writes the result into the Text on the same object. Loading a
 * table and refreshing the labels are separate steps, and the tests take them together and apart
 * to show which labels change at each. Labels start out as "authored", so a label that still says
 * so has not been localized. Objects that are closed, that lack a Text or that have no manager to
 * ask are covered as well.
 */
#include "game/audio_text/LocalizedText.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/audio_text/LocalizationManager.h"
#include "tests/game/audio_text/LocalizationTestContent.h"

#include <gtest/gtest.h>

#include <string>

namespace wr {
namespace {

using localizationtest::kFrame;
using localizationtest::TableFixture;

// Adds a label whose key is set once the component is in place, so the key can't be read while the
// component is being added; the tests run a frame or call an update before they expect a
// translation.
GameObject& addLabel(World& world, GameObject* parent, const std::string& name, const std::string& key) {
    GameObject& o = world.createObject(name, parent);
    o.addComponent<Text>().text = "authored";
    o.addComponent<LocalizedText>().key = key;
    return o;
}

// A menu with labels on screen and a settings dialog that starts closed, one label of it
// two levels down.
void buildMenu(World& world) {
    // The manager is made before the labels that look their keys up in it.
    world.createObject("Texts").addComponent<LocalizationManager>();
    GameObject& canvas = world.createObject("Canvas");
    addLabel(world, &canvas, "Title", "greeting");
    addLabel(world, &canvas, "Message", "two_lines");
    addLabel(world, &canvas, "Broken", "no_such_key");
    GameObject& dialog = world.createObject("Settings", &canvas);
    GameObject& body = world.createObject("Body", &dialog);
    addLabel(world, &body, "Caption", "greeting");
    // Closed while the scene is still being built, so the caption has not started by the first
    // frame and keeps its authored text.
    dialog.setActive(false);
}

class LocalizedTextTest : public TableFixture {
protected:
    // Loads the menu and runs one frame, after which the open labels show their translations. The
    // load is checked with EXPECT because an ASSERT can't be used in a function that returns a
    // value.
    std::unique_ptr<World> openMenu() {
        auto world = makeWorld();
        world->registerScene("Menu", buildMenu);
        EXPECT_TRUE(world->loadSceneNow("Menu"));
        world->frame(kFrame);
        return world;
    }
    // A missing object gives a text that names the path, so the comparison fails with a readable
    // message instead of a null dereference. The object found must have a Text.
    static std::string shown(World& world, const std::string& path) {
        GameObject* o = world.find(path);
        return o ? o->getComponent<Text>()->text : "<no object " + path + ">";
    }
};

TEST_F(LocalizedTextTest, LabelsShowTheirKeysWhenTheSceneStarts) {
    auto world = openMenu();
    struct Case {
        const char* path;
        const char* expected;
    };
    // An absent key replaces the authored text with the fixed message, while the caption in the
    // closed dialog is not touched at all.
    for (const Case& c :
         {Case{"Canvas/Title", "Hello"}, Case{"Canvas/Message", "Hello\nworld"},
          Case{"Canvas/Broken", "Localized text not found"}, Case{"Canvas/Settings/Body/Caption", "authored"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(shown(*world, c.path), c.expected);
    }
}

TEST_F(LocalizedTextTest, SwitchingTheLanguageRefreshesLabelsOnClosedDialogs) {
    auto world = openMenu();
    ASSERT_TRUE(LocalizationManager::Instance);
    LocalizationManager::Instance->LoadLocalizedText("localizedText_fr");
    // The load swaps the table; this call is what carries the new words to the labels, closed
    // dialogs included.
    LocalizationManager::Instance->updateLocalizedTexts();

    EXPECT_EQ(shown(*world, "Canvas/Title"), "Bonjour");
    EXPECT_EQ(shown(*world, "Canvas/Message"), "Bonjour\nle monde");
    EXPECT_EQ(shown(*world, "Canvas/Settings/Body/Caption"), "Bonjour") << "before the dialog opens";

    // Opening the dialog lets the caption start, which must not bring back older words.
    world->find("Canvas/Settings")->setActive(true);
    world->frame(kFrame);
    EXPECT_EQ(shown(*world, "Canvas/Settings/Body/Caption"), "Bonjour") << "once it is open";
}

// The same switch without the refresh: the title was filled in from the old table and stays, while
// the caption first looks up its key when the dialog opens, after the load.
TEST_F(LocalizedTextTest, OnlyTheRefreshChangesLabelsAlreadyShownButADialogOpenedLaterReadsTheNewTable) {
    auto world = openMenu();
    ASSERT_TRUE(LocalizationManager::Instance);
    LocalizationManager::Instance->LoadLocalizedText("localizedText_fr");
    world->find("Canvas/Settings")->setActive(true);
    world->frame(kFrame);

    EXPECT_EQ(shown(*world, "Canvas/Title"), "Hello");
    EXPECT_EQ(shown(*world, "Canvas/Settings/Body/Caption"), "Bonjour");
}

TEST_F(LocalizedTextTest, AnUpdateFindsTheLabelOnAnObjectThatNeverStarted) {
    auto world = makeWorld();
    world->createObject("Texts").addComponent<LocalizationManager>();
    // The build bracket lets the object be switched off before it has had a chance to start.
    world->beginBuild();
    GameObject& hidden = addLabel(*world, nullptr, "Hidden", "two_lines");
    hidden.setActive(false);
    world->endBuild();
    world->frame(kFrame);
    ASSERT_EQ(hidden.getComponent<Text>()->text, "authored");

    // Called directly on a component that never started, so the update has to find the Text by
    // itself and can't count on an earlier start.
    hidden.getComponent<LocalizedText>()->updateLocalizedText();
    EXPECT_EQ(hidden.getComponent<Text>()->text, "Hello\nworld");
}

TEST_F(LocalizedTextTest, ALabellessObjectIsReportedOnceAndNothingElseHappens) {
    auto world = makeWorld();
    world->createObject("Texts").addComponent<LocalizationManager>();
    GameObject& bare = world->createObject("Bare");
    LocalizedText& localized = bare.addComponent<LocalizedText>();
    localized.key = "greeting";
    // The first frame, the direct update and the manager's refresh each meet the missing Text, yet
    // the log may hold one line about it.
    world->frame(kFrame);
    localized.updateLocalizedText();
    LocalizationManager::Instance->updateLocalizedTexts();

    EXPECT_EQ(logged().countContaining("LocalizedText on Bare has no Text label"), 1);
}

// With no manager in the world there is no table to ask, so neither the frame nor the direct
// update may overwrite the text.
TEST_F(LocalizedTextTest, WithoutAManagerTheAuthoredTextStays) {
    auto world = makeWorld();
    GameObject& label = addLabel(*world, nullptr, "Title", "greeting");
    world->frame(kFrame);
    label.getComponent<LocalizedText>()->updateLocalizedText();
    EXPECT_EQ(label.getComponent<Text>()->text, "authored");
}

TEST_F(LocalizedTextTest, ARefreshReachesLabelsOfEveryActiveAndInactiveObject) {
    auto world = makeWorld();
    LocalizationManager& manager = world->createObject("Texts").addComponent<LocalizationManager>();
    world->beginBuild();
    GameObject& root = world->createObject("Root");
    std::vector<GameObject*> labels;
    for (int i = 0; i < 4; ++i) {
        GameObject& panel = world->createObject("Panel" + std::to_string(i), &root);
        labels.push_back(&addLabel(*world, &panel, "Label", "greeting"));
        // Panels 1 and 3 are closed, 0 and 2 stay open.
        if (i % 2) panel.setActive(false);
    }
    GameObject& otherRoot = world->createObject("OtherRoot");
    labels.push_back(&addLabel(*world, &otherRoot, "Label", "greeting"));
    // A closed root as well, so a refresh that started from active roots alone would miss this
    // label.
    otherRoot.setActive(false);
    world->endBuild();
    world->frame(kFrame);

    manager.LoadLocalizedText("localizedText_fr");
    manager.updateLocalizedTexts();
    // All five labels share one name, so the path tells which of them failed.
    for (GameObject* label : labels) EXPECT_EQ(label->getComponent<Text>()->text, "Bonjour") << label->path();
}

} // namespace
} // namespace wr
