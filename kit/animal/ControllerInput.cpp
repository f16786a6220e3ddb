#include "kit/animal/ControllerInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/Camera.h"
#include "kit/animal/AnimalController.h"
#include "kit/input/Joystick.h"

namespace wr {

WR_DEFINE_COMPONENT(ControllerInput)

Vec2 ControllerInput::readMovement() const { return world().module<Joystick>().value(); }

Transform* ControllerInput::cameraTransform() const {
    if (GameObject* camera = cameraObject.get()) return &camera->transform();
    if (Camera* main = Camera::main(world())) return &main->transform();
    return nullptr;
}

AnimalController* ControllerInput::animal() const { return gameObject().getComponent<AnimalController>(); }

AnimalController* ControllerInput::drivenAnimal(World& world) {
    for (ControllerInput* input : world.findObjectsOfType<ControllerInput>())
        if (input->enabled())
            if (AnimalController* animal = input->animal()) return animal;
    return nullptr;
}

bool ControllerInput::isDrivingAnimalOfKind(World& world, AnimalName kind) {
    for (ControllerInput* input : world.findObjectsOfType<ControllerInput>())
        if (input->enabled())
            if (AnimalController* animal = input->animal(); animal && animal->animalName == kind) return true;
    return false;
}

void ControllerInput::onDisable() {
    if (AnimalController* a = animal()) a->setMovementInput({});
}

} // namespace wr
