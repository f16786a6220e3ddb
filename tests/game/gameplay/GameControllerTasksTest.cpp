/*
 * Plays short levels in a small test scene to check when a GameController counts kills, actions
 * and destinations as done, and what a win leaves in the preferences. The scene's `levels`
 * callback fills in the level list during start, so a test chooses its targets before that call.
 * Kills, reported actions and `run`, which lets world time pass, then drive the controller, and
 * results are read from its level data, the log and the preferences. The unlocking and payout
 * tests call GameCompleted directly and skip the tasks.
 */
#include "game/gameplay/GameController.h"
#include "game/state/LevelSelectionPrefs.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/Rider.h"
#include "tests/game/gameplay/ControllerTestScene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace wr {
namespace {

using namespace gameplaytest;
using P = PrefsConstants;

// One level in level mode whose targets the test sets; the player is mounted on the level's
// animal unless a test says otherwise.
class LevelTasks : public ::testing::Test {
protected:
    ControllerScene scene;
    // Runs last in the level callback, after the spawns are added. It has to be set before
    // startLevel; left empty, it gives a level with no tasks at all.
    std::function<void(LevelInfo&)> authored;

    void SetUp() override { setMode(scene.world, 0); }

    // The callback is stored in the scene and runs later, so it copies playerAnimal; `this` stays
    // valid because the scene is a member of the fixture. Three zebras are spawned so that a test
    // can kill one more than a target of two.
    void startLevel(bool mounted = true, AnimalName playerAnimal = AnimalName::Horse1) {
        scene.levels = [this, playerAnimal](ControllerScene& s, GameController& c) {
            LevelInfo& level = s.addLevel(c, playerAnimal);
            s.addSpawn(level, AnimalName::Zebra, {0, 0, 20});
            s.addSpawn(level, AnimalName::Zebra, {4, 0, 20});
            s.addSpawn(level, AnimalName::Zebra, {8, 0, 20});
            s.addSpawn(level, AnimalName::Gazelle, {-4, 0, 20});
            if (authored) authored(level);
        };
        scene.start();
        if (mounted) scene.mountPartner();
    }
    // Dereferences without a check, so call it only after startLevel: a controller with no
    // selected level has a null here.
    LevelInfo& level() { return *scene.controller().selectedLevelInfo(); }
    // Counts whole log lines, so a level that is won twice shows up as 2 rather than passing as
    // won.
    int completions() const { return scene.logLines.countExactly("Game Completed"); }
};

TEST_F(LevelTasks, AKillThatMeetsTheLastTargetCompletesTheLevelTwoSecondsLater) {
    // The values are the kind, the kills still needed and the total. The total is written as 0
    // because the start fills it in from the count.
    authored = [](LevelInfo& l) { l.animalsToKill = {{AnimalName::Zebra, 2, 0}}; };
    startLevel();
    scene.kill(AnimalName::Zebra);
    // Three seconds outlast the two-second wait, so a 0 here means that the first kill started no
    // countdown, not that one is still running.
    run(scene.world, 3);
    EXPECT_EQ(completions(), 0) << "one zebra is still needed";
    scene.kill(AnimalName::Zebra);
    // 1.9 and then 0.2 seconds stop just before and just after the two-second mark, with a margin
    // of 0.1 on either side for the frame steps.
    run(scene.world, 1.9);
    EXPECT_EQ(completions(), 0);
    run(scene.world, 0.2);
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(scene.world.find("GameCompletedScreen")->activeSelf());
}

TEST_F(LevelTasks, KillsCountOnlyWhileTheLevelsAnimalKindIsDriven) {
    // Each case needs two zebras and kills one, so expectedCount is 1 if the kill was counted and
    // 2 if it was ignored.
    struct Case {
        const char* name;
        bool mounted;
        AnimalName levelAnimal;
        int expectedCount;
    };
    for (const Case& c :
         {Case{"riding the level's kind", true, AnimalName::Horse1, 1}, Case{"on foot", false, AnimalName::Horse1, 2},
          Case{"riding another kind", true, AnimalName::Horse2, 2}}) {
        // A scene of its own for each case keeps the lowered count and the mounted rider of one
        // case out of the next.
        ControllerScene s;
        setMode(s.world, 0);
        // The player always gets Horse1; a Horse2 level then has them on the wrong kind.
        s.world.prefs().setInt(P::IS_HORSE_IN_LEVEL_MODE, 1);
        s.levels = [&](ControllerScene& t, GameController& g) {
            LevelInfo& l = t.addLevel(g, c.levelAnimal);
            l.animalsToKill = {{AnimalName::Zebra, 2, 0}};
            t.addSpawn(l, AnimalName::Zebra, {0, 0, 20});
        };
        s.start();
        if (c.mounted) s.mountPartner();
        s.kill(AnimalName::Zebra);
        EXPECT_EQ(s.controller().selectedLevelInfo()->animalsToKill[0].countOfAnimalsToKill, c.expectedCount) << c.name;
    }
}

TEST_F(LevelTasks, AKillOfAnUnlistedKindChangesNothing) {
    authored = [](LevelInfo& l) { l.animalsToKill = {{AnimalName::Zebra, 1, 0}}; };
    startLevel();
    // The gazelle is a live animal of the level but matches no target, so the zebra count must
    // stay at 1.
    scene.kill(AnimalName::Gazelle);
    EXPECT_EQ(level().animalsToKill[0].countOfAnimalsToKill, 1);
}

TEST_F(LevelTasks, OnlyTheFirstTargetOfAKindIsLowered) {
    // Two entries for one kind: kills go to the first that matches, even when it is already met.
    // Two kills take it from 1 to 0 to -1 while the second stays at 1, which keeps the level open.
    authored = [](LevelInfo& l) { l.animalsToKill = {{AnimalName::Zebra, 1, 0}, {AnimalName::Zebra, 1, 0}}; };
    startLevel();
    scene.kill(AnimalName::Zebra);
    scene.kill(AnimalName::Zebra);
    EXPECT_EQ(level().animalsToKill[0].countOfAnimalsToKill, -1);
    EXPECT_EQ(level().animalsToKill[1].countOfAnimalsToKill, 1);
    run(scene.world, 3);
    EXPECT_EQ(completions(), 0);
}

TEST_F(LevelTasks, MoreKillsThanNeededDriveTheCountBelowZero) {
    authored = [](LevelInfo& l) {
        l.animalsToKill = {{AnimalName::Zebra, 2, 0}};
        l.actionsToPerform.resize(1); // keeps the level from completing
    };
    startLevel();
    // The count runs 2, 1, 0, -1 and is not held at zero, while totalAnimals keeps the 2 it was
    // given at the start.
    for (int i = 0; i < 3; ++i) scene.kill(AnimalName::Zebra);
    EXPECT_EQ(level().animalsToKill[0].countOfAnimalsToKill, -1);
    EXPECT_EQ(level().animalsToKill[0].totalAnimals, 2);
}

TEST_F(LevelTasks, TheTaskCheckNeedsEveryKillActionAndDestination) {
    struct Case {
        const char* name;
        int killsLeft;
        bool actionDone;
        bool destinationCovered;
        bool expected;
    };
    // Each failing case leaves exactly one condition unmet, so a wrong result points to the part
    // of the check that let it through.
    for (const Case& c : {Case{"all met", 0, true, true, true}, Case{"below zero counts as met", -2, true, true, true},
                          Case{"a kill left", 1, true, true, false}, Case{"an action left", 0, false, true, false},
                          Case{"a destination left", 0, true, false, false}}) {
        ControllerScene s;
        setMode(s.world, 0);
        s.levels = [&](ControllerScene& t, GameController& g) {
            LevelInfo& l = t.addLevel(g);
            // The count is authored as already partly or fully used up, -2 included, so the check
            // can be tested without killing anything.
            l.animalsToKill = {{AnimalName::Zebra, c.killsLeft, 0}};
            l.actionsToPerform.resize(1);
            l.actionsToPerform[0].isActionPerformedYet = c.actionDone;
            l.destinationPointsWithProps.resize(1);
            l.destinationPointsWithProps[0].isDestinationCoveredOnce = c.destinationCovered;
        };
        s.start();
        EXPECT_EQ(s.controller().checkForAllTaskCompletion(), c.expected) << c.name;
        // A destination left is decided by the destination check, which leaves the flag set.
        EXPECT_EQ(s.controller().AreAllTasksCompleted, c.expected || !c.destinationCovered) << c.name;
    }
}

TEST_F(LevelTasks, ALevelWithoutTasksHasThemAllMetFromTheStart) {
    // `authored` is empty here, so all three task lists are empty, and an empty list counts as
    // met. The player stays on foot, since nothing is to be killed.
    startLevel(false);
    EXPECT_TRUE(scene.controller().AreAllTasksCompleted);
    EXPECT_TRUE(scene.controller().checkForAllTaskCompletion());
    run(scene.world, 3);
    EXPECT_EQ(completions(), 0) << "the start only evaluates the check";
}

TEST_F(LevelTasks, ADestinationsOnlyLevelIsNotCompletedByKillsOrActions) {
    authored = [](LevelInfo& l) { l.destinationPointsWithProps.resize(2); };
    startLevel();
    // Neither the kill nor the action matches a target, and both destinations are still open, so
    // waiting past the two seconds must bring no win.
    scene.kill(AnimalName::Zebra);
    scene.controller().actionPerformed(ActionsType::EAT);
    run(scene.world, 3);
    EXPECT_EQ(completions(), 0);
    // The flags are set by hand in place of riding to the points; only the check's answer is
    // tested here, not how a destination gets marked.
    level().destinationPointsWithProps[0].isDestinationCoveredOnce = true;
    level().destinationPointsWithProps[1].isDestinationCoveredOnce = true;
    EXPECT_TRUE(scene.controller().checkForAllTaskCompletion());
}

TEST_F(LevelTasks, AnActionIsMarkedRaisesItsEventAndCompletesTheLastTask) {
    int raised = 0;
    // The listener holds `raised` by reference, which works because the counter outlives every
    // report made in this test.
    authored = [&](LevelInfo& l) {
        l.actionsToPerform.resize(2);
        l.actionsToPerform[0].actionType = ActionsType::DRINK;
        l.actionsToPerform[1].actionType = ActionsType::SWIM;
        l.actionsToPerform[0].actionPerformedEvent.add([&] { ++raised; });
    };
    // Unlike kills, actions count for a player on foot, so this level is played without mounting.
    startLevel(false);
    scene.controller().actionPerformed(ActionsType::DRINK);
    scene.controller().actionPerformed(ActionsType::DRINK);
    EXPECT_EQ(raised, 2) << "a performed action is handled again";
    EXPECT_TRUE(level().actionsToPerform[0].isActionPerformedYet);
    EXPECT_FALSE(level().actionsToPerform[1].isActionPerformedYet);
    // Drinking is done and swimming is not, so an action that the level does not list must neither
    // mark the swim nor start the countdown.
    scene.controller().actionPerformed(ActionsType::EAT);
    run(scene.world, 3);
    EXPECT_EQ(completions(), 0) << "no eat action in this level";
    scene.controller().actionPerformed(ActionsType::SWIM);
    run(scene.world, 1.9);
    EXPECT_EQ(completions(), 0);
    run(scene.world, 0.2);
    EXPECT_EQ(completions(), 1);
}

TEST_F(LevelTasks, ALevelIsWonOncePaidOnceAndEndsOnceWhateverFollowsTheLastTask) {
    struct Case {
        const char* name;
        std::function<void(LevelInfo&)> authored;
        std::function<void(ControllerScene&)> play;
    };
    const Case cases[] = {
        {"a further kill before the end scene",
         [](LevelInfo& l) {
             // The second kill meets the target. The third comes one second into the two-second
             // wait and takes the count to -1, which still counts as met, so the check passes
             // again and must not start a second win.
             l.animalsToKill = {{AnimalName::Zebra, 2, 0}};
         },
         [](ControllerScene& s) {
             s.kill(AnimalName::Zebra);
             s.kill(AnimalName::Zebra);
             run(s.world, 1);
             s.kill(AnimalName::Zebra);
         }},
        {"the same action reported twice",
         [](LevelInfo& l) {
             l.actionsToPerform.resize(1);
             l.actionsToPerform[0].actionType = ActionsType::DRINK;
         },
         [](ControllerScene& s) {
             // The repeat comes half a second into the wait, when the only task is already marked;
             // it is handled again but must not win the level again.
             s.controller().actionPerformed(ActionsType::DRINK);
             run(s.world, 0.5);
             s.controller().actionPerformed(ActionsType::DRINK);
         }},
    };
    for (const Case& c : cases) {
        ControllerScene fresh;
        setMode(fresh.world, 0);
        fresh.levels = [&](ControllerScene& s, GameController& controller) {
            LevelInfo& l = s.addLevel(controller);
            for (float x : {0.0f, 4.0f, 8.0f}) s.addSpawn(l, AnimalName::Zebra, {x, 0, 20});
            c.authored(l);
        };
        int endScenes = 0;
        // The end scene is replaced by a builder that only counts, so each load of it adds one and
        // a double ending is seen even if both load the same scene.
        fresh.world.registerScene(P::GAME_COMPLETE_SCENE_NAME, [&](World&) { ++endScenes; });
        fresh.start();
        fresh.mountPartner();
        c.play(fresh);
        // A win takes two seconds to complete and about one more to reach the end scene. A second
        // win set off by the late kill or action would be over in some three seconds, so five are
        // enough to expose it.
        run(fresh.world, 5);
        EXPECT_EQ(fresh.logLines.countExactly("Game Completed"), 1) << c.name;
        // A win pays 1500 into an empty store; paid twice, it would read 3000.
        EXPECT_EQ(fresh.world.prefs().getInt(P::TOTAL_COINS, 0), 1500) << c.name;
        EXPECT_EQ(endScenes, 1) << c.name;
    }
}

TEST(GameControllerRoamingTasks, ActionsChangeNoLevelOutsideLevelMode) {
    ControllerScene scene;
    setMode(scene.world, 1);
    scene.levels = [](ControllerScene& s, GameController& c) { s.addLevel(c).actionsToPerform.resize(1); };
    scene.start();
    scene.controller().actionPerformed(ActionsType::EAT);
    // Reads the level by its index because roaming selects none. The action must stay unmarked
    // although the level lists one.
    EXPECT_FALSE(scene.controller().levelInfo[0].actionsToPerform[0].isActionPerformedYet);
    EXPECT_FALSE(scene.controller().checkForAllTaskCompletion());
}

// `level` counts from 0 while `unlocked` is a number of levels, so the highest unlocked level is
// unlocked - 1. In every case the expected current level is likewise expectUnlocked - 1.
struct UnlockCase {
    int level, unlocked, total;
    int expectUnlocked, expectCurrentLevel;
    bool logsUnlock;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// without it a failing case would be shown as raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << "level " << c.level << " with " << c.unlocked << " of " << c.total << " unlocked";
}

class LevelUnlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(LevelUnlock, OnlyWinningTheHighestUnlockedLevelUnlocksTheNext) {
    const UnlockCase c = GetParam();
    ControllerScene scene;
    setMode(scene.world, 0);
    scene.levels = [](ControllerScene& s, GameController& g) {
        // There are ten levels in every case, even where the stored total is 5, so it is the
        // preference and not the list's length that sets the limit.
        for (int i = 0; i < 10; ++i) s.addLevel(g);
    };
    auto& prefs = scene.world.prefs();
    prefs.setInt(P::SELECTED_LEVEL, c.level);
    prefs.setInt(P::UNLOCKED_LEVELS_COUNT, c.unlocked);
    prefs.setInt(P::TOTAL_LEVELS, c.total);
    prefs.setInt(P::TOTAL_COINS, 200);
    scene.start();
    scene.controller().GameCompleted();

    // The default of -1 matches no expectation, so a key that was never written fails the test.
    EXPECT_EQ(prefs.getInt(P::UNLOCKED_LEVELS_COUNT, -1), c.expectUnlocked);
    EXPECT_EQ(LevelSelectionPrefs::CurrentLevel(prefs), c.expectCurrentLevel);
    EXPECT_EQ(prefs.getInt("CurrentLevel", -1), c.expectCurrentLevel) << "the stored key itself";
    EXPECT_EQ(scene.logLines.countExactly("Unlocked Levels Count " + std::to_string(c.expectUnlocked)),
              c.logsUnlock ? 1 : 0);
    // 200 + 1500 = 1700 in every case: replaying an old level pays as much as winning a new one.
    EXPECT_EQ(prefs.getInt(P::TOTAL_COINS, 0), 1700);
    EXPECT_EQ(scene.logLines.countExactly("previous total Coins : 200"), 1);
}

// Winning level 0 with 1 unlocked raises the count to 2, but with 2 unlocked it is a replay and
// changes nothing. Level 8 with 9 of 10 opens the last one; level 9 with 10 of 10 and level 4 with
// 5 of 5 are at the total, so the count stays.
INSTANTIATE_TEST_SUITE_P(GameController, LevelUnlock,
                         ::testing::Values(UnlockCase{0, 1, 10, 2, 1, true}, UnlockCase{0, 2, 10, 2, 1, false},
                                           UnlockCase{9, 10, 10, 10, 9, false}, UnlockCase{8, 9, 10, 10, 9, true},
                                           UnlockCase{3, 9, 10, 9, 8, false}, UnlockCase{4, 5, 5, 5, 4, false}),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores. The three inputs give one such as
                             // Level0With1Of10Unlocked, and no two cases share all three.
                             const UnlockCase& c = info.param;
                             return "Level" + std::to_string(c.level) + "With" + std::to_string(c.unlocked) + "Of" +
                                    std::to_string(c.total) + "Unlocked";
                         });

TEST(GameControllerCompletion, AFreshStoreSeedsTheDefaultsAndTheEndSceneFollows) {
    ControllerScene scene;
    scene.levels = [](ControllerScene& s, GameController& g) { s.addLevel(g); };
    scene.start();
    scene.controller().GameCompleted();

    auto& prefs = scene.world.prefs();
    EXPECT_EQ(prefs.getInt(P::TOTAL_COINS, 0), 1500);
    EXPECT_EQ(prefs.getInt(P::UNLOCKED_LEVELS_COUNT, 0), 2);
    EXPECT_EQ(LevelSelectionPrefs::CurrentLevel(prefs), 1);
    // Written after GameCompleted has returned, so the 0 read at the end shows that the value is
    // set later, on the way to the end scene.
    prefs.setInt(P::GAME_ENDED_SCREEN, 2);
    // 0.9 and then 0.2 seconds bracket the one-second wait before the end scene; until then the
    // test scene stays active.
    run(scene.world, 0.9);
    EXPECT_EQ(scene.world.activeScene(), "Mini");
    run(scene.world, 0.2);
    EXPECT_EQ(scene.world.activeScene(), P::GAME_COMPLETE_SCENE_NAME);
    EXPECT_EQ(prefs.getInt(P::GAME_ENDED_SCREEN, -1), 0);
}

TEST(GameControllerCompletion, ABalanceAtTheLimitStaysThere) {
    ControllerScene scene;
    scene.levels = [](ControllerScene& s, GameController& g) { s.addLevel(g); };
    // 2147483000 + 1500 is 853 above the largest 32-bit int, so the payout has to stop at
    // 2147483647 instead of wrapping to a negative balance.
    scene.world.prefs().setInt(P::TOTAL_COINS, 2147483000);
    scene.start();
    scene.controller().GameCompleted();
    EXPECT_EQ(scene.world.prefs().getInt(P::TOTAL_COINS, 0), 2147483647);
}

} // namespace
} // namespace wr
