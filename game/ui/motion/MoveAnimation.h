#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace wr {

// Slides its object from startPos to moveTo with a springy settle each time it is enabled.
// On a UI element the positions are its anchored position (x, y), which is what layout
// reads; elsewhere they are its local position.
class MoveAnimation final : public Component {
public:
    WR_COMPONENT_TYPE

    Vec3 startPos{};
    Vec3 moveTo{};
    float animTime = 0; // seconds of scaled time
    float delay = 0;    // seconds of scaled time before the slide begins

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
