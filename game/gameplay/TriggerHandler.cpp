/*
 * Relays a trigger volume's entries and exits to its two events and logs them. An entry sets a
 * latch that holds back further entries, and an exit clears it whichever collider leaves.
 */
#include "game/gameplay/TriggerHandler.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/help/AttackHelpTriggerHandler.h"
#include "game/help/GamePlayAttackHelpManager.h"

namespace wr {

WR_DEFINE_COMPONENT(TriggerHandler)

void TriggerHandler::onTriggerEnter(Collider& other) {
    log().write("collider : " + other.gameObject().name);
    if (onceTriggered) return;
    // Set before the event is raised, so an entry that arrives while listeners run is already
    // ignored.
    onceTriggered = true;
    log().write("collided object entry name" + other.gameObject().name + ", game object name : " + gameObject().name);
    TriggerEnterEvent();
    // The event above goes out for any collider; the tag decides only the riding help and the last
    // log line.
    if (other.gameObject().compareTag(playerComparingTag)) {
        // The rider keeps its tag on the saddle: only the rider on foot is told to get on.
        if (isPlayerOnFoot(other, playerComparingTag))
            if (auto* help = GamePlayAttackHelpManager::Instance.get()) help->showRidingHelp();
        log().write("player is triggered without animal");
    }
}

void TriggerHandler::onTriggerExit(Collider& other) {
    onceTriggered = false;
    TriggerExitEvent();
    log().write("collided object exit name" + other.gameObject().name + ", game object name : " + gameObject().name);
    if (other.gameObject().compareTag(playerComparingTag)) log().write("player is exited without animal");
}

} // namespace wr
