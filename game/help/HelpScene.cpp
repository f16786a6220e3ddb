#include "game/help/HelpScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/help/HelpManager.h"
#include "game/help/ShowHelpOnEnable.h"
#include "game/ui/GameUi.h"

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

} // namespace

void buildHelp(World& world) {
    GameObject& canvas = makeCanvas(world, "HelpCanvas", kHelpSortOrder);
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

    GameObject* controls = world.find("ControlCanvas");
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
