/*
 * Four button presses work on state that outlives a single press: the world's time scale, the
 * audio volume and which scene is loaded. Pausing slows and mutes; resuming, restarting and going
 * to the main menu each put both back to 1, so a scene change made while paused does not start out
 * slow and silent. Restart and main menu also show the loading image before they ask for the
 * scene.
 */
#include "game/gameplay/GamePlayButtonHandler.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio_text/SoundsManager.h"
#include "game/services/AdmobManager.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"

namespace wr {

namespace {
void buttonClickSound() {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
}
} // namespace

WR_DEFINE_COMPONENT(GamePlayButtonHandler, op("restartButtonPressed", &GamePlayButtonHandler::restartButtonPressed),
                    op("pauseButtonPressed", &GamePlayButtonHandler::pauseButtonPressed),
                    op("resumeButtonPressed", &GamePlayButtonHandler::resumeButtonPressed),
                    op("backToMainMenu", &GamePlayButtonHandler::backToMainMenu))

void GamePlayButtonHandler::pauseButtonPressed() {
    time().setTimeScale(kPausedTimeScale);
    setActiveIfSet(pauseScreen, true);
    world().module<Audio>().setVolume(0);
    // The ad is asked for last, with time already slowed and sound muted; without an AdmobManager
    // the game simply pauses.
    if (auto* ads = AdmobManager::Instance.get()) ads->ShowAdmobInterstitial();
}

void GamePlayButtonHandler::resumeButtonPressed() {
    setActiveIfSet(pauseScreen, false);
    // The volume returns before the click sound, which would otherwise start at volume zero.
    world().module<Audio>().setVolume(1);
    buttonClickSound();
    time().setTimeScale(1);
}

void GamePlayButtonHandler::restartButtonPressed() {
    world().module<Audio>().setVolume(1);
    setActiveIfSet(loadingImage, true);
    time().setTimeScale(1);
    buttonClickSound();
    world().loadScene(PrefsConstants::GAME_PLAY_SCENE_NAME);
}

void GamePlayButtonHandler::backToMainMenu() {
    time().setTimeScale(1);
    world().module<Audio>().setVolume(1);
    buttonClickSound();
    setActiveIfSet(loadingImage, true);
    world().loadScene(PrefsConstants::MAIN_MENU_SCENE_NAME);
}

} // namespace wr
