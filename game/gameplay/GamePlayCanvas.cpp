/*
 * Builds the gameplay canvas and the debug canvas in code and ties their buttons to the
 * controller, the rider and the debug components. The controller must already hold its player and
 * opponents, since the roaming display and HUD are built from them. Callbacks keep a Ref and look
 * up their target at the press, so a button may outlast what it acts on. Later children cover
 * earlier ones, which makes the order of building part of the layout. The mount button's caption
 * is kept right by signals from the animal kit, not by the press itself.
 */
#include "game/gameplay/GamePlayCanvas.h"

#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizedText.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/Rider.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/ControlCanvas.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameplayHud.h"
#include "game/gameplay/PauseScreen.h"
#include "game/roaming/RoamingScene.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"
#include "game/ui/debug/Test.h"
#include "game/ui/debug/UpdateLogInText.h"

namespace wr {

WR_DEFINE_COMPONENT(MountButtonCaption)

void MountButtonCaption::onEnable() {
    // Both handlers capture this, so the connections are kept and cut again in onDisable; a
    // disabled caption misses mounts until it is enabled.
    AnimalEvents& events = world().module<AnimalEvents>();
    mounted_ = events.mountingEnded.connect([this](Mountable&) { show(true); });
    dismounted_ = events.dismountingEnded.connect([this](Mountable&) { show(false); });
}

void MountButtonCaption::onDisable() {
    mounted_.disconnect();
    dismounted_.disconnect();
}

void MountButtonCaption::show(bool mounted) {
    LocalizedText* label = caption.get();
    if (!label) return;
    // The key changes first, then the text is refreshed from it, so the caption follows the saved
    // language.
    label->key = mounted ? LocalizationKeys::DISMOUNT : LocalizationKeys::MOUNT;
    label->updateLocalizedText();
    if (GameObject* icon = gameObject().find("Icon"))
        if (auto* image = icon->getComponent<Image>()) image->sprite = buttonIcon(mounted ? "Dismount" : "Mount");
}

namespace {

constexpr Color kPanelColor{0.05f, 0.05f, 0.08f, 0.8f};
constexpr Vec2 kTitleSize{900, 120};
// Above the gameplay canvas, so its buttons stay reachable over the outcome panels.
constexpr int kDebugSortOrder = 10;
constexpr Vec2 kConsoleSize{600, 300};

// Returns the panel already hidden; callers add their buttons to it afterwards and store it in the
// controller, which shows it when the outcome is known.
GameObject& outcomePanel(World& world, GameObject& canvas, const std::string& name, const std::string& title,
                         const std::string& titleKey) {
    GameObject& panel = makeCover(world, canvas, name, kPanelColor);
    GameObject& titleBox = makePanel(world, panel, "Title", {0.5f, 0.5f}, {0, 140}, kTitleSize, Color::clear());
    makeLabel(world, titleBox, "Text", title, 56, titleKey);
    panel.setActive(false);
    return panel;
}

// A click reaches the controller only while it lives.
std::function<void()> bind(GameController& controller, void (GameController::*operation)()) {
    const Ref<GameController> owner(&controller);
    return [owner, operation] {
        if (GameController* c = owner.get()) (c->*operation)();
    };
}

} // namespace

void buildGamePlayCanvas(World& world, GameController& controller) {
    GameObject& canvas = makeCanvas(world, "Canvas");

    GameObject& timer = makePanel(world, canvas, "TimerBackground", {0.5f, 1}, {0, -50}, {220, 70}, kPanelColor);
    timer.setActive(false);
    controller.timerBackground.reset(&timer);
    // Without a rider the roaming display and HUD are left out, while the mount button and outcome
    // panels are still built.
    if (GameObject* rider = controller.player.get()) {
        buildRoaming(world, canvas, *rider, controller.opponentAnimalsArray);
        buildGameplayHud(world, canvas, timer, *rider);
    }

    using K = LocalizationKeys;
    // Mounts the animal beside the rider, or climbs off (the window's M key presses it).
    const Ref<GameController> owner(&controller);
    Button& mount = makeButton(
        world, canvas, "MountButton", "Mount", {0, 0},
        [owner] {
            // The player and its Rider are fetched at each press, so a destroyed controller, a
            // missing player or one without a Rider makes the press do nothing.
            GameObject* player = owner ? owner->player.get() : nullptr;
            Rider* rider = player ? player->getComponent<Rider>() : nullptr;
            if (!rider) return;
            if (rider->isMounted())
                rider->dismount();
            else
                rider->startMounting();
        },
        K::MOUNT);
    // In the bottom-right corner at any window shape, under the riding controls.
    if (auto* rect = mount.gameObject().getComponent<RectTransform>()) {
        // Replaces the centred placement makeButton was given. Both anchors sit at the
        // bottom-right corner; with a centred pivot, 140 left less half of 240, and 55 up less
        // half of 70, leaves a margin of 20 on each side.
        rect->sizeDelta = {240, 70};
        rect->anchorMin = rect->anchorMax = {1, 0};
        rect->anchoredPosition = {-140, 55};
    }
    addButtonIcon(world, mount.gameObject(), "Mount");
    // Relies on makeButton having made a child called Label, with a LocalizedText because a key
    // was passed; renaming that child breaks this line.
    mount.gameObject().addComponent<MountButtonCaption>().caption.reset(
        mount.gameObject().find("Label")->getComponent<LocalizedText>());

    buildPauseScreen(world, canvas);

    // Last, so that the end of the level covers every control under it.
    controller.GameCompletedScreen.reset(
        &outcomePanel(world, canvas, "GameCompletedScreen", "Level complete", K::LEVEL_COMPLETE));

    // Unlike the completed panel, which has no buttons, this one and the times-up panel each offer
    // a way to play on and a skip, handled by separate controller operations.
    GameObject& failed = outcomePanel(world, canvas, "GameFailedScreen", "Level failed", K::LEVEL_FAILED);
    makeButton(world, failed, "WatchVideoButton", "Revive", {0, 0},
               bind(controller, &GameController::WatchVideoToIncreaseHealth), K::REVIVE);
    makeButton(world, failed, "SkipButton", "Skip", {0, -100}, bind(controller, &GameController::SkipHealth), K::SKIP);
    controller.GameFailedScreen.reset(&failed);

    GameObject& timesUp = outcomePanel(world, canvas, "TimesUpScreen", "Time's up", K::TIMES_UP);
    makeButton(world, timesUp, "MoreTimeButton", "More time", {0, 0}, bind(controller, &GameController::IncreaseTime),
               K::MORE_TIME);
    makeButton(world, timesUp, "SkipButton", "Skip", {0, -100}, bind(controller, &GameController::SkipTime), K::SKIP);
    controller.TimesUpScreen.reset(&timesUp);
}

// The whole canvas is built even when it is not shown; the flag decides only the active state, set
// once everything is in place.
void buildDebugCanvas(World& world, bool shown) {
    GameObject& canvas = makeCanvas(world, "DebugCanvas", kDebugSortOrder);

    GameObject& console = makePanel(world, canvas, "Console", {0, 0}, {320, 170}, kConsoleSize, kPanelColor);
    Text& box = makeLabel(world, console, "Text", "", 16);
    box.alignment = TextAnchor::LowerLeft;
    auto& log = console.addComponent<UpdateLogInText>();
    log.textBox.reset(&box);
    // Clear and Pause are children of the console but sit above it: their y of 190 is beyond its
    // half height of 150.
    makeButton(world, console, "ClearButton", "Clear", {-160, 190}, bindTo(log, &UpdateLogInText::clearAllLog));
    // The button's own label shows whether the next press pauses or resumes.
    makeButton(world, console, "PauseButton", "Pause", {160, 190}, [owner = Ref<UpdateLogInText>(&log)] {
        // The label is searched for by path from the console at press time, because the button
        // does not exist yet when its own callback is created.
        if (UpdateLogInText* c = owner.get())
            if (GameObject* label = c->gameObject().find("PauseButton/Label")) c->PauseLog(label->getComponent<Text>());
    });

    // Test sits on the canvas itself, not on the transparent panel, which only groups the five
    // buttons in a column 100 apart, from 200 down to -200.
    auto& panel = canvas.addComponent<Test>();
    GameObject& buttons = makePanel(world, canvas, "TestPanel", {1, 0.5f}, {-170, 0}, {320, 560}, Color::clear());
    makeButton(world, buttons, "DeletePrefButton", "Delete progress", {0, 200}, bindTo(panel, &Test::DeletePref));
    makeButton(world, buttons, "UnlockAllLevelsButton", "Unlock all levels", {0, 100},
               bindTo(panel, &Test::UnlockAllLevels));
    makeButton(world, buttons, "CoinsGiftButton", "100000 coins", {0, 0}, bindTo(panel, &Test::CoinsGift));
    makeButton(world, buttons, "TimeScaleButton", "Slow / normal time", {0, -100},
               bindTo(panel, &Test::changeTimeScale));
    // The scene name is bound here as an owned string, so LevelEnd receives it at each press.
    makeButton(world, buttons, "MainMenuButton", "Main menu", {0, -200},
               bindTo(panel, &Test::LevelEnd, std::string(PrefsConstants::MAIN_MENU_SCENE_NAME)));
    canvas.setActive(shown);
}

} // namespace wr
