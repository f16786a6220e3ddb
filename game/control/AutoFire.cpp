#include "game/control/AutoFire.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/visual/Camera.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/RiderCombat.h"

namespace wr {

namespace {
constexpr Color kOnTargetColor{1, 0, 0, 1};
} // namespace

WR_DEFINE_COMPONENT(AutoFire)

void AutoFire::awake() {
    if (GameObject* p = player.get()) _riderCombat.reset(p->getComponent<RiderCombat>());
}

// The scene builder may name the player after this component was made.
void AutoFire::start() {
    if (!_riderCombat)
        if (GameObject* p = player.get()) _riderCombat.reset(p->getComponent<RiderCombat>());
}

void AutoFire::fixedUpdate() {
    const Camera* camera = cam.get();
    if (!camera) return;
    const Transform& view = camera->transform();
    // Trigger volumes (zones, destinations) are not bodies and do not stop the aim.
    const auto hit = world().module<Physics>().raycast(view.position(), view.forward(), maxDist, agentLayer, false);
    const bool onEnemy = hit && hit->collider && hit->collider->gameObject().tag == kEnemyAnimalTag;
    if (!onEnemy) {
        showTarget(false);
        if (RiderCombat* combat = _riderCombat.get()) combat->attack1 = false;
        return;
    }
    RiderCombat* combat = _riderCombat.get();
    const WeaponAbility* ability = combat ? combat->activeAbility() : nullptr;
    if (!ability || !ability->canAim()) return; // a sword in hand: nothing changes
    showTarget(true);
    combat->attack1 = true;
}

void AutoFire::showTarget(bool onTarget) {
    onTarget_ = onTarget;
    if (Image* image = crossHairImage.get()) image->color = onTarget ? kOnTargetColor : Color::black();
    if (Animator* pulse = crossHair.get()) pulse->setEnabled(onTarget);
}

} // namespace wr
