#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"

namespace wr {

class GameObject;

// The four places on the rider where a weapon waits while it is not in hand.
enum class WeaponHolderSlot { Left = 0, Right = 1, Back = 2, BackSniper = 3 };
inline constexpr int kWeaponHolderSlotCount = 4;

// How a weapon hurts.
enum class AbilityKind {
    Melee,      // a swing: the nearest body in reach in front
    HitScan,    // a shot that arrives at once along the aim
    Projectile, // something that flies along the aim, moved in fixed steps
};

// What the weapon in hand does when the attack input is set.
struct WeaponAbility {
    AbilityKind kind = AbilityKind::Melee;
    float damage = 25.0f;
    // Metres: the reach of a swing, the length of a shot, the flight of a projectile.
    float range = 2.5f;
    float cooldown = 0.5f; // seconds of scaled time between two uses
    // For Projectile: what flies (a Projectile component is added when it has none);
    // none: a bare object that carries only the Projectile.
    ObjectTemplate projectile;
    float projectileSpeed = 40.0f; // metres per second

    // Ranged weapons aim; a sword does not.
    bool canAim() const { return kind != AbilityKind::Melee; }

    static WeaponAbility sword() { return {AbilityKind::Melee, 35.0f, 2.5f, 0.8f, {}, 0}; }
    static WeaponAbility gun() { return {AbilityKind::HitScan, 20.0f, 60.0f, 0.25f, {}, 0}; }
    static WeaponAbility bow() { return {AbilityKind::Projectile, 40.0f, 80.0f, 1.0f, {}, 40.0f}; }
    static WeaponAbility sniper() { return {AbilityKind::HitScan, 100.0f, 300.0f, 1.5f, {}, 0}; }
};

// One of the rider's weapon places, on a child object of the rider (a hip, the back).
// Its weapon object, when it has one, is a child of the holder while put away and is
// moved to `hand` while drawn; a holder without a weapon object still has its ability.
class WeaponHolder final : public Component {
public:
    WR_COMPONENT_TYPE

    WeaponHolderSlot slot = WeaponHolderSlot::Right;
    WeaponAbility ability;
    Ref<GameObject> weapon;
    // Where the drawn weapon is held; none: it stays at the holder.
    Ref<GameObject> hand;
    // The weapon's pose in the hand, in the hand's space.
    Vec3 inHandPosition{};
    Vec3 inHandEuler{};

    bool isDrawn() const { return drawn_; }
    // Called by RiderCombat.
    void draw();
    void putAway();

private:
    Vec3 restPosition_{};
    Quat restRotation_ = Quat::identity();
    bool drawn_ = false;
    bool restTaken_ = false;
};

} // namespace wr
