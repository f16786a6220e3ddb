#pragma once

#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"
#include "kit/animal/AnimalKinds.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wr {

class AnimalSelectionManager;
class Items_;

// Unlocks a locked animal (in the garage) or the sniper or the bow (on the weapon screen)
// for a watched rewarded video: a locked item's button chooses its number and opens the
// panel, the panel's watch button asks for the video, and the reward unlocks the item.
class VideoUnlockPanel final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<VideoUnlockPanel> Instance;

    Ref<AnimalSelectionManager> AnimalSelectionManager_;
    std::vector<Ref<Items_>> weapon_items;
    Ref<GameObject> animalWatchVideoPanel;
    std::int32_t itemId = 0;

    // The animal of an item number (1 Zebra ... 15 Horse5); none outside the table.
    static std::optional<AnimalName> animalForItem(int id);
    // The other way round; 0 for an animal without a number.
    static int itemForAnimal(AnimalName animal);
    // The ownership key of a weapon item number (1 the sniper, 2 the bow); null outside it.
    static const char* weaponKeyForItem(int id);

    void SelectItem(int id);
    void CrossBtn();
    void UnlockWithVideo();
    void UnlockWithVideoWeapon();
    void UnlockAnimal();
    void UnlockWeapon();
    void EnableWatchVideoPanel();
    void DisableWatchVideoPanel();

private:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void listenForRewards();

    Connection reward_;
};

} // namespace wr
