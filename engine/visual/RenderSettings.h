#pragma once

#include "engine/base/Color.h"
#include "engine/core/WorldModule.h"
#include "engine/visual/Material.h"

#include <memory>

namespace wr {

class World;

// The sky and the ambient light, reached as world.module<RenderSettings>(). They belong to
// the world and stay through scene loads; a scene that wants its own sets them when it
// builds.
class RenderSettings final : public WorldModule {
public:
    explicit RenderSettings(World&) {}

    // Drawn behind everything by cameras that clear to the sky; none: the camera's
    // background colour.
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
};

} // namespace wr
