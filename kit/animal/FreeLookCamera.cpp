/*
 * Eases a rig toward its target and a camera toward the offset and field of view of the current
 * state. Look input and recentring only change the stored yaw and pitch; place() applies them,
 * called by lateUpdate() with shares worked out from the frame time and by snap() with whole ones.
 * Without a target the rig is not moved or turned, but the camera still eases to its state.
 */
#include "kit/animal/FreeLookCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/Camera.h"
#include "kit/animal/AnimalEvents.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(FreeLookCamera, op("setState", &FreeLookCamera::setState),
                    op("clearTarget", &FreeLookCamera::clearTarget), op("snap", &FreeLookCamera::snap))

namespace {
// The share of a gap closed in `seconds` at `sharpness`, independent of the frame rate.
float easeShare(float sharpness, float seconds) {
    // At sharpness 0 the formula below would give 0 and nothing would ever move, so this case
    // closes the whole gap.
    if (sharpness <= 0) return 1.0f;
    // At sharpness 10, one step of 0.1 s closes 1 - e^-1, about 0.63. Two steps of 0.05 s close
    // 0.39 each of what is left, which comes to the same 0.63.
    return 1.0f - std::exp(-sharpness * seconds);
}

float lerpFloat(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

Transform* FreeLookCamera::target() const {
    GameObject* t = target_.get();
    return t ? &t->transform() : nullptr;
}

void FreeLookCamera::setTarget(Transform* target) { target_.reset(target ? &target->gameObject() : nullptr); }

const CameraState* FreeLookCamera::find(std::string_view name) const {
    for (const CameraState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void FreeLookCamera::setState(std::string_view name) {
    const bool zoomed = world().module<AnimalEvents>().sniperZoomed();
    // The zoom is asked about only here, so a change of it shows at the next setState() call. If
    // no state has the zoom name, the requested one is used.
    const std::string_view chosen = zoomed && find(sniperZoomState) ? std::string_view(sniperZoomState) : name;
    if (!find(chosen)) {
        // A missing name is logged once per component, however often it is requested.
        if (std::find(reportedStates_.begin(), reportedStates_.end(), chosen) == reportedStates_.end()) {
            reportedStates_.emplace_back(chosen);
            log().write(fmt::format("FreeLookCamera on {} has no camera state \"{}\"; it stays in \"{}\"",
                                    gameObject().path(), chosen, state_));
        }
        return;
    }
    state_ = std::string(chosen);
}

void FreeLookCamera::look(Vec2 degrees) {
    sinceLook_ = 0;
    yaw_ = std::fmod(yaw_ + degrees.x, 360.0f);
    // Positive pitch looks down, so looking up subtracts: from 10, a y of 40 gives -30, held at
    // the default minimum of -20.
    pitch_ = std::clamp(pitch_ - degrees.y, minPitch, maxPitch);
}

void FreeLookCamera::start() {
    if (!camera) camera.reset(gameObject().getComponentInChildren<Camera>(true));
    yaw_ = transform().eulerAngles().y;
    pitch_ = std::clamp(pitch_, minPitch, maxPitch);
    snap();
}

void FreeLookCamera::snap() { place(1.0f, 1.0f); }

void FreeLookCamera::lateUpdate() {
    const float dt = time().deltaTime();
    sinceLook_ += dt;
    // Left alone, the view swings round behind where the target is heading, so what lies
    // ahead of the rider stays in sight.
    if (const Transform* followed = target(); followed && recentreSharpness > 0 && sinceLook_ > recentreDelay) {
        const float heading = followed->eulerAngles().y;
        // The remainder is the shorter way round: heading 350 and yaw 10 give -20, not 340.
        const float gap = std::remainder(heading - yaw_, 360.0f);
        yaw_ = std::fmod(yaw_ + gap * easeShare(recentreSharpness, dt), 360.0f);
    }
    place(easeShare(followSharpness, dt), easeShare(stateSharpness, dt));
}

void FreeLookCamera::place(float followShare, float stateShare) {
    if (const Transform* followed = target()) {
        Transform& rig = transform();
        rig.setPosition(lerp(rig.position(), followed->position(), followShare));
        // The turn is set whole while the position eases, so look input is not delayed.
        rig.setRotation(Quat::fromEuler({pitch_, yaw_, 0}));
    }
    Camera* cam = camera.get();
    const CameraState* state = find(state_);
    if (!cam || !state) return;
    // A camera on the rig itself is zoomed but not moved, or it would move the rig.
    if (&cam->gameObject() != &gameObject()) {
        Transform& view = cam->transform();
        view.setLocalPosition(lerp(view.localPosition(), state->offset, stateShare));
        // Looking up from low down must not take the camera under the ground.
        const float floor = transform().position().y + groundClearance;
        if (Vec3 at = view.position(); at.y < floor) {
            at.y = floor;
            view.setPosition(at);
        }
    }
    cam->fieldOfView = lerpFloat(cam->fieldOfView, state->fieldOfView, stateShare);
}

} // namespace wr
