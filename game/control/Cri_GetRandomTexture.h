#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/visual/Texture.h"

#include <memory>
#include <vector>

namespace wr {

class GameObject;

// Gives a renderer one of several skins at random when the scene starts.
class Cri_GetRandomTexture final : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<std::shared_ptr<const Texture>> textures;
    Ref<GameObject> targetGameObject; // none: this object

private:
    void start() override;
};

} // namespace wr
