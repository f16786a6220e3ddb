/*
 * Checks the kill-target rows that QuestManager shows in the real HUD. The fixture starts a level
 * scene with chosen targets, and the tests read the rows back through the QuestManager singleton.
 * Targets come by two ways: from the LevelInfo of the level, or as a list passed to
 * setQuestInCanvas for a roaming wave. A call with true lays the rows out and a later call with
 * false refreshes their counts, so the order of these calls matters.
 */
#include "game/gameplay/QuestManager.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameplayHud.h"
#include "tests/game/gameplay/ControllerTestScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace gameplaytest;

// A level scene with the real HUD, whose level asks for the given kills.
class KillPanel : public ::testing::Test {
protected:
    ControllerScene scene;

    // The mode goes into the prefs before the scene starts, so start-up code can read it. The
    // lambda copies the targets because it is stored and called after this line has passed.
    void start(std::vector<AnimalsToKill> targets, int mode = 0) {
        scene.world.prefs().setInt(PrefsConstants::SELECTED_MODE, mode);
        scene.levels = [targets](ControllerScene& s, GameController& c) {
            LevelInfo& level = s.addLevel(c);
            level.animalsToKill = targets;
            GameObject& canvas = s.world.createObject("Canvas");
            buildGameplayHud(s.world, canvas, *s.world.find("TimerBackground"), *s.rider());
        };
        scene.start();
    }
    // The helpers below use the result without a null check, so ask only for a kind that has a
    // row. Child 0 of a row is the kill count and child 1 the total.
    GameObject* row(AnimalName kind) { return QuestManager::Instance->getQuestObject(kind); }
    std::string killed(AnimalName kind) { return row(kind)->child(0)->getComponent<Text>()->text; }
    std::string total(AnimalName kind) { return row(kind)->child(1)->getComponent<Text>()->text; }
    float y(AnimalName kind) { return row(kind)->getComponent<RectTransform>()->anchoredPosition.y; }
    RectTransform& background() { return *QuestManager::Instance->questBackground.get(); }
};

TEST_F(KillPanel, ALevelWithoutKillTargetsLeavesThePanelHidden) {
    start({});
    EXPECT_FALSE(background().gameObject().activeSelf());
    for (auto& r : QuestManager::Instance->animalQuestObjects) EXPECT_FALSE(r.questObject->activeSelf());
}

TEST_F(KillPanel, RowsAreLaidOutInTargetOrderAndAHiddenRowStillTakesItsPlace) {
    start({{AnimalName::Zebra, 2}, {AnimalName::Gazelle, 0}, {AnimalName::Lion, 3}});
    EXPECT_TRUE(background().gameObject().activeSelf());
    EXPECT_TRUE(row(AnimalName::Zebra)->activeSelf());
    EXPECT_FALSE(row(AnimalName::Gazelle)->activeSelf()) << "0 animals: no row";
    EXPECT_TRUE(row(AnimalName::Lion)->activeSelf());
    // Rows start at -60 and go down 40 per target index: index 0 is at -60, index 2 at -60 - 2 *
    // 40 = -140.
    EXPECT_FLOAT_EQ(y(AnimalName::Zebra), -60);
    EXPECT_FLOAT_EQ(y(AnimalName::Lion), -140) << "the third index, one step below the hidden row";
    EXPECT_FLOAT_EQ(background().sizeDelta.y, 180);
    EXPECT_EQ(killed(AnimalName::Zebra), "0");
    EXPECT_EQ(total(AnimalName::Zebra), "/ 2");
    EXPECT_EQ(total(AnimalName::Lion), "/ 3");
}

TEST_F(KillPanel, CountedKillsRefreshTheRowAndExtraKillsLeaveItFull) {
    start({{AnimalName::Zebra, 2}});
    LevelInfo& level = *scene.controller().selectedLevelInfo();
    // The level's count is what is still to be killed, and the row shows the starting target less
    // that: 2 - 1 = 1 kill.
    level.animalsToKill[0].countOfAnimalsToKill = 1;
    QuestManager::Instance->setQuestInCanvas(false);
    EXPECT_EQ(killed(AnimalName::Zebra), "1");
    level.animalsToKill[0].countOfAnimalsToKill = 0;
    QuestManager::Instance->setQuestInCanvas(false);
    EXPECT_EQ(killed(AnimalName::Zebra), "2");
    // 2 - (-1) would give 3 kills, but the row stays at its target of 2.
    level.animalsToKill[0].countOfAnimalsToKill = -1;
    QuestManager::Instance->setQuestInCanvas(false);
    EXPECT_EQ(killed(AnimalName::Zebra), "2") << "below zero is not shown";
    EXPECT_FLOAT_EQ(y(AnimalName::Zebra), -60) << "a refresh does not move rows";
}

TEST_F(KillPanel, RoamingWavesCountAgainstTheTargetsTheWaveStartedWith) {
    start({}, 1);
    QuestManager& quests = *QuestManager::Instance.get();
    quests.setQuestInCanvas({{AnimalName::Lion, 2}, {AnimalName::Hyena, 1}}, true);
    EXPECT_TRUE(background().gameObject().activeSelf());
    EXPECT_TRUE(row(AnimalName::Lion)->activeSelf());
    EXPECT_FLOAT_EQ(y(AnimalName::Hyena), -100);
    // With false the list holds what is left, not new targets: Lion shows 2 - 1 = 1 killed and its
    // total stays at 2, while Hyena shows 1 - 1 = 0.
    quests.setQuestInCanvas({{AnimalName::Lion, 1}, {AnimalName::Hyena, 1}}, false);
    EXPECT_EQ(killed(AnimalName::Lion), "1");
    EXPECT_EQ(total(AnimalName::Lion), "/ 2");
    EXPECT_EQ(killed(AnimalName::Hyena), "0");
}

} // namespace
} // namespace wr
