/*
 * Turns the start, completion or failure of a level into a progression event for StandInAnalytics.
 * The three Track methods differ only in the status they send; the mode and level are read from
 * prefs at that moment, so both must be saved before a Track method is called. The object reaches
 * the run through ensureIn, publishes itself in awake, and start sets off a routine that
 * initialises the analytics module after kInitialiseDelay seconds.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/state/PrefsConstants.h"
#include "kit/analytics/StandInAnalytics.h"

namespace wr {

namespace {
using Status = StandInAnalytics::ProgressionStatus;
}

SceneInstance<AnalyticsManager> AnalyticsManager::Instance;

WR_DEFINE_COMPONENT(AnalyticsManager, op("TrackAnalytics", &AnalyticsManager::TrackAnalytics),
                    op("TrackAnalytics_LevelCompletes", &AnalyticsManager::TrackAnalytics_LevelCompletes),
                    op("TrackAnalytics_LevelFails", &AnalyticsManager::TrackAnalytics_LevelFails),
                    op("progression01", &AnalyticsManager::progression01),
                    op("progression02", &AnalyticsManager::progression02))

void AnalyticsManager::ensureIn(World& world) {
    if (!Instance.get()) world.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
}

void AnalyticsManager::awake() {
    // The first published manager keeps the slot; a later copy does not replace it.
    if (!Instance.get()) Instance.publish(this);
    world().dontDestroyOnLoad(gameObject());
}

void AnalyticsManager::onDestroy() { Instance.withdraw(this); }

void AnalyticsManager::start() { startRoutine(initialiseLater()); }

Routine AnalyticsManager::initialiseLater() {
    co_await WaitSeconds{kInitialiseDelay};
    world().module<StandInAnalytics>().initialise();
}

std::string AnalyticsManager::progression01() const {
    // No separator is added: a saved mode "X" gives "Game ModeX", and with nothing saved the text
    // is just "Game Mode".
    return "Game Mode" + prefs().getString(PrefsConstants::CURRENT_GAME_MODE, "");
}

std::string AnalyticsManager::progression02() const {
    // The saved level counts from 0, so 4 is reported as "LevelNo5" and a missing entry as
    // "LevelNo1".
    return "LevelNo" + std::to_string(prefs().getInt(PrefsConstants::SELECTED_LEVEL, 0) + 1);
}

void AnalyticsManager::TrackAnalytics() {
    world().module<StandInAnalytics>().addProgressionEvent(Status::Start, progression01(), progression02());
}

void AnalyticsManager::TrackAnalytics_LevelCompletes() {
    world().module<StandInAnalytics>().addProgressionEvent(Status::Complete, progression01(), progression02());
}

void AnalyticsManager::TrackAnalytics_LevelFails() {
    world().module<StandInAnalytics>().addProgressionEvent(Status::Fail, progression01(), progression02());
}

} // namespace wr
