#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kit/animal/AnimalKinds.h"

namespace wr {

class AnimalController;
class GameObject;
class Transform;
class World;

// The player's hands on an animal: while enabled, the Joystick axes are the movement
// input of the AnimalController on this object. The rider enables it when mounting ends
// and disables it on dismount, so "enabled" means "the player drives this animal".
class ControllerInput final : public Component {
public:
    WR_COMPONENT_TYPE

    // Steer relative to the camera (stick up goes where the camera looks) rather than to
    // the animal (stick up goes forward, sideways turns).
    bool cameraBased = true;
    // The camera steering is relative to; none: the scene's main camera.
    Ref<GameObject> cameraObject;

    // (Horizontal, Vertical) from the Joystick.
    Vec2 readMovement() const;
    // The camera for camera-relative steering; null when none is known.
    Transform* cameraTransform() const;
    AnimalController* animal() const;

    // The animal of an enabled input component, i.e. the one the player drives; null
    // while the player is on foot.
    static AnimalController* drivenAnimal(World& world);
    // Some enabled input component is on an animal of that kind.
    static bool isDrivingAnimalOfKind(World& world, AnimalName kind);

private:
    void onEnable() override;
    // The animal stops when the player lets go of it.
    void onDisable() override;
};

} // namespace wr
