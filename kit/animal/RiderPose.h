#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string_view>

namespace wr {

class GameObject;
class Material;
class SkinnedMeshRenderer;
class World;

// Shows what the rider does on its model: seated astride while mounted, otherwise standing,
// walking or running at the speed it really moves.
class RiderPose final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<SkinnedMeshRenderer> look;
    float walkSpeed = 1.4f, runSpeed = 4.0f; // what the clips were made for, metres per second

    struct Choice {
        std::string_view clip;
        float rate = 1;
    };
    Choice choose(bool mounted, float groundSpeed) const;

private:
    void onEnable() override;
    void lateUpdate() override;

    Vec3 lastPosition_;
    bool havePosition_ = false;
    float speed_ = 0;
};

// The rider's body on `rider`: a box collider of a standing person and a "Model" child that
// shows the rider model in `clothes` (kept, so retexturing them dresses the rider), posed
// by a RiderPose.
RiderPose& addRiderBody(World& world, GameObject& rider, std::shared_ptr<Material> clothes);

} // namespace wr
