#pragma once

#include "engine/core/Component.h"

namespace wr {

// Marks the canvas that holds the on-screen riding controls; it does nothing itself.
class CommonOnScreenControl final : public Component {
public:
    WR_COMPONENT_TYPE
};

} // namespace wr
