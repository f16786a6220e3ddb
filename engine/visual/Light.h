#pragma once

#include "engine/base/Color.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace wr {

enum class LightType : std::uint8_t { Directional, Point };

// A light at its object's transform. A directional light shines along the object's
// forward axis from infinitely far; a point light shines all round out to `range`.
class Light final : public Component {
public:
    WR_COMPONENT_TYPE

    LightType lightType = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f; // multiplies the colour
    float range = 10.0f;    // metres; point lights only

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
