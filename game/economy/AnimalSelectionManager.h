#pragma once

#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "game/economy/GarageAnimal.h"

#include <memory>
#include <vector>

namespace wr {

class Animator;
class AudioSource;
class Button;
class Camera;
class Image;
class Material;
class NavMeshAgent;
class ParticleSystem;
class Rider;
struct Texture;

// The garage: one animal at a time walks in from the start point to the player, who mounts
// it. The arrows and the scroll view change the animal (the shown one vanishes, a particle
// plays, the next walks in); the camera and the player's spot follow the animal's size. The
// animal shown is saved at once, and only an unlocked one may go on to the weapon screen.
// Level mode shows the horses only.
class AnimalSelectionManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<AnimalSelectionManager> Instance;

    Ref<GameObject> animalStartingTransform;
    Ref<GameObject> animalReachingTransform;
    Ref<GameObject> animalGoneTransform;
    std::vector<GarageAnimal> animalsInOrder;
    std::vector<GarageAnimal> horsesArray;
    Ref<Rider> player;
    float playerRotationStrength = 2;
    std::shared_ptr<Material> playerClothesMaterial;
    std::vector<std::shared_ptr<const Texture>> playerClothesTexture;
    Ref<Button> nextAnimalBtn;
    Ref<Button> previousAnimalBtn;
    Ref<Button> nextSceneButton;
    Ref<Button> backSceneButton;
    Ref<Image> lockImage;
    Ref<GameObject> loadingImage;
    Ref<GameObject> unlockDialog;
    Ref<GameObject> questModeAnimalScrollView;
    Ref<GameObject> levelModeHorseScrollView;
    Ref<Camera> cameraObj;
    float currentAnimalMovingAwayTime = 2;
    float newAnimalIntanstiatingTime = 4;
    std::vector<SettingsForAnimalSize> settingsForAnimalSize;
    std::int32_t currentAnimalIndex = 0;
    Ref<ParticleSystem> animalChangingParticle;

    Ref<GameObject> currentAnimal;
    Ref<GameObject> previosAnimal;
    bool isPlayerRided = false;
    bool isNewAnimalComingTowardsPlayer = false;
    bool isPlayerChangingRotation = false;
    bool isPlayerChangingPosition = false;
    SettingsForAnimalSize currentSetting;
    bool showHorsesOnly = false;
    GarageAnimal selectedAnimalWithProps;
    Ref<Animator> playerAnimator;
    Ref<NavMeshAgent> playerNavMeshAgent;
    Quat playerTargetRotation = Quat::identity();
    Vec3 playerTargetPosition{};
    std::vector<Ref<Button>> scrollViewButtons;
    Ref<AudioSource> animalSoundAudioSource;

    static constexpr float kFirstShowDelay = 0.2f;
    static constexpr float kArrivalReach = 0.6f; // metres from the reaching point
    static constexpr float kSpotReach = 0.2f;    // metres from the player's standing spot
    static constexpr float kTurnDoneDegrees = 1;
    static constexpr float kParticleTime = 1;
    static constexpr const char* kWalkBackParameter = "WalkBack";

    void showNextAnimal();
    void showPreviousAnimal();
    void showSelectedAnimal(int index);
    void moveToWeaponSelection();
    void backToModeSelection();
    void animalTargetPositionArrived(Vec3 position);
    void movePlayerAside();
    void buttonsInteractions(bool interactable);
    void grantSelectedAnimalUnlock();
    // The rider wears clothes `index` here and in the game that follows; nothing outside
    // the clothes there are.
    void wearClothes(int index);

    // The saved unlock of an animal shown or a record.
    bool isUnlocked(const GarageAnimal& record) const;
    // The first settings of that size; the first settings of all when none is of that size.
    const SettingsForAnimalSize* settingsFor(AnimalSize size) const;

private:
    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    Routine showAnimal(float delay);
    Routine leaveAnimal();
    Routine setButtonsLater(bool interactable);
    void changeTo(int index);
    void dressPlayer();
    void listenForArrivals();
    void turnPlayer(float deltaTime);
    void walkPlayer();

    std::vector<Connection> arrivals_;
};

} // namespace wr
