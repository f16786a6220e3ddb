#pragma once

#include "engine/core/Component.h"

namespace wr {

// Moves its object straight ahead at a speed drawn once, after a random start delay.
class RandomMove final : public Component {
public:
    WR_COMPONENT_TYPE

    float minSpeed = 0;
    float maxSpeed = 2;         // metres per second
    float changeTimeMin = 0.5f; // seconds before moving starts
    float changeTimeMax = 1;

    float speed() const { return speed_; }
    float startDelay() const { return startDelay_; }

private:
    void start() override;
    void update() override;

    float speed_ = 0;
    float startDelay_ = 0;
    float counter_ = 0;
};

} // namespace wr
