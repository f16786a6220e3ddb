#include "kit/animal/AnimalBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"

#include <algorithm>
#include <memory>
#include <string>

namespace wr {

namespace {

GameObject& part(World& world, GameObject& parent, std::string name, PrimitiveShape shape, Vec3 position, Vec3 size,
                 const std::shared_ptr<Material>& material) {
    GameObject& o = world.createObject(std::move(name), &parent);
    o.transform().localPosition = position;
    // The primitives' unit sizes: a box of edge 1, a sphere of diameter 1, a cylinder of
    // height 2 and diameter 1, so a cylinder's y scale is half its length.
    o.transform().localScale = shape == PrimitiveShape::Cylinder ? Vec3{size.x, size.y * 0.5f, size.z} : size;
    auto& renderer = o.addComponent<MeshRenderer>();
    renderer.shape = shape;
    renderer.material = material;
    return o;
}

Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

} // namespace

AnimalBodyLayout buildAnimalBody(World& world, GameObject& root, const AnimalBodyShape& shape) {
    auto coat = std::make_shared<Material>(root.name + " coat");
    coat->color = shape.color;
    auto hooves = std::make_shared<Material>(root.name + " legs");
    hooves->color = darker(shape.color, 0.7f);

    const Vec3 body = shape.bodySize;
    const float bodyY = shape.legLength + body.y * 0.5f;
    part(world, root, "Body", shape.bodyPrimitive, {0, bodyY, 0}, body, coat);

    const float legWidth = std::clamp(std::min(body.x, body.z) * 0.22f, 0.04f, 0.45f);
    const int pairs = std::max(1, shape.legCount / 2);
    for (int i = 0; i < pairs; ++i) {
        const float along = pairs == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(pairs - 1);
        const float z = (body.z * 0.5f - legWidth) * (1.0f - 2.0f * along);
        const float x = body.x * 0.5f - legWidth * 0.5f;
        for (float side : {-1.0f, 1.0f})
            part(world, root, "Leg", PrimitiveShape::Cylinder, {side * x, shape.legLength * 0.5f, z},
                 {legWidth, shape.legLength, legWidth}, hooves);
    }

    const float backHeight = shape.legLength + body.y;
    float headY = bodyY + body.y * 0.25f;
    float headZ = body.z * 0.5f + shape.headSize * 0.4f;
    if (shape.neckLength > 0) {
        const float neckWidth = std::max(legWidth * 1.4f, shape.headSize * 0.5f);
        const float neckZ = body.z * 0.5f - neckWidth * 0.5f;
        part(world, root, "Neck", PrimitiveShape::Box,
             {0, backHeight + shape.neckLength * 0.5f - body.y * 0.25f, neckZ},
             {neckWidth, shape.neckLength + body.y * 0.5f, neckWidth}, coat);
        headY = backHeight + shape.neckLength;
        headZ = neckZ + shape.headSize * 0.5f;
    }
    const Vec3 head{shape.headSize * 0.8f, shape.headSize, shape.headSize * 1.3f};
    part(world, root, "Head", PrimitiveShape::Box, {0, headY, headZ}, head, coat);

    AnimalBodyLayout layout;
    layout.backHeight = backHeight;
    layout.topHeight = std::max(backHeight, headY + head.y * 0.5f);
    layout.frontZ = headZ + head.z * 0.5f;
    float backZ = -body.z * 0.5f;
    if (shape.pullsCart) {
        auto wood = std::make_shared<Material>(root.name + " cart");
        wood->color = {0.55f, 0.4f, 0.25f, 1};
        const Vec3 cart{body.x * 2.0f, body.y, body.z};
        const float cartZ = backZ - 0.5f - cart.z * 0.5f;
        part(world, root, "Cart", PrimitiveShape::Box, {0, shape.legLength * 0.8f, cartZ}, cart, wood);
        for (float side : {-1.0f, 1.0f}) {
            GameObject& wheel = part(world, root, "Wheel", PrimitiveShape::Cylinder,
                                     {side * (cart.x * 0.5f + 0.1f), shape.legLength * 0.5f, cartZ},
                                     {shape.legLength, 0.15f, shape.legLength}, hooves);
            // Cylinders stand along y; a wheel turns about x.
            wheel.transform().localRotation = Quat::angleAxis(90, Vec3::forward());
        }
        backZ = cartZ - cart.z * 0.5f;
    }
    layout.length = layout.frontZ - backZ;
    return layout;
}

} // namespace wr
