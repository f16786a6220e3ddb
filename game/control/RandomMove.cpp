/*
 * Draws a speed and a delay once at start, then adds up frame time and, past the delay, steps the
 * object along its forward direction.
 */
#include "game/control/RandomMove.h"

#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace wr {

WR_DEFINE_COMPONENT(RandomMove)

void RandomMove::start() {
    speed_ = random().range(minSpeed, maxSpeed);
    startDelay_ = random().range(changeTimeMin, changeTimeMax);
    counter_ = 0;
}

void RandomMove::update() {
    const float dt = time().deltaTime();
    counter_ += dt;
    if (counter_ > startDelay_)
        transform().setLocalPosition(transform().localPosition() + transform().forward() * (speed_ * dt));
}

} // namespace wr
