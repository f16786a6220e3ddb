/*
 * Holds the game while the objective is read, then sets it going. showObjectiveScreen pauses the
 * clock, switches AI off and passes the words to the Typer, whose finish signal swaps Skip for OK.
 * Either button leads to ObjectiveOkButtonPressed, which closes the screen, gives the AI back and
 * starts a delayed routine for waves and help. animalsWithAI links the two halves: it is filled on
 * showing and read again on closing. Other managers are looked up at each use and skipped when
 * absent.
 */
#include "game/gameplay/ObjectiveManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio_text/SoundsManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/Typer.h"
#include "game/help/HelpManager.h"
#include "game/roaming/RoamingManager.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"
#include "kit/animal/AnimalAI.h"
#include "kit/animal/AnimalTemplates.h"

namespace wr {

namespace {
constexpr const char* kHelpOpenParameter = "isOpen";

void objectiveButtonSound() {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playSound(BasicSoundType::ButtonSound, true);
}
} // namespace

SceneInstance<ObjectiveManager> ObjectiveManager::Instance;

WR_DEFINE_COMPONENT(ObjectiveManager, op("showObjectiveScreen", &ObjectiveManager::showObjectiveScreen),
                    op("ObjectiveOkButtonPressed", &ObjectiveManager::ObjectiveOkButtonPressed),
                    op("showObjectiveScreenOKButton", &ObjectiveManager::showObjectiveScreenOKButton),
                    op("setGamePlayHelpText", &ObjectiveManager::setGamePlayHelpText),
                    op("toggleGamePlayHelp", &ObjectiveManager::toggleGamePlayHelp),
                    op("delayedWaveGenerator", &ObjectiveManager::delayedWaveGenerator),
                    op("showStartControlsHelp", &ObjectiveManager::showStartControlsHelp))

void ObjectiveManager::awake() { Instance.publish(this); }

void ObjectiveManager::onDestroy() { Instance.withdraw(this); }

void ObjectiveManager::showObjectiveScreen(std::string words) {
    // Rebuilt at each showing, so animals from an earlier one are not switched on again.
    animalsWithAI.clear();
    for (AnimalAI* ai : world().findObjectsOfType<AnimalAI>()) animalsWithAI.emplace_back(ai);
    if (auto* timer = Timer::Instance.get()) timer->pauseTimer();
    setOpponentsAi(false);
    setActiveIfSet(objectiveScreen, true);
    setActiveIfSet(objectiveScreenOkButton, false);
    setActiveIfSet(objectiveScreenSkipButton, true);
    if (Typer* typer = typerText.get()) {
        // Connected before typing starts, so that even a text finished at once is heard. Without a
        // Typer, OK stays hidden and Skip is the way on.
        typingFinished_ = typer->typingFinished.connect([this] { showObjectiveScreenOKButton(); });
        typer->showObjective(std::move(words));
    }
}

void ObjectiveManager::ObjectiveOkButtonPressed() {
    setActiveIfSet(objectiveScreen, false);
    isObjectiveShown = true;
    if (auto* help = HelpManager::Instance.get()) help->isObjectiveShown = true;
    // Level mode needs its clock resumed; the other modes leave the clock alone and ask for
    // roaming waves instead.
    const bool levelMode = GameController::SELECTED_MODE(prefs()) == GameMode::LevelMode;
    if (levelMode)
        if (auto* timer = Timer::Instance.get()) timer->resumeTimer();
    startRoutine(afterOk(!levelMode));
    setOpponentsAi(true);
    objectiveButtonSound();
}

// Waits two seconds after the screen closes, then generates waves before showing the help.
Routine ObjectiveManager::afterOk(bool generateWaves) {
    co_await WaitSeconds{kAfterOkDelay};
    if (generateWaves) delayedWaveGenerator();
    showStartControlsHelp();
}

// Leaves the player's own animal alone in both directions, and skips animals destroyed since the
// list was made.
void ObjectiveManager::setOpponentsAi(bool enabled) {
    for (const Ref<AnimalAI>& ai : animalsWithAI)
        if (AnimalAI* a = ai.get(); a && !a->gameObject().compareTag(kPlayerAnimalTag)) a->setEnabled(enabled);
}

void ObjectiveManager::showObjectiveScreenOKButton() {
    setActiveIfSet(objectiveScreenSkipButton, false);
    setActiveIfSet(objectiveScreenOkButton, true);
}

void ObjectiveManager::setGamePlayHelpText(std::string words) {
    if (Animator* animator = gamePlayHelpAnimator.get(); animator && animator->gameObject().childCount() > 0)
        if (Text* text = animator->gameObject().child(0)->getComponent<Text>()) text->text = std::move(words);
    // Switching the toggle on also opens the panel, through the toggle's listener and
    // toggleGamePlayHelp.
    if (Toggle* toggle = helpToggle.get()) toggle->setIsOn(true);
}

void ObjectiveManager::toggleGamePlayHelp(bool status) {
    if (Animator* animator = gamePlayHelpAnimator.get()) animator->setBool(kHelpOpenParameter, status);
    objectiveButtonSound();
}

// Does nothing in a scene without a RoamingManager, so the caller need not check for one.
void ObjectiveManager::delayedWaveGenerator() {
    if (auto* roaming = RoamingManager::Instance.get()) {
        roaming->generateOpponentAnimals();
        roaming->generateTrafficAnimals();
    }
}

void ObjectiveManager::showStartControlsHelp() {
    // An absent preference reads as 0, meaning not yet shown; this method reads the mark but does
    // not set it.
    if (prefs().getInt(PrefsConstants::START_HELP_SHOWN_ONCE, 0) != 0) return;
    if (auto* help = HelpManager::Instance.get()) help->showHelpOfPriorityQueueItem();
}

} // namespace wr
