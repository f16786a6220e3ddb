#pragma once

#include "engine/base/Signal.h"
#include "engine/core/WorldModule.h"

namespace wr {

class SnakeUpgradationHandler;
class SurvivalBar;
class World;

// What the survival bars tell the parts above them, which they cannot name: the game
// controller fails the game, the player's health grows, the animal's speed follows the
// run/walk toggle. Reached as world.module<SurvivalEvents>(); a receiver connects when it is
// enabled and holds the connection, so no notice reaches a receiver that is gone.
class SurvivalEvents final : public WorldModule {
public:
    explicit SurvivalEvents(World&) {}

    // Hunger or thirst went below zero: once per drain that runs out.
    OwnedSignal<SurvivalBar> needRanOut;
    // A hunger refill step adds this much to the player's health.
    OwnedSignal<SurvivalBar, float> healthRestored;
    // The run/walk toggle changed and stamina has answered it: true runs, false walks.
    OwnedSignal<SurvivalBar, bool> runWalkChanged;

    // An upgrade bought with coins asks the scene's store to take its cost; the store
    // takes it, shows the change and announces it. No listener: the scene has no store.
    OwnedSignal<SnakeUpgradationHandler, int> coinsSpent;
    // The balance is short of an upgrade's cost: the store shows its dialog.
    OwnedSignal<SnakeUpgradationHandler> notEnoughCoins;
};

} // namespace wr
