/*
 * Schedules the removal once, in start, and leaves the countdown to the world.
 */
#include "game/control/Cri_DestroyThisTimed.h"

#include "engine/core/World.h"

namespace wr {

WR_DEFINE_COMPONENT(Cri_DestroyThisTimed)

void Cri_DestroyThisTimed::start() { world().destroy(gameObject(), destroyTime); }

} // namespace wr
