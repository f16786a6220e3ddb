/*
 * Checks how the two coin handlers change the saved balance and keep the texts on screen up to
 * date. Both work on the same preference, but a change through StoreClickHandler reaches the texts
 * of both through an event, while StoreHandler refreshes only its own. The amount of a change
 * appears in a separate floating text, for StoreClickHandler a moment after the balance. Each test
 * builds its own small scene, so balances and subscriptions start afresh.
 */
#include "game/economy/StoreClickHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/economy/StoreHandler.h"
#include "game/state/PrefsConstants.h"
#include "game/survival/SnakeUpgradationHandler.h"
#include "game/ui/motion/AnimateText.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

// Half of the 0.01 second delay before a change is shown, so a test can look at one frame before
// it and one after.
constexpr double kFrame = 0.005;

// A scene with both coin holders, each with two balance texts and a floating change text.
class CoinScene {
public:
    // The world owns the objects; the raw pointers below only borrow them and are valid as long as
    // it lives.
    World world;
    StoreClickHandler* clicks = nullptr;
    StoreHandler* store = nullptr;
    std::vector<Text*> clickTexts, storeTexts;
    Text* change = nullptr;
    Text* donor = nullptr;
    GameObject* notEnough = nullptr;
    SnakeUpgradationHandler* upgrades = nullptr;

    explicit CoinScene(int coins, bool withUpgrades = false) {
        // Saved before the handlers are created, so the first frame already shows this balance.
        world.prefs().setInt(PrefsConstants::TOTAL_COINS, coins);
        // Everything is created and wired between beginBuild and endBuild, and one frame follows
        // so that the handlers are running when the constructor returns.
        world.beginBuild();
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<RectTransform>();
        clicks = &world.createObject("StoreClickHandler", &canvas).addComponent<StoreClickHandler>();
        store = &world.createObject("StoreHandler", &canvas).addComponent<StoreHandler>();
        // Two texts for each handler, so a refresh that reaches only the first of its list is
        // noticed.
        for (int i = 0; i < 2; ++i) {
            clickTexts.push_back(&label(canvas, "Balance"));
            clicks->coinsText.emplace_back(clickTexts.back());
            storeTexts.push_back(&label(canvas, "StoreBalance"));
            store->coinsText.emplace_back(storeTexts.back());
        }
        change = &label(canvas, "Change");
        clicks->Coins_dnor_Text.reset(&floating(*change));
        donor = &label(canvas, "Donor");
        store->coinsDonorText.reset(&floating(*donor));
        notEnough = &world.createObject("NotEnoughCoinsDialog", &canvas);
        notEnough->setActive(false);
        clicks->notEnoughCoinsDialog.reset(notEnough);
        if (withUpgrades) {
            GameObject& dialog = world.createObject("UpgradeDialog", &canvas);
            upgrades = &dialog.addComponent<SnakeUpgradationHandler>();
            upgrades->snakeUpgradationProperties = std::make_shared<SnakeUpgradationProperties>();
            // Ten entries with their default values. The upgrade test relies on these defaults for
            // its price of 100 and its gain of 20.
            upgrades->snakeUpgradationProperties->upgradationCostAndResult.resize(10);
        }
        world.endBuild();
        world.frame(kFrame);
    }

    int balance() { return world.prefs().getInt(PrefsConstants::TOTAL_COINS, 0); }

private:
    Text& label(GameObject& parent, const std::string& name) {
        GameObject& o = world.createObject(name, &parent);
        o.addComponent<RectTransform>();
        return o.addComponent<Text>();
    }
    // Adds the animation to a text and hides its object, so that an active object later means a
    // change was shown.
    AnimateText& floating(Text& text) {
        auto& animate = text.gameObject().addComponent<AnimateText>();
        animate.txt.reset(&text);
        text.gameObject().setActive(false);
        return animate;
    }
};

TEST(StoreClickHandler, ARewardedCashVideoShowsTheNewBalanceEverywhereAndItsSizeAMomentLater) {
    CoinScene scene(1000);
    for (Text* t : scene.clickTexts) EXPECT_EQ(t->text, "1000");
    scene.clicks->addRewardedCoins(250);
    EXPECT_EQ(scene.balance(), 1250);
    for (Text* t : scene.clickTexts) EXPECT_EQ(t->text, "1250");
    for (Text* t : scene.storeTexts) EXPECT_EQ(t->text, "1250");
    EXPECT_FALSE(scene.change->gameObject().activeSelf());
    // The delay needs two frames of 0.005 seconds: after the first the text is still hidden, after
    // the second it is visible.
    scene.world.frame(kFrame);
    EXPECT_FALSE(scene.change->gameObject().activeSelf()) << "0.01 seconds later, not sooner";
    scene.world.frame(kFrame);
    EXPECT_TRUE(scene.change->gameObject().activeSelf());
    EXPECT_EQ(scene.change->text, "250+");
}

TEST(StoreClickHandler, AChangeIsShownWithItsSign) {
    struct Case {
        int amount;
        const char* shown;
    };
    // A gain carries its plus behind the number, a loss its minus in front, and 0 has no sign.
    for (const Case c : {Case{250, "250+"}, Case{-300, "-300"}, Case{0, "0"}, Case{1, "1+"}})
        EXPECT_EQ(StoreClickHandler::changeText(c.amount), c.shown);
}

TEST(StoreClickHandler, TakingCoinsLowersEveryTextWithoutAFloorAndShowsTheLoss) {
    CoinScene scene(1250);
    scene.clicks->decreaseCoins(300);
    EXPECT_EQ(scene.balance(), 950);
    for (Text* t : scene.storeTexts) EXPECT_EQ(t->text, "950");
    // A single longer frame is enough to pass the 0.01 second delay.
    scene.world.frame(0.02);
    EXPECT_EQ(scene.change->text, "-300");
}

TEST(StoreClickHandler, ABalanceAtTheLimitStaysThere) {
    // 2147483000 + 1000 would be 353 above the largest 32-bit int, so the balance has to stop at
    // 2147483647 instead of wrapping to a negative number.
    CoinScene scene(2147483000);
    scene.clicks->addRewardedCoins(1000);
    EXPECT_EQ(scene.balance(), 2147483647);
}

TEST(StoreClickHandler, TheDialogOpensAndCloses) {
    CoinScene scene(0);
    scene.clicks->showNotEnoughCoinsDialog();
    EXPECT_TRUE(scene.notEnough->activeSelf());
    scene.clicks->hideNotEnoughCoinsDialog();
    EXPECT_FALSE(scene.notEnough->activeSelf());
}

TEST(StoreHandler, AddingCoinsRefreshesOnlyItsOwnTexts) {
    CoinScene scene(500);
    scene.store->addCoins(100);
    EXPECT_EQ(scene.balance(), 600);
    for (Text* t : scene.storeTexts) EXPECT_EQ(t->text, "600");
    for (Text* t : scene.clickTexts) EXPECT_EQ(t->text, "500") << "told at its next refresh";
    EXPECT_TRUE(scene.donor->gameObject().activeSelf());
    // This handler puts the plus in front and shows the text at once, unlike the "250+" of the
    // other one.
    EXPECT_EQ(scene.donor->text, "+100");
    // Adding 0 leaves the balance at 600 but still raises the event, which brings the outdated
    // texts up to date.
    scene.clicks->addRewardedCoins(0);
    for (Text* t : scene.clickTexts) EXPECT_EQ(t->text, "600");
}

TEST(StoreClickHandler, ANewHandlerStartsANewEventAndTheOldListenersAreGone) {
    CoinScene scene(10);
    scene.world.beginBuild();
    // The scene's own handler still exists; creating this one takes over Instance and replaces the
    // event.
    auto& fresh = scene.world.createObject("Another").addComponent<StoreClickHandler>();
    scene.world.endBuild();
    scene.world.frame(kFrame);
    EXPECT_EQ(StoreClickHandler::Instance.get(), &fresh);
    fresh.addRewardedCoins(5);
    // The balance is 15 by now, but the store handler subscribed to the first event and hears
    // nothing of the new one.
    for (Text* t : scene.storeTexts) EXPECT_EQ(t->text, "10") << "subscribed to the old event";
}

TEST(StoreClickHandler, BarUpgradesSpendThroughItAndAskItForTheDialog) {
    struct Case {
        int coins;
        bool bought;
    };
    // The first upgrade costs 100: exactly that much buys it and leaves 0, while 99 is refused,
    // keeps its coins and opens the dialog.
    for (const Case c : {Case{100, true}, Case{99, false}}) {
        CoinScene scene(c.coins, true);
        scene.upgrades->upgradeStamina();
        EXPECT_EQ(scene.balance(), c.bought ? 0 : c.coins) << c.coins;
        EXPECT_EQ(scene.notEnough->activeSelf(), !c.bought);
        for (Text* t : scene.clickTexts) EXPECT_EQ(t->text, std::to_string(scene.balance()));
        scene.world.frame(0.02);
        // A refused purchase changes no coins, so no floating amount appears.
        EXPECT_EQ(scene.change->gameObject().activeSelf(), c.bought);
        if (c.bought) {
            EXPECT_EQ(scene.change->text, "-100");
        }
        // The default of 100 stands for a stamina value never saved; a purchase saves 100 + 20 =
        // 120.
        EXPECT_EQ(scene.world.prefs().getInt(PrefsConstants::STAMINA_CURRENT_VALUE, 100), c.bought ? 120 : 100);
    }
}

} // namespace
} // namespace wr
