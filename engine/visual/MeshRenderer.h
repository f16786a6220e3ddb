#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Material.h"
#include "engine/visual/PrimitiveShape.h"

#include <memory>

namespace wr {

// Draws a primitive at its object's transform with one material; drawn while enabled on
// an active object. Without a material the front end draws its fallback look.
class MeshRenderer final : public Component {
public:
    WR_COMPONENT_TYPE

    PrimitiveShape shape = PrimitiveShape::Box;
    std::shared_ptr<Material> material;

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
