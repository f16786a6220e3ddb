#pragma once

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/visual/Sprite.h"

#include <memory>

namespace wr {

// Puts its object on every Minimap of the world as an icon. Added to and removed from
// objects at run time (addComponent, world.destroy(marker)); the minimaps read the fields
// every frame, so they may be set after adding. A disabled marker is not shown.
class MinimapMarker final : public Component {
public:
    WR_COMPONENT_TYPE

    std::shared_ptr<const Sprite> sprite;
    float size = 10.0f; // width and height of the icon, in the minimap panel's units
    Color color = Color::white();

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
