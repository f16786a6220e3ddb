#pragma once

#include "engine/base/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <functional>
#include <optional>

namespace wr {

class GameObject;
class Physics;

// The first body within `maxDistance` of `origin` that `passes` does not let the ray go
// through (a shooter's own body, its mount). Bodies it passes are stepped past, a few at
// most: a ray that meets more gives up and hits nothing. Triggers are not hit, and the
// hit's distance counts from `origin`.
std::optional<RaycastHit> raycastPast(Physics& physics, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                      const std::function<bool(const GameObject& body)>& passes);

} // namespace wr
