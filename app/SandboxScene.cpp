#include "app/SandboxScene.h"

#include "app/SandboxController.h"
#include "engine/core/World.h"

namespace wr {

void buildSandboxScene(World& world) {
    GameObject& controller = world.createObject("SandboxController");
    controller.addComponent<SandboxController>();
    GameObject& ground = world.createObject("Ground");
    ground.transform().localScale = {50, 1, 50};
}

} // namespace wr
