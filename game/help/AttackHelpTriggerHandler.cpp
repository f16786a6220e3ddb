#include "game/help/AttackHelpTriggerHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/help/GamePlayAttackHelpManager.h"
#include "game/state/ObjectLayers.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/Rider.h"

#include <algorithm>
#include <vector>

namespace wr {

WR_DEFINE_COMPONENT(AttackHelpTriggerHandler)

// The volumes the player is in now. A leaving asks whether the player is still at another
// target; searching the scene for every volume there made each leaving cost as much as a
// whole frame with hundreds of targets about.
class OccupiedAttackHelpVolumes final : public WorldModule {
public:
    explicit OccupiedAttackHelpVolumes(World&) {}

    void join(AttackHelpTriggerHandler& handler) {
        if (std::find(volumes_.begin(), volumes_.end(), &handler) == volumes_.end()) volumes_.emplace_back(&handler);
    }
    void leave(AttackHelpTriggerHandler& handler) {
        std::erase_if(volumes_, [&](const Ref<AttackHelpTriggerHandler>& v) { return !v || v.get() == &handler; });
    }
    template <typename Visit>
    bool any(Visit&& test) const {
        return std::any_of(volumes_.begin(), volumes_.end(), [&](const Ref<AttackHelpTriggerHandler>& v) {
            const AttackHelpTriggerHandler* handler = v.get();
            return handler && test(*handler);
        });
    }

private:
    std::vector<Ref<AttackHelpTriggerHandler>> volumes_;
};

bool isPlayerOnFoot(const Collider& body, std::string_view playerTag) {
    const GameObject& object = body.gameObject();
    if (!object.compareTag(playerTag)) return false;
    const auto* rider = object.getComponent<Rider>();
    return !rider || !rider->isMounted();
}

bool AttackHelpTriggerHandler::isPlayerBody(const Collider& body) const {
    const GameObject& object = body.gameObject();
    return object.compareTag(playerComparingTag) || object.compareTag(animalComparingTag);
}

bool AttackHelpTriggerHandler::targetIsDead() const {
    const auto* target = gameObject().getComponentInParent<AnimalController>();
    return target && target->isDead();
}

void AttackHelpTriggerHandler::onTriggerEnter(Collider& other) {
    // The ground, the scenery and the other animals touch the volume too: coaching the
    // player for them would be coaching nobody.
    if (!isPlayerBody(other) || targetIsDead()) return;
    auto* help = GamePlayAttackHelpManager::Instance.get();
    if (!help) return;
    // A first body switched off inside the volume never reports leaving; the next one in
    // takes its place.
    if (onceTriggered && occupant_.get() && occupant_->isActiveAndEnabled()) return;
    onceTriggered = true;
    occupant_.reset(&other);
    world().module<OccupiedAttackHelpVolumes>().join(*this);
    if (isPlayerOnFoot(other, playerComparingTag)) {
        help->showRidingHelp();
    } else {
        help->setHelpTrigger(true);
        help->showAttackHelp();
    }
}

// A volume switched off or put away is no target the player is at; switched on again
// with the player still counted in, it is one again.
void AttackHelpTriggerHandler::onEnable() {
    if (onceTriggered) world().module<OccupiedAttackHelpVolumes>().join(*this);
}

void AttackHelpTriggerHandler::onDisable() {
    if (auto* occupied = world().findModule<OccupiedAttackHelpVolumes>()) occupied->leave(*this);
}

void AttackHelpTriggerHandler::onTriggerExit(Collider& other) {
    if (!onceTriggered || occupant_.get() != &other) return;
    onceTriggered = false;
    occupant_.reset();
    auto& occupied = world().module<OccupiedAttackHelpVolumes>();
    occupied.leave(*this);
    auto* help = GamePlayAttackHelpManager::Instance.get();
    if (!help) return;
    // Targets go in herds: out of one's volume and still in another's, the player is still
    // hunting, and no target got away.
    if (occupied.any([](const AttackHelpTriggerHandler& at) { return !at.targetIsDead(); })) return;
    help->setHelpTrigger(false);
    // Nothing is left to chase once the target is down.
    if (!targetIsDead()) help->showChaseHelp();
}

GameObject& addAttackHelpVolume(World& world, GameObject& animal, Vec3 size) {
    GameObject& volume = world.createObject("AttackHelpVolume", &animal);
    volume.layer = kAttackHelpLayer;
    volume.transform().setLocalPosition({0, size.y * 0.5f, 0});
    auto& box = volume.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize(size);
    volume.addComponent<AttackHelpTriggerHandler>();
    return volume;
}

void keepAttackHelpToThePlayer(World& world) {
    auto& physics = world.module<Physics>();
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kPlayerLayer) physics.ignoreLayerCollision(kAttackHelpLayer, layer);
}

} // namespace wr
