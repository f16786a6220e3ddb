/*
 * Keeps one animal's mounted flag and its rider, and tells the mount's listeners, then the
 * world's, when the flag changes. The rider is recorded separately from the flag, so a mount can
 * be taken before anyone sits on it.
 */
#include "kit/animal/Mountable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/Rider.h"

namespace wr {

WR_DEFINE_COMPONENT(Mountable)

void Mountable::setMounted(bool mounted) {
    if (mounted == mounted_) return;
    // Set before the events are raised, so a listener that asks isMounted() gets the new state.
    mounted_ = mounted;
    AnimalController* a = animal();
    if (!a) {
        log().write("Mountable on " + gameObject().path() + " has no AnimalController: nobody is told of the " +
                    (mounted ? "mount" : "dismount"));
        return;
    }
    // The mount's own listeners first, then the game: its managers rely on that order.
    AnimalEvents& events = world().module<AnimalEvents>();
    if (mounted) {
        onMounted.raise(*a);
        events.mounted.raise(*a);
    } else {
        onDismounted.raise(*a);
        events.dismounted.raise(*a);
    }
}

bool Mountable::canBeMounted() const {
    // rider_ is set as soon as a climb begins, while mounted_ is still false; testing both keeps a
    // second rider off meanwhile.
    if (!active || mounted_ || rider_ || !gameObject().activeInHierarchy()) return false;
    const AnimalController* a = animal();
    return a && !a->isDead();
}

AnimalController* Mountable::animal() const { return gameObject().getComponentInChildren<AnimalController>(true); }

void Mountable::setRider(Rider* rider) { rider_.reset(rider); }

Transform& Mountable::seat() const {
    if (GameObject* point = mountPoint.get()) return point->transform();
    return transform();
}

} // namespace wr
