#pragma once

#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"

#include <vector>

namespace wr {

class Camera;
class World;

// The world's enabled cameras, in the order they were enabled, so the main camera is
// found without walking the scene; reached as world.module<Cameras>().
class Cameras final : public WorldModule {
public:
    explicit Cameras(World&) {}

    // See Camera::main.
    Camera* main() const;
    std::vector<Camera*> enabled() const;

private:
    friend class Camera;

    void add(Camera& camera);
    void remove(Camera& camera);

    std::vector<Ref<Camera>> cameras_;
};

} // namespace wr
