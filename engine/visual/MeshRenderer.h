#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/visual/Material.h"
#include "engine/visual/PrimitiveShape.h"

#include <memory>
#include <string>

namespace wr {

class GameObject;
class World;

// Draws a primitive at its object's transform with one material; drawn while enabled on
// an active object. Without a material the front end draws its fallback look.
class MeshRenderer final : public Component {
public:
    WR_COMPONENT_TYPE

    PrimitiveShape shape = PrimitiveShape::Box;
    std::shared_ptr<Material> material;
    // A water surface: drawn see-through with moving ripples.
    bool water = false;

private:
    void onEnable() override;
    void onDisable() override;
};

// A new object under `parent` (at the root without one) that shows `shape` at `position`,
// scaled to `size`, in a material of its own named after it: the blocks, props and markers
// that scene builders put together in code.
GameObject& createPrimitive(World& world, const std::string& name, PrimitiveShape shape, Vec3 position, Vec3 size,
                            Color color, GameObject* parent = nullptr);

} // namespace wr
