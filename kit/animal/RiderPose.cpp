/*
 * Measures how fast the rider's transform moves over the ground and turns that into an animation
 * clip and a playback rate on the skinned renderer. lateUpdate smooths the speed, asks choose for
 * a clip, and then advances and cross-fades the renderer's playback state. addRiderBody builds the
 * collider, model and pose and links them through look; while look is empty the speed is still
 * tracked but nothing is posed.
 */
#include "kit/animal/RiderPose.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/visual/Material.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "kit/animal/AnimalPose.h"
#include "kit/animal/Rider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace wr {

WR_DEFINE_COMPONENT(RiderPose)

RiderPose::Choice RiderPose::choose(bool mounted, float groundSpeed) const {
    if (mounted) return {"Ride", 1};
    if (groundSpeed < 0.15f) return {"Idle", 1};
    // The switch to running lies midway between the two clip speeds: 2.7 m/s with 1.4 and 4.0. At
    // 2.1 m/s the walk plays at rate 1.5.
    if (groundSpeed < (walkSpeed + runSpeed) * 0.5f) return {"Walk", std::clamp(groundSpeed / walkSpeed, 0.4f, 2.5f)};
    return {"Run", std::clamp(groundSpeed / runSpeed, 0.4f, 2.5f)};
}

// Forgets the old position, so a move made while disabled is not measured as one frame's speed.
void RiderPose::onEnable() { havePosition_ = false; }

void RiderPose::lateUpdate() {
    const float dt = world().time().deltaTime();
    const Vec3 position = transform().position();
    if (havePosition_ && dt > 0) {
        const Vec3 moved = position - lastPosition_;
        // Height is ignored. A 0.02 s frame closes a fifth of the gap to the measured speed, and
        // the cap at 1 stops a long frame from overshooting.
        speed_ += (std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt - speed_) * std::min(dt / 0.1f, 1.0f);
    }
    lastPosition_ = position;
    havePosition_ = true;
    SkinnedMeshRenderer* renderer = look.get();
    if (!renderer) return;
    const Rider* rider = gameObject().getComponent<Rider>();
    const Choice choice = choose(rider && rider->isMounted(), speed_);
    ClipPlayback& p = renderer->playback;
    if (p.clip != choice.clip) {
        p.fadeFrom = p.clip;
        p.fadeFromTime = p.clipTime;
        p.clip = std::string(choice.clip);
        p.clipTime = 0;
        // With no earlier clip there is nothing to blend from, so the first one shows at full
        // weight.
        p.fade = p.fadeFrom.empty() ? 1.0f : 0.0f;
    }
    p.clipTime += dt * choice.rate;
    p.fadeFromTime += dt;
    p.fade = std::min(p.fade + dt / AnimalPose::kFadeSeconds, 1.0f);
}

RiderPose& addRiderBody(World& world, GameObject& rider, std::shared_ptr<Material> clothes) {
    auto& body = rider.addComponent<BoxCollider>();
    body.setCenter({0, 0.9f, 0});
    body.setSize({0.5f, 1.8f, 0.5f});
    GameObject& look = world.createObject("Model", &rider);
    auto& renderer = look.addComponent<SkinnedMeshRenderer>();
    renderer.model = "Rider";
    renderer.materials.push_back(std::move(clothes));
    auto& pose = rider.addComponent<RiderPose>();
    pose.look.reset(&renderer);
    return pose;
}

} // namespace wr
