#pragma once

#include "engine/core/WorldModule.h"

#include <memory>
#include <string_view>
#include <vector>

namespace wr {

class Log;
class PrefsStore;
class Resources;
class World;

// The rates and limits of one survival bar. The defaults are those of a new record; the
// shipped values come from the settings file.
struct BarUpgradeProperties {
    float DecrementFactor = 1;       // removed per drain step
    float decrementDelay = 1;        // seconds between drain steps
    float IncrementFactor = 1;       // added per refill step; raised by stamina and thirst upgrades
    float IncrementDelay = 1;        // seconds between refill steps
    float UpgradeFactor = 0.2f;      // added to IncrementFactor by each stamina or thirst upgrade
    int maximumAllowedUpgrades = 10; // the count at which the bar is fully upgraded; also its segments
};

// Entry i of the table is the upgrade that takes a bar's count from i to i + 1.
struct UpgradationCostAndResult {
    int costOfEachUpgrade = 100;       // coins
    int resultedUpgradationValue = 20; // capacity gained
};

// The settings the three bars and their upgrades share: one instance per program run,
// which the upgrades change in place and the bar managers copy when their scene starts.
struct SnakeUpgradationProperties {
    BarUpgradeProperties staminaProperties;
    BarUpgradeProperties hungerProperties;
    BarUpgradeProperties thirstProperties;
    std::vector<UpgradationCostAndResult> upgradationCostAndResult;

    // The entry for the upgrade from `count`; a new record's values past the table's end
    // (the file is checked when read, so that is only a test's short table).
    UpgradationCostAndResult entry(int count) const;

    // The settings file's values; a missing file or field keeps the defaults, logged.
    static SnakeUpgradationProperties read(const Resources& resources, Log& log);
    // Raises the stamina and thirst refill factors by their upgrade factor once for every
    // upgrade saved, so bought upgrades keep their faster refill after a restart.
    void applySavedUpgrades(const PrefsStore& prefs);
};

// The loaded settings, read once per world from content, with the saved upgrades applied.
class SurvivalSettings final : public WorldModule {
public:
    static constexpr std::string_view kResourceName = "survival/bar_settings";

    explicit SurvivalSettings(World& world);

    const std::shared_ptr<SnakeUpgradationProperties>& properties() const { return properties_; }

private:
    std::shared_ptr<SnakeUpgradationProperties> properties_;
};

} // namespace wr
