/*
 * Keeps the enabled cameras in a list that they join and leave through their own enable hooks.
 * Entries can go null, so each reader tests them before use.
 */
#include "engine/visual/Cameras.h"

#include "engine/core/GameObject.h"
#include "engine/visual/Camera.h"

#include <algorithm>

namespace wr {

Camera* Cameras::main() const {
    // The tag is read now, since it may have changed after the camera was enabled.
    for (const Ref<Camera>& ref : cameras_)
        if (Camera* camera = ref.get(); camera && camera->gameObject().compareTag(Camera::kMainCameraTag))
            return camera;
    return nullptr;
}

std::vector<Camera*> Cameras::enabled() const {
    std::vector<Camera*> out;
    for (const Ref<Camera>& ref : cameras_)
        if (Camera* camera = ref.get()) out.push_back(camera);
    return out;
}

void Cameras::add(Camera& camera) {
    // A camera already listed keeps its place, which preserves the order main searches in.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.emplace_back(&camera);
}

void Cameras::remove(Camera& camera) {
    // Null entries are swept out along with the leaving camera.
    std::erase_if(cameras_, [&camera](const Ref<Camera>& c) { return c.get() == &camera || !c; });
}

} // namespace wr
