/*
 * Scales the rates by frame time, so the turning speed does not depend on the frame rate.
 */
#include "game/control/INF_ContinuousRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace wr {

WR_DEFINE_COMPONENT(INF_ContinuousRotation)

void INF_ContinuousRotation::update() {
    const float dt = time().deltaTime();
    const Quat turn = Quat::fromEuler({X * dt, Y * dt, Z * dt});
    Transform& t = transform();
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (local)
        t.setLocalRotation(t.localRotation() * turn);
    else
        t.setRotation(turn * t.rotation());
}

} // namespace wr
