/*
 * Tests the debug panel's operations: clearing preferences, unlocking levels, granting coins,
 * switching the time scale and loading a scene. Most tests put a value in the preferences or the
 * clock, call one operation directly and read the result back from the same world. The cases in
 * the tables use a fresh panel each, so no value carries over.
 */
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/debug/Test.h"

#include <gtest/gtest.h>

#include <optional>

namespace wr {
namespace {

using P = PrefsConstants;

// Inside a test body `Test` names GoogleTest's base class, so the panel is spelled wr::Test.
struct DebugPanel {
    // Must stay the first member: the two references below are initialised from it, and members
    // are initialised in the order they are declared.
    World world;
    wr::Test& panel = world.createObject("DebugCanvas").addComponent<wr::Test>();
    PrefsStore& prefs = world.prefs();
};

// The operations are looked up by their text names, so renaming a method without its binding would
// fail here even though direct calls still compile.
TEST(DebugPanel, EveryButtonOperationIsBoundByName) {
    DebugPanel d;
    for (const char* name : {"DeletePref", "UnlockAllLevels", "CoinsGift", "changeTimeScale", "LevelEnd"})
        EXPECT_NE(d.panel.type().find(name), nullptr) << name;
}

TEST(DebugPanel, DeletePrefRemovesEveryKey) {
    DebugPanel d;
    d.prefs.setInt(P::TOTAL_COINS, 500);
    d.prefs.setInt(P::UNLOCKED_LEVELS_COUNT, 4);
    d.prefs.setString(P::LOCALIZED_FILE_NAME, "localizedText_fr");
    d.panel.DeletePref();
    for (const char* key : {P::TOTAL_COINS, P::UNLOCKED_LEVELS_COUNT, P::LOCALIZED_FILE_NAME})
        EXPECT_FALSE(d.prefs.hasKey(key)) << key;
}

TEST(DebugPanel, UnlockAllLevelsOpensAsManyAsTheSavedTotal) {
    struct Case {
        std::optional<int> totalLevels;
        int unlockedBefore;
        int expectUnlocked;
    };
    // With no saved total the count falls back to 1, which even lowers the 4 levels already open.
    for (const Case c : {Case{10, 1, 10}, Case{7, 3, 7}, Case{std::nullopt, 4, 1}}) {
        DebugPanel d;
        if (c.totalLevels) d.prefs.setInt(P::TOTAL_LEVELS, *c.totalLevels);
        d.prefs.setInt(P::UNLOCKED_LEVELS_COUNT, c.unlockedBefore);
        d.panel.UnlockAllLevels();
        // The default of -1 cannot be mistaken for a real count, so a missing key fails the test.
        EXPECT_EQ(d.prefs.getInt(P::UNLOCKED_LEVELS_COUNT, -1), c.expectUnlocked)
            << "total " << c.totalLevels.value_or(-1);
    }
}

TEST(DebugPanel, CoinsGiftReplacesTheBalance) {
    // The gift sets the balance and does not add to it: 1500 becomes 100000, and 250000 drops to
    // the same figure.
    for (const int before : {0, 1500, 100000, 250000}) {
        DebugPanel d;
        d.prefs.setInt(P::TOTAL_COINS, before);
        d.panel.CoinsGift();
        EXPECT_EQ(d.prefs.getInt(P::TOTAL_COINS, -1), 100000) << "from " << before;
    }
}

TEST(DebugPanel, ChangeTimeScaleSwitchesBetweenSlowAndNormal) {
    struct Case {
        float before, after;
    };
    // The border is 0.5 and belongs to the fast side: 0.5 turns slow, while 0.49 goes back to 1. A
    // stopped clock at 0 also returns to normal.
    for (const Case c : {Case{1, 0.1f}, Case{0.1f, 1}, Case{0.5f, 0.1f}, Case{0.49f, 1}, Case{0, 1}, Case{2, 0.1f}}) {
        DebugPanel d;
        d.world.time().setTimeScale(c.before);
        d.panel.changeTimeScale();
        EXPECT_FLOAT_EQ(d.world.time().timeScale(), c.after) << "from " << c.before;
    }
}

TEST(DebugPanel, ChangeTimeScaleTwiceFromNormalGivesSlowThenNormal) {
    DebugPanel d;
    d.panel.changeTimeScale();
    EXPECT_FLOAT_EQ(d.world.time().timeScale(), 0.1f);
    d.panel.changeTimeScale();
    EXPECT_FLOAT_EQ(d.world.time().timeScale(), 1);
}

TEST(DebugPanel, LevelEndLoadsTheNamedScene) {
    World world;
    world.registerScene("Debug", [](World& w) { w.createObject("DebugCanvas").addComponent<wr::Test>(); });
    world.registerScene("MainMenu", [](World& w) { w.createObject("Menu"); });
    ASSERT_TRUE(world.loadSceneNow("Debug"));
    // A frame runs before the panel is used and another after LevelEnd, so the scene change has a
    // frame to take effect before the active scene is checked.
    world.frame(1.0 / 60);
    world.findObjectOfType<wr::Test>()->LevelEnd("MainMenu");
    world.frame(1.0 / 60);
    EXPECT_EQ(world.activeScene(), "MainMenu");
    EXPECT_NE(world.find("Menu"), nullptr);
}

} // namespace
} // namespace wr
