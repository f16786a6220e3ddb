/*
 * Builds the gameplay displays and creates the managers behind them, then joins the two by storing
 * references to the built objects in the managers' fields. buildGameplayHud makes the managers
 * first, because each helper needs the one whose fields or callbacks it connects. Control comes
 * back through events: buttons and the help toggle call ObjectiveManager, while the last
 * destination and the rider's death reach GameController through callbacks that look it up at that
 * moment. Several panels depend on child order or on a pivot that the managers rely on later, so
 * layout changes here can break code elsewhere.
 */
#include "game/gameplay/GameplayHud.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/control/AnimalInputHandler.h"
#include "game/gameplay/DestinationPointManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/PlayerDamagedBehaviour.h"
#include "game/gameplay/PlayerHealthManager.h"
#include "game/gameplay/QuestManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/Typer.h"
#include "game/survival/StaminaManager.h"
#include "game/survival/SurvivalHud.h"
#include "game/ui/GameUi.h"
#include "kit/animal/AnimalKinds.h"

#include <string>

namespace wr {

namespace {

using K = LocalizationKeys;

constexpr Color kHudShade{0, 0, 0, 0.6f};
constexpr Color kBoxColor{0.08f, 0.1f, 0.14f, 0.95f};
constexpr Color kHudPanelColor{0.05f, 0.05f, 0.08f, 0.7f};
constexpr Color kHealthColor{0.85f, 0.15f, 0.15f, 1};
// Name under which AnimatorControllers loads the help panel's controller; ObjectiveManager drives
// that controller through a bool parameter.
constexpr const char* kHelpPanelController = "HelpPanel";
// Must stay above the gameplay canvas's sort order, or the objective screen would no longer cover
// the controls.
constexpr int kObjectiveSortOrder = 5;
constexpr const char* kRiderDamageController = "RiderDamage";

// Builds the screen in full and hides it at the end; showObjectiveScreen activates it and sets
// which of the two buttons is visible.
void buildObjectiveScreen(World& world, GameObject& canvas, ObjectiveManager& objectives) {
    GameObject& screen = makeCover(world, canvas, "ObjectiveScreen", kHudShade);
    GameObject& box = makePanel(world, screen, "Box", {0.5f, 0.5f}, {0, 0}, {760, 420}, kBoxColor);
    GameObject& title = makePanel(world, box, "Title", {0.5f, 1}, {0, -50}, {700, 70}, Color::clear());
    makeLabel(world, title, "Text", "Objective", 40, K::OBJECTIVE);
    GameObject& words = makePanel(world, box, "Words", {0.5f, 0.5f}, {0, 20}, {680, 200}, Color::clear());
    // The label starts empty because its words arrive later, when showObjectiveScreen passes them
    // to the Typer on this same object.
    Text& typed = addLabel(world, words, "Text", "", 30);
    objectives.typerText.reset(&typed.gameObject().addComponent<Typer>());
    Button& ok = makeButton(world, box, "OkButton", "Let's go!", {0, -150},
                            bindTo(objectives, &ObjectiveManager::ObjectiveOkButtonPressed), K::LETS_GO);
    // OK and Skip share the position {0, -150}, so one of them has to be hidden at a time. OK
    // waits here until showObjectiveScreenOKButton swaps the two.
    ok.gameObject().setActive(false);
    objectives.objectiveScreenOkButton.reset(&ok.gameObject());
    // Skipping the typing starts the game at once, as OK would.
    Button& skip = makeButton(world, box, "SkipButton", "Skip", {0, -150},
                              bindTo(objectives, &ObjectiveManager::ObjectiveOkButtonPressed), K::SKIP);
    objectives.objectiveScreenSkipButton.reset(&skip.gameObject());
    screen.setActive(false);
    objectives.objectiveScreen.reset(&screen);
}

// Builds the collapsible help panel and the "?" toggle that opens and closes it. The panel itself
// stays active; its Animator decides whether it appears open.
void buildHelpPanel(World& world, GameObject& canvas, ObjectiveManager& objectives) {
    GameObject& panel = makePanel(world, canvas, "GamePlayHelp", {1, 1}, {-260, -150}, {440, 110}, kHudPanelColor);
    // anchoredPosition places the pivot, so moving the pivot to the right edge calls for a new
    // position as well. The panel's right edge then lies 90 left of the canvas edge and its left
    // edge at 90 + 440 = 530, which leaves room for the toggle.
    panel.getComponent<RectTransform>()->pivot = {1, 0.5f};
    panel.getComponent<RectTransform>()->anchoredPosition = {-90, -150};
    // Has to remain the panel's first child: setGamePlayHelpText writes to the Text on child 0.
    Text& help = addLabel(world, panel, "Text", "", 22);
    help.alignment = TextAnchor::MiddleCenter;
    auto& animator = panel.addComponent<Animator>();
    animator.setController(world.module<AnimatorControllers>().load(kHelpPanelController));
    objectives.gamePlayHelpAnimator.reset(&animator);

    GameObject& toggleObject = makePanel(world, canvas, "HelpToggle", {1, 1}, {-50, -150}, {70, 70}, kHudPanelColor);
    auto& toggle = toggleObject.addComponent<Toggle>();
    toggle.targetGraphic = toggleObject.getComponent<Image>();
    makeLabel(world, toggleObject, "Label", "?", 36);
    // The panel starts closed. Setting the state without notification keeps this from counting as
    // a press, with its sound and animation.
    toggle.setIsOnWithoutNotify(false);
    // Captures a Ref instead of the bare reference, so a toggle change after the manager is gone
    // does nothing. Setting the help text also arrives here, because it switches the toggle on.
    toggle.onValueChanged.add([owner = Ref<ObjectiveManager>(&objectives)](bool on) {
        if (ObjectiveManager* o = owner.get()) o->toggleGamePlayHelp(on);
    });
    objectives.helpToggle.reset(&toggle);
}

// Builds one hidden row for each animal kind, so QuestManager can show and fill rows without
// creating objects during play.
void buildQuestPanel(World& world, GameObject& canvas, QuestManager& quests) {
    GameObject& panel = world.createObject("QuestPanel", &canvas);
    RectTransform& area = placeRect(panel, {0, 1}, {150, -190}, {260, 10});
    area.pivot = {0.5f, 1};
    GameObject& background = makePanel(world, panel, "QuestBackground", {0.5f, 1}, {0, 0}, {260, 80}, kHudPanelColor);
    auto* backgroundRect = background.getComponent<RectTransform>();
    // With the pivot on the top edge, a change of height moves the bottom edge only, so the
    // background can grow downwards to hold more rows.
    backgroundRect->pivot = {0.5f, 1};
    quests.questBackground.reset(backgroundRect);
    for (AnimalName kind : allAnimalNames()) {
        const std::string name(toString(kind));
        GameObject& row = world.createObject(name + "Quest", &panel);
        // Every row is created at the same place; rows shown together have to be moved apart
        // first.
        placeRect(row, {0.5f, 1}, {0, -60}, {240, 36});
        Text& killed = addLabel(world, row, "Killed", "0", 24);
        // The offsets turn three labels into columns. Taking each label as wide as the 240 row,
        // the kind starts 10 from the left, the killed count ends at 240 - 55 = 185 and the total
        // starts at 190, so the two numbers read as one, such as "3 / 5".
        killed.gameObject().getComponent<RectTransform>()->anchoredPosition = {-55, 0};
        killed.alignment = TextAnchor::MiddleRight;
        Text& total = addLabel(world, row, "Total", "/ 0", 24);
        total.gameObject().getComponent<RectTransform>()->anchoredPosition = {190, 0};
        total.alignment = TextAnchor::MiddleLeft;
        // The kind's number indexes the key table below. A new animal without a name key stops the
        // build here instead of reading past the end; the table must also follow the enum's order.
        static_assert(LocalizationKeys::ANIMAL_NAMES.size() == kAnimalNameCount);
        Text& kindName =
            makeLabel(world, row, "Kind", name, 20, LocalizationKeys::ANIMAL_NAMES[static_cast<std::size_t>(kind)]);
        kindName.gameObject().getComponent<RectTransform>()->anchoredPosition = {10, 0};
        kindName.alignment = TextAnchor::MiddleLeft;
        row.setActive(false);
        // Stores the kind beside its row, so the manager can find a row by animal without parsing
        // object names.
        quests.animalQuestObjects.push_back({kind, Ref<GameObject>(&row)});
    }
    background.setActive(false);
}

void buildHealthBar(World& world, GameObject& canvas, PlayerHealthManager& health) {
    GameObject& bar = makePanel(world, canvas, "PlayerHealthBar", {0, 1}, {150, -50}, {240, 28}, kHudPanelColor);
    // The fill is 236 wide and starts 2 in, leaving a margin of 2 at both ends of the 240 frame.
    GameObject& fill = makePanel(world, bar, "Fill", {0, 0.5f}, {2, 0}, {236, 22}, kHealthColor);
    // The health manager shows life by scaling X. Pivoted on its left edge the fill shrinks
    // towards the left: at half life it covers 118 units, still starting at 2.
    fill.getComponent<RectTransform>()->pivot = {0, 0.5f};
    GameObject& caption =
        makePanel(world, canvas, "PlayerHealthCaption", {0, 1}, {150, -82}, {240, 28}, Color::clear());
    makeLabel(world, caption, "Text", "Health", 18, K::HEALTH);
    // Hands over the frame, not the fill: PlayerHealthManager::start replaces it with the frame's
    // first child. Fill must therefore stay first, and the caption sits on the canvas rather than
    // in the bar.
    health.healthBar.reset(&bar);
}

} // namespace

// Expects the AnimalInputHandler to be in the world already, since it is searched for once;
// without it the run/walk toggle is not attached to stamina. GameController may come later, as it
// is looked up when an event fires.
void buildGameplayHud(World& world, GameObject& canvas, GameObject& timerBackground, GameObject& player) {
    auto& objectives = world.createObject("ObjectiveManager").addComponent<ObjectiveManager>();
    auto& quests = world.createObject("QuestManager").addComponent<QuestManager>();
    auto& destinations = world.createObject("DestinationPointManager").addComponent<DestinationPointManager>();
    // Levels that ask for destinations are won by reaching the last of them.
    destinations.tasksCompletionEvent.add([] {
        if (auto* controller = GameController::Instance.get()) controller->GameCompleted();
    });

    auto& timer = world.createObject("Timer").addComponent<Timer>();
    Text& clock = addLabel(world, timerBackground, "TimerText", "00 : 00", 34);
    clock.alignment = TextAnchor::MiddleCenter;
    timer.timerText.reset(&clock);

    auto& health = player.addComponent<PlayerHealthManager>();
    // The rider's death fails the game; the controller shows the failure once however many
    // hits follow.
    health.onPlayerDeathEvent.add([] {
        if (auto* controller = GameController::Instance.get()) controller->GameFailed();
    });
    // Reuses an Animator the rider already has. PlayerHealthManager looks up the rider's Animator
    // with getComponent, so a second one could leave it driving the wrong controller.
    auto& riderAnimator =
        player.getComponent<Animator>() ? *player.getComponent<Animator>() : player.addComponent<Animator>();
    riderAnimator.setController(world.module<AnimatorControllers>().load(kRiderDamageController));
    // Clears the hit flag on entering the state; without it the flag would stay set and keep
    // asking for the animation.
    riderAnimator.addBehaviour<PlayerDamagedBehaviour>("Damaged");

    buildQuestPanel(world, canvas, quests);
    buildHealthBar(world, canvas, health);
    StaminaManager& stamina = buildSurvivalBars(world, canvas, player);
    // The run/walk toggle is the controls'; each of its changes goes through stamina first.
    if (auto* input = world.findObjectOfType<AnimalInputHandler>(true))
        if (Toggle* toggle = input->staminaToggle.get()) stamina.attachToggle(*toggle);
    buildHelpPanel(world, canvas, objectives);
    // A canvas of its own above the gameplay canvas, so that no control is reachable while
    // the game is held for the objective.
    buildObjectiveScreen(world, makeCanvas(world, "ObjectiveCanvas", kObjectiveSortOrder), objectives);
}

} // namespace wr
