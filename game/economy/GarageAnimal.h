#pragma once

#include "engine/core/Object.h"
#include "game/state/SharedEnums.h"
#include "kit/animal/AnimalKinds.h"

#include <cstdint>
#include <memory>

namespace wr {

class AudioClip;
class Transform;

// One animal the garage can show.
struct GarageAnimal {
    AnimalSize animalSize = AnimalSize::Normal;
    AnimalName animalName = AnimalName::Horse1;
    // Inactive while it is not shown; carries the controller, a navigation agent, the mount
    // AI that walks it in and the mount.
    Ref<GameObject> animal;
    // Shown only while this animal is shown and locked.
    Ref<GameObject> unlockButton;
    std::shared_ptr<const AudioClip> animalSound;
    bool isUnlockedByDefault = false;
};

// Where the camera and the player stand for animals of one size.
struct SettingsForAnimalSize {
    AnimalSize animalSize = AnimalSize::Normal;
    Ref<GameObject> cameraTransform;
    Ref<GameObject> playerTransform;
    std::int32_t cameraFov = 60;
    float playerWalkingTime = 0.3f;
};

} // namespace wr
