/*
 * Puts up the attack coaching text, one line at a time, and ties it to a control that pulses and
 * to a press that closes it. showAttackHelp picks a line from the weapon in hand once helpTrigger
 * is on, with a flag per line against repeats; the riding and chase lines ignore helpTrigger and
 * close on a timer. A press, a weapon change, the timer and a dismount all end in hideHelp, which
 * leaves objectToHighLight and coached_ set. That kept state lets a line hidden by a dismount come
 * back on mounting, pulse included.
 */
#include "game/help/GamePlayAttackHelpManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/control/WeaponManager.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/RiderCombat.h"

#include <memory>

namespace wr {

namespace {
constexpr const char* kPulseController = "ScaleUpDown";
// Seconds of game time.
constexpr float kNextHelpDelay = 3;
constexpr float kTimedHelpDuration = 3;
constexpr float kHideAfterPress = 1;

// Removes the whole Animator, so a later pulse has to go through loadAnimator again.
void stopPulse(GameObject& control) {
    if (auto* animator = control.getComponent<Animator>()) control.world().destroy(*animator);
    // The pulse may have stopped at any size.
    control.transform().setLocalScale({1, 1, 1});
}
} // namespace

SceneInstance<GamePlayAttackHelpManager> GamePlayAttackHelpManager::Instance;

WR_DEFINE_COMPONENT(GamePlayAttackHelpManager, op("setHelpTrigger", &GamePlayAttackHelpManager::setHelpTrigger),
                    op("showAttackHelp", &GamePlayAttackHelpManager::showAttackHelp),
                    op("showNextHelp", &GamePlayAttackHelpManager::showNextHelp),
                    op("showRidingHelp", &GamePlayAttackHelpManager::showRidingHelp),
                    op("showChaseHelp", &GamePlayAttackHelpManager::showChaseHelp),
                    op("hideHelp", &GamePlayAttackHelpManager::hideHelp),
                    op("hideHelpOnUnMounted", &GamePlayAttackHelpManager::hideHelpOnUnMounted),
                    op("showHelpOnMounted", &GamePlayAttackHelpManager::showHelpOnMounted),
                    op("isHelpVisible", &GamePlayAttackHelpManager::isHelpVisible),
                    op("highlightedControlName", &GamePlayAttackHelpManager::highlightedControlName),
                    op("isHighlightPulsing", &GamePlayAttackHelpManager::isHighlightPulsing))

void GamePlayAttackHelpManager::awake() { Instance.publish(this); }

void GamePlayAttackHelpManager::onDestroy() { Instance.withdraw(this); }

// Puts Gun, BowArrow and Sniper in one group: a change from Gun to Sniper keeps the aim or fire
// line up, while a change from Gun to Sword counts as a mismatch in update.
GamePlayAttackHelpManager::Coached GamePlayAttackHelpManager::coachedFor(WeaponType type) {
    switch (type) {
    case WeaponType::None:
        return Coached::NoWeapon;
    case WeaponType::Sword:
        return Coached::Sword;
    case WeaponType::Gun:
    case WeaponType::BowArrow:
    case WeaponType::Sniper:
        return Coached::Ranged;
    }
    return Coached::Other;
}

void GamePlayAttackHelpManager::update() {
    // "Tap Aim" is wrong once the sword is drawn, and so on: a weapon line goes with the
    // weapon it was about, however the weapon was changed, as it goes when its control is
    // pressed.
    if (coached_ == Coached::Other || !isHelpVisible()) return;
    const WeaponManager* weapons = WeaponManager::Instance.get();
    if (weapons && coachedFor(weapons->getCurrentWeaponType()) != coached_) {
        // Cleared first so that the next frame returns early; left as it was, each frame of the
        // one-second wait would queue another hide.
        coached_ = Coached::Other;
        invoke(&GamePlayAttackHelpManager::hideHelp, kHideAfterPress);
    }
}

// Connected here and dropped in onDisable, so a disabled manager does not react to mounting, and
// enabling it again does not connect it twice.
void GamePlayAttackHelpManager::onEnable() {
    auto& events = world().module<AnimalEvents>();
    mounted_ = events.mounted.connect([owner = Ref<GamePlayAttackHelpManager>(this)](AnimalController&) {
        if (auto* help = owner.get()) help->showHelpOnMounted();
    });
    dismounted_ = events.dismounted.connect([owner = Ref<GamePlayAttackHelpManager>(this)](AnimalController&) {
        if (auto* help = owner.get()) help->hideHelpOnUnMounted();
    });
}

void GamePlayAttackHelpManager::onDisable() {
    mounted_.disconnect();
    dismounted_.disconnect();
}

void GamePlayAttackHelpManager::setHelpTrigger(bool status) { helpTrigger = status; }

bool GamePlayAttackHelpManager::isHelpVisible() const {
    const Text* text = gamePlayAttackHelpText.get();
    return text && text->gameObject().activeSelf();
}

std::string GamePlayAttackHelpManager::highlightedControlName() const {
    const GameObject* control = objectToHighLight.get();
    return control ? control->name : std::string();
}

bool GamePlayAttackHelpManager::isHighlightPulsing() const {
    const GameObject* control = objectToHighLight.get();
    const auto* animator = control ? control->getComponent<Animator>() : nullptr;
    return animator && animator->controller();
}

void GamePlayAttackHelpManager::setHelpVisible(bool visible) {
    if (Text* text = gamePlayAttackHelpText.get()) text->gameObject().setActive(visible);
    if (GameObject* box = gamePlayAttackHelpBox.get()) box->setActive(visible);
}

void GamePlayAttackHelpManager::showText(const GamePlayAttackHelpObject& help) {
    if (Text* text = gamePlayAttackHelpText.get()) {
        // With no localization manager the key itself appears as the text.
        const auto* localization = LocalizationManager::Instance.get();
        text->text =
            localization ? localization->GetLocalizedValue(help.localizedHelpString) : help.localizedHelpString;
    }
    // A new line replaces the one put away on dismounting: mounting again must not bring
    // that one back over it, and the next dismount must hide this one.
    isHidedHelpDueToUnMounted = false;
    // The riding and chase lines stay at Other, so a weapon change does not close them.
    coached_ = Coached::Other;
    setHelpVisible(true);
}

// Traced with a Gun, not aiming: pressAimHelp is shown and fireHelpShown set. A later call while
// aiming shows fireHelp and sets aimHelpShown, and after that a ranged weapon gets no more lines.
void GamePlayAttackHelpManager::showAttackHelp() {
    if (!helpTrigger) return;
    const WeaponManager* weapons = WeaponManager::Instance.get();
    if (!weapons) return;
    // May be null; a ranged weapon then counts as not aiming and gets pressAimHelp.
    const RiderCombat* combat = riderCombat.get();
    const GamePlayAttackHelpObject* chosen = nullptr;
    bool* shownFlag = nullptr;
    switch (weapons->getCurrentWeaponType()) {
    case WeaponType::Sword:
        chosen = &swordAttackHelp;
        shownFlag = &swordHelpShown;
        break;
    case WeaponType::None:
        chosen = &selectWeaponHelp;
        shownFlag = &selectWeaponHelpShown;
        break;
    case WeaponType::Gun:
    case WeaponType::BowArrow:
    case WeaponType::Sniper:
        // The flags are named the other way round from the helps they guard.
        if (combat && combat->isAiming()) {
            chosen = &fireHelp;
            shownFlag = &aimHelpShown;
        } else {
            chosen = &pressAimHelp;
            shownFlag = &fireHelpShown;
        }
        break;
    }
    // An unlisted weapon or a line already shown changes nothing: the line on screen, if there is
    // one, stays.
    if (!chosen || *shownFlag) return;
    *shownFlag = true;
    // The control pointed at before stops pulsing: only the one this line names may.
    if (GameObject* previous = objectToHighLight.get(); previous && previous != chosen->buttonToHighlight.get())
        if (previous->getComponent<Animator>()) stopPulse(*previous);
    // HelpScene.cpp gives the sword and fire lines the same ShootButton; going from one to the
    // other skips stopPulse, and loadAnimator reuses an Animator still on it.
    objectToHighLight = chosen->buttonToHighlight;
    showText(*chosen);
    // Has to follow showText, which resets it; set before, update would not close the line on a
    // weapon change.
    coached_ = coachedFor(weapons->getCurrentWeaponType());
    GameObject* control = objectToHighLight.get();
    if (!control) return;
    loadAnimator();
    addEventTriggers(*control);
}

// The weapon and the aim are read when the delay ends, not now: a sword drawn at second 2 of the 3
// gets the sword line.
void GamePlayAttackHelpManager::showNextHelp() { invoke(&GamePlayAttackHelpManager::showAttackHelp, kNextHelpDelay); }

void GamePlayAttackHelpManager::showRidingHelp() {
    showText(playerRidingHelp);
    invoke(&GamePlayAttackHelpManager::hideHelp, kTimedHelpDuration);
}

// Until the sword or the press-aim line has been shown, the chase line can repeat; the first call
// after either one shows it a last time, and later calls return at once.
void GamePlayAttackHelpManager::showChaseHelp() {
    if (chaseHelpShown) return;
    if (swordHelpShown || fireHelpShown) chaseHelpShown = true; // this showing is the last
    showText(chaseHelp);
    invoke(&GamePlayAttackHelpManager::hideHelp, kTimedHelpDuration);
}

void GamePlayAttackHelpManager::hideHelp() {
    setHelpVisible(false);
    if (GameObject* control = objectToHighLight.get(); control && control->getComponent<Animator>())
        stopPulse(*control);
}

// The flag is set only when a line was really up, so a line already closed by a press or the timer
// is not brought back by the next mounting.
void GamePlayAttackHelpManager::hideHelpOnUnMounted() {
    if (isHidedHelpDueToUnMounted || !isHelpVisible()) return;
    isHidedHelpDueToUnMounted = true;
    hideHelp();
}

void GamePlayAttackHelpManager::showHelpOnMounted() {
    if (!isHidedHelpDueToUnMounted || isHelpVisible()) return;
    isHidedHelpDueToUnMounted = false;
    setHelpVisible(true);
    if (objectToHighLight) loadAnimator();
}

void GamePlayAttackHelpManager::loadAnimator() {
    GameObject* control = objectToHighLight.get();
    if (!control) return;
    auto* animator = control->getComponent<Animator>();
    if (!animator) animator = &control->addComponent<Animator>();
    animator->loadController(kPulseController);
}

void GamePlayAttackHelpManager::addEventTriggers(GameObject& ControlToBeShown) {
    auto* trigger = ControlToBeShown.getComponent<EventTrigger>();
    if (!trigger) trigger = &ControlToBeShown.addComponent<EventTrigger>();
    // The entry stays on the control and may outlive this manager; the callback then gets null
    // from the Ref and does nothing.
    const Ref<GamePlayAttackHelpManager> owner(this);
    // The entry acts on its first press only. It is not removed: other helps remove their
    // entries by event type, and an entry's place moves when another goes.
    auto fired = std::make_shared<bool>(false);
    trigger->addEntry(EventTriggerType::PointerClick).callback.add([owner, fired](const PointerEventData&) {
        if (*fired) return;
        *fired = true;
        if (auto* help = owner.get()) help->invoke(&GamePlayAttackHelpManager::hideHelp, kHideAfterPress);
    });
}

} // namespace wr
