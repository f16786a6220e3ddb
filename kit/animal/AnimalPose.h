#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <optional>
#include <string_view>

namespace wr {

class Animator;
class SkinnedMeshRenderer;

// Shows the animal's animator state on its model: which clip plays, how fast, and the
// fade from the clip before. On the ground the gait follows the speed the animal really
// moves at (measured from its position, so a pushed or steered animal walks as fast as
// it goes): walk, trot or run, each played faster or slower to match. Death plays once
// and stays down.
class AnimalPose final : public Component {
public:
    WR_COMPONENT_TYPE

    // Seconds a change of clip takes to fade in.
    static constexpr float kFadeSeconds = 0.25f;

    Ref<SkinnedMeshRenderer> look;
    // The speeds the walk, trot and run clips were made for, metres per second.
    float walkSpeed = 1.5f, trotSpeed = 4.0f, runSpeed = 8.0f;

    // The clip for an animator state at a ground speed, and its playback rate.
    struct Choice {
        std::string_view clip;
        float rate = 1;
    };
    Choice choose(std::string_view state, float groundSpeed) const;
    // The clip a state always plays; empty for the states on the ground, whose clip is
    // the gait for the speed.
    static std::string_view clipOfState(std::string_view state);
    Choice gaitAt(float groundSpeed) const;
    // Metres per second over the last frames.
    float measuredSpeed() const { return speed_; }

private:
    void onEnable() override;
    void lateUpdate() override;

    Ref<Animator> animator_;
    bool animatorFound_ = false;
    std::optional<int> poseState_; // hash of the animator state stateClip_ was worked out for
    std::string_view stateClip_;   // that state's clipOfState
    Vec3 lastPosition_;
    bool havePosition_ = false;
    float speed_ = 0;
};

} // namespace wr
