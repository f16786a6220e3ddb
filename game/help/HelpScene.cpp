#include "game/help/HelpScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/help/AttackHelpLayout.h"
#include "game/help/GamePlayAttackHelpManager.h"
#include "game/help/HelpManager.h"
#include "game/help/ShowHelpOnEnable.h"
#include "game/ui/GameUi.h"
#include "kit/animal/RiderCombat.h"

#include <array>

namespace wr {

namespace {

using K = LocalizationKeys;

// Above the controls and the gameplay canvas, below the objective screen.
constexpr int kHelpSortOrder = 4;
constexpr Color kBackdrop{0, 0, 0, 0.55f};
constexpr Color kTextBox{0.08f, 0.1f, 0.14f, 0.92f};

struct Lesson {
    const char* control; // a path in the control canvas
    TriggerTypes trigger;
    PriorityManager priority;
    const char* key;
};

// The order a new rider needs them: move, then ride faster and jump, then hunt, then the rest.
constexpr std::array<Lesson, 8> kLessons{{
    {"Joystick", TriggerTypes::Drag, PriorityManager::VeryHigh, K::HELP_JOYSTICK},
    {"SpeedButton", TriggerTypes::click, PriorityManager::High, K::HELP_RUN},
    {"JumpButton", TriggerTypes::click, PriorityManager::High, K::HELP_JUMP},
    {"AttackButton", TriggerTypes::click, PriorityManager::Normal, K::HELP_ATTACK},
    {"ActionButton", TriggerTypes::click, PriorityManager::Low, K::HELP_ACTION},
    {"CallAnimalButton", TriggerTypes::click, PriorityManager::Low, K::HELP_CALL_ANIMAL},
    {"ChangeWeaponButton", TriggerTypes::click, PriorityManager::VeryLow, K::HELP_CHANGE_WEAPON},
    {"AimToggle", TriggerTypes::click, PriorityManager::VeryLow, K::HELP_AIM},
}};

constexpr Color kAttackHelpBox{0.05f, 0.07f, 0.1f, 0.8f};

// The attack help's line sits high, between the health bar and the pause button (below
// the level's panels on an upright screen), clear of both thumbs' controls; a long line
// wraps to two.
void buildAttackHelp(World& world, GameObject& canvas, GameObject* controls) {
    GameObject& box = makePanel(world, canvas, "AttackHelp", {0.5f, 1}, {0, AttackHelpLayout::kTopY},
                                {AttackHelpLayout::kWidth, AttackHelpLayout::kHeight}, kAttackHelpBox);
    box.addComponent<AttackHelpLayout>();
    box.getComponent<Image>()->raycastTarget = false;
    Text& line = makeLabel(world, box, "Text", "", 26);
    // A margin inside the box, so that a line as wide as the box does not touch its edges.
    if (auto* rect = line.gameObject().getComponent<RectTransform>()) rect->sizeDelta = {-36, -8};
    auto& help = world.createObject("GamePlayAttackHelpManager").addComponent<GamePlayAttackHelpManager>();
    help.gamePlayAttackHelpText.reset(&line);
    help.gamePlayAttackHelpBox.reset(&box);
    if (GameObject* rider = world.find("Player")) help.riderCombat.reset(rider->getComponent<RiderCombat>());
    auto control = [controls](const char* name) { return Ref<GameObject>(controls ? controls->find(name) : nullptr); };
    help.chaseHelp = {"The target got away", K::CHASE_HELP, {}};
    help.selectWeaponHelp = {"No weapon in hand", K::ATTACK_HELP_SELECT_WEAPON, control("ChangeWeaponButton")};
    help.pressAimHelp = {"A ranged weapon, not aiming", K::ATTACK_HELP_PRESS_AIM, control("AimToggle")};
    help.fireHelp = {"A ranged weapon, aiming", K::ATTACK_HELP_FIRE, control("ShootButton")};
    help.swordAttackHelp = {"The sword in hand", K::ATTACK_HELP_SWORD, control("ShootButton")};
    help.playerRidingHelp = {"The rider on foot", K::RIDING_HELP, {}};
    // A weapon drawn or an aim taken inside a target's volume: the next step is coached a
    // little later, for the weapon then in hand.
    const Ref<GamePlayAttackHelpManager> owner(&help);
    auto next = [owner] {
        if (auto* h = owner.get()) h->showNextHelp();
    };
    if (GameObject* change = controls ? controls->find("ChangeWeaponButton") : nullptr)
        if (auto* button = change->getComponent<Button>()) button->onClick.add(next);
    if (GameObject* aim = controls ? controls->find("AimToggle") : nullptr)
        if (auto* toggle = aim->getComponent<Toggle>())
            toggle->onValueChanged.add([next](bool on) {
                if (on) next();
            });
    line.gameObject().setActive(false);
    box.setActive(false);
}

} // namespace

void buildHelp(World& world) {
    GameObject& canvas = makeCanvas(world, "HelpCanvas", kHelpSortOrder);
    GameObject* controls = world.find("ControlCanvas");
    // First, so that a lesson's screen covers it.
    buildAttackHelp(world, canvas, controls);
    GameObject& screen = makeCover(world, canvas, "HelpScreen", kBackdrop);
    GameObject& box = makePanel(world, screen, "TextBox", {0.5f, 1}, {0, -150}, {720, 120}, kTextBox);
    Text& text = makeLabel(world, box, "Text", "", 30);
    auto& help = world.createObject("HelpManager").addComponent<HelpManager>();
    help.helpScreen.reset(&screen);
    help.helpText.reset(&text);
    Button& ok = makeButton(
        world, screen, "OkButton", "OK", {0, 60}, [] {}, K::OK);
    ok.gameObject().setActive(false);
    help.helpTextOkButton.reset(&ok.gameObject());
    screen.setActive(false);

    if (!controls) return;
    for (const Lesson& l : kLessons) {
        GameObject* control = controls->find(l.control);
        if (!control) continue;
        auto& lesson = control->addComponent<ShowHelpOnEnable>();
        lesson.helpObject.triggerTypes = l.trigger;
        lesson.helpObject.priority = l.priority;
        lesson.helpObject.helpKey = l.key;
    }
}

} // namespace wr
