/*
 * Checks the level selection scene: which entries can be played, what choosing one saves, and
 * which scene comes next. The unlocked count and the current level live in preferences, so a test
 * writes them first, loads the scene and compares the buttons and locks with them. Choosing a
 * level saves it at once, but whether it needs a horse, and therefore the next scene, is settled
 * only after a short delay. Rewards are tried both by direct calls and through a simulated video.
 */
#include "game/economy/LevelSelectionManager.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/economy/EconomyScenes.h"
#include "game/state/LevelAnimal.h"
#include "game/state/PrefsConstants.h"
#include "tests/game/economy/AdViewer.h"
#include "tests/game/state/menu/MenuTestSupport.h"

#include <string>

namespace wr {
namespace {

using namespace menutest;
using P = PrefsConstants;

class LevelScreen : public ::testing::Test {
protected:
    MenuWorld m;

    void SetUp() override {
        registerEconomyScenes(m.world);
        for (const char* name : {P::ANIMAL_SELECTION_SCENE_NAME, P::WEAPON_SELECTION_SCENE_NAME,
                                 P::MODE_SELECTION_SCENE_NAME, P::MAIN_MENU_SCENE_NAME})
            m.world.registerScene(name, [](World&) {});
    }
    void open() {
        ASSERT_TRUE(m.world.loadSceneNow(P::LEVEL_SELECTION_SCENE_NAME));
        m.world.frame(kFrame);
    }
    // Levels count from 0 in code and in preferences, but the scene objects count from 1: level 0
    // is "Canvas/Levels/Level1".
    static std::string entry(int level) { return "Canvas/Levels/Level" + std::to_string(level + 1); }
    bool playable(int level) { return m.at(entry(level) + "/Button").getComponent<Button>()->canAct(); }
    bool lockShown(int level) { return m.active(entry(level) + "/Lock"); }
    LevelSelectionManager& manager() { return *LevelSelectionManager::Instance.get(); }
};

TEST_F(LevelScreen, LevelsPastTheUnlockedCountAreLockedAndTheCountOfEntriesIsStored) {
    struct Case {
        int unlocked; // -1: never saved
        int playableLevels;
    };
    // A count never saved acts as 1, while a saved 0 locks even the first level. 25 is more than
    // the ten entries and simply opens them all.
    for (auto c : {Case{-1, 1}, Case{1, 1}, Case{4, 4}, Case{10, 10}, Case{25, 10}, Case{0, 0}}) {
        m.world.prefs().deleteAll();
        if (c.unlocked >= 0) m.world.prefs().setInt(P::UNLOCKED_LEVELS_COUNT, c.unlocked);
        open();
        for (int level = 0; level < 10; ++level) {
            const bool expectOpen = level < c.playableLevels;
            EXPECT_EQ(playable(level), expectOpen) << "unlocked " << c.unlocked << ", level " << level;
            EXPECT_EQ(lockShown(level), !expectOpen) << "unlocked " << c.unlocked << ", level " << level;
        }
        // The preferences were cleared for this case, so a 10 here was written by the scene
        // itself.
        EXPECT_EQ(m.world.prefs().getInt(P::TOTAL_LEVELS, -1), 10);
        EXPECT_EQ(manager().LevelsArray.size(), 10u);
    }
}

TEST_F(LevelScreen, TheEntriesCarryTheLevelsFilesRidingAnimal) {
    open();
    // The second level is ridden on a horse, the first one plays its own animal.
    EXPECT_EQ(m.at(entry(0)).getComponent<LevelAnimal>()->animalInCurrentLevel,
              LevelAnimal::AnimalInCurrentLevel::Other_Animal);
    EXPECT_EQ(m.at(entry(1)).getComponent<LevelAnimal>()->animalInCurrentLevel,
              LevelAnimal::AnimalInCurrentLevel::Horse);
}

TEST_F(LevelScreen, AChosenLevelIsSavedAndLeadsToTheGarageOrTheWeaponsAfterAThirdOfASecond) {
    struct Case {
        int level;
        int horse;
        const char* next;
    };
    for (auto c : {Case{0, 0, P::WEAPON_SELECTION_SCENE_NAME}, Case{1, 1, P::ANIMAL_SELECTION_SCENE_NAME},
                   Case{2, 0, P::WEAPON_SELECTION_SCENE_NAME}}) {
        // Three open levels make entries 0 to 2 clickable, one for each case.
        m.world.prefs().setInt(P::UNLOCKED_LEVELS_COUNT, 3);
        // 7 is neither of the two values the scene writes, so it shows whether the decision was
        // made yet. It is set for each case because the previous one left 0 or 1 behind.
        m.world.prefs().setInt(P::IS_HORSE_IN_LEVEL_MODE, 7);
        open();
        m.click(entry(c.level) + "/Button");
        EXPECT_EQ(m.world.prefs().getInt(P::SELECTED_LEVEL, -1), c.level);
        EXPECT_EQ(manager().selectedLevel, c.level);
        EXPECT_TRUE(m.active("Canvas/LoadingImage"));
        // The two waits enclose the third of a second: 0.28 is still before it, and 0.28 + 0.06 =
        // 0.34 is just after.
        m.run(0.28);
        EXPECT_EQ(m.world.activeScene(), P::LEVEL_SELECTION_SCENE_NAME) << c.level;
        EXPECT_EQ(m.world.prefs().getInt(P::IS_HORSE_IN_LEVEL_MODE, -1), 7) << "not yet decided";
        m.run(0.06);
        EXPECT_EQ(m.world.prefs().getInt(P::IS_HORSE_IN_LEVEL_MODE, -1), c.horse) << c.level;
        EXPECT_EQ(m.world.activeScene(), c.next) << c.level;
    }
}

TEST_F(LevelScreen, ALevelWithoutARidingRecordGoesToTheWeapons) {
    m.world.prefs().setInt(P::UNLOCKED_LEVELS_COUNT, 2);
    open();
    // Only the riding record is taken away and the entry stays, so the level can still be chosen.
    // Without a record it counts as a level without a horse.
    m.world.destroy(*m.at(entry(1)).getComponent<LevelAnimal>());
    manager().selectLevel(1);
    m.run(0.35);
    EXPECT_EQ(m.world.prefs().getInt(P::IS_HORSE_IN_LEVEL_MODE, -1), 0);
    EXPECT_EQ(m.world.activeScene(), P::WEAPON_SELECTION_SCENE_NAME);
}

TEST_F(LevelScreen, AVideoRewardUnlocksOnlyTheLevelAfterTheHighestOne) {
    struct Case {
        int unlocked;
        int current;
        int unlockedAfter;
        int currentAfter;
    };
    // Fresh; in step; out of step (nothing); the last level already open (nothing).
    for (auto c : {Case{-1, -1, 2, 1}, Case{3, 2, 4, 3}, Case{3, 1, 3, 1}, Case{10, 9, 10, 9}}) {
        m.world.prefs().deleteAll();
        if (c.unlocked >= 0) m.world.prefs().setInt(P::UNLOCKED_LEVELS_COUNT, c.unlocked);
        // A static call that takes the preferences, so it can run before the scene and its manager
        // exist.
        if (c.current >= 0) LevelSelectionManager::setCurrentLevel(m.world.prefs(), c.current);
        open();
        // Both steps are called by hand, in this order, so the unlock rule is tested apart from
        // the video panel.
        manager().WatchVideo();
        manager().UnlockNextLevel();
        EXPECT_EQ(m.world.prefs().getInt(P::UNLOCKED_LEVELS_COUNT, 1), c.unlockedAfter) << c.unlocked;
        EXPECT_EQ(LevelSelectionManager::CurrentLevel(m.world.prefs()), c.currentAfter) << c.unlocked;
        // The highest open level has the index count minus 1, and the entry after it must still be
        // locked.
        EXPECT_EQ(playable(c.unlockedAfter - 1), true);
        // With all ten open there is no entry at index 10 to look up.
        if (c.unlockedAfter < 10) {
            EXPECT_FALSE(playable(c.unlockedAfter));
        }
    }
}

TEST_F(LevelScreen, TheWatchButtonUnlocksTheNextLevelOnlyForAVideoWatchedToTheEnd) {
    open();
    ASSERT_TRUE(m.active("Canvas/WatchVideoButton"));
    m.run(3); // a video loads
    m.click("Canvas/WatchVideoButton");
    ASSERT_TRUE(m.active("Canvas/WatchVideoPanel"));
    m.click("Canvas/WatchVideoPanel/Box/WatchButton");
    // The video is closed before its end, so the count keeps its default of 1 and the panel
    // remains.
    ASSERT_TRUE(closeVideo(m.world));
    EXPECT_EQ(m.world.prefs().getInt(P::UNLOCKED_LEVELS_COUNT, 1), 1);
    EXPECT_TRUE(m.active("Canvas/WatchVideoPanel")) << "the panel stays open for another try";
    m.run(1.5);
    m.click("Canvas/WatchVideoPanel/Box/WatchButton");
    ASSERT_TRUE(finishVideo(m.world));
    // The count goes from the default 1 to 2, which opens the entry at index 1 without reloading
    // the scene.
    EXPECT_EQ(m.world.prefs().getInt(P::UNLOCKED_LEVELS_COUNT, 1), 2);
    EXPECT_FALSE(m.active("Canvas/WatchVideoPanel"));
    EXPECT_FALSE(lockShown(1));
    EXPECT_TRUE(playable(1));

    // With every level open there is nothing left to unlock.
    LevelSelectionManager::setCurrentLevel(m.world.prefs(), 9);
    // Loaded again after writing index 9, the tenth and last level, because the button's state is
    // checked on a fresh visit.
    open();
    EXPECT_FALSE(m.active("Canvas/WatchVideoButton"));
}

TEST_F(LevelScreen, BackReturnsToTheModeChoice) {
    open();
    m.click("Canvas/BackButton");
    // The click only asks for the scene; it becomes active during the next frame.
    m.world.frame(kFrame);
    EXPECT_EQ(m.world.activeScene(), P::MODE_SELECTION_SCENE_NAME);
}

} // namespace
} // namespace wr
