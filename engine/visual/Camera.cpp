/*
 * Lists each camera in the world's Cameras module while it is enabled, and asks that module for
 * the main one.
 */
#include "engine/visual/Camera.h"

#include "engine/core/World.h"
#include "engine/visual/Cameras.h"

namespace wr {

WR_DEFINE_COMPONENT(Camera)

Camera* Camera::main(World& world) {
    const Cameras* cameras = world.findModule<Cameras>();
    return cameras ? cameras->main() : nullptr;
}

void Camera::onEnable() { world().module<Cameras>().add(*this); }

void Camera::onDisable() { world().module<Cameras>().remove(*this); }

} // namespace wr
