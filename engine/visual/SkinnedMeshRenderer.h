#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Material.h"
#include "engine/visual/PrimitiveShape.h"

#include <memory>
#include <vector>

namespace wr {

// An animated character's look: its material slots, in slot order, over a primitive that
// stands in for the skinned mesh. Skins are changed by replacing materials in the list.
class SkinnedMeshRenderer final : public Component {
public:
    WR_COMPONENT_TYPE

    PrimitiveShape shape = PrimitiveShape::Capsule;
    std::vector<std::shared_ptr<Material>> materials;

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
