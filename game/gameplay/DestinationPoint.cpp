/*
 * Reports the first matching body to enter the trigger, then disarms itself, even when there is no
 * manager to tell.
 */
#include "game/gameplay/DestinationPoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/DestinationPointManager.h"
#include "kit/animal/AnimalController.h"

namespace wr {

WR_DEFINE_COMPONENT(DestinationPoint)

void DestinationPoint::onTriggerEnter(Collider& other) {
    if (!flag || !other.gameObject().compareTag(comparingTag)) return;
    // The collider may sit on a child of the animal, hence the search upwards; the manager accepts
    // a null result.
    if (auto* manager = DestinationPointManager::Instance.get())
        manager->destinationReached(other.gameObject().getComponentInParent<AnimalController>());
    flag = false;
    gameObject().setActive(false);
}

} // namespace wr
