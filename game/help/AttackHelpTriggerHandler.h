#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace wr {

class Collider;
class World;

// A volume round a target animal: the player coming in is coached in the attack (or told
// to get on the riding animal when on foot), the player getting away is told to chase.
// Only the player's bodies count, and only the first of them in: the rider and the ridden
// animal arrive together, and the first one's leaving is the player's leaving. Leaving one
// volume for another target's is no getting away.
class AttackHelpTriggerHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    std::string playerComparingTag = "Player";
    // The animal the player rides or plays.
    std::string animalComparingTag = "PlayerAnimal";

    bool isOnceTriggered() const { return onceTriggered; }

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void onEnable() override;
    void onDisable() override;
    bool isPlayerBody(const Collider& body) const;
    bool targetIsDead() const;

    bool onceTriggered = false;
    Ref<Collider> occupant_;
};

// The rider on foot: a body with that tag that is not on a mount (it keeps its tag and its
// collider while riding).
bool isPlayerOnFoot(const Collider& body, std::string_view playerTag);

// Puts a volume of `size` metres, centred on the animal's feet and half its height above
// them, round a target animal; it moves with the animal.
GameObject& addAttackHelpVolume(World& world, GameObject& animal, Vec3 size);

// The volumes touch the player's layer only: the herds, the scenery and the other volumes
// they overlap are nobody to coach, and with hundreds of animals their touches would cost
// most of a frame. Once per scene, before the volumes move.
void keepAttackHelpToThePlayer(World& world);

} // namespace wr
