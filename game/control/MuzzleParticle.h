#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"

namespace wr {

class GameObject;

// The flash at a weapon's mouth: a copy of the effect each time the weapon fires.
class MuzzleParticle final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<GameObject> muzzlePoint;
    ObjectTemplate muzzleParticle;

    // Seconds of game time a flash lives.
    static constexpr float kFlashLifetime = 2.0f;

    void PlayMuzzleParticle();
};

} // namespace wr
