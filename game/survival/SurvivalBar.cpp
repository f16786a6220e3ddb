/*
 * Holds the level, the maximum and the single routine handle that the survival bars work on.
 * startBar loads rates and capacity, then the drain and refill routines step the level in real
 * time and redraw it. Running out, healing and run/walk changes leave through the SurvivalEvents
 * module, so the bars need no knowledge of who listens.
 */
#include "game/survival/SurvivalBar.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/survival/SurvivalEvents.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace wr {

void SurvivalBar::OnGameHalted() {
    // Read before the stop, since afterwards the routine would no longer count as running.
    ranWhenHalted_ = isRoutineRunning();
    stopAllRoutines();
}

void SurvivalBar::OnGameResumed() {
    // Stopping first keeps a resume without a halt before it from leaving two routines at work on
    // one level.
    stopAllRoutines();
    routine_ = startRoutine(drainRoutine());
}

void SurvivalBar::updatePurchasedBarValues(int incrementedValue, int totalValue) {
    maximum_ = static_cast<float>(totalValue);
    // Uses the new maximum set above. A level of 40 out of 100, raised by 20 with a total of 120,
    // becomes 60 out of 120. The inner max keeps the clamp's bounds in order if the total is
    // negative.
    level_ = std::clamp(level_ + static_cast<float>(incrementedValue), 0.0f, std::max(maximum_, 0.0f));
    redraw();
}

bool SurvivalBar::isRoutineRunning() const { return world().routines().isRunning(routine_); }

void SurvivalBar::startBar(BarUpgradeProperties SnakeUpgradationProperties::*record, const char* capacityKey) {
    if (!barProperties) barProperties = world().module<SurvivalSettings>().properties();
    // The rates are copied out below, so later changes to the shared record do not reach a bar
    // that has already started.
    const BarUpgradeProperties& rates = (*barProperties).*record;
    decrementDelay = rates.decrementDelay;
    decrementFactor_ = rates.DecrementFactor;
    incrementDelay = rates.IncrementDelay;
    incrementFactor_ = rates.IncrementFactor;
    const int capacity = prefs().getInt(capacityKey, 100);
    level_ = maximum_ = static_cast<float>(capacity);
    // Only the number: the bar is authored full.
    if (Text* text = countText_.get()) text->setText(std::to_string(capacity));
}

void SurvivalBar::redraw() const {
    if (Text* text = countText_.get()) text->setText(std::to_string(static_cast<long long>(std::trunc(level_))));
    if (RectTransform* bar = innerBar_.get()) {
        // A capacity of 0 (a damaged store) draws empty rather than dividing by zero.
        const float fill = maximum_ > 0 ? level_ / maximum_ : 0.0f;
        bar->transform().setLocalScale({fill, 1, 1});
    }
}

void SurvivalBar::fillUp() {
    level_ = maximum_;
    redraw();
}

void SurvivalBar::replaceRoutine(Routine routine) {
    // Must come before the handle is overwritten, or the old routine could no longer be stopped
    // through it.
    stopRoutine(routine_);
    routine_ = startRoutine(std::move(routine));
}

Routine SurvivalBar::drainNeed(const char* ranOutLine) {
    for (;;) {
        // Real time, so the bar keeps draining while the pause screen slows the game.
        co_await WaitRealSeconds{decrementDelay};
        level_ -= decrementFactor_;
        if (level_ < 0) {
            level_ = 0;
            if (ranOutLine) log().write(ranOutLine);
            announceRanOut();
            co_return;
        }
        redraw();
    }
}

// Has no end of its own: it goes on stepping at the maximum until it is stopped from outside.
Routine SurvivalBar::refillNeed(float healthPerStep) {
    for (;;) {
        co_await WaitRealSeconds{incrementDelay};
        level_ += incrementFactor_;
        // Every step heals, also at the maximum.
        if (healthPerStep != 0) announceHealth(healthPerStep);
        if (level_ > maximum_) level_ = maximum_;
        redraw();
    }
}

void SurvivalBar::announceRanOut() { world().module<SurvivalEvents>().needRanOut.raise(); }

void SurvivalBar::announceHealth(float amount) { world().module<SurvivalEvents>().healthRestored.raise(amount); }

void SurvivalBar::announceRunWalk(bool run) { world().module<SurvivalEvents>().runWalkChanged.raise(run); }

} // namespace wr
