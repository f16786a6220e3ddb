#pragma once

#include "engine/core/Object.h"
#include "engine/visual/Sprite.h"
#include "game/state/SharedEnums.h"

#include <memory>
#include <vector>

namespace wr {

class GameObject;

// One weapon the player can carry, as the scene author fills it.
struct SingleWeaponManager {
    Ref<GameObject> weaponObject; // active only while the weapon is owned
    WeaponType weaponType = WeaponType::None;
    std::shared_ptr<const Sprite> weaponShootIcon;
    std::vector<Ref<GameObject>> objectsToEnableWhenSelected;
    std::vector<Ref<GameObject>> objectsToDisableWhenSelected;
};

} // namespace wr
