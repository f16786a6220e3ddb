/*
 * Turns a watched rewarded video into an owned animal or weapon. SelectItem() remembers an item
 * number and opens the panel, a watch button sends a request to the ad manager, and the answer
 * comes back later through its rewardGranted signal. The reward's type then decides whether the
 * remembered number is looked up as an animal or as a weapon, and the matching ownership key is
 * saved as 1.
 */
#include "game/economy/VideoUnlockPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/economy/AnimalSelectionManager.h"
#include "game/economy/CurrentCash.h"
#include "game/services/AdmobManager.h"
#include "game/state/KeyPatterns.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SharedEnums.h"
#include "game/ui/GameUi.h"

#include <array>

namespace wr {

namespace {
using N = AnimalName;
// The position is the item number less one: Zebra at index 0 is item 1, Horse5 at index 14 is item
// 15. Reordering the table would make a button unlock a different animal.
constexpr std::array<AnimalName, 15> kAnimalItems{N::Zebra,   N::Tiger,   N::Spider,    N::Elephant, N::Cougar,
                                                  N::Lioness, N::Gorilla, N::Crocodile, N::Gazelle,  N::Hyena,
                                                  N::Giraffe, N::Horse2,  N::Horse3,    N::Horse4,   N::Horse5};

// Without an ad manager the request is dropped and nothing is unlocked.
void askForVideo(RewardType reward) {
    if (AdmobManager* ads = AdmobManager::Instance.get()) ads->MultiRewardedAdsOption1(reward);
}
} // namespace

SceneInstance<VideoUnlockPanel> VideoUnlockPanel::Instance;

WR_DEFINE_COMPONENT(VideoUnlockPanel, op("SelectItem", &VideoUnlockPanel::SelectItem),
                    op("CrossBtn", &VideoUnlockPanel::CrossBtn),
                    op("UnlockWithVideo", &VideoUnlockPanel::UnlockWithVideo),
                    op("UnlockWithVideoWeapon", &VideoUnlockPanel::UnlockWithVideoWeapon),
                    op("UnlockAnimal", &VideoUnlockPanel::UnlockAnimal),
                    op("UnlockWeapon", &VideoUnlockPanel::UnlockWeapon),
                    op("EnableWatchVideoPanel", &VideoUnlockPanel::EnableWatchVideoPanel),
                    op("DisableWatchVideoPanel", &VideoUnlockPanel::DisableWatchVideoPanel),
                    bindField("animalWatchVideoPanel", &VideoUnlockPanel::animalWatchVideoPanel))

std::optional<AnimalName> VideoUnlockPanel::animalForItem(int id) {
    // Checked before the subtraction, so 0, the value of itemId before a choice, and 16 both give
    // no animal instead of an index outside the table.
    if (id < 1 || id > static_cast<int>(kAnimalItems.size())) return std::nullopt;
    return kAnimalItems[static_cast<std::size_t>(id - 1)];
}

int VideoUnlockPanel::itemForAnimal(AnimalName animal) {
    for (std::size_t i = 0; i < kAnimalItems.size(); ++i)
        if (kAnimalItems[i] == animal) return static_cast<int>(i) + 1;
    // Item numbers start at 1, so 0 can mean "not in the table".
    return 0;
}

// Weapon numbers overlap the animals' numbers: 1 is the sniper here and Zebra in animalForItem().
const char* VideoUnlockPanel::weaponKeyForItem(int id) {
    switch (id) {
    case 1:
        return PrefsConstants::HAS_SNIPER;
    case 2:
        return PrefsConstants::HAS_BOW_ARROW;
    default:
        return nullptr;
    }
}

void VideoUnlockPanel::start() {
    Instance.publish(this);
    // Tried again here because the ad manager may not have been there in onEnable(). The
    // connected() check in listenForRewards() keeps a second call from adding a second listener.
    listenForRewards();
}

void VideoUnlockPanel::onEnable() { listenForRewards(); }

// Rewards granted while the panel component is disabled are not handled here; onEnable() connects
// again.
void VideoUnlockPanel::onDisable() { reward_.disconnect(); }

void VideoUnlockPanel::onDestroy() { Instance.withdraw(this); }

void VideoUnlockPanel::listenForRewards() {
    AdmobManager* ads = AdmobManager::Instance.get();
    if (!ads || reward_.connected()) return;
    // Other reward types pass without effect. The listener holds a plain `this`, so the connection
    // must not outlive the component.
    reward_ = ads->rewardGranted.connect([this](RewardType reward) {
        if (reward == RewardType::Animal) UnlockAnimal();
        if (reward == RewardType::Weapon) UnlockWeapon();
    });
}

void VideoUnlockPanel::SelectItem(int id) {
    itemId = id;
    EnableWatchVideoPanel();
}

void VideoUnlockPanel::CrossBtn() { DisableWatchVideoPanel(); }

void VideoUnlockPanel::EnableWatchVideoPanel() { setActiveIfSet(animalWatchVideoPanel, true); }

void VideoUnlockPanel::DisableWatchVideoPanel() { setActiveIfSet(animalWatchVideoPanel, false); }

void VideoUnlockPanel::UnlockWithVideo() { askForVideo(RewardType::Animal); }

void VideoUnlockPanel::UnlockWithVideoWeapon() { askForVideo(RewardType::Weapon); }

// The panel closes even when the number has no animal; in that case nothing is granted or saved.
void VideoUnlockPanel::UnlockAnimal() {
    DisableWatchVideoPanel();
    const std::optional<AnimalName> animal = animalForItem(itemId);
    if (!animal) return;
    if (AnimalSelectionManager* garage = AnimalSelectionManager_.get()) garage->grantSelectedAnimalUnlock();
    prefs().setInt(animalUnlockedKey(*animal), 1);
}

void VideoUnlockPanel::UnlockWeapon() {
    DisableWatchVideoPanel();
    const char* key = weaponKeyForItem(itemId);
    if (!key) return;
    // Items that are inactive or disabled are passed over, but the key below is saved either way,
    // so ownership does not depend on what is on screen.
    for (const Ref<Items_>& entry : weapon_items)
        if (Items_* item = entry.get(); item && item->isActiveAndEnabled()) item->grantUnlock();
    prefs().setInt(key, 1);
    // Writes the prefs out at once instead of leaving the unlock to a later save.
    prefs().flush();
}

} // namespace wr
