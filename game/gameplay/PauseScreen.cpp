/*
 * Builds the pause button, the pause screen and the loading cover, and connects them to one
 * GamePlayButtonHandler added to the canvas. Pausing and resuming each run two listeners, one on
 * the handler and one for the survival bars. Both covers start hidden, and the handler receives
 * references to them.
 */
#include "game/gameplay/PauseScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/economy/UpgradeScreen.h"
#include "game/gameplay/GamePlayButtonHandler.h"
#include "game/survival/SurvivalHud.h"
#include "game/ui/GameUi.h"

namespace wr {

namespace {
constexpr Color kPausePanelColor{0.05f, 0.05f, 0.08f, 0.85f};
constexpr Color kPauseButtonColor{0.1f, 0.1f, 0.12f, 0.6f};
} // namespace

void buildPauseScreen(World& world, GameObject& canvas) {
    using K = LocalizationKeys;
    // Added first because the buttons below bind to its methods.
    auto& handler = canvas.addComponent<GamePlayButtonHandler>();

    // Top right, clear of the timer at the top centre and the thumbs' controls below. The
    // window's Escape key presses it by this name.
    GameObject& pauseButton = makePanel(world, canvas, "PauseButton", {1, 1}, {-60, -50}, {80, 70}, kPauseButtonColor);
    auto& button = pauseButton.addComponent<Button>();
    button.targetGraphic = pauseButton.getComponent<Image>();
    button.onClick.add(bindTo(handler, &GamePlayButtonHandler::pauseButtonPressed));
    // Counterpart of resumeSurvivalBars on the Resume button; the two must be kept or removed
    // together.
    button.onClick.add(haltSurvivalBars);
    makeLabel(world, pauseButton, "Label", "II", 36);

    GameObject& screen = makeCover(world, canvas, "PauseScreen", kPausePanelColor);
    GameObject& title = makePanel(world, screen, "Title", {0.5f, 0.5f}, {0, 200}, {900, 110}, Color::clear());
    makeLabel(world, title, "Text", "Paused", 60, K::PAUSED);
    makeButton(world, screen, "ResumeButton", "Resume", {0, 60},
               bindTo(handler, &GamePlayButtonHandler::resumeButtonPressed), K::RESUME)
        .onClick.add(resumeSurvivalBars);
    makeButton(world, screen, "RestartButton", "Restart", {0, -40},
               bindTo(handler, &GamePlayButtonHandler::restartButtonPressed), K::RESTART);
    makeButton(world, screen, "MainMenuButton", "Main menu", {0, -140},
               bindTo(handler, &GamePlayButtonHandler::backToMainMenu), K::MAIN_MENU);
    // Continues the button column, which steps down by 100: 60, -40, -140, then -240.
    buildUpgradeScreen(world, canvas, screen, {0, -240});
    screen.setActive(false);
    handler.pauseScreen.reset(&screen);

    GameObject& loading = makeCover(world, canvas, "LoadingImage", kPausePanelColor);
    makeLabel(world, loading, "Text", "Loading...", 48, K::LOADING);
    loading.setActive(false);
    // The label is a child of the cover, so activating this one object shows both.
    handler.loadingImage.reset(&loading);
}

} // namespace wr
