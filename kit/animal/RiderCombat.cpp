/*
 * Lets a rider draw weapons from holders on its body and attack with the one in hand. start()
 * sorts the holders by slot, selectHolder() makes one active, and attack() checks aim and cooldown
 * before its ability swings, casts a ray or launches a projectile. update() repeats the attack
 * while attack1 is set. Shots take their line from a shared aim source, and all three kinds of
 * attack leave out the rider and the animal it rides.
 */
#include "kit/animal/RiderCombat.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/visual/Camera.h"
#include "kit/animal/Damageable.h"
#include "kit/animal/HitMark.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Projectile.h"
#include "kit/animal/RaycastPast.h"
#include "kit/animal/Rider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace wr {

WR_DEFINE_COMPONENT(RiderCombat, op("setAiming", &RiderCombat::setAiming), op("resetAiming", &RiderCombat::resetAiming),
                    op("resetActiveAbility", &RiderCombat::resetActiveAbility),
                    op("putAwayWeapon", &RiderCombat::putAwayWeapon), op("attack", &RiderCombat::attack))

void RiderCombat::start() {
    rider_.reset(gameObject().getComponent<Rider>());
    std::vector<WeaponHolder*> found;
    gameObject().getComponentsInChildren(found, true);
    for (WeaponHolder* h : found) {
        Ref<WeaponHolder>* field = nullptr;
        switch (h->slot) {
        case WeaponHolderSlot::Left:
            field = &holderLeft;
            break;
        case WeaponHolderSlot::Right:
            field = &holderRight;
            break;
        case WeaponHolderSlot::Back:
            field = &holderBack;
            break;
        case WeaponHolderSlot::BackSniper:
            field = &holderBackSniper;
            break;
        }
        // A holder assigned beforehand wins, and of several in the same slot the first one found
        // is kept.
        if (!*field) field->reset(h);
    }
}

WeaponHolder* RiderCombat::holder(WeaponHolderSlot slot) const {
    switch (slot) {
    case WeaponHolderSlot::Left:
        return holderLeft.get();
    case WeaponHolderSlot::Right:
        return holderRight.get();
    case WeaponHolderSlot::Back:
        return holderBack.get();
    case WeaponHolderSlot::BackSniper:
        return holderBackSniper.get();
    }
    return nullptr;
}

void RiderCombat::selectHolder(WeaponHolderSlot slot) {
    WeaponHolder* wanted = holder(slot);
    // Remembered before putAwayWeapon() clears active_. Choosing the slot already in hand
    // therefore only puts its weapon away, so the same call works as a toggle; an empty slot
    // leaves the hands empty too.
    WeaponHolder* inHand = active_.get();
    putAwayWeapon();
    if (!wanted) log(fmt::format("no weapon holder in slot {}", static_cast<int>(slot)));
    if (!wanted || wanted == inHand) return;
    wanted->draw();
    active_.reset(wanted);
}

void RiderCombat::putAwayWeapon() {
    setAiming(false);
    // Otherwise an attack still held would carry on with the next weapon drawn.
    attack1 = false;
    if (WeaponHolder* inHand = active_.get()) inHand->putAway();
    active_.reset();
}

const WeaponAbility* RiderCombat::activeAbility() const {
    const WeaponHolder* inHand = active_.get();
    return inHand ? &inHand->ability : nullptr;
}

bool RiderCombat::canAim() const {
    const WeaponAbility* ability = activeAbility();
    return ability && ability->canAim();
}

// A request to aim without a weapon that can aim turns aiming off instead of being remembered for
// later.
void RiderCombat::setAiming(bool aiming) { aiming_ = aiming && canAim(); }

void RiderCombat::resetActiveAbility() {
    setAiming(false);
    attack1 = false;
}

void RiderCombat::update() {
    // Tried every frame; the cooldown in attack() sets the real rate.
    if (attack1) attack();
}

bool RiderCombat::attack() {
    WeaponHolder* inHand = active_.get();
    if (!inHand) return false;
    const WeaponAbility& ability = inHand->ability;
    // Abilities that cannot aim skip this test, so they work without aiming. A refusal here comes
    // before the cooldown is touched and costs no waiting time.
    if (ability.canAim() && rangedFireNeedsAim && !aiming_) return false;
    // Each slot has its own ready time, so changing weapons neither clears a cooldown nor passes
    // it on. With a cooldown of 0.5, an attack at 10.0 makes one at 10.4 fail and one at 10.5
    // succeed.
    double& readyAt = readyAt_[static_cast<int>(inHand->slot)];
    const double now = time().time();
    if (now < readyAt) return false;
    readyAt = now + ability.cooldown;
    switch (ability.kind) {
    case AbilityKind::Melee:
        swing(ability);
        break;
    case AbilityKind::HitScan:
        shoot(ability);
        break;
    case AbilityKind::Projectile:
        launch(*inHand);
        break;
    }
    // Raised after the attack has been carried out, whether or not it hit anything.
    attacked.raise(*inHand);
    return true;
}

void RiderCombat::swing(const WeaponAbility& ability) {
    const Vec3 origin = transform().position();
    const Vec3 ahead = flat(transform().forward()).normalized();
    // meleeArc is measured to each side of straight ahead: 60 gives a cosine of 0.5, so a body 70
    // degrees off, at about 0.34, is left out, and the whole sweep is 120 degrees wide.
    const float minCos = std::cos(meleeArc * kDegToRad);
    Damageable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Collider* collider : world().module<Physics>().overlapSphere(origin, ability.range, hitMask, false)) {
        if (isOwnBody(collider->gameObject())) continue;
        Damageable* victim = findDamageable(collider->gameObject());
        if (!victim) continue;
        // Measured to the nearest point of the body's bounds, not its centre, so a large animal
        // counts from its near side. Height is dropped, so the angle and the choice of the nearest
        // depend on the ground plan alone.
        const Vec3 toward = flat(collider->bounds().closestPoint(origin) - origin);
        const float d = toward.length();
        // A body the rider stands in is in front whichever way it turns.
        if (d > 1e-4f && dot(toward / d, ahead) < minCos) continue;
        if (d < bestDistance) {
            bestDistance = d;
            best = victim;
        }
    }
    // One swing hurts one victim, the nearest, and only once even if several of its colliders were
    // in reach.
    if (best) best->getDamaged({ability.damage});
}

// The range counts from the aim position: with a camera 5 m behind the rider and a range of 50,
// the shot reaches 45 m beyond the rider.
void RiderCombat::shoot(const WeaponAbility& ability) {
    // The aim starts behind the rider (the camera): the shot goes on past the rider and mount,
    // and whatever else it meets first stops it.
    const auto hit = raycastPast(world().module<Physics>(), aimPosition(), aimDirection(), ability.range, hitMask,
                                 [this](const GameObject& body) { return isOwnBody(body); });
    if (!hit) return;
    if (Damageable* victim = findDamageable(hit->collider->gameObject()))
        victim->getDamaged({ability.damage});
    else
        leaveHitMark(world(), *hit);
}

void RiderCombat::launch(const WeaponHolder& holder) {
    const WeaponAbility& ability = holder.ability;
    const Vec3 direction = aimDirection();
    // From the weapon in hand when there is one, so the arrow leaves the bow.
    const GameObject* weapon = holder.weapon.get();
    const Vec3 at = weapon ? weapon->transform().position() : aimPosition();
    const Quat facing = Quat::lookRotation(direction);
    GameObject& object =
        ability.projectile ? world().instantiate(ability.projectile, at, facing) : world().createObject("Projectile");
    // A bare object is created without a pose, so it is placed here; a projectile from the ability
    // was given its pose when instantiated.
    if (!ability.projectile) object.transform().setPositionAndRotation(at, facing);
    Projectile* projectile = object.getComponent<Projectile>();
    // A prefab without the component gets one. The fields below are set in either case, so the
    // weapon's ability decides speed, damage and range, whatever the prefab holds.
    if (!projectile) projectile = &object.addComponent<Projectile>();
    projectile->velocity = direction * ability.projectileSpeed;
    projectile->damage = ability.damage;
    projectile->maxDistance = ability.range;
    projectile->hitMask = hitMask;
    projectile->shooter.reset(&gameObject());
    // Recorded at launch, so the animal is still passed through if the rider dismounts while the
    // shot is in flight. It is null on foot.
    projectile->shooterMount.reset(mountObject());
}

// Null also while the rider is still climbing on, since getMount() answers only once it is
// mounted.
GameObject* RiderCombat::mountObject() const {
    const Rider* rider = rider_.get();
    Mountable* mount = rider ? rider->getMount() : nullptr;
    return mount ? &mount->gameObject() : nullptr;
}

bool RiderCombat::isOwnBody(const GameObject& body) const {
    const GameObject* mount = mountObject();
    // Going up the parents covers colliders on child objects. o is not null inside the loop, so on
    // foot, with mount null, the second comparison matches nothing.
    for (const GameObject* o = &body; o; o = o->parent())
        if (o == &gameObject() || o == mount) return true;
    return false;
}

// An assigned aimOrigin comes before the main camera. With neither, the callers fall back on the
// rider: eyeHeight above its position, looking along its own forward.
const Transform* RiderCombat::aimSource() const {
    if (const GameObject* origin = aimOrigin.get()) return &origin->transform();
    if (const Camera* camera = Camera::main(world())) return &camera->transform();
    return nullptr;
}

Vec3 RiderCombat::aimPosition() const {
    if (const Transform* source = aimSource()) return source->position();
    return transform().position() + Vec3::up() * eyeHeight;
}

Vec3 RiderCombat::aimDirection() const {
    const Transform* source = aimSource();
    // Kept at unit length because launch() multiplies it by projectileSpeed to get the velocity.
    return (source ? source->forward() : transform().forward()).normalized();
}

} // namespace wr
