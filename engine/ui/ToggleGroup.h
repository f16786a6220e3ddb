#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace wr {

class Toggle;

// Keeps at most one of its toggles on. Its toggles are those that name it as their group
// and are active and enabled.
class ToggleGroup final : public Component {
public:
    WR_COMPONENT_TYPE

    // When false, the last toggle that is on cannot be switched off.
    bool allowSwitchOff = false;

    std::vector<Toggle*> toggles() const;
    bool anyTogglesOn() const;
};

} // namespace wr
