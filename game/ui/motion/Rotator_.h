#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace wr {

// A loading spinner: turns about its own z axis, and after a while hides the panel it
// sits in (its parent).
class Rotator_ final : public Component {
public:
    WR_COMPONENT_TYPE

    Transform* trans = nullptr; // its own transform, which lives as long as the component
    float speed = 0;            // degrees per frame, not per second
    float TimeToHide = 0;       // seconds of scaled time after each enabling

private:
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    Routine hideParent();

    RoutineHandle hiding_;
};

} // namespace wr
