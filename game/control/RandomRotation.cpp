/*
 * Speeds the turning up or down at a constant rate, reversing when a random timer runs out or the
 * rate reaches its limit.
 */
#include "game/control/RandomRotation.h"

#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace wr {

WR_DEFINE_COMPONENT(RandomRotation)

void RandomRotation::start() {
    turningDown_ = !turningDown_;
    flipTime_ = random().range(rotChangeTimeMin, rotChangeTimeMax);
    counter_ = 0;
}

void RandomRotation::update() {
    const float dt = time().deltaTime();
    counter_ += dt;
    if (counter_ > flipTime_) {
        turningDown_ = !turningDown_;
        flipTime_ = random().range(rotChangeTimeMin, rotChangeTimeMax);
        counter_ = 0;
    }
    rate_ += (turningDown_ ? -kRateChange : kRateChange) * dt;
    // Reversing at the limit makes the rate swing back at once instead of resting there until the
    // timer flips it.
    if (rate_ > rotThreshold) {
        rate_ = rotThreshold;
        turningDown_ = true;
    } else if (rate_ < -rotThreshold) {
        rate_ = -rotThreshold;
        turningDown_ = false;
    }
    // Multiplied on the right, the step turns about the object's own up axis.
    transform().setLocalRotation(transform().localRotation() * Quat::angleAxis(rate_ * dt, Vec3::up()));
}

} // namespace wr
