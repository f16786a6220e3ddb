#pragma once

#include "engine/core/Component.h"

namespace wr {

// Removes its object a fixed time after the object starts.
class Cri_DestroyThisTimed final : public Component {
public:
    WR_COMPONENT_TYPE

    float destroyTime = 5; // seconds of game time

private:
    void start() override;
};

} // namespace wr
