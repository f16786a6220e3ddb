#pragma once

#include "engine/physics/RaycastHit.h"

namespace wr {

class GameObject;
class World;

// Seconds a mark stays where a shot struck.
inline constexpr float kHitMarkSeconds = 8;
// Metres across a mark, and how far off the surface it lies so the surface does not hide it.
inline constexpr float kHitMarkSize = 0.5f;
inline constexpr float kHitMarkLift = 0.01f;

// A dark scuff lying flat on the surface a shot struck (the ground, a hillside, a rock),
// turned to the slope there, gone after kHitMarkSeconds.
GameObject& leaveHitMark(World& world, const RaycastHit& hit);

} // namespace wr
