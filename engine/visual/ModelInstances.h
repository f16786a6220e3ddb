#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Scatter.h"

#include <string>
#include <vector>

namespace wr {

// Many still copies of one model (models/<model>.glb), placed in world metres, drawn
// together at the cost of one: the grass, bushes, rocks and trees scattered over the land.
// The object's own transform does not move them. They are only looks: whatever must stop
// an animal carries its own collider.
class ModelInstances final : public Component {
public:
    WR_COMPONENT_TYPE

    std::string model;
    std::vector<Placement> placements;
    // Metres from the eye beyond which none is drawn (0: as far as the haze): small
    // pieces are not worth their cost past where they can be made out.
    float drawDistance = 0;
    bool castsShadows = true;

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
