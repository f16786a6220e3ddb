#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <vector>

namespace wr {

// Raises a control on a screen too narrow for it to sit where it was laid out: by the
// largest lift of the steps whose width (in its canvas's units) the screen is narrower
// than, and back down when the screen widens again. The right thumb's clusters stand over
// the bottom's bars and joystick on a small or upright screen instead of covering them.
class NarrowLift final : public Component {
public:
    WR_COMPONENT_TYPE
    struct Step {
        float narrowerThan = 0;
        float lift = 0;
    };
    std::vector<Step> steps;

private:
    void start() override;
    void update() override;

    Vec2 wide_; // where the control sits on a wide screen
    float lifted_ = 0;
};

} // namespace wr
