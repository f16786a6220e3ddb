#pragma once

#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"

#include <cassert>

namespace wr {

class AnimalController;
class MountAI;
class Mountable;
class Rider;
class Transform;
class World;

// Where the game answers the navigation AI's questions about the player (the game's
// NavMeshTargetPointHandler implements it). Distances are straight-line, in metres.
class TargetPointProvider {
public:
    virtual ~TargetPointProvider() = default;

    // The animal is close enough to the player to be afraid.
    virtual bool needToFear(Transform& currentAnimalTransform) = 0;
    // A flee point for an afraid animal; null when it need not flee or there is none.
    virtual Transform* getRandomTransform(Transform& currentAnimalTransform) = 0;
    // The player, when a harmful animal is close enough to go for them; else null.
    virtual Transform* getPlayerTransform(Transform& currentAnimalTransform) = 0;
};

// Whether the camera should hold its sniper-zoom state (the game's WeaponManager knows).
class SniperZoomSource {
public:
    virtual ~SniperZoomSource() = default;
    virtual bool isSniperZoomed() const = 0;
};

// What the kit tells the game, which it cannot name (the game sits above the kit), reached
// as world.module<AnimalEvents>(). Each notice is raised by the kit class that owns the
// fact, once per fact, and heard by whoever connects; a receiver connects when it is
// enabled and holds the connection as a member, so that no notice reaches a receiver that
// is gone (this module outlives every scene).
//
// The questions the kit asks the game are answered by components held by handle, so they
// read as unanswered once their scene is gone.
class AnimalEvents final : public WorldModule {
public:
    explicit AnimalEvents(World&) {}

    // An animal's death state became true: after its death animation was started and its
    // own health bar hidden; once per animal.
    OwnedSignal<AnimalController, AnimalController&> animalDied;
    // A mount's mounted state changed, with the mount's animal: after the mount's own
    // event (Mountable::onMounted / onDismounted); never for a set to the value it had.
    OwnedSignal<Mountable, AnimalController&> mounted;
    OwnedSignal<Mountable, AnimalController&> dismounted;
    // A mount AI found its remaining distance within its stopping distance while not
    // ridden; once in that mount AI's life.
    OwnedSignal<MountAI, AnimalController&> mountArrived;
    // The rider finished climbing on (after the mount's state became mounted) or off
    // (after it became not mounted): the last of the rider's notices.
    OwnedSignal<Rider, Mountable&> mountingEnded;
    OwnedSignal<Rider, Mountable&> dismountingEnded;

    // The provider is a component that also implements TargetPointProvider.
    // Every AI decision asks for it, so the cast is made once, here; the handle still says
    // whether the component is alive.
    void setTargetPointProvider(Component* provider) {
        targetPoints_ = dynamic_cast<TargetPointProvider*>(provider);
        assert(!provider || targetPoints_);
        targetPointOwner_.reset(provider);
    }
    TargetPointProvider* targetPointProvider() const { return targetPointOwner_ ? targetPoints_ : nullptr; }

    // The source is a component that also implements SniperZoomSource; none reads as not
    // zoomed. The free-look camera asks whenever it changes state.
    void setSniperZoomSource(Component* source) {
        assert(!source || dynamic_cast<SniperZoomSource*>(source));
        sniperZoomOwner_.reset(source);
    }
    bool sniperZoomed() const {
        const auto* source = dynamic_cast<const SniperZoomSource*>(sniperZoomOwner_.get());
        return source && source->isSniperZoomed();
    }

private:
    Ref<Component> targetPointOwner_;
    TargetPointProvider* targetPoints_ = nullptr; // targetPointOwner_ as one, while it lives
    Ref<Component> sniperZoomOwner_;
};

} // namespace wr
