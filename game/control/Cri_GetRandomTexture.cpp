#include "game/control/Cri_GetRandomTexture.h"

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/visual/MeshRenderer.h"

namespace wr {

WR_DEFINE_COMPONENT(Cri_GetRandomTexture)

void Cri_GetRandomTexture::start() {
    GameObject* target = targetGameObject.get();
    if (!target) target = &gameObject();
    auto* renderer = target->getComponent<MeshRenderer>();
    if (!renderer || textures.empty()) return;
    // Its own material, so the critters of one template do not all change together.
    auto skin = renderer->material ? std::make_shared<Material>(*renderer->material) : std::make_shared<Material>();
    skin->setMainTexture(textures[static_cast<std::size_t>(random().range(0, static_cast<int>(textures.size())))]);
    renderer->material = std::move(skin);
}

} // namespace wr
