/*
 * Turns kills into saved roaming experience and carries the player through each level-up. An award
 * goes through changeXp, which holds the total to currentTarget, redraws the bar and saves the
 * points. A full bar starts a chain: dialogLater, showLevelUpgradationDialog, the OK button,
 * newTargetLater and setNewXpTarget. The points are kept in the prefs store alone, while the level
 * is also held in currentRoamingLevel, so start loads it before drawing.
 */
#include "game/roaming/RoamingXpManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdmobManager.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"
#include "game/ui/motion/AnimateText.h"

#include <algorithm>

namespace wr {

SceneInstance<RoamingXpManager> RoamingXpManager::Instance;

WR_DEFINE_COMPONENT(RoamingXpManager, op("showLevelUpgradationDialog", &RoamingXpManager::showLevelUpgradationDialog),
                    op("levelUpgradationOkButton", &RoamingXpManager::levelUpgradationOkButton))

void RoamingXpManager::awake() { Instance.publish(this); }

void RoamingXpManager::onDestroy() { Instance.withdraw(this); }

// The level is read first because changeXp measures the points against its target. Adding 0 draws
// the saved points, and if they were saved at the target it starts the level-up dialog again.
void RoamingXpManager::start() {
    currentRoamingLevel = prefs().getInt(PrefsConstants::CURRENT_ROAMING_LEVEL, 1);
    levelUpAchievementSound.reset(gameObject().getComponent<AudioSource>());
    showLevel();
    changeXp(0);
}

int RoamingXpManager::currentTarget() const {
    // With an empty list the upper bound below would be -1, under the lower bound, which
    // std::clamp does not allow.
    if (roamingLevelInfo.empty()) return 1;
    // Levels count from 1 and the list from 0: with 5 targets, level 7 gives index 6, held to 4.
    const int index = std::clamp(currentRoamingLevel - 1, 0, static_cast<int>(roamingLevelInfo.size()) - 1);
    // A target below 1 would divide the bar by zero and level up on nothing.
    return std::max(roamingLevelInfo[static_cast<std::size_t>(index)].maximumXpLevel, 1);
}

void RoamingXpManager::showLevel() {
    if (Text* text = currentPlayerLevelText.get()) text->text = std::to_string(currentRoamingLevel);
}

void RoamingXpManager::changeXp(int newXp) {
    const int target = currentTarget();
    int points = prefs().getInt(PrefsConstants::CURRENT_XP, 0) + newXp;
    if (points >= target) {
        // Points beyond the target are dropped: 90 saved plus 25 against a target of 100 is stored
        // as 100, a full bar.
        points = target;
        startRoutine(dialogLater());
    }
    points = std::max(points, 0);
    if (Image* bar = xpBar.get()) {
        Transform& t = bar->gameObject().transform();
        t.setLocalScale({static_cast<float>(points) / static_cast<float>(target), t.localScale().y, t.localScale().z});
    }
    if (Text* text = xpCountText.get()) text->text = std::to_string(points) + " / " + std::to_string(target);
    prefs().setInt(PrefsConstants::CURRENT_XP, points);
}

void RoamingXpManager::changeXp(AnimalNature animalNature) {
    auto stats = std::find_if(xpStats.begin(), xpStats.end(),
                              [animalNature](const XpStats& s) { return s.animalNature == animalNature; });
    // A nature without an entry in xpStats awards 0, and the flash still shows "+ 0".
    const int award = stats == xpStats.end() ? 0 : stats->killingXp;
    changeXp(award);
    if (AnimateText* flash = xpFlashAnimatedText.get()) {
        if (Text* text = flash->gameObject().getComponent<Text>()) text->text = "+ " + std::to_string(award);
        flash->gameObject().setActive(true);
    }
}

Routine RoamingXpManager::dialogLater() {
    co_await WaitSeconds{kDialogDelay};
    showLevelUpgradationDialog();
}

void RoamingXpManager::showLevelUpgradationDialog() {
    setActiveIfSet(levelUpgradedDialog, true);
    if (AudioSource* sound = levelUpAchievementSound.get()) sound->play();
    setActiveIfSet(levelUpgraded_OkButton, false);
    log().write("completed-quest-level");
    if (auto* ads = AdmobManager::Instance.get()) ads->ShowAdmobInterstitial();
    startRoutine(delay());
}

Routine RoamingXpManager::delay() {
    co_await WaitSeconds{kOkButtonDelay};
    setActiveIfSet(levelUpgraded_OkButton, true);
}

void RoamingXpManager::levelUpgradationOkButton() {
    startRoutine(newTargetLater());
    setActiveIfSet(levelUpgradedDialog, false);
}

Routine RoamingXpManager::newTargetLater() {
    co_await WaitSeconds{newTargetXpDelay};
    setNewXpTarget();
}

void RoamingXpManager::setNewXpTarget() {
    ++currentRoamingLevel;
    prefs().setInt(PrefsConstants::CURRENT_ROAMING_LEVEL, currentRoamingLevel);
    // Zero has to be stored before changeXp reads the points back, or the old total would count
    // towards the new level's target.
    prefs().setInt(PrefsConstants::CURRENT_XP, 0);
    showLevel();
    changeXp(0);
}

} // namespace wr
