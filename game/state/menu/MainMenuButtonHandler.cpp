/*
 * Runs the main menu: language choice, the first-time bonus, links, scene changes and coins for
 * watched videos. awake restores the saved language, and start listens for rewards and opens the
 * settings while the bonus is unclaimed. Closing the settings then leads to the claim dialog, and
 * claiming ends that chain through a saved flag. Watching a video only sends a request; the coins
 * arrive later through the reward event, which ends in onReward.
 */
#include "game/state/menu/MainMenuButtonHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/SoundsManager.h"
#include "game/services/AdmobManager.h"
#include "game/state/CoinAddedEvent.h"
#include "game/state/GameSettings.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SharedEnums.h"
#include "game/ui/GameUi.h"

namespace wr {

namespace {
constexpr const char* kDefaultLanguageTable = "localizedText_en";
// Position of the selected mark among a language button's children, counted from 0, so the second
// child.
constexpr std::size_t kSelectedMarkChild = 1;
} // namespace

WR_DEFINE_COMPONENT(MainMenuButtonHandler, op("selectLanguage", &MainMenuButtonHandler::selectLanguage),
                    op("settingsCloseButtonPressed", &MainMenuButtonHandler::settingsCloseButtonPressed),
                    op("claimBonus", &MainMenuButtonHandler::claimBonus),
                    op("moreAppsClicked", &MainMenuButtonHandler::moreAppsClicked),
                    op("rateUSClicked", &MainMenuButtonHandler::rateUSClicked),
                    op("PrivacyClicked", &MainMenuButtonHandler::PrivacyClicked),
                    op("playButtonClicked", &MainMenuButtonHandler::playButtonClicked),
                    op("moveToAnimalSelection", &MainMenuButtonHandler::moveToAnimalSelection),
                    op("WatchAd", &MainMenuButtonHandler::WatchAd))

void MainMenuButtonHandler::awake() {
    if (auto* localization = LocalizationManager::Instance.get())
        localization->LoadLocalizedText(prefs().getString(PrefsConstants::LOCALIZED_FILE_NAME, kDefaultLanguageTable));
    // Runs even without a localization manager, so the marks and the logo still match the saved
    // index. It stores that index again but leaves the saved table name alone.
    selectLanguage(prefs().getInt(PrefsConstants::LOCALIZED_FILE_INDEX, 0));
}

void MainMenuButtonHandler::start() {
    // With no ad manager nothing is connected, and this menu then adds no coins for videos.
    if (auto* ads = AdmobManager::Instance.get())
        reward_ = ads->rewardGranted.connect([this](RewardType reward) { onReward(reward); });
    isAnimalShowcase = false;
    if (prefs().getInt(PrefsConstants::FIRST_TIME_BONUS_CLAIM, 0) != 1) setActiveIfSet(settingsDialog, true);
}

// Each group is marked by position: index 2 turns on the mark of the third button in every group
// and turns off the others. The groups and logoSprites must therefore list the languages in the
// same order.
void MainMenuButtonHandler::selectLanguage(int index) {
    for (const LanguageButtons& group : multipleButtons) {
        for (std::size_t i = 0; i < group.languageButtons.size(); ++i) {
            GameObject* button = group.languageButtons[i].get();
            // A button with fewer than two children has no mark to switch and is skipped.
            if (!button || button->childCount() <= kSelectedMarkChild) continue;
            button->child(kSelectedMarkChild)->setActive(static_cast<int>(i) == index);
        }
    }
    // A saved index from a build with more languages shows no logo rather than reading past the list.
    if (Image* logo = logoImage.get(); logo && index >= 0 && static_cast<std::size_t>(index) < logoSprites.size())
        logo->sprite = logoSprites[static_cast<std::size_t>(index)];
    // Stored even when no button or logo matches the index.
    prefs().setInt(PrefsConstants::LOCALIZED_FILE_INDEX, index);
}

void MainMenuButtonHandler::settingsCloseButtonPressed() {
    setActiveIfSet(settingsDialog, false);
    // Reads the flag that claimBonus sets, so once the bonus is claimed, closing the settings
    // opens nothing more.
    if (prefs().getInt(PrefsConstants::FIRST_TIME_BONUS_CLAIM, 0) == 0) setActiveIfSet(claimDialog, true);
}

void MainMenuButtonHandler::claimBonus() {
    // Keeps the offer to one claim, as start and settingsCloseButtonPressed both check this flag.
    // The balance is not changed in this method.
    prefs().setInt(PrefsConstants::FIRST_TIME_BONUS_CLAIM, 1);
    setActiveIfSet(claimDialog, false);
    setActiveIfSet(coinsAnimText, true);
}

void MainMenuButtonHandler::openAddress(const std::string& address) {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
    world().module<Platform>().openUrl(address);
}

void MainMenuButtonHandler::moreAppsClicked() { openAddress(world().module<GameSettings>().developerPageUrl); }

void MainMenuButtonHandler::rateUSClicked() { openAddress(world().module<GameSettings>().storePageUrl(PACKAGE_NAME)); }

void MainMenuButtonHandler::PrivacyClicked() { openAddress(world().module<GameSettings>().privacyPolicyUrl); }

void MainMenuButtonHandler::playButtonClicked() {
    setActiveIfSet(loadingImage, true);
    world().loadScene(PrefsConstants::MODE_SELECTION_SCENE_NAME);
}

void MainMenuButtonHandler::moveToAnimalSelection() {
    setActiveIfSet(loadingImage, true);
    // Set before the scene change; start clears it when the menu starts again.
    isAnimalShowcase = true;
    // Overwrites any mode chosen earlier, so selectedGameMode returns RoamingMode from here on.
    prefs().setInt(PrefsConstants::SELECTED_MODE, static_cast<int>(GameMode::RoamingMode));
    world().loadScene(PrefsConstants::ANIMAL_SELECTION_SCENE_NAME);
}

void MainMenuButtonHandler::WatchAd() {
    if (auto* ads = AdmobManager::Instance.get()) ads->MultiRewardedAdsOption1(RewardType::Cash);
}

void MainMenuButtonHandler::onReward(RewardType reward) {
    // The ad manager's event carries the other reward types as well, and those must not pay coins
    // here.
    if (reward != RewardType::Cash) return;
    // The returned balance already has the limits applied, so the text shows what was saved.
    const int after = changeCoinsAnnounced(prefs(), kVideoCoins);
    if (Text* text = coinsText.get()) text->text = std::to_string(after);
}

} // namespace wr
