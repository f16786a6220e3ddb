/*
 * Ties the joystick to the animal the player drives. Enabling a component puts it on a list held
 * by the world and disabling takes it off; the two static queries walk that list and go from an
 * entry to the AnimalController on the same object. They look the list up with findModule, so they
 * answer null or false while the world has none.
 */
#include "kit/animal/ControllerInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/Camera.h"
#include "kit/animal/AnimalController.h"
#include "kit/input/Joystick.h"

#include <algorithm>
#include <vector>

namespace wr {

WR_DEFINE_COMPONENT(ControllerInput)

namespace {

// The inputs the player holds now, kept as they are switched on and off: almost always
// none or one, so asking who drives what never looks through the scene (a death asks).
class DrivingInputs final : public WorldModule {
public:
    explicit DrivingInputs(World&) {}
    std::vector<Ref<ControllerInput>> enabled;
};

} // namespace

Vec2 ControllerInput::readMovement() const { return world().module<Joystick>().value(); }

Transform* ControllerInput::cameraTransform() const {
    if (GameObject* camera = cameraObject.get()) return &camera->transform();
    if (Camera* main = Camera::main(world())) return &main->transform();
    return nullptr;
}

AnimalController* ControllerInput::animal() const { return gameObject().getComponent<AnimalController>(); }

AnimalController* ControllerInput::drivenAnimal(World& world) {
    const DrivingInputs* driving = world.findModule<DrivingInputs>();
    if (!driving) return nullptr;
    // An entry whose object has no AnimalController is passed over, and the next one is tried.
    for (const Ref<ControllerInput>& input : driving->enabled)
        if (input)
            if (AnimalController* animal = input->animal()) return animal;
    return nullptr;
}

bool ControllerInput::isDrivingAnimalOfKind(World& world, AnimalName kind) {
    const DrivingInputs* driving = world.findModule<DrivingInputs>();
    if (!driving) return false;
    for (const Ref<ControllerInput>& input : driving->enabled)
        if (input)
            if (AnimalController* animal = input->animal(); animal && animal->animalName == kind) return true;
    return false;
}

void ControllerInput::onEnable() {
    auto& enabled = world().module<DrivingInputs>().enabled;
    // The search keeps a component from being listed twice.
    if (std::find(enabled.begin(), enabled.end(), this) == enabled.end()) enabled.emplace_back(this);
}

void ControllerInput::onDisable() {
    // Handles whose component is gone are dropped together with this one, so they do not pile up.
    std::erase_if(world().module<DrivingInputs>().enabled,
                  [this](const Ref<ControllerInput>& input) { return !input || input == this; });
    // Zero movement replaces the last stick value.
    if (AnimalController* a = animal()) a->setMovementInput({});
}

} // namespace wr
