#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace wr {

class Camera;
class GameObject;
class Transform;

// One way of framing the follow target: where the camera sits on the rig (in the rig's
// turned space, metres) and its vertical field of view (degrees).
struct CameraState {
    std::string name;
    Vec3 offset;
    float fieldOfView = 60.0f;
};

// The third-person camera: a rig that follows a target (the rider on foot, the ridden
// animal) and turns by the player's look input, with a Camera on a child object that is
// placed and zoomed by the current state. Everything moves in lateUpdate, after the
// target has moved, and eases toward where it should be. Without a target the rig stays
// where it is, so it may be moved by other means (a tween) meanwhile.
class FreeLookCamera final : public Component {
public:
    WR_COMPONENT_TYPE

    static constexpr std::string_view kDefaultState = "Default";
    static constexpr std::string_view kAimState = "Aim";
    static constexpr std::string_view kSniperZoomState = "SniperZoom";

    std::vector<CameraState> states = {
        {std::string(kDefaultState), {0, 2.0f, -7.5f}, 60.0f},
        {std::string(kAimState), {0.7f, 1.7f, -2.5f}, 45.0f},
        {std::string(kSniperZoomState), {0, 1.7f, 0.3f}, 15.0f},
    };
    // Taken instead of any requested state while the game's sniper-zoom hook says zoomed.
    std::string sniperZoomState = std::string(kSniperZoomState);
    // How quickly the rig catches up with the target and the camera with its state: the
    // share of the gap closed per second is 1 - e^-sharpness. 0 jumps at once.
    float followSharpness = 10.0f;
    float stateSharpness = 8.0f;
    float minPitch = -20.0f; // degrees; positive looks down
    float maxPitch = 60.0f;
    // Seconds after the player last turned the view before it swings back behind the
    // target's heading, and how quickly it swings (0: never).
    float recentreDelay = 1.5f;
    float recentreSharpness = 2.0f;
    // The camera never comes nearer the ground under the rig than this, metres.
    float groundClearance = 0.5f;
    // None: the Camera on a child, found when the scene starts.
    Ref<Camera> camera;

    Transform* target() const;
    void setTarget(Transform* target);
    void clearTarget() { setTarget(nullptr); }
    // Switches to the named state, or to the sniper-zoom state while the game says the
    // sniper is zoomed. An unknown name is logged and the state stays.
    void setState(std::string_view name);
    const std::string& currentState() const { return state_; }
    // Turns the rig by degrees: x about the vertical (right positive), y looks up.
    void look(Vec2 degrees);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Puts the rig on the target and the camera at its state at once.
    void snap();

private:
    void start() override;
    void lateUpdate() override;

    const CameraState* find(std::string_view name) const;
    void place(float followShare, float stateShare);

    Ref<GameObject> target_;
    std::string state_ = std::string(kDefaultState);
    std::vector<std::string> reportedStates_;
    float yaw_ = 0;
    float pitch_ = 10.0f;
    float sinceLook_ = 1e9f;
};

} // namespace wr
