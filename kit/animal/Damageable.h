#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace wr {

// One hit: what an attack, a weapon or a projectile hands to what it hurts.
struct DamageValues {
    float amount = 0; // health points taken, before any cap at 0
};

// Something that attacks can hurt. Implemented by a component next to Component (the
// animal controller; the game's rider health manager), so the usual component look-ups
// find it by cross-cast: `object.getComponent<Damageable>()`. It is not an Object, so
// it cannot be held in a Ref across frames: hold the component that implements it, or
// look it up again where it is used.
class Damageable {
public:
    virtual ~Damageable() = default;

    virtual void getDamaged(const DamageValues& damage) = 0;

    // The component that implements this, for its object and position. Null only for an
    // implementer that is not a component, which nothing in the game is.
    Component* asComponent() { return dynamic_cast<Component*>(this); }
};

// The Damageable of a body part's object: on the object itself or the nearest parent
// (colliders sit on child objects of an animal). Null when nothing there can be hurt.
inline Damageable* findDamageable(GameObject& object) { return object.getComponentInParent<Damageable>(); }

} // namespace wr
