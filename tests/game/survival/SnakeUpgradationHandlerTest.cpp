/*
 * Tests the upgrade screen for stamina, hunger and thirst against a small scene with ten segments
 * for each bar. A test sets the preferences and settings first, then calls build(), which wires
 * the handler and runs a frame, and after that calls the upgrade methods directly. A coin upgrade
 * raises an event with its cost, and the listener in UpgradeScene takes the coins from the saved
 * balance. The results are read from the preferences, the lit segments, the shared settings and
 * the visibility of the controls. The video route uses the Unlock methods, which raise a bar
 * without taking coins.
 */
#include "game/survival/SnakeUpgradationHandler.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/survival/HungerManager.h"
#include "game/survival/StaminaManager.h"
#include "game/survival/ThirstManager.h"
#include "tests/game/survival/SurvivalTestScene.h"

#include <gtest/gtest.h>

#include <string>

namespace wr {
namespace {

using survivaltest::BarScene;

// The screen's objects for one bar: its offer panel, segments, buy button, cost and video.
struct RowObjects {
    GameObject* offer = nullptr;
    GameObject* segments = nullptr;
    Button* buy = nullptr;
    Text* cost = nullptr;
    // Stays null for thirst, whose row is built without a video button.
    GameObject* video = nullptr;
    // Holds the toggles of all ten segments in order, whether they are lit or not; litCount()
    // reads their state.
    std::vector<Toggle*> lit;
};

// An upgrade screen with ten segments a bar, and a stand-in for the scene's store that
// takes the coins as the real one does.
class UpgradeScene {
public:
    // Declared first so that it is destroyed last: the pointers below lead into its world, and the
    // two connections at the end go before it does.
    BarScene scene;
    SnakeUpgradationHandler* handler = nullptr;
    GameObject* dialog = nullptr;
    RowObjects stamina, hunger, thirst;
    // The cost of each purchase in the order the store heard of them.
    std::vector<int> spent;
    int notEnough = 0;
    // Read once in build(), so a test that wants no store must clear it before that call.
    bool withStore = true;

    PrefsStore& prefs() { return scene.world.prefs(); }

    // Call it once, after the preferences and settings are in place, because the handler shows the
    // saved upgrade counts when it starts. The event listeners are connected before the handler is
    // created.
    void build() {
        World& world = scene.world;
        SurvivalEvents& events = world.module<SurvivalEvents>();
        if (withStore)
            store_ = events.coinsSpent.connect([this](int cost) {
                // The handler leaves the balance alone and relies on this listener to lower it. An
                // upgrade for 100 with 100 coins therefore ends at 0.
                spent.push_back(cost);
                prefs().setInt(PrefsConstants::TOTAL_COINS, prefs().getInt(PrefsConstants::TOTAL_COINS, 0) - cost);
            });
        dialogShown_ = events.notEnoughCoins.connect([this] { ++notEnough; });
        world.beginBuild();
        dialog = &world.createObject("UpgradeDialog");
        stamina = row("Stamina", true);
        hunger = row("Hunger", true);
        thirst = row("Thirst", false);
        handler = &dialog->addComponent<SnakeUpgradationHandler>();
        handler->snakeUpgradationProperties = scene.settings;
        handler->upgradeDialog.reset(dialog);
        handler->staminaDialog.reset(stamina.offer);
        handler->staminaUpgradeButton.reset(stamina.buy);
        handler->staminaBarsParent.reset(stamina.segments);
        handler->staminaUpgradeCostText.reset(stamina.cost);
        handler->watchVideoStamina.reset(stamina.video);
        handler->hungerDialog.reset(hunger.offer);
        handler->hungerUpgradeButton.reset(hunger.buy);
        handler->hungerBarsParent.reset(hunger.segments);
        handler->hungerUpgradeCostText.reset(hunger.cost);
        handler->watchVideoHunger.reset(hunger.video);
        // Thirst has neither an offer panel nor a video button assigned, so the handler has to
        // work with those two references unset.
        handler->thirstUpgradeButton.reset(thirst.buy);
        handler->thirstBarsParent.reset(thirst.segments);
        handler->thirstUpgradeCostText.reset(thirst.cost);
        world.endBuild();
        world.frame(survivaltest::kFrame);
    }

    static int litCount(const RowObjects& r) {
        int n = 0;
        // Counts the lights that are switched on, not which ones they are. A test that cares about
        // the position has to look at lit itself.
        for (Toggle* t : r.lit) n += t->graphic->enabled() ? 1 : 0;
        return n;
    }

private:
    RowObjects row(const std::string& name, bool video) {
        World& world = scene.world;
        RowObjects r;
        GameObject& row = world.createObject(name + "Row", dialog);
        r.offer = &world.createObject("Offer", &row);
        r.segments = &world.createObject("Segments", &row);
        for (int i = 0; i < 10; ++i) {
            GameObject& segment = world.createObject("Segment" + std::to_string(i), r.segments);
            GameObject& light = world.createObject("Lit", &segment);
            auto& toggle = segment.addComponent<Toggle>();
            toggle.graphic.reset(&light.addComponent<Image>());
            // All segments start dark, so any that are lit later were lit by the handler.
            toggle.setIsOnWithoutNotify(false);
            r.lit.push_back(&toggle);
        }
        // An inactive child is no segment.
        world.createObject("Spare", r.segments).setActive(false);
        r.buy = &world.createObject("UpgradeButton", r.offer).addComponent<Button>();
        r.cost = &world.createObject("Cost", r.offer).addComponent<Text>();
        if (video) r.video = &world.createObject("WatchVideoButton", r.offer);
        return r;
    }

    Connection store_, dialogShown_;
};

TEST(SnakeUpgradationHandler, AFreshStoreShowsOneSegmentAndTheFirstCostOfEachBar) {
    UpgradeScene u;
    u.scene.settings->upgradationCostAndResult = std::vector<UpgradationCostAndResult>(10, {100, 20});
    // Changing just entry 1 shows which entry is used: a bar at its starting count of 1 offers the
    // cost at index 1, so 150 must appear and not the 100 of entry 0.
    u.scene.settings->upgradationCostAndResult[1].costOfEachUpgrade = 150;
    u.build();
    for (const RowObjects* r : {&u.stamina, &u.hunger, &u.thirst}) {
        EXPECT_EQ(UpgradeScene::litCount(*r), 1);
        EXPECT_TRUE(r->lit[0]->graphic->enabled());
        EXPECT_EQ(r->cost->text, "150");
    }
    // The segments parent has eleven children, and the inactive Spare must be left out.
    EXPECT_EQ(u.handler->staminaBars.size(), 10u) << "active children only";
    EXPECT_EQ(u.handler->hungerCurrentValue, 100);
    EXPECT_EQ(u.handler->thirstCurrentValue, 100);
}

TEST(SnakeUpgradationHandler, ACoinUpgradeNeedsTheWholeCost) {
    struct Case {
        int coins;
        bool bought;
    };
    // The exact price is enough: 100 coins leave 0, the count goes from 1 to 2, the capacity from
    // 100 to 120 and a second segment lights up. With 99 the shortage is announced once and
    // nothing else changes.
    for (const Case c : {Case{100, true}, Case{99, false}, Case{0, false}}) {
        UpgradeScene u;
        u.scene.settings->upgradationCostAndResult = std::vector<UpgradationCostAndResult>(10, {100, 20});
        u.prefs().setInt(PrefsConstants::TOTAL_COINS, c.coins);
        u.build();
        u.handler->upgradeHunger();
        EXPECT_EQ(u.notEnough, c.bought ? 0 : 1) << c.coins;
        EXPECT_EQ(u.prefs().getInt(PrefsConstants::TOTAL_COINS, -1), c.bought ? 0 : c.coins);
        EXPECT_EQ(u.prefs().getInt(PrefsConstants::HUNGER_CURRENT_UPGRADE_COUNT, 1), c.bought ? 2 : 1);
        EXPECT_EQ(u.prefs().getInt(PrefsConstants::HUNGER_CURRENT_VALUE, 100), c.bought ? 120 : 100);
        EXPECT_EQ(UpgradeScene::litCount(u.hunger), c.bought ? 2 : 1);
    }
}

TEST(SnakeUpgradationHandler, WithoutAStoreToTakeTheCoinsNothingIsBought) {
    UpgradeScene u;
    u.withStore = false;
    u.prefs().setInt(PrefsConstants::TOTAL_COINS, 1000);
    u.build();
    // The balance would cover the cost, but nobody answers the coin event. The upgrade must then
    // be dropped, or the player would get it for free.
    u.handler->upgradeStamina();
    EXPECT_EQ(u.handler->currentStaminaUpgradeCount, 1);
    EXPECT_EQ(u.prefs().getInt(PrefsConstants::TOTAL_COINS, 0), 1000);
    EXPECT_EQ(UpgradeScene::litCount(u.stamina), 1);
}

TEST(SnakeUpgradationHandler, OnlyStaminaAndThirstRefillFasterWithEachUpgrade) {
    UpgradeScene u;
    u.prefs().setInt(PrefsConstants::TOTAL_COINS, 1000);
    u.build();
    u.handler->upgradeStamina();
    u.handler->upgradeHunger();
    u.handler->upgradeThirst();
    // One upgrade adds 0.2 to the refill factor in the shared settings. Hunger keeps its factor of
    // 1 although its purchase was paid for like the others.
    EXPECT_FLOAT_EQ(u.scene.settings->staminaProperties.IncrementFactor, 1.2f);
    EXPECT_FLOAT_EQ(u.scene.settings->hungerProperties.IncrementFactor, 1);
    EXPECT_FLOAT_EQ(u.scene.settings->thirstProperties.IncrementFactor, 1.2f);
    EXPECT_EQ(u.spent, (std::vector<int>{100, 100, 100}));
}

TEST(SnakeUpgradationHandler, AnUpgradeDuringPlayRaisesTheRunningBar) {
    UpgradeScene u;
    u.prefs().setInt(PrefsConstants::TOTAL_COINS, 1000);
    // The bar and label are deliberately not assigned, so the update must also work for a manager
    // without them. The manager is added before build(), so it is in the scene when the upgrade
    // happens.
    HungerManager& hunger = u.scene.add<HungerManager>([](HungerManager&, RectTransform&, Text&) {});
    hunger.currentHungerLevel = 70;
    u.build();
    u.handler->upgradeHunger();
    // The upgrade of 20 raises both numbers: the level from 70 to 90 and the maximum from 100 to
    // 120.
    EXPECT_EQ(hunger.currentHungerLevel, 90);
    EXPECT_EQ(hunger.originalHungerLevel, 120);
}

TEST(SnakeUpgradationHandler, TheNinthUpgradeHidesTheBarsControlsAndFurtherCallsChangeNothing) {
    UpgradeScene u;
    u.prefs().setInt(PrefsConstants::TOTAL_COINS, 5000);
    u.build();
    // The count starts at 1, so eight upgrades reach 9 and the controls must still be there. The
    // ninth reaches the limit of 10, with a capacity of 100 + 9 * 20 = 280 and a balance of 5000 -
    // 9 * 100 = 4100.
    for (int i = 0; i < 8; ++i) u.handler->upgradeThirst();
    EXPECT_TRUE(u.thirst.buy->gameObject().activeSelf());
    u.handler->upgradeThirst();
    EXPECT_FALSE(u.thirst.buy->gameObject().activeSelf());
    EXPECT_FALSE(u.thirst.cost->gameObject().activeSelf());
    EXPECT_TRUE(u.thirst.offer->activeSelf()) << "thirst has no offer panel of its own";
    EXPECT_EQ(UpgradeScene::litCount(u.thirst), 10);
    EXPECT_EQ(u.prefs().getInt(PrefsConstants::THIRST_CURRENT_VALUE, 0), 280);
    EXPECT_EQ(u.prefs().getInt(PrefsConstants::TOTAL_COINS, 0), 4100);
    // A call at the limit must neither charge nor raise the refill factor, which stays at 2.8
    // after nine increases.
    u.handler->upgradeThirst();
    EXPECT_EQ(u.prefs().getInt(PrefsConstants::THIRST_CURRENT_UPGRADE_COUNT, 0), 10);
    EXPECT_EQ(u.prefs().getInt(PrefsConstants::TOTAL_COINS, 0), 4100);
    EXPECT_FLOAT_EQ(u.scene.settings->thirstProperties.IncrementFactor, 1 + 9 * 0.2f);

    u.handler->UnlockUpgradeStamina();
    // With the single call before it this makes nine unlocks, which takes stamina from 1 to its
    // limit of 10.
    for (int i = 0; i < 8; ++i) u.handler->UnlockUpgradeStamina();
    EXPECT_FALSE(u.stamina.offer->activeSelf());
    EXPECT_FALSE(u.stamina.video->activeSelf());
    EXPECT_EQ(u.prefs().getInt(PrefsConstants::TOTAL_COINS, 0), 4100) << "videos cost nothing";
}

TEST(SnakeUpgradationHandler, FullHungerAndStaminaHideTheScreenForGood) {
    {
        UpgradeScene first;
        first.build();
        // Hunger alone at its limit leaves the screen open. It closes when stamina gets there too,
        // and thirst, still at 1, does not hold it back.
        for (int i = 0; i < 9; ++i) first.handler->UnlockUpgradeHunger();
        EXPECT_TRUE(first.dialog->activeSelf());
        for (int i = 0; i < 9; ++i) first.handler->UnlockUpgradeStamina();
        EXPECT_FALSE(first.dialog->activeSelf());
        EXPECT_EQ(first.prefs().getInt(SnakeUpgradationHandler::UNLOCK_AGILITY, 0), 1);
        EXPECT_EQ(first.prefs().getInt(PrefsConstants::THIRST_CURRENT_UPGRADE_COUNT, 1), 1);
    }

    UpgradeScene later;
    // This is a new world in which no upgrade counts are saved, so the flag by itself must hide
    // the screen.
    later.prefs().setInt(SnakeUpgradationHandler::UNLOCK_AGILITY, 1);
    later.build();
    EXPECT_FALSE(later.dialog->activeSelf());
}

TEST(SnakeUpgradationHandler, SavedUpgradesAreShownAtTheNextStart) {
    UpgradeScene u;
    // The saved count includes the segment a bar starts with, so 4 means four lit segments. Hunger
    // is at its limit of 10, and its offer and video must be hidden at start-up and not just after
    // a purchase.
    u.prefs().setInt(PrefsConstants::STAMINA_CURRENT_UPGRADE_COUNT, 4);
    u.prefs().setInt(PrefsConstants::HUNGER_CURRENT_UPGRADE_COUNT, 10);
    u.prefs().setInt(PrefsConstants::HUNGER_CURRENT_VALUE, 280);
    u.build();
    EXPECT_EQ(UpgradeScene::litCount(u.stamina), 4);
    EXPECT_EQ(UpgradeScene::litCount(u.hunger), 10);
    EXPECT_FALSE(u.hunger.offer->activeSelf());
    EXPECT_FALSE(u.hunger.video->activeSelf());
    EXPECT_TRUE(u.stamina.offer->activeSelf());
    EXPECT_EQ(u.handler->hungerCurrentValue, 280);
}

TEST(SnakeUpgradationHandler, AResetIsInMemoryOnly) {
    UpgradeScene u;
    u.prefs().setInt(PrefsConstants::TOTAL_COINS, 1000);
    u.build();
    u.handler->upgradeStamina();
    // The count, capacity and refill factor held in memory go back to 1, 100 and 1. The saved
    // count stays at 2, so the next start would show the upgrade again.
    u.handler->resetUpgradationValues();
    EXPECT_EQ(u.handler->currentStaminaUpgradeCount, 1);
    EXPECT_EQ(u.handler->staminaCurrentValue, 100);
    EXPECT_FLOAT_EQ(u.scene.settings->staminaProperties.IncrementFactor, 1);
    EXPECT_EQ(u.prefs().getInt(PrefsConstants::STAMINA_CURRENT_UPGRADE_COUNT, 1), 2);
    // The space at the end belongs to the logged text, and the comparison is exact.
    EXPECT_EQ(u.scene.logged.lines.back(), "Reset upgradation values ");
}

} // namespace
} // namespace wr
