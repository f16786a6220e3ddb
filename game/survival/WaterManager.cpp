/*
 * Turns the tagged object's trigger contacts into show and hide calls on the thirst bar, with the
 * mode read once at start.
 */
#include "game/survival/WaterManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/state/SelectedMode.h"
#include "game/survival/ThirstManager.h"

namespace wr {

WR_DEFINE_COMPONENT(WaterManager)

void WaterManager::start() { isRoamingMode = selectedGameMode(prefs()) == GameMode::RoamingMode; }

void WaterManager::onTriggerEnter(Collider& other) {
    // Further entries while the flag is set are ignored, since showing the bar again would reset
    // its level in mid-drink.
    if (!other.gameObject().compareTag(comparingTag) || isBarVisible || !isRoamingMode) return;
    if (ThirstManager* thirst = ThirstManager::Instance.get()) thirst->showThirstBottomBar();
    isBarVisible = true;
}

void WaterManager::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag(comparingTag) || !isBarVisible || !isRoamingMode) return;
    if (ThirstManager* thirst = ThirstManager::Instance.get()) thirst->hideThirstBottomBar();
    isBarVisible = false;
}

} // namespace wr
