#pragma once

#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "kit/animal/WeaponHolder.h"

#include <array>

namespace wr {

class GameObject;
class Rider;

// The rider's weapons: four holders (left, right, back, back sniper), at most one weapon
// in hand, aiming, and the attack-1 input that uses the weapon in hand (its "active
// ability") whenever its cooldown allows while the input is set. A sword swings at the
// nearest body in reach in front; a gun and a sniper rifle shoot along the aim (a ray
// cast on hitMask); a bow shoots a Projectile. Ranged weapons fire only while aiming
// when rangedFireNeedsAim. Hits hurt Damageables (animals, through their controllers);
// the rider's own bodies and the mount's are never hit.
class RiderCombat final : public Component {
public:
    WR_COMPONENT_TYPE

    // None: found among the WeaponHolders below the rider, by slot, when the scene starts.
    Ref<WeaponHolder> holderLeft;
    Ref<WeaponHolder> holderRight;
    Ref<WeaponHolder> holderBack;
    Ref<WeaponHolder> holderBackSniper;
    // Layers that shots, arrows and swings can hit.
    LayerMask hitMask = kAllLayers;
    // Where the aim starts and looks (the crosshair's camera); none: the main camera, else
    // the rider's eyes looking ahead.
    Ref<GameObject> aimOrigin;
    float eyeHeight = 1.6f; // metres above the rider's position, without a camera
    float meleeArc = 60.0f; // degrees either side of straight ahead that a swing covers
    bool rangedFireNeedsAim = true;

    bool attack1 = false;

    // Each use of the weapon in hand (a swing, a shot), with its holder: for muzzle flashes
    // and sounds.
    OwnedSignal<RiderCombat, WeaponHolder&> attacked;

    // Draws that holder's weapon and puts away the one in hand; the holder in hand is put
    // away instead. Aiming stops whenever the weapon in hand changes.
    void selectHolder(WeaponHolderSlot slot);
    void putAwayWeapon();
    WeaponHolder* holder(WeaponHolderSlot slot) const;
    WeaponHolder* activeHolder() const { return active_.get(); }
    // The weapon in hand's ability; null with empty hands.
    const WeaponAbility* activeAbility() const;
    bool canAim() const;
    bool isAiming() const { return aiming_; }
    // Aiming starts only with a weapon in hand that can aim.
    void setAiming(bool aiming);
    void resetAiming() { setAiming(false); }
    // Stops using the weapon in hand (aiming off, the attack input cleared); it stays in hand.
    void resetActiveAbility();
    // Uses the weapon in hand once now; false when there is none, its cooldown holds it
    // back, or it needs aiming. A swing or a shot that meets nothing still counts.
    bool attack();

    // The aim's start and unit direction.
    Vec3 aimPosition() const;
    Vec3 aimDirection() const;

private:
    void start() override;
    void update() override;

    void swing(const WeaponAbility& ability);
    void shoot(const WeaponAbility& ability);
    void launch(const WeaponHolder& holder);
    bool isOwnBody(const GameObject& body) const;
    GameObject* mountObject() const;
    const Transform* aimSource() const;

    Ref<WeaponHolder> active_;
    Ref<Rider> rider_;
    std::array<double, kWeaponHolderSlotCount> readyAt_{}; // scaled seconds, per holder
    bool aiming_ = false;
};

} // namespace wr
