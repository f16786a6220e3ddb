#pragma once

#include "engine/anim/AnimatorHash.h"

namespace wr {

// The player's animator parameters that the rider's health drives, by id.
struct PlayerAnimTag {
    PlayerAnimTag() = delete;
    static constexpr int Damaged = animatorHash("Damaged");
    static constexpr int Death = animatorHash("Death");
};

} // namespace wr
