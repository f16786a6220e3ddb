/*
 * Enters mesh renderers in their world's enabled set and takes them out through the enable and
 * disable hooks, and builds primitive objects complete with renderer and material.
 */
#include "engine/visual/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/visual/EnabledSet.h"

namespace wr {

WR_DEFINE_COMPONENT(MeshRenderer)

void MeshRenderer::onEnable() { world().module<EnabledSet<MeshRenderer>>().join(*this); }

void MeshRenderer::onDisable() { world().module<EnabledSet<MeshRenderer>>().leave(*this); }

GameObject& createPrimitive(World& world, const std::string& name, PrimitiveShape shape, Vec3 position, Vec3 size,
                            Color color, GameObject* parent) {
    GameObject& o = world.createObject(name, parent);
    // Local values: under a parent, position and size are measured in its space.
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(size);
    auto& renderer = o.addComponent<MeshRenderer>();
    renderer.shape = shape;
    renderer.material = makeMaterial(name, color);
    return o;
}

} // namespace wr
