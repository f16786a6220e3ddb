/*
 * Drives the weapon selection screen inside a loaded scene and checks both what the player sees
 * and what is left in the prefs. The fixture registers the economy scenes, seeds a balance and
 * loads the screen; the tests then click buttons by path and let simulated time pass, because
 * arrows, granted locks and the coin count settle with a delay. Purchases go from Play or the
 * lock's button to the confirm page and from there to the success or not-enough page. Looped cases
 * share one world, so they reset the prefs or the balance and load the scene again before each
 * case.
 */
#include "game/economy/WeaponSelectionScript.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrentCash.h"
#include "game/economy/EconomyScenes.h"
#include "game/economy/StoreClickHandler.h"
#include "game/economy/VideoUnlockPanel.h"
#include "game/state/PrefsConstants.h"
#include "tests/game/economy/AdViewer.h"
#include "tests/game/state/menu/MenuTestSupport.h"

#include <string>
#include <vector>

namespace wr {
namespace {

using namespace menutest;
using P = PrefsConstants;

// The dialog and its pages are checked apart: the dialog stays open while the confirm page gives
// way to the success or the not-enough page.
constexpr const char* kDialog = "Canvas/UnlockDialog";
constexpr const char* kConfirm = "Canvas/UnlockDialog/Box/ConfirmPage";
constexpr const char* kNotEnough = "Canvas/UnlockDialog/Box/NotEnoughPage";
constexpr const char* kSuccess = "Canvas/UnlockDialog/Box/SuccessPage";

// GoogleTest builds a new fixture, and so a new MenuWorld, for every TEST_F. Prefs therefore never
// pass from one test to the next, though they do pass between the cases of a loop inside one test.
class WeaponScreen : public ::testing::Test {
protected:
    MenuWorld m;

    void SetUp() override {
        registerEconomyScenes(m.world);
        // Play and Back lead to these scenes. Empty builders are enough, since the tests look no
        // further than the name of the active scene.
        for (const char* name : {P::GAME_PLAY_SCENE_NAME, P::MODE_SELECTION_SCENE_NAME})
            m.world.registerScene(name, [](World&) {});
    }
    // A returning player with `coins` and the starting coins long given.
    void open(int coins = 0) {
        // With this flag set the screen does not add its 500 starting coins. Without it open(300)
        // would end up with 800 coins and the price edges below would be missed.
        m.world.prefs().setInt(CurrentCash::FIRST_TIME_CASH, 1);
        m.world.prefs().setInt(P::TOTAL_COINS, coins);
        openAsIs();
    }
    // Loads the screen on whatever the prefs hold, which suits a first visit and also a return
    // visit that must keep earlier purchases. The frame after the load lets the new scene settle
    // before a test reads it. A failed ASSERT leaves just this helper, not the test that called
    // it.
    void openAsIs() {
        ASSERT_TRUE(m.world.loadSceneNow(P::WEAPON_SELECTION_SCENE_NAME));
        m.world.frame(kFrame);
    }
    // Looked up again on every call, so it follows a reload. The result is dereferenced at once,
    // so the weapon screen must already be loaded.
    WeaponSelectionScript& carousel() { return *m.world.findObjectOfType<WeaponSelectionScript>(); }
    CurrentCash& wallet() { return *m.world.findObjectOfType<CurrentCash>(); }
    // The index is the carousel position: 0 gun, 1 sniper, 2 bow, 3 sword.
    Items_& item(int index) { return *carousel().Item_Buttons[static_cast<std::size_t>(index)].get(); }
    // Two things stop an arrow: it is hidden at its end of the row, or it is shown but still
    // resting after a press. Both give false here.
    bool arrowCanAct(const char* path) { return m.active(path) && m.at(path).getComponent<Button>()->canAct(); }
    // Presses forward that many times from wherever the carousel stands, so the index is a true
    // position only when starting from the gun; from position 1, stepTo(2) ends at 3. The 0.55 s
    // wait outlasts the half-second rest, without which the second press would be ignored.
    void stepTo(int index) {
        for (int i = 0; i < index; ++i) {
            m.click("Canvas/ForwardButton");
            m.run(0.55);
        }
    }
    // The default of -1 tells a balance that was never saved from a saved balance of 0.
    int coins() { return m.world.prefs().getInt(P::TOTAL_COINS, -1); }
    std::string text(const std::string& path) { return m.at(path).getComponent<Text>()->text; }
};

TEST_F(WeaponScreen, TheStartingCoinsAreGivenOnceAndKeepWhatThePlayerAlreadyHas) {
    struct Case {
        int before; // -1: never saved
        int after;
    };
    // content/economy/economy.json gives 500.
    for (auto c : {Case{-1, 500}, Case{0, 500}, Case{500, 1000}}) {
        // Clears the given-once flag together with the coins. If the flag survived from the case
        // before, the next case would receive no starting coins.
        m.world.prefs().deleteAll();
        if (c.before >= 0) m.world.prefs().setInt(P::TOTAL_COINS, c.before);
        openAsIs();
        EXPECT_EQ(coins(), c.after) << c.before;
        EXPECT_EQ(m.world.prefs().getInt(CurrentCash::FIRST_TIME_CASH, 0), 1);
        EXPECT_EQ(text("Canvas/Coins/Text"), std::to_string(c.after));
        openAsIs();
        EXPECT_EQ(coins(), c.after) << "given once only";
    }
}

TEST_F(WeaponScreen, AnUnlockTakesThePriceWhenTheBalanceReachesItAndNothingOtherwise) {
    struct Case {
        int balance;
        int price;
        bool unlocked;
        int balanceAfter;
    };
    // The cases sit on the edges: a balance equal to the price pays, one coin less is refused and
    // keeps its 299, and a price of 0 succeeds on an empty wallet.
    for (auto c :
         {Case{300, 300, true, 0}, Case{299, 300, false, 299}, Case{1000, 300, true, 700}, Case{0, 0, true, 0}}) {
        m.world.prefs().deleteAll();
        open(c.balance);
        stepTo(1); // the sniper, bought with coins
        // The wallet is given the item first and the price second, and the confirm click then acts
        // on that pair. This lets the test charge its own price, such as 300, instead of the
        // sniper's usual 2500.
        wallet().HidingObject_Name(&item(1));
        wallet().UnlockItem(c.price);
        EXPECT_TRUE(m.active(kConfirm));
        EXPECT_EQ(text(std::string(kConfirm) + "/Price/Text"), std::to_string(c.price));
        m.click(std::string(kConfirm) + "/UnlockButton");
        EXPECT_EQ(coins(), c.balanceAfter) << c.balance << " for " << c.price;
        EXPECT_EQ(m.world.prefs().getInt(P::HAS_SNIPER, 0), c.unlocked ? 1 : 0) << c.balance << " for " << c.price;
        EXPECT_EQ(item(1).Item_Status, c.unlocked);
        EXPECT_TRUE(m.active(kDialog)) << "the dialog stays open on either page";
        EXPECT_EQ(m.active(kSuccess), c.unlocked);
        EXPECT_EQ(m.active(kNotEnough), !c.unlocked);
        EXPECT_FALSE(m.active(kConfirm));
        // A purchase removes the lock at once, so no time is run here, unlike a granted unlock,
        // whose lock stays for a few tenths of a second.
        EXPECT_EQ(m.active("Canvas/Weapons/Sniper/Lock"), !c.unlocked);
        EXPECT_EQ(text("Canvas/Coins/Text"), std::to_string(c.unlocked ? c.balanceAfter : c.balance));
    }
}

TEST_F(WeaponScreen, ClosingAfterNotEnoughCoinsShowsTheConfirmPageNextTime) {
    // 10 coins are far below the sniper's 2500, so the confirm click is sure to end on the
    // not-enough page.
    open(10);
    stepTo(1);
    m.click("Canvas/PlayButton");
    m.click(std::string(kConfirm) + "/UnlockButton");
    ASSERT_TRUE(m.active(kNotEnough));
    m.click(std::string(kNotEnough) + "/CloseButton");
    EXPECT_FALSE(m.active(kDialog));
    // Reopens the dialog through the lock's own button rather than Play, so the return to the
    // confirm page has to hold for that way in as well.
    m.click("Canvas/Weapons/Sniper/Lock/UnlockButton");
    EXPECT_TRUE(m.active(kConfirm));
    EXPECT_FALSE(m.active(kNotEnough));
}

TEST_F(WeaponScreen, ClickingAnOwnedOrFreeItemOpensNoDialog) {
    // 5000 would pay for the sniper's 2500, so an unchanged balance at the end shows that nothing
    // was charged, not that the player was short of coins.
    open(5000);
    item(0).Button_Click(); // the gun, owned from the start
    EXPECT_FALSE(m.active(kDialog));
    stepTo(1);
    // Makes the sniper owned without the wallet, so the click that follows meets an owned item
    // while the balance is still untouched.
    item(1).Auto_Unlock_();
    item(1).Button_Click();
    EXPECT_FALSE(m.active(kDialog));
    EXPECT_EQ(coins(), 5000);
}

TEST_F(WeaponScreen, TheArrowsShowAtTheEndsAndRestForHalfASecond) {
    open();
    EXPECT_FALSE(m.active("Canvas/ReverseButton")) << "nothing before the first weapon";
    EXPECT_TRUE(arrowCanAct("Canvas/ForwardButton"));
    m.click("Canvas/ForwardButton");
    EXPECT_EQ(carousel().Current_Item_Index, 1);
    EXPECT_TRUE(m.active("Canvas/ReverseButton"));
    EXPECT_FALSE(arrowCanAct("Canvas/ForwardButton")) << "a second press right after is ignored";
    EXPECT_TRUE(m.active("Canvas/Weapons/Sniper"));
    EXPECT_FALSE(m.active("Canvas/Weapons/Gun"));
    // unlockButtons runs parallel to the items. The button of the weapon on screen sits at height
    // 53, and the one of the weapon just left is parked at x -1000.
    EXPECT_EQ(carousel().unlockButtons[1]->anchoredPosition.y, 53);
    EXPECT_EQ(carousel().unlockButtons[0]->anchoredPosition.x, -1000);
    m.run(0.55);
    EXPECT_TRUE(arrowCanAct("Canvas/ForwardButton"));
    // Two more presses from position 1 reach 3, the last weapon.
    stepTo(2);
    EXPECT_EQ(carousel().Current_Item_Index, 3);
    EXPECT_FALSE(m.active("Canvas/ForwardButton")) << "nothing after the last weapon";
    // The arrow is hidden by now, so the method is called directly: the index must stop at 3 by
    // itself and not wrap round to 0 or run past the items.
    carousel().SelectNext();
    EXPECT_EQ(carousel().Current_Item_Index, 3);
    for (int back = 2; back >= 0; --back) {
        m.click("Canvas/ReverseButton");
        m.run(0.55);
        EXPECT_EQ(carousel().Current_Item_Index, back);
    }
    EXPECT_FALSE(m.active("Canvas/ReverseButton"));
    EXPECT_TRUE(m.active("Canvas/ForwardButton"));
}

TEST_F(WeaponScreen, PlayStartsTheGameWithTheWeaponShownOnceItIsOwned) {
    struct Case {
        int index;
        const char* ownershipKey;
        const char* panel;
    };
    for (auto c : {Case{0, P::HAS_GUN, "Gun"}, Case{1, P::HAS_SNIPER, "Sniper"}, Case{2, P::HAS_BOW_ARROW, "Bow"},
                   Case{3, P::HAS_SWORD, "Sword"}}) {
        // Ownership bought in the case before would otherwise still be saved.
        m.world.prefs().deleteAll();
        open(10000);
        stepTo(c.index);
        ASSERT_TRUE(m.active(std::string("Canvas/Weapons/") + c.panel));
        m.click("Canvas/PlayButton");
        // The gun is owned from the start, so its first Play goes straight to the game. For the
        // other three the first Play opens the price, and after buying and closing the success
        // page a second Play is needed.
        if (m.active(kDialog)) {
            // Bought weapons: play opens the price first and starts nothing.
            EXPECT_EQ(m.world.activeScene(), P::WEAPON_SELECTION_SCENE_NAME) << c.panel;
            m.click(std::string(kConfirm) + "/UnlockButton");
            EXPECT_EQ(m.world.prefs().getInt(c.ownershipKey, 0), 1) << c.panel;
            m.click(std::string(kSuccess) + "/OkButton");
            m.click("Canvas/PlayButton");
        }
        // A frame passes before the scene name is read, so that a scene change asked for by the
        // click has been carried out.
        m.world.frame(kFrame);
        EXPECT_EQ(m.world.prefs().getInt(P::FIRST_SELECTABLE_WEAPON, -1), c.index) << c.panel;
        EXPECT_EQ(m.world.activeScene(), P::GAME_PLAY_SCENE_NAME) << c.panel;
    }
}

TEST_F(WeaponScreen, TheBowBoughtOnceIsOwnedOnTheNextVisit) {
    // 1500 is exactly the bow's price, so the purchase empties the wallet.
    open(1500);
    stepTo(2);
    m.click("Canvas/PlayButton");
    m.click(std::string(kConfirm) + "/UnlockButton");
    EXPECT_EQ(coins(), 0);
    openAsIs();
    EXPECT_TRUE(item(2).Item_Status);
    // After the reload the carousel is back at the gun. The lock's own flag is read, which tells a
    // lock that was opened from one that is merely hidden along with its panel.
    EXPECT_FALSE(m.at("Canvas/Weapons/Bow/Lock").activeSelf());
}

TEST_F(WeaponScreen, AGrantedWeaponIsStoredAtOnceAndLosesItsLockAFewTenthsLater) {
    open();
    stepTo(2);
    item(2).grantUnlock();
    EXPECT_EQ(m.world.prefs().getInt(P::HAS_BOW_ARROW, 0), 1) << "the weapon key, on the weapon screen";
    EXPECT_TRUE(item(2).Item_Status);
    // Key and status change inside grantUnlock itself, while the lock object needs a little time.
    // Code that asks about ownership must therefore look at the status or the key, not at the
    // lock.
    EXPECT_TRUE(m.active("Canvas/Weapons/Bow/Lock"));
    m.run(0.35);
    EXPECT_FALSE(m.active("Canvas/Weapons/Bow/Lock"));
}

// A video is loaded two seconds and a half after the first screen with the ad manager.
constexpr double kVideoReady = 3;

TEST_F(WeaponScreen, AWatchedVideoUnlocksTheNumberedWeaponShownAndOnlyIt) {
    struct Case {
        int item;  // chosen on the video panel
        int shown; // carousel index on screen
        const char* key;
        const char* lock;
    };
    // The first two cases choose the number of the weapon on screen. The last two choose 0 or 3
    // while the bow is shown and must unlock nothing, which the null key and lock stand for.
    for (auto c : {Case{2, 2, P::HAS_BOW_ARROW, "Canvas/Weapons/Bow/Lock"},
                   Case{1, 1, P::HAS_SNIPER, "Canvas/Weapons/Sniper/Lock"}, Case{0, 2, nullptr, nullptr},
                   Case{3, 2, nullptr, nullptr}}) {
        m.world.prefs().deleteAll();
        open();
        // The Watch click needs a loaded video, so the time is run before the panel opens.
        m.run(kVideoReady);
        stepTo(c.shown);
        VideoUnlockPanel::Instance.get()->SelectItem(c.item);
        ASSERT_TRUE(m.active("Canvas/WatchVideoPanel"));
        m.click("Canvas/WatchVideoPanel/Box/WatchButton");
        ASSERT_TRUE(finishVideo(m.world));
        EXPECT_FALSE(m.active("Canvas/WatchVideoPanel")) << c.item;
        // Both keys are read in every case, so an unlock that also wrote the other weapon's key
        // would show. The check on c.key comes first because a std::string must not be built from
        // null.
        for (const char* key : {P::HAS_SNIPER, P::HAS_BOW_ARROW})
            EXPECT_EQ(m.world.prefs().getInt(key, 0), c.key && std::string(key) == c.key ? 1 : 0) << c.item << key;
        EXPECT_EQ(item(c.shown).Item_Status, c.key != nullptr) << c.item;
        // The gun is owned from the start, so the other items expected to stay locked are narrowed
        // to those sold for coins.
        for (int other = 0; other < 4; ++other)
            if (other != c.shown && item(other).Items_Value == Item_to_Pick::coins) {
                EXPECT_FALSE(item(other).Item_Status) << "only the weapon on screen: " << other;
            }
        // The remaining checks follow the lock and start the game, which makes sense just for the
        // cases that unlocked something.
        if (!c.lock) continue;
        EXPECT_TRUE(m.active(c.lock)) << "the lock goes a few tenths later";
        m.run(0.35);
        EXPECT_FALSE(m.active(c.lock));
        m.click("Canvas/PlayButton");
        m.world.frame(kFrame);
        EXPECT_EQ(m.world.activeScene(), P::GAME_PLAY_SCENE_NAME);
        EXPECT_EQ(m.world.prefs().getInt(P::FIRST_SELECTABLE_WEAPON, -1), c.shown);
    }
}

TEST_F(WeaponScreen, TheFreeCoinsVideoPaysOnlyWhenWatchedToTheEnd) {
    enum class Viewer { Finishes, ClosesEarly, NoVideo };
    struct Case {
        Viewer viewer;
        int coinsAfter;
        bool noVideoPage;
    };
    // content/economy/economy.json offers 250. The first screen has no video yet.
    for (auto c :
         {Case{Viewer::NoVideo, 100, true}, Case{Viewer::Finishes, 350, false}, Case{Viewer::ClosesEarly, 100, true}}) {
        // Sets the balance back to 100 for each case, so a finished video gives 100 + 250 = 350
        // whatever the case before it earned. The NoVideo case has to run first, because the time
        // run by the others would let a video load.
        open(100);
        if (c.viewer != Viewer::NoVideo) m.run(kVideoReady);
        m.click("Canvas/FreeCoinsButton");
        EXPECT_TRUE(m.active("Canvas/WatchVideoDialog"));
        EXPECT_FALSE(m.active(kDialog)) << "the offer stands on its own";
        m.click("Canvas/WatchVideoDialog/Box/WatchButton");
        switch (c.viewer) {
        case Viewer::Finishes:
            ASSERT_TRUE(finishVideo(m.world));
            break;
        case Viewer::ClosesEarly:
            ASSERT_TRUE(closeVideo(m.world));
            break;
        case Viewer::NoVideo:
            // With no video loaded the click shows none, and the player gets the same notice as
            // one who closed a video early.
            EXPECT_FALSE(videoShowing(m.world));
            break;
        }
        EXPECT_EQ(coins(), c.coinsAfter);
        // The saved balance already holds the reward, 350 for a finished video, while the label
        // still reads 100. The label must not be used to read the balance until the count has
        // ended, which the 2.5 s below allow for.
        EXPECT_EQ(text("Canvas/Coins/Text"), "100") << "the balance counts up from what it was";
        EXPECT_EQ(m.active("Canvas/NoVideoDialog"), c.noVideoPage);
        EXPECT_FALSE(m.active("Canvas/WatchVideoDialog"));
        m.run(0.35);
        EXPECT_EQ(m.active("Canvas/CoinsGained/Text"), c.viewer == Viewer::Finishes);
        if (c.viewer == Viewer::Finishes) {
            EXPECT_EQ(text("Canvas/CoinsGained/Text"), "250+");
        }
        m.run(2.5);
        EXPECT_EQ(text("Canvas/Coins/Text"), std::to_string(c.coinsAfter));
    }
}

// Every change the wallet makes reaches the coin-change notice with its sign, after the
// balance is saved; a refused purchase announces nothing.
TEST_F(WeaponScreen, TheWalletAnnouncesEachChangeOfTheBalance) {
    std::vector<std::pair<int, int>> heard; // change, balance saved when heard
    // Each entry pairs the change with the balance read from the prefs inside the callback.
    // {-2500, 100} thus shows that 2600 - 2500 was saved before the notice went out; a notice sent
    // too early would give {-2500, 2600}.
    const auto listen = [&] {
        return StoreClickHandler::coinsAddedEvent.connect(
            [&](int change) { heard.emplace_back(change, m.world.prefs().getInt(P::TOTAL_COINS, -1)); });
    };
    Connection listening = listen();
    openAsIs(); // a new player: content/economy/economy.json starts them with 500
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{500, 500}}));

    // Drops the entry for the starting coins. The open() below writes the balance straight to the
    // prefs and not through the wallet, so it adds no entry of its own.
    heard.clear();
    open(2600);
    stepTo(1); // the sniper, 2500
    m.click("Canvas/PlayButton");
    m.click(std::string(kConfirm) + "/UnlockButton");
    m.click(std::string(kSuccess) + "/OkButton");
    m.run(0.55);
    m.click("Canvas/ForwardButton"); // the bow, 1500: not enough left
    // 100 coins are left against a price of 1500. The refusal must add nothing to the list, so the
    // next entry is the video's 250, which brings 100 to 350.
    m.click("Canvas/PlayButton");
    m.click(std::string(kConfirm) + "/UnlockButton");
    EXPECT_TRUE(m.active(kNotEnough));
    m.click(std::string(kNotEnough) + "/CloseButton");
    m.run(kVideoReady);
    m.click("Canvas/FreeCoinsButton");
    m.click("Canvas/WatchVideoDialog/Box/WatchButton");
    ASSERT_TRUE(finishVideo(m.world));
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{-2500, 100}, {250, 350}}));
    m.run(2.5);
    EXPECT_EQ(text("Canvas/Coins/Text"), "350");
}

TEST_F(WeaponScreen, BackReturnsToTheModeChoice) {
    open();
    m.click("Canvas/BackButton");
    m.world.frame(kFrame);
    EXPECT_EQ(m.world.activeScene(), P::MODE_SELECTION_SCENE_NAME);
}

// The saved key is the object's name followed by prefString, here "7" and "_horse_cash", giving
// "7_horse_cash". Two objects with the same name and suffix therefore share one saved unlock.
TEST(LockableItems, TwoItemsOfOneNameShareTheirUnlock) {
    MenuWorld m;
    // The builder runs on every load of "Shop", so the second load makes two new items whose state
    // can come from nowhere but the prefs.
    m.world.registerScene("Shop", [](World& world) {
        for (int i = 0; i < 2; ++i) {
            GameObject& o = world.createObject("7");
            auto& item = o.addComponent<Items_>();
            item.Items_Value = Item_to_Pick::coins;
            item.prefString = "_horse_cash";
            GameObject& lock = world.createObject("Lock", &o);
            item.LockingChild_Images.emplace_back(&lock);
            item.LockingChild_Images.emplace_back(); // empty entries are skipped
        }
    });
    ASSERT_TRUE(m.world.loadSceneNow("Shop"));
    m.world.frame(kFrame);
    auto items = m.world.findObjectsOfType<Items_>();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0]->Item_Status);
    // Unlocks the first item alone. The second is checked after the reload, when both have read
    // the shared key.
    items[0]->Auto_Unlock_();
    EXPECT_EQ(m.world.prefs().getInt("7_horse_cash", 0), 1);
    ASSERT_TRUE(m.world.loadSceneNow("Shop"));
    m.world.frame(kFrame);
    for (Items_* item : m.world.findObjectsOfType<Items_>()) {
        EXPECT_TRUE(item->Item_Status);
        EXPECT_FALSE(item->LockingChild_Images[0]->activeSelf());
    }
}

} // namespace
} // namespace wr
