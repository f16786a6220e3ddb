/*
 * Clicks through the end-of-game scene and the pause panel, and reads the effect from the
 * preferences, the log, the clock and the active scene. EndScene stores an outcome and then loads
 * the scene, because the panel shown depends on that stored value. PauseScreen loads the gameplay
 * scene and pauses from within it. Both fixtures register the scenes that the buttons lead to
 * before loading anything. A click asks for a scene change that is visible after the next frame,
 * so the tests run one frame before they look at the active scene.
 */
#include "game/gameplay/GameCompleteButtonHandler.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GamePlayButtonHandler.h"
#include "game/gameplay/GameplayScenes.h"
#include "game/state/PrefsConstants.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace gameplaytest;
using P = PrefsConstants;
using H = GameCompleteButtonHandler;

class EndScene : public ::testing::Test {
protected:
    World world{withContent()};
    test::LogCapture logLines{world};
    // Holds the last argument of each launch, which is the address to open.
    std::vector<std::string> opened;

    void SetUp() override {
        registerGameplayScenes(world);
        // These two are registered empty, since the tests ask no more than whether they became the
        // active scene.
        for (const char* name : {P::MODE_SELECTION_SCENE_NAME, P::MAIN_MENU_SCENE_NAME})
            world.registerScene(name, [](World&) {});
        // Takes the place of the platform's launcher, so a test starts no browser. Returning true
        // reports the launch as successful.
        world.module<Platform>().setLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
    }
    // Outcome 0 is a win, 1 a failure and 2 a time-out. The preference must be written before the
    // load, and the frame afterwards lets the new scene's components run. A failed ASSERT leaves
    // this helper, not the test that called it.
    void open(int outcome) {
        world.prefs().setInt(P::GAME_ENDED_SCREEN, outcome);
        ASSERT_TRUE(world.loadSceneNow(P::GAME_COMPLETE_SCENE_NAME));
        world.frame(kFrame);
    }
    // Gives false for a missing object as well as a hidden one, so a false result does not prove
    // that the path exists.
    bool active(const char* path) {
        GameObject* o = world.find(path);
        return o && o->activeInHierarchy();
    }
    // onClick() is called directly, without a pointer, so visibility is asserted first: a player
    // could not press a hidden button.
    void click(const std::string& path) {
        GameObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        o->getComponent<Button>()->onClick();
    }
    // Searched for on each call, since open() loads the scene anew and a kept reference would
    // point into the previous one.
    H& handler() { return *world.findObjectOfType<H>(); }
};

TEST_F(EndScene, ShowsThePanelOfTheStoredOutcomeWithTheBalanceAndTheMusic) {
    struct Case {
        int outcome;
        bool complete, failed, timesUp;
    };
    // The outcomes 7 and -1 match no panel, yet the balance and the music are expected all the
    // same.
    for (auto c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{2, false, false, true},
                   Case{7, false, false, false}, Case{-1, false, false, false}}) {
        // The balance differs per case, for example 1251 for outcome 1 and 1249 for -1, so a text
        // left from the case before would be noticed.
        world.prefs().setInt(P::TOTAL_COINS, 1250 + c.outcome);
        open(c.outcome);
        EXPECT_EQ(active("Canvas/GameCompleteScreen"), c.complete) << c.outcome;
        EXPECT_EQ(active("Canvas/GameFailedScreen"), c.failed) << c.outcome;
        EXPECT_EQ(active("Canvas/TimesUpScreen"), c.timesUp) << c.outcome;
        EXPECT_EQ(world.find("Canvas/Coins/Text")->getComponent<Text>()->text, std::to_string(1250 + c.outcome));
        EXPECT_FALSE(handler().backgroundMusic->isPlaying());
        run(world, 1.0);
        EXPECT_TRUE(handler().backgroundMusic->isPlaying()) << "the music starts a second in, " << c.outcome;
    }
}

TEST_F(EndScene, TheRateDialogComesOnTheSecondOfEveryThreeCompletions) {
    std::vector<bool> shown;
    for (int completion = 1; completion <= 8; ++completion) {
        open(0);
        shown.push_back(active("Canvas/RateDialog"));
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, false, true, false, false, true}));
    // Five lines come from three showings, at completions 2, 5 and 8, and two restarts, at 3 and
    // 6.
    EXPECT_EQ(logLines.countExactly("rate us"), 5) << "written when shown and when the cycle restarts";
    open(1);
    EXPECT_FALSE(active("Canvas/RateDialog")) << "a failure leaves the cycle alone";
    // The counter runs 1, 2, 0 and so on, which gives 2 after eight completions; the failure that
    // followed did not move it.
    EXPECT_EQ(world.prefs().getInt(H::RATE_US_COUNTER, -1), 2);
}

TEST_F(EndScene, YesRatesOpensTheStorePageAndAdvancesTheCycleOnceMore) {
    open(0);
    open(0);
    ASSERT_TRUE(active("Canvas/RateDialog"));
    click("Canvas/RateDialog/Box/YesButton");
    EXPECT_FALSE(active("Canvas/RateDialog"));
    EXPECT_EQ(world.prefs().getInt(H::RATED, 0), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.wildride.horseriding&hl=en");
    // The counter stood at 2 and the yes took it round to 0. The next two completions bring it to
    // 1 and then 2, so the dialog returns although the rated flag is set.
    EXPECT_EQ(world.prefs().getInt(H::RATE_US_COUNTER, -1), 0) << "the yes ran the dialogues again";
    open(0);
    EXPECT_FALSE(active("Canvas/RateDialog")) << "the third completion";
    open(0);
    EXPECT_TRUE(active("Canvas/RateDialog")) << "the fourth";
    click("Canvas/RateDialog/Box/NoButton");
    EXPECT_FALSE(active("Canvas/RateDialog"));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(EndScene, EachOutcomeIsReportedOnceAndAYesReportsTheWinAgain) {
    world.prefs().setString(P::CURRENT_GAME_MODE, "LevelMode");
    // The stored level counts from zero and the report from one, hence 3 here and LevelNo4 in the
    // lines below.
    world.prefs().setInt(P::SELECTED_LEVEL, 3);
    const std::string complete = "Analytics: progression complete Game ModeLevelMode LevelNo4";
    const std::string fail = "Analytics: progression fail Game ModeLevelMode LevelNo4";
    open(1);
    open(2);
    EXPECT_EQ(logLines.countExactly(fail), 2) << "a failure and a time-out";
    open(0);
    EXPECT_EQ(logLines.countExactly(complete), 1);
    open(0);
    ASSERT_TRUE(active("Canvas/RateDialog"));
    click("Canvas/RateDialog/Box/YesButton");
    EXPECT_EQ(logLines.countExactly(complete), 3) << "the yes shows the outcome, and reports it, again";
    EXPECT_EQ(logLines.countExactly(fail), 2);
}

TEST_F(EndScene, NextLevelGoesOneOnAndReplaysTheLast) {
    struct Case {
        int played, total, expectSelected;
    };
    // The next level is the played one plus one, held to the last index: 3 of 10 gives 4, 9 of 10
    // stays at 9, and 4 of 3, already past the end, comes back to 2.
    for (auto c : {Case{0, 10, 1}, Case{3, 10, 4}, Case{9, 10, 9}, Case{4, 3, 2}}) {
        world.prefs().setInt(P::TOTAL_LEVELS, c.total);
        GameController::lastPlayedLevel = c.played;
        open(0);
        // Time is stopped by hand to show that the button restores it; a failed game can leave the
        // scale at zero.
        world.time().setTimeScale(0);
        click("Canvas/GameCompleteScreen/NextLevelButton");
        EXPECT_EQ(world.prefs().getInt(P::SELECTED_LEVEL, -1), c.expectSelected) << c.played;
        EXPECT_EQ(world.time().timeScale(), 1.0f);
        EXPECT_EQ(logLines.countExactly("current level is : " + std::to_string(c.played + 1) +
                                        ", total level : " + std::to_string(c.total)),
                  1);
        world.frame(kFrame);
        EXPECT_EQ(world.activeScene(), P::GAME_PLAY_SCENE_NAME);
    }
}

TEST_F(EndScene, TheOtherButtonsLeadToTheirScenes) {
    struct Case {
        int outcome;
        const char* button;
        const char* scene;
    };
    for (auto c : {Case{1, "Canvas/GameFailedScreen/RestartButton", P::GAME_PLAY_SCENE_NAME},
                   Case{2, "Canvas/TimesUpScreen/SelectionButton", P::MODE_SELECTION_SCENE_NAME},
                   Case{0, "Canvas/GameCompleteScreen/MainMenuButton", P::MAIN_MENU_SCENE_NAME}}) {
        open(c.outcome);
        click(c.button);
        // Has to be checked before the frame below, which replaces this scene and its loading
        // image with the next one.
        EXPECT_TRUE(active("Canvas/LoadingImage")) << c.button;
        world.frame(kFrame);
        EXPECT_EQ(world.activeScene(), c.scene) << c.button;
    }
}

class PauseScreen : public ::testing::Test {
protected:
    World world{withContent()};

    void SetUp() override {
        registerGameplayScenes(world);
        world.registerScene(P::MAIN_MENU_SCENE_NAME, [](World&) {});
        ASSERT_TRUE(world.loadSceneNow(P::GAME_PLAY_SCENE_NAME));
        world.frame(kFrame);
    }
    void click(const char* path) {
        GameObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        o->getComponent<Button>()->onClick();
    }
};

// Counts whole seconds of scaled time, as any game routine would.
class SecondCounter final : public Component {
public:
    int seconds = 0;

private:
    void start() override { startRoutine(count()); }
    // Counts after the wait, so a second is added once it has passed in full. The loop has no end
    // of its own.
    Routine count() {
        for (;;) {
            co_await WaitSeconds{1};
            ++seconds;
        }
    }
};

TEST_F(PauseScreen, PausingSlowsTimeAHundredfoldAndSilencesUntilResumed) {
    auto& counter = world.createObject("Counter").addComponent<SecondCounter>();
    // Lets the counter's routine begin at normal speed before the pause slows it.
    world.frame(kFrame);
    click("Canvas/PauseButton");
    EXPECT_TRUE(world.find("Canvas/PauseScreen")->activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.01f);
    EXPECT_EQ(world.module<Audio>().volume(), 0.0f);
    // 99 real seconds at a scale of 0.01 are 0.99 scaled ones, just short of a count; the two that
    // follow make 1.01.
    run(world, 99);
    EXPECT_EQ(counter.seconds, 0);
    run(world, 2);
    EXPECT_EQ(counter.seconds, 1) << "a scaled second passes in a hundred real ones";
    click("Canvas/PauseScreen/ResumeButton");
    EXPECT_FALSE(world.find("Canvas/PauseScreen")->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_EQ(world.module<Audio>().volume(), 1.0f);
}

TEST_F(PauseScreen, RestartAndMenuPutTimeAndSoundBack) {
    // The gameplay scene is loaded again for each button, because the one before has left it. The
    // menu button comes last, which is why the final check expects the main menu.
    for (const char* button : {"Canvas/PauseScreen/RestartButton", "Canvas/PauseScreen/MainMenuButton"}) {
        ASSERT_TRUE(world.loadSceneNow(P::GAME_PLAY_SCENE_NAME));
        world.frame(kFrame);
        click("Canvas/PauseButton");
        click(button);
        EXPECT_EQ(world.time().timeScale(), 1.0f) << button;
        EXPECT_EQ(world.module<Audio>().volume(), 1.0f) << button;
        world.frame(kFrame);
    }
    EXPECT_EQ(world.activeScene(), P::MAIN_MENU_SCENE_NAME);
}

} // namespace
} // namespace wr
