/*
 * Builds the one shared record of bar rates and upgrade costs from a JSON resource and the saved
 * upgrade counts. SurvivalSettings runs both steps in its constructor: read starts from the
 * built-in defaults and overwrites just the values that pass the Reader's checks, then
 * applySavedUpgrades adds the bought refill speed on top. That order matters, because the raise is
 * worked out from the UpgradeFactor and maximumAllowedUpgrades that read has settled. Bad content
 * is logged and never stops the load.
 */
#include "game/survival/SnakeUpgradationProperties.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/res/Resources.h"
#include "game/state/PrefsConstants.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

using Json = nlohmann::json;

// Copies checked JSON values over defaults already in place. A rejected value leaves its target
// untouched, which is why the messages can print it as the one kept. It holds the log by reference
// and so must not outlive it; read keeps it as a local.
class Reader {
public:
    explicit Reader(Log& log) : log_(log) {}

    void complain(const std::string& what) const {
        log_.write(fmt::format("{}: {}", SurvivalSettings::kResourceName, what));
    }

    // Only finite values that are not negative are taken, and delays above 0: a zero delay
    // would spin a routine within one frame.
    void number(const Json& object, const char* key, float& into, const std::string& where, bool delay) const {
        auto it = object.find(key);
        // An absent key keeps the default without a log line; only a value that is present but
        // unfit is reported.
        if (it == object.end()) return;
        const bool fits = it->is_number() && std::isfinite(it->get<double>()) &&
                          (delay ? it->get<double>() > 0 : it->get<double>() >= 0);
        if (!fits) {
            complain(fmt::format("{}.{} is not a number {}; kept {}", where, key, delay ? "above 0" : "from 0", into));
            return;
        }
        into = it->get<float>();
    }

    // Accepts JSON integers from lowest to 1,000,000, a range that fits an int. A value written as
    // 10.0 is a floating-point number in JSON terms and is refused.
    void integer(const Json& object, const char* key, int& into, const std::string& where, int lowest) const {
        auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_number_integer() || it->get<long long>() < lowest || it->get<long long>() > 1'000'000) {
            complain(fmt::format("{}.{} is not a whole number from {}; kept {}", where, key, lowest, into));
            return;
        }
        into = it->get<int>();
    }

    void bar(const Json& table, const char* key, BarUpgradeProperties& into) const {
        auto it = table.find(key);
        if (it == table.end() || !it->is_object()) {
            complain(fmt::format("{} is missing; its bar keeps the built-in rates", key));
            return;
        }
        number(*it, "DecrementFactor", into.DecrementFactor, key, false);
        number(*it, "decrementDelay", into.decrementDelay, key, true);
        number(*it, "IncrementFactor", into.IncrementFactor, key, false);
        number(*it, "IncrementDelay", into.IncrementDelay, key, true);
        number(*it, "UpgradeFactor", into.UpgradeFactor, key, false);
        // The lowest limit is 1 because applySavedUpgrades clamps counts to the range from 1 to
        // this value, and std::clamp needs its upper bound not to be below the lower one.
        integer(*it, "maximumAllowedUpgrades", into.maximumAllowedUpgrades, key, 1);
    }

private:
    Log& log_;
};

} // namespace

// Returns a copy, so changing the result does not alter the table. A negative count gets the
// default record too.
UpgradationCostAndResult SnakeUpgradationProperties::entry(int count) const {
    if (count < 0 || count >= static_cast<int>(upgradationCostAndResult.size())) return {};
    return upgradationCostAndResult[static_cast<std::size_t>(count)];
}

SnakeUpgradationProperties SnakeUpgradationProperties::read(const Resources& resources, Log& log) {
    SnakeUpgradationProperties properties;
    const Reader reader(log);
    const auto table = resources.loadJson(SurvivalSettings::kResourceName);
    if (!table || !table->is_object()) {
        reader.complain("not found or not an object; the bars use the built-in rates");
    } else {
        reader.bar(*table, "staminaProperties", properties.staminaProperties);
        reader.bar(*table, "hungerProperties", properties.hungerProperties);
        reader.bar(*table, "thirstProperties", properties.thirstProperties);
        if (auto costs = table->find("upgradationCostAndResult"); costs != table->end() && costs->is_array()) {
            for (std::size_t i = 0; i < costs->size(); ++i) {
                UpgradationCostAndResult entry;
                const Json& e = (*costs)[i];
                const std::string where = fmt::format("upgradationCostAndResult[{}]", i);
                if (e.is_object()) {
                    reader.integer(e, "costOfEachUpgrade", entry.costOfEachUpgrade, where, 0);
                    reader.integer(e, "resultedUpgradationValue", entry.resultedUpgradationValue, where, 0);
                } else {
                    reader.complain(where + " is not an object; it keeps the built-in cost and gain");
                }
                // Pushed even when the element was not an object, so that element i stays at index
                // i. Skipping it would shift the later costs onto the wrong upgrades.
                properties.upgradationCostAndResult.push_back(entry);
            }
        }
    }
    // Every bar reads the entries up to its last upgrade; short tables get new records.
    const int needed = std::max({properties.staminaProperties.maximumAllowedUpgrades,
                                 properties.hungerProperties.maximumAllowedUpgrades,
                                 properties.thirstProperties.maximumAllowedUpgrades});
    // With 4 entries and limits of 10, 8 and 10, needed is 10 and six default entries are added,
    // each costing 100 and giving 20. A table longer than needed is left whole.
    if (static_cast<int>(properties.upgradationCostAndResult.size()) < needed) {
        reader.complain(fmt::format("upgradationCostAndResult has {} entries, fewer than the {} upgrades; the rest "
                                    "cost and give the built-in amounts",
                                    properties.upgradationCostAndResult.size(), needed));
        properties.upgradationCostAndResult.resize(static_cast<std::size_t>(needed));
    }
    return properties;
}

// Adds to the factors as they stand, so it must run once per freshly read record; a second call
// would add the same upgrades again. Hunger is left out, as its upgrades do not change the refill
// rate.
void SnakeUpgradationProperties::applySavedUpgrades(const PrefsStore& prefs) {
    const auto raise = [&](BarUpgradeProperties& bar, const char* countKey) {
        // Counts start at 1 for a bar with no upgrades, hence the count - 1 below. A saved count
        // of 4 with an UpgradeFactor of 0.2 takes an IncrementFactor of 1 to 1.6, while a missing
        // or zero count adds nothing.
        const int count = std::clamp(prefs.getInt(countKey, 1), 1, bar.maximumAllowedUpgrades);
        bar.IncrementFactor += bar.UpgradeFactor * static_cast<float>(count - 1);
    };
    raise(staminaProperties, PrefsConstants::STAMINA_CURRENT_UPGRADE_COUNT);
    raise(thirstProperties, PrefsConstants::THIRST_CURRENT_UPGRADE_COUNT);
}

SurvivalSettings::SurvivalSettings(World& world)
    : properties_(std::make_shared<SnakeUpgradationProperties>(
          SnakeUpgradationProperties::read(world.resources(), world.log()))) {
    properties_->applySavedUpgrades(world.prefs());
}

} // namespace wr
