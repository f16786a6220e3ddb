/*
 * Copies the main camera's rotation onto its object in lateUpdate; without a main camera the
 * rotation is left alone.
 */
#include "engine/visual/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/Camera.h"

namespace wr {

WR_DEFINE_COMPONENT(Billboard)

void Billboard::lateUpdate() {
    if (const Camera* camera = Camera::main(world())) transform().setRotation(camera->transform().rotation());
}

} // namespace wr
