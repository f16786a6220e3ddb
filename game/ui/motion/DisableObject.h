#pragma once

#include "engine/core/Component.h"

namespace wr {

// Hides its object `delay` seconds of scaled time after each time it is enabled.
class DisableObject final : public Component {
public:
    WR_COMPONENT_TYPE

    float delay = 0;

private:
    void onEnable() override;
    void onDisable() override;
    Routine hideLater();

    RoutineHandle hiding_;
};

} // namespace wr
