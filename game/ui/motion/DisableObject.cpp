#include "game/ui/motion/DisableObject.h"

#include "engine/core/GameObject.h"

namespace wr {

WR_DEFINE_COMPONENT(DisableObject)

void DisableObject::onEnable() { hiding_ = startRoutine(hideLater()); }

// A routine rather than a delayed call, so a hide pending from an earlier showing never
// cuts a later one short.
void DisableObject::onDisable() { stopRoutine(hiding_); }

Routine DisableObject::hideLater() {
    co_await WaitSeconds{delay};
    gameObject().setActive(false);
}

} // namespace wr
