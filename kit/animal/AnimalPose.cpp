#include "kit/animal/AnimalPose.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "kit/animal/AnimalTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace wr {

WR_DEFINE_COMPONENT(AnimalPose)

namespace {

// Below this an animal in its moving state is taken to stand.
constexpr float kPoseStandingSpeed = 0.15f;
// How quickly the measured speed follows the real one: a tenth of a second.
constexpr float kSpeedSmoothing = 0.1f;

} // namespace

std::string_view AnimalPose::clipOfState(std::string_view state) {
    if (state == AnimalStates::kDeath) return "Death";
    if (state == AnimalStates::kJump) return "Jump";
    if (state == AnimalStates::kAttack) return "Attack";
    if (state == AnimalStates::kEat) return "Eat";
    if (state == AnimalStates::kDrink) return "Drink";
    if (state == AnimalStates::kSwim) return "Swim";
    if (state == AnimalStates::kDamaged) return "Hit";
    return {};
}

AnimalPose::Choice AnimalPose::gaitAt(float groundSpeed) const {
    if (groundSpeed < kPoseStandingSpeed) return {"Idle"};
    // Each gait covers the speeds nearer to its own than to its neighbours'.
    auto rate = [&](float made) { return std::clamp(groundSpeed / std::max(made, 0.1f), 0.4f, 2.5f); };
    if (groundSpeed < (walkSpeed + trotSpeed) * 0.5f) return {"Walk", rate(walkSpeed)};
    if (groundSpeed < (trotSpeed + runSpeed) * 0.5f) return {"Trot", rate(trotSpeed)};
    return {"Run", rate(runSpeed)};
}

AnimalPose::Choice AnimalPose::choose(std::string_view state, float groundSpeed) const {
    const std::string_view clip = clipOfState(state);
    return clip.empty() ? gaitAt(groundSpeed) : Choice{clip};
}

void AnimalPose::onEnable() {
    havePosition_ = false;
    animatorFound_ = false;
    poseState_.reset();
}

void AnimalPose::lateUpdate() {
    const float dt = world().time().deltaTime();
    const Vec3 position = transform().position();
    if (havePosition_ && dt > 0) {
        const Vec3 moved = position - lastPosition_;
        const float now = std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt;
        const float k = std::min(dt / kSpeedSmoothing, 1.0f);
        speed_ += (now - speed_) * k;
    }
    lastPosition_ = position;
    havePosition_ = true;

    SkinnedMeshRenderer* renderer = look.get();
    if (!renderer) return;
    // Found once: a look-up by type every frame was a fifth of this call for a herd.
    if (!animatorFound_) {
        animator_.reset(gameObject().getComponent<Animator>());
        animatorFound_ = true;
    }
    const Animator* animator = animator_.get();
    // A state is held for many frames: its hash tells it is the same one, and its clip is
    // known without comparing names.
    if (const int state = animator ? animator->currentStateHash() : 0; !poseState_ || *poseState_ != state) {
        poseState_ = state;
        stateClip_ = clipOfState(animator ? animator->currentStateName() : AnimalStates::kIdle);
    }
    const Choice choice = stateClip_.empty() ? gaitAt(speed_) : Choice{stateClip_};
    ClipPlayback& p = renderer->playback;
    if (p.clip != choice.clip) {
        const bool gaitChange = (p.clip == "Walk" || p.clip == "Trot" || p.clip == "Run") &&
                                (choice.clip == "Walk" || choice.clip == "Trot" || choice.clip == "Run");
        p.fadeFrom = p.clip;
        p.fadeFromTime = p.clipTime;
        // From one gait to the next the legs keep their place in the stride.
        if (!gaitChange) p.clipTime = 0;
        p.clip = std::string(choice.clip);
        p.fade = p.fadeFrom.empty() ? 1.0f : 0.0f;
    }
    p.clipTime += dt * choice.rate;
    p.fadeFromTime += dt;
    p.fade = std::min(p.fade + dt / kFadeSeconds, 1.0f);
}

} // namespace wr
