/*
 * Drives the end scene once it is built. On start it reads the outcome the game left in the prefs,
 * reports it to analytics, opens the matching panel and shows the coin balance, with the music
 * following a second later. The buttons lead out by raising the loading cover and loading another
 * scene, and nextLevel first stores which level to play. What passes between the scenes goes
 * through the prefs, apart from the index of the level just played, which comes from
 * GameController's static lastPlayedLevel.
 */
#include "game/gameplay/GameCompleteButtonHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/audio_text/SoundsManager.h"
#include "game/gameplay/GameController.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/GameSettings.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SharedEnums.h"
#include "game/ui/GameUi.h"

#include <algorithm>

namespace wr {

namespace {
constexpr float kMusicDelay = 1;

void playButtonSound() {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
}
} // namespace

WR_DEFINE_COMPONENT(GameCompleteButtonHandler, op("ManageDialogues", &GameCompleteButtonHandler::ManageDialogues),
                    op("playBackgroundMusic", &GameCompleteButtonHandler::playBackgroundMusic),
                    op("Manage_Rate_Us", &GameCompleteButtonHandler::Manage_Rate_Us),
                    op("RateDialogYesButton_YesButton_OnClickListener",
                       &GameCompleteButtonHandler::RateDialogYesButton_YesButton_OnClickListener),
                    op("RateDialogNoButton_NoButton_OnClickListener",
                       &GameCompleteButtonHandler::RateDialogNoButton_NoButton_OnClickListener),
                    op("restartButtonPressed", &GameCompleteButtonHandler::restartButtonPressed),
                    op("nextLevel", &GameCompleteButtonHandler::nextLevel),
                    op("moveToSelectionScreen", &GameCompleteButtonHandler::moveToSelectionScreen),
                    op("backToMainMenu", &GameCompleteButtonHandler::backToMainMenu))

void GameCompleteButtonHandler::start() {
    ManageDialogues();
    if (Text* gems = gemsText.get()) gems->text = std::to_string(prefs().getInt(PrefsConstants::TOTAL_COINS, 0));
    startRoutine(musicAfterDelay());
}

// The wait sits in a routine so that start returns at once and the panel shows while the music is
// still to come.
Routine GameCompleteButtonHandler::musicAfterDelay() {
    co_await WaitSeconds{kMusicDelay};
    playBackgroundMusic();
}

void GameCompleteButtonHandler::playBackgroundMusic() {
    if (AudioSource* music = backgroundMusic.get()) music->play();
}

// The stored outcome picks the panel to open. The scene builder leaves the panels inactive, so a
// value that matches no case shows none of them. A win also moves the rate-us cycle on, and
// running out of time is reported to analytics as a failed level.
void GameCompleteButtonHandler::ManageDialogues() {
    switch (prefs().getInt(PrefsConstants::GAME_ENDED_SCREEN, 0)) {
    case static_cast<int>(GameEndedScreensEnum::GAME_COMPLETE):
        if (auto* analytics = AnalyticsManager::Instance.get()) analytics->TrackAnalytics_LevelCompletes();
        setActiveIfSet(gameCompleteScreen, true);
        Manage_Rate_Us();
        break;
    case static_cast<int>(GameEndedScreensEnum::GAME_FAILED):
        if (auto* analytics = AnalyticsManager::Instance.get()) analytics->TrackAnalytics_LevelFails();
        setActiveIfSet(gameFailedScreen, true);
        break;
    case static_cast<int>(GameEndedScreensEnum::TIMES_UP):
        if (auto* analytics = AnalyticsManager::Instance.get()) analytics->TrackAnalytics_LevelFails();
        setActiveIfSet(timesUpScreen, true);
        break;
    default:
        break;
    }
}

// Moves a stored counter through a cycle of three: from 0 the dialog stays hidden and the counter
// becomes 1, from 1 it opens and the counter becomes 2, from 2 it is hidden and the counter
// returns to 0.
void GameCompleteButtonHandler::Manage_Rate_Us() {
    switch (prefs().getInt(RATE_US_COUNTER, 0)) {
    case 0:
        setActiveIfSet(RateDialog, false);
        prefs().setInt(RATE_US_COUNTER, 1);
        break;
    case 1:
        log().write("rate us");
        setActiveIfSet(RateDialog, true);
        prefs().setInt(RATE_US_COUNTER, 2);
        break;
    case 2:
        prefs().setInt(RATE_US_COUNTER, 0);
        log().write("rate us");
        setActiveIfSet(RateDialog, false);
        break;
    default:
        break;
    }
}

void GameCompleteButtonHandler::RateDialogYesButton_YesButton_OnClickListener() {
    playButtonSound();
    prefs().setInt(RATED, 1);
    // Written out before the store page opens, because opening a page can take the player out of
    // the game.
    prefs().flush();
    setActiveIfSet(RateDialog, false);
    ManageDialogues();
    world().module<Platform>().openUrl(world().module<GameSettings>().storePageUrl(PACKAGE_NAME));
}

void GameCompleteButtonHandler::RateDialogNoButton_NoButton_OnClickListener() {
    playButtonSound();
    setActiveIfSet(RateDialog, false);
}

// Leaves SELECTED_LEVEL alone, so the game scene sets up whichever level is stored there.
void GameCompleteButtonHandler::restartButtonPressed() {
    time().setTimeScale(1);
    setActiveIfSet(loadingImage, true);
    playButtonSound();
    world().loadScene(PrefsConstants::GAME_PLAY_SCENE_NAME);
}

void GameCompleteButtonHandler::nextLevel() {
    time().setTimeScale(1);
    const int played = GameController::lastPlayedLevel;
    playButtonSound();
    const int totalLevels = prefs().getInt(PrefsConstants::TOTAL_LEVELS, 10);
    // Levels count from 0. With 10 levels, played 4 gives 5, while played 9 gives 10 and is held
    // at 9, so the last level repeats. The inner max keeps the upper bound at 0 or more when the
    // stored total is 0, as clamp needs its bounds in order.
    const int next = std::clamp(played + 1, 0, std::max(totalLevels - 1, 0));
    log().write("current level is : " + std::to_string(played + 1) + ", total level : " + std::to_string(totalLevels));
    prefs().setInt(PrefsConstants::SELECTED_LEVEL, next);
    // The new index has to be stored by now, as the game scene reads it while setting up.
    restartButtonPressed();
}

void GameCompleteButtonHandler::moveToSelectionScreen() {
    setActiveIfSet(loadingImage, true);
    world().loadScene(PrefsConstants::MODE_SELECTION_SCENE_NAME);
}

void GameCompleteButtonHandler::backToMainMenu() {
    time().setTimeScale(1);
    setActiveIfSet(loadingImage, true);
    playButtonSound();
    world().loadScene(PrefsConstants::MAIN_MENU_SCENE_NAME);
}

} // namespace wr
