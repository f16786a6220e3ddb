#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "engine/visual/Sprite.h"

#include <memory>

namespace wr {

class AnimalController;
class Button;
class GameObject;
class Toggle;

// The on-screen buttons that drive the animal the player rides: jump, next speed, attack
// and action, re-aimed at each mount and silenced at each dismount; the steering mode;
// the run/walk toggle's speed; and the button that calls the partner animal over.
class AnimalInputHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    enum class Input_Reset_Type { Jump = 0, Attack = 1 };

    static SceneInstance<AnimalInputHandler> Instance;

    bool isCameraBasedInput = true;
    Ref<Button> jumpButton;
    Ref<Button> speedButton;
    Ref<Button> attack1Button;
    Ref<Button> actionButton;
    Ref<Button> callAnimalButton;
    Ref<Toggle> staminaToggle;
    std::shared_ptr<const Sprite> walkSpeedSprite;
    std::shared_ptr<const Sprite> trotSpeedSprite;
    std::shared_ptr<const Sprite> runSpeedSprite;
    Ref<GameObject> player;
    Ref<AnimalController> playerAnimal;

    // Seconds of game time after which a press's input is cleared again.
    static constexpr float kJumpResetDelay = 1.0f;
    static constexpr float kAttackResetDelay = 0.2f;

    void switchInputListeners(AnimalController* animal);
    void removeInputButtonListeners();
    void addInputButtonsListeners();
    void resetAnimalSpeed();
    void changeSpeed(bool hasStamina);
    void changeAnimalInput();
    void setAnimalCallListener(GameObject* playerAnimalObj);
    void ShowUIAccordingToAnimal(AnimalController* newAnimal);

private:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void pressJump();
    void pressSpeed();
    void pressAttack();
    void pressAction();
    void callAnimal(GameObject* playerAnimalObj);
    Routine resetInput(Input_Reset_Type inputResetType, float delayTime, bool status);
    void setSpeedSprite(int animalCurrentSpeed);
    void playButtonSound();

    // The stamina bar's answer to the run/walk toggle sets the speed.
    Connection runWalkChanged_;
};

} // namespace wr
