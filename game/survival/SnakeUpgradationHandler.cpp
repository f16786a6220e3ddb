/*
 * Upgrades the stamina, hunger and thirst bars for coins, and the first two also for a watched
 * video. A Row gathers one bar's fields, widgets, saved keys and traits, so that loading and
 * upgrading share the same code for all three. An upgrade lights a segment, raises the count and
 * capacity, saves both and passes the result to the bar's manager. Once stamina and hunger are
 * both at their maximum, a saved flag keeps the dialog and the button that opens it hidden.
 */
#include "game/survival/SnakeUpgradationHandler.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio_text/SoundsManager.h"
#include "game/services/AdmobManager.h"
#include "game/state/PrefsConstants.h"
#include "game/survival/HungerManager.h"
#include "game/survival/StaminaManager.h"
#include "game/survival/SurvivalEvents.h"
#include "game/survival/ThirstManager.h"
#include "game/ui/GameUi.h"
#include "game/ui/UtilityFunctions.h"

#include <string>

namespace wr {

WR_DEFINE_COMPONENT(SnakeUpgradationHandler, op("showUpgradeDialog", &SnakeUpgradationHandler::showUpgradeDialog),
                    op("hideUpgradeDialog", &SnakeUpgradationHandler::hideUpgradeDialog),
                    op("upgradeStamina", &SnakeUpgradationHandler::upgradeStamina),
                    op("upgradeHunger", &SnakeUpgradationHandler::upgradeHunger),
                    op("upgradeThirst", &SnakeUpgradationHandler::upgradeThirst),
                    op("UpgradeStaminaWatchVideo", &SnakeUpgradationHandler::UpgradeStaminaWatchVideo),
                    op("UpgradeHungerWatchVideo", &SnakeUpgradationHandler::UpgradeHungerWatchVideo),
                    op("UnlockUpgradeStamina", &SnakeUpgradationHandler::UnlockUpgradeStamina),
                    op("UnlockUpgradeHunger", &SnakeUpgradationHandler::UnlockUpgradeHunger),
                    op("resetUpgradationValues", &SnakeUpgradationHandler::resetUpgradationValues))

SceneInstance<SnakeUpgradationHandler> SnakeUpgradationHandler::Instance;

// One bar's share of the screen, its saved keys and how it differs from the others.
struct SnakeUpgradationHandler::Row {
    // The references lead to the handler's own fields, so a change made through a const Row
    // changes the handler. A Row is made afresh for each use and should not be kept, as its
    // manager is a plain pointer.
    int& count;
    int& capacity;
    BarUpgradeProperties& properties;
    std::vector<Ref<Toggle>>& segments;
    Ref<GameObject>* dialog; // null for thirst
    Ref<Button>& button;
    Ref<Text>& costText;
    Ref<GameObject>* video; // null for thirst
    const char* countKey;
    const char* capacityKey;
    bool raisesRefill;     // stamina and thirst refill faster with each upgrade
    bool countsForAgility; // stamina and hunger
    // Null when the scene has no such bar; the upgrade is then still counted and saved.
    SurvivalBar* manager;
};

namespace {

// A segment is lit when its toggle's graphic shows; the toggle's value follows, so its own
// start cannot put the graphic back.
void light(const Ref<Toggle>& segment, bool lit) {
    Toggle* toggle = segment.get();
    if (!toggle) return;
    toggle->setIsOnWithoutNotify(lit);
    if (Graphic* g = toggle->graphic.get()) g->setEnabled(lit);
}

// A child without a Toggle still gets an entry, an empty handle that light passes over, so that
// segment positions keep matching upgrade numbers.
std::vector<Ref<Toggle>> segmentsUnder(const Ref<GameObject>& parent) {
    std::vector<Ref<Toggle>> segments;
    for (const Ref<GameObject>& child : UtilityFunctions::GetAllChildren(parent.get(), false))
        if (GameObject* o = child.get()) segments.emplace_back(o->getComponent<Toggle>());
    return segments;
}

void playButtonSound() {
    if (SoundsManager* sounds = SoundsManager::Instance.get()) sounds->playSound(BasicSoundType::ButtonSound, true);
}

} // namespace

// The world is compared as well, so that a handler living in another world is left alone.
// Publishing comes after the check, which needs the older instance.
void SnakeUpgradationHandler::awake() {
    // The newest screen is the one in use: an older one still alive goes.
    if (SnakeUpgradationHandler* older = Instance.get(); older && older != this && &older->world() == &world())
        world().destroy(older->gameObject());
    Instance.publish(this);
}

void SnakeUpgradationHandler::onDestroy() { Instance.withdraw(this); }

SnakeUpgradationProperties& SnakeUpgradationHandler::properties() {
    // The settings are fetched on first use and kept, so callers need no set order, and properties
    // assigned beforehand are used as they are.
    if (!snakeUpgradationProperties) snakeUpgradationProperties = world().module<SurvivalSettings>().properties();
    return *snakeUpgradationProperties;
}

// The values are given by position and must follow the order of Row's fields; the two flags side
// by side could be swapped without an error. Thirst is returned after the switch, with null for
// the dialog and the video it does not have.
SnakeUpgradationHandler::Row SnakeUpgradationHandler::row(Bar bar) {
    SnakeUpgradationProperties& p = properties();
    switch (bar) {
    case Bar::Stamina:
        return {currentStaminaUpgradeCount,
                staminaCurrentValue,
                p.staminaProperties,
                staminaBars,
                &staminaDialog,
                staminaUpgradeButton,
                staminaUpgradeCostText,
                &watchVideoStamina,
                PrefsConstants::STAMINA_CURRENT_UPGRADE_COUNT,
                PrefsConstants::STAMINA_CURRENT_VALUE,
                true,
                true,
                StaminaManager::Instance.get()};
    case Bar::Hunger:
        return {currentHungerUpgradeCount,
                hungerCurrentValue,
                p.hungerProperties,
                hungerBars,
                &hungerDialog,
                hungerUpgradeButton,
                hungerUpgradeCostText,
                &watchVideoHunger,
                PrefsConstants::HUNGER_CURRENT_UPGRADE_COUNT,
                PrefsConstants::HUNGER_CURRENT_VALUE,
                false,
                true,
                HungerManager::Instance.get()};
    case Bar::Thirst:
        break;
    }
    return {currentThirstUpgradeCount,
            thirstCurrentValue,
            p.thirstProperties,
            thirstBars,
            nullptr,
            thirstUpgradeButton,
            thirstUpgradeCostText,
            nullptr,
            PrefsConstants::THIRST_CURRENT_UPGRADE_COUNT,
            PrefsConstants::THIRST_CURRENT_VALUE,
            true,
            false,
            ThirstManager::Instance.get()};
}

void SnakeUpgradationHandler::start() {
    // A watched video's upgrade; the ad manager drops it when no handler is in the scene.
    if (AdmobManager* ads = AdmobManager::Instance.get())
        adReward_ = ads->rewardGranted.connect([this](RewardType reward) {
            // Other kinds of reward pass through without effect here.
            if (reward == RewardType::Stamina) UnlockUpgradeStamina();
            if (reward == RewardType::Hunger) UnlockUpgradeHunger();
        });
    if (UnlockAgility() == 1) {
        setActiveIfSet(upgradeDialog, false);
        setActiveIfSet(upgradeDialogButton, false);
    }
    // The segments are gathered before the loop, because each Row refers to these lists and lights
    // their entries.
    staminaBars = segmentsUnder(staminaBarsParent);
    hungerBars = segmentsUnder(hungerBarsParent);
    thirstBars = segmentsUnder(thirstBarsParent);
    for (Bar bar : {Bar::Stamina, Bar::Hunger, Bar::Thirst}) {
        const Row r = row(bar);
        // Without a save a bar starts at count 1 and capacity 100, the same values
        // resetUpgradationValues sets. With a count of 3, segments 0, 1 and 2 are lit and the rest
        // are dark.
        r.count = prefs().getInt(r.countKey, 1);
        r.capacity = prefs().getInt(r.capacityKey, 100);
        for (std::size_t i = 0; i < r.segments.size(); ++i) light(r.segments[i], static_cast<int>(i) < r.count);
        // A finished bar has no next price to show, so its widgets are hidden and no table entry
        // is read.
        if (r.count >= r.properties.maximumAllowedUpgrades)
            hideFullyUpgraded(r);
        else
            showCost(r, r.count);
    }
}

void SnakeUpgradationHandler::showUpgradeDialog() { setActiveIfSet(upgradeDialog, true); }

void SnakeUpgradationHandler::hideUpgradeDialog() { setActiveIfSet(upgradeDialog, false); }

void SnakeUpgradationHandler::upgradeStamina() { upgrade(Bar::Stamina, true); }

void SnakeUpgradationHandler::upgradeHunger() { upgrade(Bar::Hunger, true); }

void SnakeUpgradationHandler::upgradeThirst() { upgrade(Bar::Thirst, true); }

// The route without coins: the same upgrade step, but with no store, no balance check and no
// coinsSpent event.
void SnakeUpgradationHandler::UnlockUpgradeStamina() { upgrade(Bar::Stamina, false); }

void SnakeUpgradationHandler::UnlockUpgradeHunger() { upgrade(Bar::Hunger, false); }

// Only asks for the video. The upgrade itself comes later, through the rewardGranted listener
// connected in start.
void SnakeUpgradationHandler::UpgradeStaminaWatchVideo() {
    if (AdmobManager* ads = AdmobManager::Instance.get()) ads->MultiRewardedAdsOption1(RewardType::Stamina);
}

void SnakeUpgradationHandler::UpgradeHungerWatchVideo() {
    if (AdmobManager* ads = AdmobManager::Instance.get()) ads->MultiRewardedAdsOption1(RewardType::Hunger);
}

// The refusals all come first and return before any count, factor or saved value has changed.
// After them the order matters: the price belongs to the old count, while the agility check and
// the saving need the new one.
void SnakeUpgradationHandler::upgrade(Bar bar, bool withCoins) {
    const Row r = row(bar);
    const int maximum = r.properties.maximumAllowedUpgrades;
    if (r.count >= maximum) {
        hideFullyUpgraded(r);
        return;
    }
    const UpgradationCostAndResult step = properties().entry(r.count);
    SurvivalEvents& events = world().module<SurvivalEvents>();
    if (withCoins) {
        // Without a store to take the coins the upgrade would be free: nothing is bought.
        if (events.coinsSpent.listenerCount() == 0) {
            log().write("SnakeUpgradationHandler: no store in this scene to take the coins; nothing bought");
            return;
        }
        // The balance is only compared here, and an amount equal to the cost is enough. Taking the
        // coins is left to the listener of coinsSpent.
        if (prefs().getInt(PrefsConstants::TOTAL_COINS, 0) < step.costOfEachUpgrade) {
            events.notEnoughCoins.raise();
            playButtonSound();
            return;
        }
    }
    // The old count is the index of the first dark segment: at count 3, segments 0 to 2 are lit
    // and this lights segment 3. The check allows for a row with fewer segments than upgrades.
    if (static_cast<std::size_t>(r.count) < r.segments.size())
        light(r.segments[static_cast<std::size_t>(r.count)], true);
    // The step is added, not multiplied: from 1 with an UpgradeFactor of 0.5, two upgrades give
    // 1.5 and then 2.
    if (r.raisesRefill) r.properties.IncrementFactor += r.properties.UpgradeFactor;
    if (withCoins) events.coinsSpent.raise(step.costOfEachUpgrade);

    ++r.count;
    if (r.count < maximum)
        showCost(r, r.count);
    else
        hideFullyUpgraded(r);
    // The count has already gone up, so one is taken off to reach the entry that set the price.
    // Going from 1 to 2 reads entry 1 both times.
    const int gained = properties().entry(r.count - 1).resultedUpgradationValue;
    r.capacity += gained;

    if (SoundsManager* sounds = SoundsManager::Instance.get()) sounds->UnlockAllSound();
    // Has to follow the increase, since the check reads the handler's fields that r.count refers
    // to. Thirst plays no part in it.
    if (r.countsForAgility) CheckAgilityStatus();
    // For hunger the capacity key is also the one HungerManager gives to startBar, so a bar
    // started later works from the value saved here.
    prefs().setInt(r.countKey, r.count);
    prefs().setInt(r.capacityKey, r.capacity);
    prefs().flush();
    // The bar gets both the gain and the new total, after the two have been saved.
    if (r.manager) r.manager->updatePurchasedBarValues(gained, r.capacity);
}

// Called from start for a bar already at its maximum and from upgrade when the last step is
// reached or a further one is tried. Thirst has no dialog or video, hence the null tests on the
// pointers themselves.
void SnakeUpgradationHandler::hideFullyUpgraded(const Row& r) {
    if (r.dialog) setActiveIfSet(*r.dialog, false);
    if (r.video) setActiveIfSet(*r.video, false);
    if (Button* button = r.button.get()) button->gameObject().setActive(false);
    if (Text* text = r.costText.get()) text->gameObject().setActive(false);
}

// The count is the index of the next upgrade, so callers pass it only while it is below the
// maximum.
void SnakeUpgradationHandler::showCost(const Row& r, int count) {
    if (Text* text = r.costText.get()) text->setText(std::to_string(properties().entry(count).costOfEachUpgrade));
}

void SnakeUpgradationHandler::CheckAgilityStatus() {
    if (currentHungerUpgradeCount >= properties().hungerProperties.maximumAllowedUpgrades &&
        currentStaminaUpgradeCount >= properties().staminaProperties.maximumAllowedUpgrades) {
        // start reads this flag, so the dialog and its button stay hidden in later scenes too.
        setUnlockAgility(1);
        setActiveIfSet(upgradeDialog, false);
        setActiveIfSet(upgradeDialogButton, false);
    }
}

int SnakeUpgradationHandler::UnlockAgility() const { return prefs().getInt(UNLOCK_AGILITY, 0); }

void SnakeUpgradationHandler::setUnlockAgility(int value) {
    prefs().setInt(UNLOCK_AGILITY, value);
    prefs().flush();
}

// Works on the fields and the settings object only. Saved values, lit segments and shown prices
// are left as they are, so the next start reads the saved counts again.
void SnakeUpgradationHandler::resetUpgradationValues() {
    currentStaminaUpgradeCount = currentHungerUpgradeCount = currentThirstUpgradeCount = 1;
    staminaCurrentValue = hungerCurrentValue = thirstCurrentValue = 100;
    SnakeUpgradationProperties& p = properties();
    p.staminaProperties.IncrementFactor = p.hungerProperties.IncrementFactor = p.thirstProperties.IncrementFactor = 1;
    log().write("Reset upgradation values ");
}

} // namespace wr
