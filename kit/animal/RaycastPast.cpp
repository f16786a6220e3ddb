/*
 * Casts a ray repeatedly along one line, restarting just beyond each body the caller lets through,
 * until a body stops it or the length or the number of casts runs out.
 */
#include "kit/animal/RaycastPast.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace wr {

namespace {
// Enough to step off a body that was passed through without skipping a thin one behind.
constexpr float kPassThroughStep = 0.01f;
constexpr int kMaxPassThroughs = 4;
} // namespace

std::optional<RaycastHit> raycastPast(Physics& physics, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                      const std::function<bool(const GameObject& body)>& passes) {
    float travelled = 0;
    // Four passed bodies still leave a fifth cast; if that one is passed too, the result is empty.
    for (int i = 0; i <= kMaxPassThroughs && travelled < maxDistance; ++i) {
        auto hit = physics.raycast(origin + direction * travelled, direction, maxDistance - travelled, mask, false);
        if (!hit) return std::nullopt;
        if (passes(hit->collider->gameObject())) {
            // With maxDistance 10 and a passed body at 2, the next cast starts at 2.01 with 7.99
            // left; a hit 3 further on is returned as 5.01.
            travelled += hit->distance + kPassThroughStep;
            continue;
        }
        hit->distance += travelled;
        return hit;
    }
    return std::nullopt;
}

} // namespace wr
