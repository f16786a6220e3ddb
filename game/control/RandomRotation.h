#pragma once

#include "engine/core/Component.h"

namespace wr {

// Turns its object about the vertical, the turning rate swinging between the two
// directions at random moments and never beyond rotThreshold either way.
class RandomRotation final : public Component {
public:
    WR_COMPONENT_TYPE

    float rotThreshold = 100;   // degrees per second
    float rotChangeTimeMin = 0; // seconds between two changes of direction
    float rotChangeTimeMax = 3;

    // How fast the turning rate changes, in degrees per second per second.
    static constexpr float kRateChange = 10;

    float rate() const { return rate_; }

private:
    void start() override;
    void update() override;

    float rate_ = 0;
    bool turningDown_ = true;
    float flipTime_ = 0;
    float counter_ = 0;
};

} // namespace wr
