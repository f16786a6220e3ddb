#include "game/control/MountEventRelay.h"

#include "engine/core/World.h"
#include "game/control/AnimalInputHandler.h"
#include "game/control/CommonEventManager.h"
#include "kit/animal/AnimalHooks.h"

namespace wr {

WR_DEFINE_COMPONENT(MountEventRelay)

void MountEventRelay::onEnable() {
    // The hooks outlive the scene, so they reach the managers through their instances.
    auto& hooks = world().module<AnimalHooks>();
    hooks.onMounted = [](AnimalController& animal) {
        if (CommonEventManager* events = CommonEventManager::Instance.get()) events->invokeOnMounted(&animal);
        if (AnimalInputHandler* input = AnimalInputHandler::Instance.get()) input->switchInputListeners(&animal);
    };
    hooks.onDismounted = [](AnimalController& animal) {
        if (CommonEventManager* events = CommonEventManager::Instance.get()) events->invokeOnDisMounted(&animal);
        if (AnimalInputHandler* input = AnimalInputHandler::Instance.get()) input->removeInputButtonListeners();
    };
    hooks.onMountArrived = [](AnimalController&) {
        if (AnimalInputHandler* input = AnimalInputHandler::Instance.get()) input->resetAnimalSpeed();
    };
}

void MountEventRelay::onDisable() {
    auto& hooks = world().module<AnimalHooks>();
    hooks.onMounted = nullptr;
    hooks.onDismounted = nullptr;
    hooks.onMountArrived = nullptr;
}

} // namespace wr
