#pragma once

#include "engine/base/Signal.h"
#include "engine/core/Object.h"

#include <type_traits>
#include <vector>

// What the mount and dismount reactions switch and call, as the scene author fills it. A
// copied record starts with no listeners on its completion event and a moved one takes
// them along (see Signal): bind them on the record where it is kept.
namespace wr {

class AnimalController;
class GameObject;

// Raised with the controller of the animal that was mounted or dismounted.
using MountDisMountCompletionEvent = Signal<AnimalController&>;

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

// A list of records that grows copies them unless their move cannot throw, and a copy
// leaves the listeners behind.
static_assert(std::is_nothrow_move_constructible_v<ModeBasedEvents>);

} // namespace wr
