#include "game/gameplay/TriggerHandler.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace wr {

WR_DEFINE_COMPONENT(TriggerHandler)

void TriggerHandler::onTriggerEnter(Collider& other) {
    log().write("collider : " + other.gameObject().name);
    if (onceTriggered) return;
    onceTriggered = true;
    log().write("collided object entry name" + other.gameObject().name + ", game object name : " + gameObject().name);
    TriggerEnterEvent();
    if (other.gameObject().compareTag(playerComparingTag)) {
        // The riding help of the attack help joins here when the attack help is built.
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
