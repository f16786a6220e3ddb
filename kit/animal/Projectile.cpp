/*
 * Moves a shot by sweeping a ray over each fixed step, so a thin body between two positions is
 * still met. A hit either damages what was struck or leaves a mark, and ends the flight; otherwise
 * the distance covered adds up until it reaches maxDistance.
 */
#include "kit/animal/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kit/animal/Damageable.h"
#include "kit/animal/HitMark.h"
#include "kit/animal/RaycastPast.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(Projectile)

bool Projectile::isShooters(const GameObject& body) const {
    for (const GameObject* o = &body; o; o = o->parent())
        if (shooter == o || shooterMount == o) return true;
    return false;
}

void Projectile::fixedUpdate() {
    if (hit_) return;
    const float speed = velocity.length();
    const float dt = time().fixedDeltaTime();
    if (speed <= 0 || dt <= 0) return;
    const Vec3 direction = velocity / speed;
    // The last step is cut to what is left: at 50 m/s and 0.02 s a step is 1 m, but with 99.4 of
    // 100 m flown it is 0.6 m.
    const float step = std::min(speed * dt, maxDistance - travelled_);
    const Vec3 start = transform().position();
    const auto hit = raycastPast(world().module<Physics>(), start, direction, step, hitMask,
                                 [this](const GameObject& body) { return isShooters(body); });
    if (hit) {
        hit_ = true;
        transform().setPosition(hit->point);
        travelled_ += hit->distance;
        if (Damageable* victim = findDamageable(hit->collider->gameObject()))
            victim->getDamaged({damage});
        else
            leaveHitMark(world(), *hit);
        world().destroy(gameObject());
        return;
    }
    transform().setPosition(start + direction * step);
    travelled_ += step;
    // The slack absorbs rounding in the summed steps, which could otherwise end just short of
    // maxDistance.
    if (travelled_ >= maxDistance - 1e-4f) world().destroy(gameObject());
}

} // namespace wr
