/*
 * Works out how high and how far an animal reaches from its proportions, by arithmetic alone, and
 * hangs an object with its skinned model under a root. The layout returned with the model comes
 * from the shape only, so modelScale does not change it.
 */
#include "kit/animal/AnimalBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/Material.h"
#include "engine/visual/SkinnedMeshRenderer.h"

#include <algorithm>
#include <string>

namespace wr {

AnimalBodyLayout animalBodyLayout(const AnimalBodyShape& shape) {
    const Vec3 body = shape.bodySize;
    const float bodyY = shape.legLength + body.y * 0.5f;
    const float legWidth = std::clamp(std::min(body.x, body.z) * 0.22f, 0.04f, 0.45f);
    const float backHeight = shape.legLength + body.y;
    float headY = bodyY + body.y * 0.25f;
    float headZ = body.z * 0.5f + shape.headSize * 0.4f;
    // A neck lifts the head above the back: with the default shape and a neck of 0.5, the head's
    // centre is at 2.3 and its top at 2.525.
    if (shape.neckLength > 0) {
        const float neckWidth = std::max(legWidth * 1.4f, shape.headSize * 0.5f);
        const float neckZ = body.z * 0.5f - neckWidth * 0.5f;
        headY = backHeight + shape.neckLength;
        headZ = neckZ + shape.headSize * 0.5f;
    }
    const Vec3 head{shape.headSize * 0.8f, shape.headSize, shape.headSize * 1.3f};

    AnimalBodyLayout layout;
    layout.backHeight = backHeight;
    layout.topHeight = std::max(backHeight, headY + head.y * 0.5f);
    layout.frontZ = headZ + head.z * 0.5f;
    float backZ = -body.z * 0.5f;
    // A cart as long as the body, half a metre behind it.
    if (shape.pullsCart) backZ = backZ - 0.5f - body.z;
    // The default shape reaches from -0.9 to 1.3725, a length of 2.2725; with a cart the back
    // moves to -3.2 and the length becomes 4.5725.
    layout.length = layout.frontZ - backZ;
    return layout;
}

AnimalBodyLayout buildAnimalBody(World& world, GameObject& root, const AnimalBodyShape& shape,
                                 const std::string& modelName, float modelScale) {
    GameObject& look = world.createObject("Model", &root);
    look.transform().setLocalScale(Vec3::one() * modelScale);
    auto& renderer = look.addComponent<SkinnedMeshRenderer>();
    renderer.model = modelName;
    renderer.shape = PrimitiveShape::Capsule;
    renderer.materials.push_back(makeMaterial(root.name + " coat", Color::white()));
    return animalBodyLayout(shape);
}

} // namespace wr
