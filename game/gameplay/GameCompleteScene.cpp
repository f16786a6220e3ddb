/*
 * Builds the end scene in code: camera, services, canvas, outcome panels, coin balance, rate-us
 * dialog, music and loading cover. A single GameCompleteButtonHandler ties them together. It is
 * created before the panels because their buttons are bound to its methods, and its references are
 * then filled in piece by piece. The outcome panels, the dialog and the loading cover are built
 * inactive, and the handler decides at run time which of them to show.
 */
#include "game/gameplay/GameCompleteScene.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/SoundRecords.h"
#include "game/audio_text/SoundsManager.h"
#include "game/gameplay/GameCompleteButtonHandler.h"
#include "game/services/AllAdsManager.h"
#include "game/services/RunServices.h"
#include "game/state/GameSettings.h"
#include "game/ui/GameUi.h"

namespace wr {

namespace {

using K = LocalizationKeys;
using H = GameCompleteButtonHandler;

constexpr Color kBackground{0.05f, 0.05f, 0.08f, 1};
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kDialogColor{0.1f, 0.12f, 0.16f, 0.96f};

// An outcome panel: its title, and the buttons on, each row from the top.
GameObject& outcomePanel(World& world, GameObject& canvas, H& handler, const char* name, const char* title,
                         const char* titleKey, bool withNextLevel) {
    GameObject& panel = makePanel(world, canvas, name, {0.5f, 0.5f}, {0, -20}, {700, 560}, Color{0, 0, 0, 0.35f});
    GameObject& titleBox = makePanel(world, panel, "Title", {0.5f, 1}, {0, -70}, {680, 110}, Color::clear());
    makeLabel(world, titleBox, "Text", title, 64, titleKey);
    // Rows are 90 apart and go downwards. With a next-level button they stand at 90, 0, -90 and
    // -180; without it the restart button takes the place at 90 and the others end at -90.
    float y = 90;
    if (withNextLevel) {
        makeButton(world, panel, "NextLevelButton", "Next level", {0, y}, bindTo(handler, &H::nextLevel),
                   K::NEXT_LEVEL);
        y -= 90;
    }
    makeButton(world, panel, "RestartButton", "Restart", {0, y}, bindTo(handler, &H::restartButtonPressed), K::RESTART);
    makeButton(world, panel, "SelectionButton", "Select mode", {0, y - 90}, bindTo(handler, &H::moveToSelectionScreen),
               K::SELECT_MODE);
    makeButton(world, panel, "MainMenuButton", "Main menu", {0, y - 180}, bindTo(handler, &H::backToMainMenu),
               K::MAIN_MENU);
    // Hidden until ManageDialogues opens the panel that fits the stored outcome.
    panel.setActive(false);
    return panel;
}

} // namespace

void buildGameCompleteScene(World& world) {
    GameObject& view = world.createObject("Main Camera");
    view.tag = std::string(Camera::kMainCameraTag);
    auto& camera = view.addComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackground;

    ensureRunServices(world);
    AllAdsManager& ads = AllAdsManager::addTo(world);
    ads.ShowBanner = true;
    ads.IsLoadAdmobInterstitial = true;
    world.createObject("LocalizationManager").addComponent<LocalizationManager>();
    world.createObject("SoundsManager").addComponent<SoundsManager>().loadStandardClips();

    GameObject& canvas = makeCanvas(world, "Canvas");
    makeCover(world, canvas, "Background", kBackground);
    auto& handler = world.createObject("GameCompleteButtonHandler").addComponent<H>();
    // The rate-us dialog's yes button passes this name on to get the store page's address.
    handler.PACKAGE_NAME = world.module<GameSettings>().packageName;

    // Only the win panel gets a next-level button; after a failure or a timeout the ways on are
    // restart, mode selection and main menu.
    handler.gameCompleteScreen.reset(
        &outcomePanel(world, canvas, handler, "GameCompleteScreen", "Level complete!", K::LEVEL_COMPLETE, true));
    handler.gameFailedScreen.reset(
        &outcomePanel(world, canvas, handler, "GameFailedScreen", "Level failed", K::LEVEL_FAILED, false));
    handler.timesUpScreen.reset(
        &outcomePanel(world, canvas, handler, "TimesUpScreen", "Time's up!", K::TIMES_UP, false));

    GameObject& coins = makePanel(world, canvas, "Coins", {1, 1}, {-150, -50}, {260, 64}, kShade);
    // The zero stands only until the handler's start writes the stored balance over it.
    Text& gems = makeLabel(world, coins, "Text", "0", 32);
    gems.color = Color{1, 0.85f, 0.2f, 1};
    handler.gemsText.reset(&gems);

    // The box and its buttons hang below this cover, so switching the one object shows or hides
    // the whole dialog.
    GameObject& rate = makeCover(world, canvas, "RateDialog", kShade);
    GameObject& box = makePanel(world, rate, "Box", {0.5f, 0.5f}, {0, 0}, {620, 320}, kDialogColor);
    GameObject& question = makePanel(world, box, "Question", {0.5f, 1}, {0, -80}, {580, 120}, Color::clear());
    makeLabel(world, question, "Text", "Enjoying the ride? Rate us!", 36, K::RATE_US_QUESTION);
    makeButton(world, box, "YesButton", "Yes", {-160, -90},
               bindTo(handler, &H::RateDialogYesButton_YesButton_OnClickListener), K::YES);
    makeButton(world, box, "NoButton", "No", {160, -90},
               bindTo(handler, &H::RateDialogNoButton_NoButton_OnClickListener), K::NO);
    rate.setActive(false);
    handler.RateDialog.reset(&rate);

    GameObject& music = world.createObject("BackgroundMusic");
    auto& source = music.addComponent<AudioSource>();
    // The handler plays the source itself after its delay; playing on awake would start the music
    // too early.
    source.playOnAwake = false;
    source.loop = true;
    source.clip = world.module<Audio>().loadClip(SoundClipNames::kEndMusic);
    handler.backgroundMusic.reset(&source);

    // The handler's scene-changing buttons switch this on just before they ask for the next scene.
    GameObject& loading = makeCover(world, canvas, "LoadingImage", kBackground);
    makeLabel(world, loading, "Text", "Loading...", 48, K::LOADING);
    loading.setActive(false);
    handler.loadingImage.reset(&loading);
}

} // namespace wr
