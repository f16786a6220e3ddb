/*
 * Lets a selection screen sell, give away or reward items, and keeps the coin balance on display.
 * An item button hands itself to the wallet as the pending item, and the wallet then opens a
 * dialog page; a later button press or video outcome acts on that pending item, so it has to be
 * set first. Unlocks and coins live in the preferences, and item buttons rebuild their state from
 * there. A video request is tracked by one waiting flag, which the reward or the closing of the
 * video clears, whichever comes first.
 */
#include "game/economy/CurrentCash.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "game/audio_text/SoundsManager.h"
#include "game/economy/CoinCounter.h"
#include "game/economy/StoreClickHandler.h"
#include "game/economy/WeaponSelectionScript.h"
#include "game/services/AdmobManager.h"
#include "game/state/CoinBalance.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"
#include "kit/ads/StandInAdNetwork.h"

#include <string>

namespace wr {

namespace {
using P = PrefsConstants;
constexpr double kOverlayDelay = 0.3;
constexpr double kDonorDelay = 0.3;

void setText(const Ref<Text>& text, const std::string& words) {
    if (Text* t = text.get()) t->text = words;
}
} // namespace

WR_DEFINE_COMPONENT(Items_, op("Button_Click", &Items_::Button_Click), op("Auto_Unlock_", &Items_::Auto_Unlock_),
                    op("GetFree_Coins_Video_", &Items_::GetFree_Coins_Video_),
                    op("GetFree_Coins_Video_simple", &Items_::GetFree_Coins_Video_simple),
                    op("grantUnlock", &Items_::grantUnlock))

WR_DEFINE_COMPONENT(CurrentCash, op("UnlockItem", &CurrentCash::UnlockItem),
                    op("HidingObject_Name", &CurrentCash::HidingObject_Name),
                    op("Unlock_Button", &CurrentCash::Unlock_Button), op("Cancel", &CurrentCash::Cancel),
                    op("Show_Rewarded_VideoAd", &CurrentCash::Show_Rewarded_VideoAd),
                    op("WatchRewardedVideo_Ad", &CurrentCash::WatchRewardedVideo_Ad),
                    op("Rewarding_Player", &CurrentCash::Rewarding_Player), op("ClickSound", &CurrentCash::ClickSound),
                    op("playUnlockSound", &CurrentCash::playUnlockSound))

// ---- Items_ ----

void Items_::start() { prepare(); }

void Items_::prepare() {
    item.reset(gameObject().getComponent<Items_>());
    if (coinsText) setText(coinsText, std::to_string(cost_));
    refresh();
}

// The way an item is unlocked decides which key is read: a coin item named "A" with the default
// suffix reads "A_horse_cash", a rewarded one reads "A_Item_video". Writers must use the same key
// or the lock returns on the next refresh. A value outside the enum leaves locks and status
// untouched.
void Items_::refresh() {
    const std::string& name = gameObject().name;
    bool unlocked = false;
    switch (Items_Value) {
    case Item_to_Pick::rewarded:
        unlocked = prefs().getInt(name + "_Item_video", 0) == 1;
        break;
    case Item_to_Pick::coins:
        unlocked = prefs().getInt(name + prefString, 0) == 1;
        break;
    case Item_to_Pick::simple:
        unlocked = true;
        break;
    default:
        return;
    }
    setLocksShown(!unlocked);
    Item_Status = unlocked;
}

void Items_::setLocksShown(bool shown) {
    for (auto& lock : LockingChild_Images) setActiveIfSet(lock, shown);
}

void Items_::Button_Click() {
    if (Item_Status || Items_Value == Item_to_Pick::simple) return;
    CurrentCash* wallet = Current_Cash_Instance.get();
    if (!wallet) return;
    // The pending item must be set before the page is opened, because UnlockItem returns without
    // showing anything when there is none.
    wallet->HidingObject_Name(item ? item.get() : this);
    if (Items_Value == Item_to_Pick::rewarded)
        wallet->Show_Rewarded_VideoAd();
    else if (Items_Value == Item_to_Pick::coins)
        wallet->UnlockItem(cost_);
}

void Items_::Auto_Unlock_() {
    setLocksShown(false);
    // Saved under the item's own suffix, the key that refresh reads for a coin item.
    prefs().setInt(gameObject().name + prefString, 1);
    prefs().flush();
    Item_Status = true;
}

void Items_::GetFree_Coins_Video_() {
    if (CurrentCash* wallet = Current_Cash_Instance.get()) {
        wallet->HidingObject_Name(this);
        wallet->Show_Rewarded_VideoAd();
    }
}

void Items_::GetFree_Coins_Video_simple() {
    if (CurrentCash* wallet = Current_Cash_Instance.get()) {
        wallet->HidingObject_Name(this);
        wallet->WatchRewardedVideo_Ad();
    }
}

void Items_::grantUnlock() {
    // The screen is recognised by the main camera carrying a WeaponSelectionScript; without such a
    // camera the unlock is saved under the horse key. The item's own prefString plays no part
    // here.
    const GameObject* view = world().findWithTag(Camera::kMainCameraTag);
    const bool weaponScreen = view && view->getComponent<WeaponSelectionScript>();
    // The locks go after a short delay, but the saved unlock and Item_Status change at once, so a
    // click in between already finds the item unlocked.
    startRoutine(hideLocksSoon());
    prefs().setInt(gameObject().name + (weaponScreen ? P::WEAPON_UNLOCKED_PREF : P::HORSE_UNLOCKED_PREF), 1);
    prefs().flush();
    Item_Status = true;
    if (CurrentCash* wallet = Current_Cash_Instance.get()) wallet->playUnlockSound();
}

Routine Items_::hideLocksSoon() {
    co_await WaitSeconds{kOverlayDelay};
    setLocksShown(false);
}

// ---- CurrentCash ----

void CurrentCash::start() {
    if (prefs().getInt(FIRST_TIME_CASH, 0) != 1) {
        // Added to what is there rather than replacing it: coins the player already has (the
        // menu's welcome bonus) must not be lost to the starting balance.
        prefs().setInt(FIRST_TIME_CASH, 1);
        // changeCoins flushes, which also stores the first-time flag set just before. With 100
        // coins present and a starting amount of 500 the player ends up with 600.
        changeCoins(Current_Cash);
    }
    // Comes after the starting coins are added, so the balance text and its counter begin at the
    // full amount rather than counting up to it.
    showBalance();
    if (AdmobManager* ads = AdmobManager::Instance.get())
        reward_ = ads->rewardGranted.connect([this](RewardType reward) {
            // Rewards of another type, or ones this wallet did not ask for, are ignored. The flag
            // is cleared before paying, so the close notice that follows a watched video is not
            // taken for a failure and one request pays once.
            if (reward != RewardType::Item || !awaitingVideo_) return;
            awaitingVideo_ = false;
            Rewarding_Player(true);
        });
    // The video comes from whichever network has one.
    closed_ = world().module<StandInAdNetwork>().rewardedClosed.connect([this] { videoClosed(); });
    mediationClosed_ = world().module<StandInMediationNetwork>().rewardedClosed.connect([this] { videoClosed(); });
}

// The handlers hold a bare pointer to this wallet, so they are cut here, and dropping the flag
// means an outcome still under way is no longer waited for.
void CurrentCash::onDisable() {
    reward_.disconnect();
    closed_.disconnect();
    mediationClosed_.disconnect();
    awaitingVideo_ = false;
}

// Closed before its end: the reward (which comes first when it was watched) never came.
void CurrentCash::videoClosed() {
    if (!awaitingVideo_) return;
    awaitingVideo_ = false;
    Rewarding_Player(false);
}

void CurrentCash::showBalance() {
    const int balance = prefs().getInt(P::TOTAL_COINS, 0);
    setText(Cash_Text, std::to_string(balance));
    // A counter on the balance stands still at what is shown, until coins are given.
    if (Text* text = Cash_Text.get())
        if (auto* counter = text->gameObject().getComponent<CoinCounter>())
            counter->currentValue = counter->maxValue = balance;
}

// The new balance is saved before the event is raised because listeners read it back from the
// preferences. A CoinCounter on the balance text then takes over: going from 100 to 150, it puts
// 100 back on the text and counts up to 150.
void CurrentCash::changeCoins(int by) {
    const int balance = changeCoinBalance(prefs(), by);
    prefs().flush();
    setText(Cash_Text, std::to_string(balance));
    StoreClickHandler::coinsAddedEvent(by);
}

// Passing null, or a page that is not set, hides all five. UnlockDialogue is not among them, so
// callers switch it separately.
void CurrentCash::showOnly(GameObject* page) {
    for (const Ref<GameObject>* p : {&Unlocked_, &NotEnoughCash_, &Success_, &WatchVideoDialogue, &NoVideoDialogue})
        if (GameObject* o = p->get()) o->setActive(o == page);
}

// A null item is ignored and the earlier pending one stays.
void CurrentCash::HidingObject_Name(Items_* Current_Item_Obj) {
    if (Current_Item_Obj) Current_Purchasing_Obj.reset(Current_Item_Obj);
}

void CurrentCash::UnlockItem(int RecieveAmount) {
    const Items_* pending = Current_Purchasing_Obj.get();
    // A price is offered only for a pending item that is visible in the scene. Nothing is charged
    // here; the amount is kept in RequiredAmount until Unlock_Button is pressed.
    if (!pending || !pending->gameObject().activeInHierarchy()) return;
    setActiveIfSet(UnlockDialogue, true);
    showOnly(Unlocked_.get());
    RequiredAmount = RecieveAmount;
    setText(Coin_Text_Dialogue, std::to_string(RequiredAmount));
}

void CurrentCash::Unlock_Button() {
    const int balance = prefs().getInt(P::TOTAL_COINS, 0);
    // A balance equal to the price is enough: with a price of 300, 299 coins lead to the
    // not-enough page and 300 go through.
    if (balance < RequiredAmount) {
        showOnly(NotEnoughCash_.get());
        return;
    }
    Items_* pending = Current_Purchasing_Obj.get();
    if (!pending) return; // nothing to pay for: keep the coins
    changeCoins(-RequiredAmount);
    pending->setLocksShown(false);
    const std::string& name = pending->gameObject().name;
    // The suffix is the wallet's own, while refresh reads a coin item with the item's prefString.
    // The two have to be equal for the purchase to be found again; both default to the same text.
    prefs().setInt(name + itemPrefString, 1);
    prefs().setInt(name + "_Item_Status", 1);
    prefs().flush();
    pending->Item_Status = true;
    setActiveIfSet(UnlockDialogue, true);
    showOnly(Success_.get());
    playUnlockSound();
}

void CurrentCash::Cancel() {
    setActiveIfSet(UnlockDialogue, false);
    // Puts the price page back while the dialog is closed, so a not-enough or success page is not
    // left over for the next opening.
    showOnly(Unlocked_.get());
}

void CurrentCash::Show_Rewarded_VideoAd() { showOnly(WatchVideoDialogue.get()); }

// The offer page's watch button: the video's outcome comes back to Rewarding_Player, and
// with no video to show the no-video page says so at once.
void CurrentCash::WatchRewardedVideo_Ad() {
    AdmobManager* ads = AdmobManager::Instance.get();
    if (ads) {
        // Set before the request, so that the handlers accept an outcome from the moment the ad is
        // asked for.
        awaitingVideo_ = true;
        ads->MultiRewardedAdsOption1(RewardType::Item);
        // A video on screen in either network means the outcome will arrive later through the
        // reward or close handlers. Otherwise no notice would come, so the code below reports the
        // failure itself.
        if (world().module<StandInAdNetwork>().videoShowing() ||
            world().module<StandInMediationNetwork>().videoShowing())
            return;
    }
    awaitingVideo_ = false;
    Rewarding_Player(false);
}

void CurrentCash::Rewarding_Player(bool val) {
    Items_* pending = Current_Purchasing_Obj.get();
    // An item marked as a coin giveaway pays its coins and stays locked; any other pending item is
    // unlocked instead. A reward with no pending item changes nothing and is just logged.
    if (val && pending && pending->Is_Get_Free_Coins_By_video) {
        changeCoins(pending->Free_Coins_Amount);
        showOnly(nullptr);
        setActiveIfSet(UnlockDialogue, false);
        startRoutine(coinDonor());
    } else if (val && pending) {
        pending->setLocksShown(false);
        // This is the key refresh reads for an item of the rewarded kind, so the unlock holds when
        // the screen is loaded again.
        prefs().setInt(pending->gameObject().name + "_Item_video", 1);
        prefs().flush();
        pending->Item_Status = true;
        showOnly(nullptr);
        setActiveIfSet(UnlockDialogue, false);
    } else if (!val) {
        showOnly(NoVideoDialogue.get());
        setActiveIfSet(UnlockDialogue, false);
        world().log().write("no video");
    }
    world().log().write(std::string(val ? "vall" : "vall-----") + (val ? "True" : "False"));
}

Routine CurrentCash::coinDonor() {
    co_await WaitSeconds{kDonorDelay};
    // Looked up after the wait, since the object may have gone in the meantime. The amount is also
    // read now, from whichever item is pending at this point; 50 coins show as "50+".
    GameObject* donor = Coins_dnor_Text.get();
    if (!donor) co_return;
    donor->setActive(true);
    if (const Items_* pending = Current_Purchasing_Obj.get())
        if (Text* text = donor->getComponentInChildren<Text>(true))
            text->text = std::to_string(pending->Free_Coins_Amount) + "+";
}

void CurrentCash::ClickSound() {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
}

void CurrentCash::playUnlockSound() {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->UnlockAllSound();
}

} // namespace wr
