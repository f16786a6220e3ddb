#pragma once

#include "engine/core/Component.h"

namespace wr {

// Turns its object at a constant rate, about its own axes or the world's.
class INF_ContinuousRotation final : public Component {
public:
    WR_COMPONENT_TYPE

    float X = 0; // degrees per second
    float Y = 0;
    float Z = 0;
    bool local = true;

private:
    void update() override;
};

} // namespace wr
