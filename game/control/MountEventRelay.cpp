/*
 * While enabled, listens to three animal events and passes them to the control managers. Each
 * manager is looked up when an event arrives, not on connecting, so one may appear later or be
 * absent, in which case its call is skipped.
 */
#include "game/control/MountEventRelay.h"

#include "engine/core/World.h"
#include "game/control/AnimalInputHandler.h"
#include "game/control/CommonEventManager.h"
#include "kit/animal/AnimalEvents.h"

namespace wr {

WR_DEFINE_COMPONENT(MountEventRelay)

// One receiver for both managers, so the order between them does not hang on which of
// them happened to connect first.
void MountEventRelay::onEnable() {
    auto& events = world().module<AnimalEvents>();
    mounted_ = events.mounted.connect([](AnimalController& animal) {
        if (CommonEventManager* reactions = CommonEventManager::Instance.get()) reactions->invokeOnMounted(&animal);
        if (AnimalInputHandler* input = AnimalInputHandler::Instance.get()) input->switchInputListeners(&animal);
    });
    dismounted_ = events.dismounted.connect([](AnimalController& animal) {
        if (CommonEventManager* reactions = CommonEventManager::Instance.get()) reactions->invokeOnDisMounted(&animal);
        if (AnimalInputHandler* input = AnimalInputHandler::Instance.get()) input->removeInputButtonListeners();
    });
    // Arrival concerns only the input side, which needs no animal for it.
    arrived_ = events.mountArrived.connect([](AnimalController&) {
        if (AnimalInputHandler* input = AnimalInputHandler::Instance.get()) input->resetAnimalSpeed();
    });
}

// Pairs with onEnable: left connected, a disabled relay would go on forwarding events.
void MountEventRelay::onDisable() {
    mounted_.disconnect();
    dismounted_.disconnect();
    arrived_.disconnect();
}

} // namespace wr
