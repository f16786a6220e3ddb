#pragma once

#include "game/state/SharedEnums.h"

#include <functional>
#include <string>

namespace wr {

class GameObject;

// The game controller's calls into the managers that other parts of the gameplay scene
// own: objectives and quests, destinations, the level timer, the rider's health, the
// survival bars, roaming waves, the call-animal button, localisation, ads and analytics.
//
// Why hooks and not the managers' scene instances: most of those managers do not exist yet,
// and several live in folders below this one, so the controller cannot name them without
// being edited each time one lands. Each hook stands for one call the controller makes, named after
// it. The gameplay scene builder fills a hook with a call through that manager's scene
// instance (`[] { if (auto* t = Timer::Instance.get()) t->pauseTimer(); }`), so a hook also
// skips when the instance is missing. An unset hook is a missing manager: the call is
// skipped, or answers the value noted beside it. The controller keeps every decision and
// writes every key itself; a hook only carries out the call.
struct GameplayServices {
    // Objectives: shows the objective panel (and holds the timer until OK).
    std::function<void(const std::string& words)> showObjectiveScreen;
    std::function<void(const std::string& words)> setGamePlayHelpText;
    // Quests: builds (true) or refreshes (false) the kill-progress panel.
    std::function<void(bool isCallFromStart)> setQuestInCanvas;
    // Destinations. Unset: every destination record of the level has its covered flag set.
    std::function<bool()> isAllDestinationPointsCovered;
    // The level timer.
    std::function<void(float minutes)> startTimer;
    std::function<void()> pauseTimer;
    std::function<void()> resumeTimer; // sets the timer running again
    std::function<void()> disableTimerText;
    std::function<void()> switchOffTimer; // the timer's own scene object
    // The rider's health, capped at its total.
    std::function<void(float amount)> increasePlayerHealth;
    // The survival bars, refilled.
    std::function<void()> resetHunger;
    std::function<void()> resetThirst;
    std::function<void()> resetStamina;
    // Roaming waves: books a kill, then starts the next wave when the quest is met.
    std::function<void(GameObject& diedAnimalObj)> opponentAnimalDied;
    std::function<void()> generateNewQuestIfNeeded;
    // The call-animal button, wired to the player's animal (null when there is none).
    std::function<void(GameObject* animal)> setAnimalCallListener;
    // Localisation. Unset: the key itself is the text.
    std::function<std::string(const std::string& key)> getLocalizedValue;
    // Ads: a rewarded video that later grants the reward.
    std::function<void(RewardType rewardType)> multiRewardedAdsOption1;
    // Analytics: the start of a game.
    std::function<void()> trackAnalytics;
};

} // namespace wr
