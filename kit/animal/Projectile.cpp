#include "kit/animal/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kit/animal/Damageable.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(Projectile)

namespace {
// Enough to step off a body that was passed through without skipping a thin one behind.
constexpr float kPassThroughStep = 0.01f;
constexpr int kMaxPassThroughs = 4;
} // namespace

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
    const float step = std::min(speed * dt, maxDistance - travelled_);
    const Vec3 start = transform().position();
    Vec3 from = start;
    Physics& physics = world().module<Physics>();

    float left = step;
    for (int i = 0; i <= kMaxPassThroughs && left > 0; ++i) {
        const auto hit = physics.raycast(from, direction, left, hitMask, false);
        if (!hit) break;
        GameObject& body = hit->collider->gameObject();
        if (isShooters(body)) {
            const float skip = hit->distance + kPassThroughStep;
            from = from + direction * skip;
            left -= skip;
            continue;
        }
        hit_ = true;
        transform().setPosition(hit->point);
        travelled_ += distance(start, hit->point);
        if (Damageable* victim = findDamageable(body)) victim->getDamaged({damage});
        world().destroy(gameObject());
        return;
    }
    transform().setPosition(start + direction * step);
    travelled_ += step;
    if (travelled_ >= maxDistance - 1e-4f) world().destroy(gameObject());
}

} // namespace wr
