/*
 * Keeps the coin display in step with the saved balance. A gain or a spend changes the stored
 * balance first, then schedules the floating text and raises coinsAddedEvent, whose listener here
 * rewrites the balance texts. Spending and shortage notices arrive from the survival events while
 * the component is enabled, and cash rewards arrive from the ad service.
 */
#include "game/economy/StoreClickHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/audio_text/SoundsManager.h"
#include "game/services/AdmobManager.h"
#include "game/state/CoinBalance.h"
#include "game/state/PrefsConstants.h"
#include "game/survival/SurvivalEvents.h"
#include "game/ui/motion/AnimateText.h"

#include <string>

namespace wr {

WR_DEFINE_COMPONENT(StoreClickHandler, op("addRewardedCoins", &StoreClickHandler::addRewardedCoins),
                    op("decreaseCoins", &StoreClickHandler::decreaseCoins),
                    op("showNotEnoughCoinsDialog", &StoreClickHandler::showNotEnoughCoinsDialog),
                    op("hideNotEnoughCoinsDialog", &StoreClickHandler::hideNotEnoughCoinsDialog),
                    op("playClickSound", &StoreClickHandler::playClickSound),
                    op("CoinsAdded", &StoreClickHandler::CoinsAdded))

SceneInstance<StoreClickHandler> StoreClickHandler::Instance;

namespace {
// Seconds of scaled time from a change to its floating text.
constexpr float kChangeTextDelay = 0.01f;
} // namespace

// 50 becomes "50+", with the sign behind the number; -30 stays "-30" and 0 stays "0".
std::string StoreClickHandler::changeText(int amount) {
    return amount > 0 ? std::to_string(amount) + "+" : std::to_string(amount);
}

void StoreClickHandler::awake() {
    // A second store in the same world replaces the older one, whose object is destroyed. One
    // belonging to another world is left alone, though Instance points here from now on.
    if (StoreClickHandler* older = Instance.get(); older && older != this && &older->world() == &world())
        world().destroy(older->gameObject());
    Instance.publish(this);
    // A fresh event drops the listeners connected before, so this store connects its own later, in
    // start.
    coinsAddedEvent = CoinAddedEvent{};
}

void StoreClickHandler::onDestroy() { Instance.withdraw(this); }

void StoreClickHandler::onEnable() {
    // The bar upgrades sit below the store and reach it through their notices.
    SurvivalEvents& survival = world().module<SurvivalEvents>();
    // Connected on enable and dropped on disable, so a disabled store does not react to purchases.
    coinsSpent_ = survival.coinsSpent.connect([this](int cost) { decreaseCoins(cost); });
    notEnoughCoins_ = survival.notEnoughCoins.connect([this] { showNotEnoughCoinsDialog(); });
}

void StoreClickHandler::onDisable() {
    coinsSpent_.disconnect();
    notEnoughCoins_.disconnect();
}

void StoreClickHandler::start() {
    if (AdmobManager* ads = AdmobManager::Instance.get())
        adReward_ = ads->rewardGranted.connect([this](RewardType reward) {
            if (reward == RewardType::Cash) addRewardedCoins(kCashReward);
        });
    // Holds a Ref instead of a bare this, so an event raised after the store is gone finds null
    // and does nothing.
    coinsAdded_ = coinsAddedEvent.connect([owner = Ref<StoreClickHandler>(this)](int amount) {
        if (StoreClickHandler* store = owner.get()) store->CoinsAdded(amount);
    });
    // Nothing has been added yet; the call only paints the saved balance into the texts.
    CoinsAdded(0);
}

// The amount is ignored because the texts show the stored total. Whoever raises the event must
// therefore have changed the balance already, or the old number is painted again.
void StoreClickHandler::CoinsAdded(int /*addedAmount*/) {
    const std::string balance = std::to_string(prefs().getInt(PrefsConstants::TOTAL_COINS, 0));
    for (const Ref<Text>& text : coinsText)
        if (Text* t = text.get()) t->setText(balance);
}

void StoreClickHandler::addRewardedCoins(int value) {
    changeCoinBalance(prefs(), value);
    prefs().flush();
    startRoutine(showChange(value));
    if (SoundsManager* sounds = SoundsManager::Instance.get()) sounds->UnlockAllSound();
    coinsAddedEvent(value);
}

// Takes the cost as a positive number and negates it: a value of 30 lowers the balance by 30,
// floats "-30" and raises the event with -30.
void StoreClickHandler::decreaseCoins(int value) {
    changeCoinBalance(prefs(), -value);
    startRoutine(showChange(-value));
    coinsAddedEvent(-value);
}

// Only the floating text depends on this routine. If Coins_dnor_Text is not set it ends early, and
// the balance and its texts are unaffected.
Routine StoreClickHandler::showChange(int amount) {
    co_await WaitSeconds{kChangeTextDelay};
    AnimateText* floating = Coins_dnor_Text.get();
    if (!floating) co_return;
    floating->gameObject().setActive(true);
    if (Text* text = floating->txt.get()) text->setText(changeText(amount));
}

void StoreClickHandler::showNotEnoughCoinsDialog() {
    if (GameObject* dialog = notEnoughCoinsDialog.get()) dialog->setActive(true);
}

void StoreClickHandler::hideNotEnoughCoinsDialog() {
    if (GameObject* dialog = notEnoughCoinsDialog.get()) dialog->setActive(false);
    playClickSound();
}

void StoreClickHandler::playClickSound() {
    if (SoundsManager* sounds = SoundsManager::Instance.get()) sounds->playSound(BasicSoundType::ButtonSound, true);
}

} // namespace wr
