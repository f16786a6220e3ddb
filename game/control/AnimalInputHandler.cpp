/*
 * Turns presses of the on-screen riding buttons into inputs on whichever animal playerAnimal
 * points at. switchInputListeners aims the handler at an animal, clears the four riding buttons
 * and wires them afresh; a press then sets a flag or a speed on the animal, plays the click and,
 * for jump and attack, starts a timed routine that lowers the flag. Run/walk changes come in by
 * another way, a survival event connected in onEnable and cut in onDisable. The call button keeps
 * its own listeners through every re-aiming.
 */
#include "game/control/AnimalInputHandler.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/audio_text/SoundsManager.h"
#include "game/state/GameControllerFacts.h"
#include "game/survival/SurvivalEvents.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/MountAI.h"
#include "kit/animal/Rider.h"

namespace wr {

namespace {

// These steps go to setSpeed and pick the sprite in setSpeedSprite. They are not the values that
// currentSpeed is compared with: pressSpeed uses the animal's own trotSpeed and runSpeed for that.
constexpr int kWalk = 1;
constexpr int kTrot = 2;
constexpr int kRun = 3;

// A listener reaches the handler only while it lives.
std::function<void()> bound(AnimalInputHandler& handler, void (AnimalInputHandler::*press)()) {
    return [owner = Ref<AnimalInputHandler>(&handler), press] {
        if (AnimalInputHandler* h = owner.get()) (h->*press)();
    };
}

} // namespace

WR_DEFINE_COMPONENT(AnimalInputHandler, op("switchInputListeners", &AnimalInputHandler::switchInputListeners),
                    op("removeInputButtonListeners", &AnimalInputHandler::removeInputButtonListeners),
                    op("addInputButtonsListeners", &AnimalInputHandler::addInputButtonsListeners),
                    op("resetAnimalSpeed", &AnimalInputHandler::resetAnimalSpeed),
                    op("changeSpeed", &AnimalInputHandler::changeSpeed),
                    op("changeAnimalInput", &AnimalInputHandler::changeAnimalInput),
                    op("setAnimalCallListener", &AnimalInputHandler::setAnimalCallListener),
                    op("ShowUIAccordingToAnimal", &AnimalInputHandler::ShowUIAccordingToAnimal))

SceneInstance<AnimalInputHandler> AnimalInputHandler::Instance;

void AnimalInputHandler::awake() { Instance.publish(this); }

void AnimalInputHandler::onDestroy() { Instance.withdraw(this); }

void AnimalInputHandler::start() {
    if (const auto* controller = world().findObjectOfType<GameControllerFacts>(true))
        player.reset(controller->playerCharacter());
}

// playerAnimal is set first because addInputButtonsListeners reads its startSpeed for the sprite.
// resetAnimalSpeed comes last, so the run sprite replaces that one. With a null animal the buttons
// are still wired, but a press then makes only its sound.
void AnimalInputHandler::switchInputListeners(AnimalController* animal) {
    playerAnimal.reset(animal);
    // Without this, a second mount would leave two listeners on each button, and one press of the
    // speed button would ask for two speed changes.
    removeInputButtonListeners();
    addInputButtonsListeners();
    isCameraBasedInput = true;
    resetAnimalSpeed();
}

// Every listener goes, the scene author's too, so the buttons are dead while on foot.
void AnimalInputHandler::removeInputButtonListeners() {
    for (const Ref<Button>* b : {&jumpButton, &speedButton, &attack1Button, &actionButton})
        if (Button* button = b->get()) button->onClick.removeAll();
}

void AnimalInputHandler::addInputButtonsListeners() {
    if (Button* b = jumpButton.get()) b->onClick.add(bound(*this, &AnimalInputHandler::pressJump));
    if (Button* b = speedButton.get()) b->onClick.add(bound(*this, &AnimalInputHandler::pressSpeed));
    if (Button* b = attack1Button.get()) b->onClick.add(bound(*this, &AnimalInputHandler::pressAttack));
    if (Button* b = actionButton.get()) b->onClick.add(bound(*this, &AnimalInputHandler::pressAction));
    if (const AnimalController* animal = playerAnimal.get()) setSpeedSprite(animal->startSpeed);
}

void AnimalInputHandler::resetAnimalSpeed() {
    AnimalController* animal = playerAnimal.get();
    if (!animal) return;
    // Speed and sprite are set here and not left to the toggle, because a toggle that is already
    // on has no change to report.
    animal->setSpeed(kRun);
    setSpeedSprite(kRun);
    // Switching it on from off raises its change, which starts the stamina drain.
    if (Toggle* toggle = staminaToggle.get()) toggle->setIsOn(true);
}

// The lambda holds a bare this, so the connection must not outlive the component; keep this paired
// with onDisable.
void AnimalInputHandler::onEnable() {
    runWalkChanged_ =
        world().module<SurvivalEvents>().runWalkChanged.connect([this](bool hasStamina) { changeSpeed(hasStamina); });
}

void AnimalInputHandler::onDisable() { runWalkChanged_.disconnect(); }

// Gives only run or walk; trot is reached through pressSpeed. The sprite changes even when no
// animal is set.
void AnimalInputHandler::changeSpeed(bool hasStamina) {
    setSpeedSprite(hasStamina ? kRun : kWalk);
    if (AnimalController* animal = playerAnimal.get()) animal->setSpeed(hasStamina ? kRun : kWalk);
}

void AnimalInputHandler::changeAnimalInput() {
    playButtonSound();
    AnimalController* animal = playerAnimal.get();
    if (!animal) {
        log().write("Character is null");
        return;
    }
    // isCameraBasedInput holds the mode the next press will apply, not the one in force. After
    // switchInputListeners sets it to true, the first press writes true and stores false for the
    // second. Without an animal the method has already returned, so the value does not flip.
    if (auto* input = animal->gameObject().getComponent<ControllerInput>()) input->cameraBased = isCameraBasedInput;
    isCameraBasedInput = !isCameraBasedInput;
}

// Every call adds one more listener; none is ever taken off.
void AnimalInputHandler::setAnimalCallListener(GameObject* playerAnimalObj) {
    Button* button = callAnimalButton.get();
    if (!button) return;
    button->onClick.add([owner = Ref<AnimalInputHandler>(this), partner = Ref<GameObject>(playerAnimalObj)] {
        if (AnimalInputHandler* h = owner.get()) h->callAnimal(partner.get());
    });
}

// A null partner, or one without an AnimalController, also empties playerAnimal, so the riding
// buttons then drive nothing. The walk over needs the animal, its MountAI and the player; the
// rider's call clip needs only the player's Rider, so it plays even when the call itself fails.
void AnimalInputHandler::callAnimal(GameObject* playerAnimalObj) {
    MountAI* mountAI = playerAnimalObj ? playerAnimalObj->getComponent<MountAI>() : nullptr;
    AnimalController* animal = playerAnimalObj ? playerAnimalObj->getComponent<AnimalController>() : nullptr;
    // The called animal is driven from now on, before the player has climbed on.
    playerAnimal.reset(animal);
    GameObject* rider = player.get();
    if (animal && mountAI && rider)
        mountAI->callAnimal(rider->transform(), true);
    else
        log().write("Mount AI not found");
    if (Rider* riding = rider ? rider->getComponent<Rider>() : nullptr) riding->playCallAnimalClip();
}

// Compares hashes of parameter names and shows the jump button at the first match. It never hides
// the button: for an animal without the parameter the button stays as it was, and the common
// dismount record is what switches it off.
void AnimalInputHandler::ShowUIAccordingToAnimal(AnimalController* newAnimal) {
    const Animator* animator = newAnimal ? newAnimal->animator() : nullptr;
    if (!animator) return;
    const int jumpHash = Animator::stringToHash(AnimalController::kJumpParameter);
    for (const AnimatorParameter& parameter : animator->parameters())
        if (parameter.nameHash == jumpHash) {
            if (Button* b = jumpButton.get()) b->gameObject().setActive(true);
            return;
        }
}

// A click brings no release to wait for, so the flag is raised here and resetInput lowers it after
// kJumpResetDelay.
void AnimalInputHandler::pressJump() {
    if (AnimalController* animal = playerAnimal.get()) animal->jump = true;
    playButtonSound();
    startRoutine(resetInput(Input_Reset_Type::Jump, kJumpResetDelay, false));
}

void AnimalInputHandler::pressSpeed() {
    if (AnimalController* animal = playerAnimal.get()) {
        animal->requestNextSpeed();
        const float now = animal->currentSpeed();
        // Read after the request, so the sprite follows what the animal reports and not what was
        // asked for. A speed equal to neither trotSpeed nor runSpeed shows the walk sprite.
        setSpeedSprite(now == animal->trotSpeed ? kTrot : now == animal->runSpeed ? kRun : kWalk);
    }
    playButtonSound();
}

void AnimalInputHandler::pressAttack() {
    if (AnimalController* animal = playerAnimal.get()) animal->attack1 = true;
    playButtonSound();
    startRoutine(resetInput(Input_Reset_Type::Attack, kAttackResetDelay, false));
}

void AnimalInputHandler::pressAction() {
    if (AnimalController* animal = playerAnimal.get()) animal->action = true;
    playButtonSound();
}

// Never cancelled: an earlier press's reset may clear a later press's input. It acts on
// whichever animal is driven when the wait ends.
Routine AnimalInputHandler::resetInput(Input_Reset_Type inputResetType, float delayTime, bool status) {
    co_await WaitSeconds{delayTime};
    AnimalController* animal = playerAnimal.get();
    if (!animal) co_return;
    if (inputResetType == Input_Reset_Type::Attack)
        animal->attack1 = status;
    else
        animal->jump = status;
}

// Sets the override on the speed button's Image, looked up at each call. A value outside 1 to 3
// keeps the sprite already shown.
void AnimalInputHandler::setSpeedSprite(int animalCurrentSpeed) {
    Image* image = nullptr;
    if (Button* b = speedButton.get()) image = b->gameObject().getComponent<Image>();
    if (!image) return;
    switch (animalCurrentSpeed) {
    case kWalk:
        image->overrideSprite = walkSpeedSprite;
        break;
    case kTrot:
        image->overrideSprite = trotSpeedSprite;
        break;
    case kRun:
        image->overrideSprite = runSpeedSprite;
        break;
    default:
        break;
    }
}

void AnimalInputHandler::playButtonSound() {
    if (SoundsManager* sounds = SoundsManager::Instance.get()) sounds->playSound(BasicSoundType::ButtonSound, true);
}

} // namespace wr
