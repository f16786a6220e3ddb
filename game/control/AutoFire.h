#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace wr {

class Animator;
class Camera;
class GameObject;
class Image;
class RiderCombat;

// Fires the weapon in hand by itself while the camera's aim rests on a target animal, and
// stops as soon as it leaves it; the crosshair turns red and pulses meanwhile. Only a
// weapon that can aim fires this way: a sword in hand ignores targets.
class AutoFire final : public Component {
public:
    WR_COMPONENT_TYPE

    LayerMask agentLayer = 0;
    Ref<GameObject> player;
    Ref<Animator> crossHair;
    Ref<Image> crossHairImage;
    Ref<Camera> cam;
    float maxDist = 10; // metres

    // Whether the last physics step saw a target under the aim.
    bool onTarget() const { return onTarget_; }

private:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

    void showTarget(bool onTarget);

    Ref<RiderCombat> _riderCombat;
    bool onTarget_ = false;
};

} // namespace wr
