#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/survival/SnakeUpgradationProperties.h"

#include <memory>

namespace wr {

class RectTransform;
class Text;

// What the hunger, thirst and stamina bars share: a level under a maximum (the capacity
// bought with upgrades), drawn as a truncated count and a bar scaled by the fill; at most
// one drain-or-refill routine at a time; halting and resuming with play; and the upgrade
// entry. Each bar names these fields its own way and adds its own routines.
class SurvivalBar : public Component {
public:
    // The shared settings; this bar copies its rates from its own record when it starts.
    std::shared_ptr<SnakeUpgradationProperties> barProperties;
    float decrementDelay = 1; // seconds of real time between two drain steps
    float incrementDelay = 1; // seconds of real time between two refill steps

    // Stops every routine of this bar, refill stoppers included.
    void OnGameHalted();
    // Whether a drain or refill ran when play was last halted.
    bool ranWhenHalted() const { return ranWhenHalted_; }
    // Stops every routine of this bar and starts draining, in every mode.
    void OnGameResumed();
    // A bar upgrade: the maximum becomes `totalValue` and the level rises by
    // `incrementedValue`, held within 0 and the new maximum.
    void updatePurchasedBarValues(int incrementedValue, int totalValue);

    float level() const { return level_; }
    float maximum() const { return maximum_; }
    bool isRoutineRunning() const;

protected:
    SurvivalBar() = default;

    // Scene start: copy the bar's rates, read its capacity (default 100) and start full.
    void startBar(BarUpgradeProperties SnakeUpgradationProperties::*record, const char* capacityKey);
    // The count shows the level truncated toward zero; the bar's width is level / maximum.
    void redraw() const;
    void fillUp();
    // Stops the stored routine and stores `routine`, started, in its place.
    void replaceRoutine(Routine routine);
    virtual Routine drainRoutine() = 0;

    // Hunger's and thirst's drain: the game fails with the first step below zero, which is
    // not drawn.
    Routine drainNeed(const char* ranOutLine);
    // A refill step every incrementDelay, held at the maximum; hunger also heals.
    Routine refillNeed(float healthPerStep);

    void announceRanOut();
    void announceHealth(float amount);
    void announceRunWalk(bool run);

    Ref<RectTransform> innerBar_;
    Ref<Text> countText_;
    float decrementFactor_ = 1;
    float incrementFactor_ = 1;
    float level_ = 100;
    float maximum_ = 100;
    RoutineHandle routine_;

private:
    bool ranWhenHalted_ = false;
};

} // namespace wr
