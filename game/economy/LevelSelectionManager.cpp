/*
 * Runs the level screen from saved counts: starting up collects the level entries, stores how many
 * there are and paints their locks. Choosing a level saves it, shows the loading image and, after
 * a short wait, picks the next scene from the entry's LevelAnimal record. Watching a video only
 * requests an ad; the unlock itself happens when the ad service raises its reward event, which
 * this component listens to from start until it is disabled. Both unlocking and starting end by
 * repainting the locks from the saved count.
 */
#include "game/economy/LevelSelectionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/audio_text/SoundRecords.h"
#include "game/audio_text/SoundsManager.h"
#include "game/services/AdmobManager.h"
#include "game/state/LevelAnimal.h"
#include "game/state/LevelSelectionPrefs.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"

namespace wr {

namespace {
using P = PrefsConstants;
constexpr int kDefaultUnlocked = 1;
constexpr int kDefaultTotal = 10;

} // namespace

SceneInstance<LevelSelectionManager> LevelSelectionManager::Instance;

WR_DEFINE_COMPONENT(LevelSelectionManager, op("selectLevel", &LevelSelectionManager::selectLevel),
                    op("WatchVideo", &LevelSelectionManager::WatchVideo),
                    op("WatchVideoUnlockNextLevel", &LevelSelectionManager::WatchVideoUnlockNextLevel),
                    op("CrossBtn", &LevelSelectionManager::CrossBtn),
                    op("UnlockNextLevel", &LevelSelectionManager::UnlockNextLevel),
                    op("backToMainMenu", &LevelSelectionManager::backToMainMenu),
                    op("backToModeSelection", &LevelSelectionManager::backToModeSelection))

int LevelSelectionManager::CurrentLevel(const PrefsStore& prefs) { return LevelSelectionPrefs::CurrentLevel(prefs); }

// Forwards to LevelSelectionPrefs, as the getter does, so both go through the same place.
void LevelSelectionManager::setCurrentLevel(PrefsStore& prefs, int level) {
    LevelSelectionPrefs::setCurrentLevel(prefs, level);
}

void LevelSelectionManager::awake() { Instance.publish(this); }

void LevelSelectionManager::onDestroy() { Instance.withdraw(this); }

void LevelSelectionManager::onDisable() { reward_.disconnect(); }

void LevelSelectionManager::listenForRewards() {
    AdmobManager* ads = AdmobManager::Instance.get();
    // Without an ad service there is nothing to listen to. The connected check keeps a second call
    // from unlocking two levels for one reward.
    if (!ads || reward_.connected()) return;
    reward_ = ads->rewardGranted.connect([this](RewardType reward) {
        // The same event also announces other rewards, such as the cash the store listens for, so
        // the type has to be checked.
        if (reward == RewardType::Level) UnlockNextLevel();
    });
}

void LevelSelectionManager::start() {
    // Compared with the count stored before this start: on a first start that is the default.
    const int storedTotal = prefs().getInt(P::TOTAL_LEVELS, kDefaultTotal);
    // With the default total of 10, the button goes once the current level is index 9, the last
    // one.
    if (CurrentLevel(prefs()) >= storedTotal - 1) setWatchVideoButton(false);

    LevelsArray.clear();
    std::size_t children = 0;
    if (GameObject* parent = levelParent.get()) {
        children = parent->childCount();
        for (std::size_t i = 0; i < children; ++i)
            if (GameObject* entry = parent->child(i); entry->activeSelf()) LevelsArray.emplace_back(entry);
        // Only active children were added, so the list is filled up with empty refs to one slot
        // per child: 10 children with 2 inactive give 8 entries and 2 empty slots. Code reading
        // the list has to expect null.
        LevelsArray.resize(children);
    }
    // Counts inactive children too, and stores 0 when levelParent is not set. UnlockNextLevel uses
    // this value as its upper limit.
    prefs().setInt(P::TOTAL_LEVELS, static_cast<int>(children));
    refreshLocks();
    listenForRewards();
}

void LevelSelectionManager::refreshLocks() {
    const int count = prefs().getInt(P::UNLOCKED_LEVELS_COUNT, kDefaultUnlocked);
    for (std::size_t k = 0; k < LevelsArray.size(); ++k) {
        GameObject* entry = LevelsArray[k].get();
        if (!entry) continue;
        // The count is compared with a zero-based index: a count of 3 leaves 0, 1 and 2 open and
        // locks 3 onwards.
        const bool locked = static_cast<int>(k) >= count;
        if (entry->childCount() > 1) entry->child(1)->setActive(locked);
        if (entry->childCount() > 0)
            if (auto* button = entry->child(0)->getComponent<Button>()) button->interactable = !locked;
    }
}

void LevelSelectionManager::selectLevel(int index) {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playSound(BasicSoundType::ButtonSound, true);
    selectedLevel = index;
    prefs().setInt(P::SELECTED_LEVEL, index);
    setActiveIfSet(loadingImage, true);
    startRoutine(continueAfterChoice());
}

// The chosen level is read after the wait rather than passed in, so a change to selectedLevel
// during those 0.3 seconds decides the route. An index out of range, an empty slot or an entry
// without a record counts as no horse and leads to the weapon screen.
Routine LevelSelectionManager::continueAfterChoice() {
    co_await WaitSeconds{kContinueDelay};
    const LevelAnimal* record = nullptr;
    if (selectedLevel >= 0 && static_cast<std::size_t>(selectedLevel) < LevelsArray.size())
        if (GameObject* entry = LevelsArray[static_cast<std::size_t>(selectedLevel)].get())
            record = entry->getComponent<LevelAnimal>();
    const bool horse = record && record->animalInCurrentLevel == LevelAnimal::AnimalInCurrentLevel::Horse;
    prefs().setInt(P::IS_HORSE_IN_LEVEL_MODE, horse ? 1 : 0);
    startRoutine(loadNext(horse ? P::ANIMAL_SELECTION_SCENE_NAME : P::WEAPON_SELECTION_SCENE_NAME));
}

Routine LevelSelectionManager::loadNext(const char* scene) {
    co_await WaitSeconds{0};
    world().loadScene(scene);
}

void LevelSelectionManager::WatchVideo() { setActiveIfSet(watchVideoPanel, true); }

void LevelSelectionManager::CrossBtn() { setActiveIfSet(watchVideoPanel, false); }

// Nothing is unlocked here; that waits for the Level reward to arrive through the connection made
// in listenForRewards.
void LevelSelectionManager::WatchVideoUnlockNextLevel() {
    if (AdmobManager* ads = AdmobManager::Instance.get()) ads->MultiRewardedAdsOption1(RewardType::Level);
}

void LevelSelectionManager::UnlockNextLevel() {
    setActiveIfSet(watchVideoPanel, false);
    // Replaces the player's last choice with the current level, which the test below then works
    // from.
    selectedLevel = CurrentLevel(prefs());
    const int unlocked = prefs().getInt(P::UNLOCKED_LEVELS_COUNT, kDefaultUnlocked);
    const int total = prefs().getInt(P::TOTAL_LEVELS, kDefaultTotal);
    // Moves on only while the two saved values agree and a further level exists. With 3 unlocked,
    // current level 2 and a total of 10, it stores 4 and 3. At current level 9 nothing is stored.
    if (unlocked == selectedLevel + 1 && selectedLevel < total - 1) {
        prefs().setInt(P::UNLOCKED_LEVELS_COUNT, unlocked + 1);
        setCurrentLevel(prefs(), CurrentLevel(prefs()) + 1);
    }
    // Reads the current level again, since it may just have moved up to the last one.
    if (CurrentLevel(prefs()) >= total - 1) setWatchVideoButton(false);
    refreshLocks();
}

void LevelSelectionManager::setWatchVideoButton(bool shown) { setActiveIfSet(watchVideoBtn, shown); }

void LevelSelectionManager::backToMainMenu() {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
    setActiveIfSet(loadingImage, true);
    world().loadScene(P::MAIN_MENU_SCENE_NAME);
}

void LevelSelectionManager::backToModeSelection() {
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
    setActiveIfSet(loadingImage, true);
    world().loadScene(P::MODE_SELECTION_SCENE_NAME);
}

} // namespace wr
