/*
 * Stores the player's choice of mode and loads the scene that follows from it, while a looping
 * routine pulses the mode buttons in turn. A choice saves the mode's number and its name, shows
 * the loading image and loads after a short delay. Going back loads at once.
 */
#include "game/state/menu/ModeSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tweens.h"
#include "game/audio_text/SoundsManager.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SharedEnums.h"
#include "game/ui/GameUi.h"

namespace wr {

namespace {
constexpr float kFirstPulseDelay = 1;
constexpr float kSettleTime = 0.02f;
constexpr float kAnimationTime = 1;
constexpr float kPulseScale = 0.8f;
constexpr int kPulseRoundTrips = 2;
constexpr float kBetweenButtons = 2;
constexpr float kLoadDelay = 0.3f;
} // namespace

WR_DEFINE_COMPONENT(ModeSelection, op("selectMode", &ModeSelection::selectMode),
                    op("backToMainMenu", &ModeSelection::backToMainMenu),
                    op("SetCurrentMode", &ModeSelection::SetCurrentMode))

std::string ModeSelection::CurrentGameMode(const PrefsStore& prefs) { return prefs.getString(CURRENT_GAME_MODE, ""); }

void ModeSelection::onEnable() { startRoutine(PlayButtonsAnimation()); }

// Stopping every routine also drops a load still waiting in loadAfterChoice.
void ModeSelection::onDisable() {
    stopAllRoutines();
    world().module<Tweens>().cancel(gameObject());
}

Routine ModeSelection::PlayButtonsAnimation() {
    Tweens& tweens = world().module<Tweens>();
    co_await WaitSeconds{kFirstPulseDelay};
    for (auto& button : buttons)
        if (GameObject* b = button.get()) tweens.scale(*b, {1, 1, 1}, kSettleTime);
    co_await WaitSeconds{kSettleTime};
    // This must come before the loop, where an empty list would mean a remainder by zero.
    if (buttons.empty()) co_return;
    for (std::size_t i = 0;; i = (i + 1) % buttons.size()) {
        // One leg takes half a second, so two round trips fill the 2 seconds of kBetweenButtons
        // and a button is done as the next begins. A button that is gone is skipped but keeps its
        // turn.
        if (GameObject* b = buttons[i].get())
            tweens.scale(*b, {kPulseScale, kPulseScale, kPulseScale}, kAnimationTime / 2).setPingPong(kPulseRoundTrips);
        co_await WaitSeconds{kBetweenButtons};
    }
}

void ModeSelection::selectMode(int index) {
    prefs().setInt(PrefsConstants::SELECTED_MODE, index);
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
    setActiveIfSet(loadingImage, true);
    startRoutine(loadAfterChoice(index));
    SetCurrentMode(index);
}

// Mode 0 goes to level selection, and any other index goes to animal selection.
Routine ModeSelection::loadAfterChoice(int index) {
    co_await WaitSeconds{kLoadDelay};
    world().loadScene(index == 0 ? PrefsConstants::LEVEL_SELECTION_SCENE_NAME
                                 : PrefsConstants::ANIMAL_SELECTION_SCENE_NAME);
}

void ModeSelection::SetCurrentMode(int mode) {
    const std::string_view name = toString(static_cast<GameMode>(mode));
    if (mode < 0 || name.empty()) return;
    prefs().setString(CURRENT_GAME_MODE, std::string(name));
}

void ModeSelection::backToMainMenu() {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
    setActiveIfSet(loadingImage, true);
    world().loadScene(PrefsConstants::MAIN_MENU_SCENE_NAME);
}

} // namespace wr
