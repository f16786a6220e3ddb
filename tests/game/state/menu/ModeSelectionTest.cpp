/*
 * Checks the mode selection screen and the loading scene by running simulated time and looking at
 * the scene, the saved mode and the tweens before and after each deadline. The fixture opens the
 * mode screen with empty scenes behind its level and animal buttons. A press stores the mode at
 * once and changes the scene after a delay, so the two are checked separately. The loading scene
 * has a test without the fixture, because it must start from a slowed clock.
 */
#include "game/state/menu/ModeSelection.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Screen.h"
#include "game/state/PrefsConstants.h"
#include "game/state/menu/Loading.h"
#include "game/state/menu/MenuScenes.h"
#include "tests/game/state/menu/MenuTestSupport.h"

namespace wr {
namespace {

using namespace menutest;
using P = PrefsConstants;

class ModeScreen : public ::testing::Test {
protected:
    MenuWorld m;

    void SetUp() override {
        registerMenuScenes(m.world);
        for (const char* name : {P::LEVEL_SELECTION_SCENE_NAME, P::ANIMAL_SELECTION_SCENE_NAME})
            m.world.registerScene(name, [](World&) {});
        ASSERT_TRUE(m.world.loadSceneNow(P::MODE_SELECTION_SCENE_NAME));
        m.world.frame(kFrame);
    }
    ModeSelection& selection() { return *m.world.findObjectOfType<ModeSelection>(); }
};

TEST_F(ModeScreen, EachModeIsStoredAndLeadsOnAfterAThirdOfASecond) {
    struct Case {
        const char* button;
        int mode;
        const char* name;
        const char* next;
    };
    for (auto c : {Case{"Canvas/LevelModeButton", 0, "LevelMode", P::LEVEL_SELECTION_SCENE_NAME},
                   Case{"Canvas/RoamingModeButton", 1, "RoamingMode", P::ANIMAL_SELECTION_SCENE_NAME},
                   Case{"Canvas/FreeModeButton", 2, "FreeMode", P::ANIMAL_SELECTION_SCENE_NAME}}) {
        // Each pass ends in another scene, so the mode screen has to be loaded again before the
        // next button can be pressed.
        ASSERT_TRUE(m.world.loadSceneNow(P::MODE_SELECTION_SCENE_NAME));
        m.world.frame(kFrame);
        m.click(c.button);
        EXPECT_EQ(m.world.prefs().getInt(P::SELECTED_MODE, -1), c.mode) << c.name;
        EXPECT_EQ(ModeSelection::CurrentGameMode(m.world.prefs()), c.name);
        EXPECT_TRUE(m.active("Canvas/LoadingImage"));
        // The two runs enclose the delay: the screen is still there 0.28 seconds after the press
        // and gone by 0.33.
        m.run(0.28);
        EXPECT_EQ(m.world.activeScene(), P::MODE_SELECTION_SCENE_NAME) << c.name;
        m.run(0.05);
        EXPECT_EQ(m.world.activeScene(), c.next) << c.name;
    }
}

TEST_F(ModeScreen, OnlyTheThreeModesHaveANameToStore) {
    EXPECT_EQ(ModeSelection::CurrentGameMode(m.world.prefs()), "") << "nothing chosen yet";
    selection().SetCurrentMode(1);
    // Mode 1 is stored first, so a rejected value shows up as the name staying RoamingMode. Had 3
    // or -1 been stored, the name would have changed.
    for (int other : {3, -1, 100}) {
        selection().SetCurrentMode(other);
        EXPECT_EQ(ModeSelection::CurrentGameMode(m.world.prefs()), "RoamingMode") << other;
    }
}

TEST_F(ModeScreen, TheButtonsPulseOneAfterAnotherAndStopWhenTheScreenGoes) {
    Tweens& tweens = m.world.module<Tweens>();
    GameObject& level = m.at("Canvas/LevelModeButton");
    GameObject& roaming = m.at("Canvas/RoamingModeButton");
    m.run(1.1);
    EXPECT_TRUE(tweens.isTweening(level)) << "the first button pulses a second in";
    EXPECT_FALSE(tweens.isTweening(roaming));
    m.run(2.0);
    EXPECT_TRUE(tweens.isTweening(roaming)) << "two seconds later, the next";
    // Pulses start at about 1 and 3 seconds, which puts the third button's turn at about 5.
    // Disabling at 3.1 and running on to 9.1 passes that time.
    selection().gameObject().setActive(false);
    m.run(6);
    EXPECT_FALSE(tweens.isTweening(m.at("Canvas/FreeModeButton"))) << "no pulse after the screen was disabled";
}

TEST_F(ModeScreen, BackReturnsToTheMainMenu) {
    m.click("Canvas/BackButton");
    m.world.frame(kFrame);
    EXPECT_EQ(m.world.activeScene(), P::MAIN_MENU_SCENE_NAME);
}

TEST(LoadingScene, RunsAtNormalSpeedKeepsTheScreenOnAndOpensTheMenuAfterFourSeconds) {
    MenuWorld m;
    registerMenuScenes(m.world);
    // At this scale the four-second wait would last 400 seconds. The scale must be back at 1 as
    // soon as the load returns, since no frame runs before the check.
    m.world.time().setTimeScale(0.01f);
    ASSERT_TRUE(m.world.loadSceneNow(kLoadingSceneName));
    EXPECT_EQ(m.world.time().timeScale(), 1.0f);
    EXPECT_EQ(m.world.module<Screen>().sleepTimeout, Screen::kNeverSleep);
    // The menu must not open by 3.95 seconds and must be open by 4.05.
    m.run(3.95);
    EXPECT_EQ(m.world.activeScene(), kLoadingSceneName);
    m.run(0.1);
    EXPECT_EQ(m.world.activeScene(), P::MAIN_MENU_SCENE_NAME);
}

} // namespace
} // namespace wr
