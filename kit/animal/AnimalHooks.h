#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"

#include <cassert>
#include <functional>

namespace wr {

class AnimalController;
class Mountable;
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

// The points where the kit reports back to the game, which it cannot name (the game sits
// above the kit). Reached as world.module<AnimalHooks>(); the game fills in what it needs
// when its scene starts. Every hook is skipped while unset. A hook outlives scenes, so it
// must capture nothing that goes away with one: reach managers through their scene
// instance inside the hook.
class AnimalHooks final : public WorldModule {
public:
    explicit AnimalHooks(World&) {}

    // An animal's death state became true: called after its death animation was started
    // and its own health bar hidden, once per animal.
    std::function<void(AnimalController& diedAnimal)> onAnimalDied;
    // A mount's mounted state changed; called after the mount's own event, never for a
    // set to the value it already had.
    std::function<void(AnimalController& animal)> onMounted;
    std::function<void(AnimalController& animal)> onDismounted;
    // A mount AI found its remaining distance within its stopping distance while not
    // mounted; once in that mount AI's life.
    std::function<void(AnimalController& animal)> onMountArrived;
    // The rider finished climbing on (after the mount's state became mounted) or off.
    std::function<void(Mountable& mount)> onMountingEnded;
    std::function<void(Mountable& mount)> onDismountingEnded;
    // Whether the camera should hold its sniper-zoom state; the free-look camera asks
    // this whenever it changes state. Unset reads as not zoomed.
    std::function<bool()> isSniperZoomed;

    // The provider is a component that also implements TargetPointProvider; it is held
    // by a handle, so it reads as none once its scene is gone.
    void setTargetPointProvider(Component* provider) {
        assert(!provider || dynamic_cast<TargetPointProvider*>(provider));
        targetPointOwner_.reset(provider);
    }
    TargetPointProvider* targetPointProvider() const {
        return dynamic_cast<TargetPointProvider*>(targetPointOwner_.get());
    }

    // Each calls its hook when it is set.
    void animalDied(AnimalController& animal) const {
        if (onAnimalDied) onAnimalDied(animal);
    }
    void mounted(AnimalController& animal) const {
        if (onMounted) onMounted(animal);
    }
    void dismounted(AnimalController& animal) const {
        if (onDismounted) onDismounted(animal);
    }
    void mountArrived(AnimalController& animal) const {
        if (onMountArrived) onMountArrived(animal);
    }
    void mountingEnded(Mountable& mount) const {
        if (onMountingEnded) onMountingEnded(mount);
    }
    void dismountingEnded(Mountable& mount) const {
        if (onDismountingEnded) onDismountingEnded(mount);
    }
    bool sniperZoomed() const { return isSniperZoomed && isSniperZoomed(); }

private:
    Ref<Component> targetPointOwner_;
};

} // namespace wr
