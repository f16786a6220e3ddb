#pragma once

#include "engine/base/Event.h"
#include "engine/core/Object.h"

#include <vector>

// What the mount and dismount reactions switch and call, as the scene author fills it.
namespace wr {

class AnimalController;
class GameObject;

// Raised with the controller of the animal that was mounted or dismounted.
using MountDisMountCompletionEvent = Event<AnimalController&>;

struct CustomEvent {
    std::vector<Ref<GameObject>> objectsToEnable;
    std::vector<Ref<GameObject>> objectsToDisable;
    MountDisMountCompletionEvent OnCompletionEvent;
};

struct ModeBasedEvents {
    std::vector<Ref<GameObject>> objectsToEnable;
    std::vector<Ref<GameObject>> objectsToDisable;
    CustomEvent onMounted;
    CustomEvent onDisMounted;
};

} // namespace wr
