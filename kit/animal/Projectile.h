#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace wr {

class GameObject;

// Something shot from a ranged weapon (an arrow): flies straight at its velocity in
// fixed steps, and the first solid on hitMask that its path crosses stops it. A body
// that can be hurt takes the damage. It is destroyed on a hit and after maxDistance.
// The shooter's own bodies (the rider and the mount) are passed through.
class Projectile final : public Component {
public:
    WR_COMPONENT_TYPE

    Vec3 velocity{}; // metres per second, world axes
    float damage = 0;
    float maxDistance = 100.0f; // metres
    LayerMask hitMask = kAllLayers;
    // Objects whose bodies, their children's included, are passed through.
    Ref<GameObject> shooter;
    Ref<GameObject> shooterMount;

    bool hasHit() const { return hit_; }
    float travelled() const { return travelled_; }

private:
    void fixedUpdate() override;

    bool isShooters(const GameObject& body) const;

    float travelled_ = 0;
    bool hit_ = false;
};

} // namespace wr
