/*
 * Tests the upgrade settings of the survival bars: how they are read from JSON, how bad input
 * falls back to defaults, and how saved upgrade counts change the refill rates. The first two
 * tests ask a world's SurvivalSettings module for its properties, with a log capture attached
 * beforehand so that complaints from the read are recorded. The last one skips the JSON and
 * applies saved preferences to a default-built object.
 */
#include "game/survival/SnakeUpgradationProperties.h"

#include "engine/core/World.h"
#include "game/state/PrefsConstants.h"
#include "tests/support/Content.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace wr {
namespace {

TEST(SnakeUpgradationProperties, TheShippedSettingsReadWithoutComplaintAndCoverEveryUpgrade) {
    World world(test::withContent());
    const test::LogCapture logged(world);
    const auto& p = *world.module<SurvivalSettings>().properties();
    // GoogleTest evaluates the streamed message on failure alone, so front() is not reached when
    // the list is empty.
    EXPECT_TRUE(logged.lines.empty()) << logged.lines.front();
    for (const BarUpgradeProperties* bar : {&p.staminaProperties, &p.hungerProperties, &p.thirstProperties}) {
        EXPECT_GT(bar->decrementDelay, 0);
        EXPECT_GT(bar->IncrementDelay, 0);
        // The cost table is shared by the three bars, so it must be at least as long as the
        // highest upgrade maximum among them.
        EXPECT_GE(static_cast<int>(p.upgradationCostAndResult.size()), bar->maximumAllowedUpgrades);
    }
}

class SettingsFile : public ::testing::Test {
protected:
    test::TempFolder content{"bar-settings"};

    void write(const std::string& json) { content.write("survival/bar_settings.json", json); }
};

TEST_F(SettingsFile, BadValuesKeepTheDefaultsAndAreLoggedAndAShortTableIsFilledUp) {
    // Rejected here are a delay of 0, a negative factor, a fractional maximum and a table entry
    // that is not an object. IncrementFactor 3 sits beside two bad values and must survive, so one
    // bad field does not discard its section.
    write(R"({"hungerProperties": {"decrementDelay": 0, "DecrementFactor": -1, "IncrementFactor": 3},
              "thirstProperties": {"maximumAllowedUpgrades": 4.5},
              "upgradationCostAndResult": [{"costOfEachUpgrade": 10}, 7]})");
    WorldSettings settings;
    settings.contentDir = content.path();
    World world(settings);
    const test::LogCapture logged(world);
    const auto& p = *world.module<SurvivalSettings>().properties();
    EXPECT_EQ(p.hungerProperties.decrementDelay, 1);
    EXPECT_EQ(p.hungerProperties.DecrementFactor, 1);
    EXPECT_EQ(p.hungerProperties.IncrementFactor, 3);
    EXPECT_EQ(p.thirstProperties.maximumAllowedUpgrades, 10);
    ASSERT_EQ(p.upgradationCostAndResult.size(), 10u);
    EXPECT_EQ(p.upgradationCostAndResult[0].costOfEachUpgrade, 10);
    EXPECT_EQ(p.upgradationCostAndResult[1].costOfEachUpgrade, 100);
    // Index 42 lies far past the ten rows, yet entry() must still return a usable row.
    EXPECT_EQ(p.entry(42).resultedUpgradationValue, 20);
    // staminaProperties missing, two bad hunger values, one bad thirst value, the bad entry, the short table.
    EXPECT_EQ(logged.lines.size(), 6u);
}

TEST(SnakeUpgradationProperties, SavedStaminaAndThirstUpgradesKeepTheirFasterRefill) {
    World world;
    world.prefs().setInt(PrefsConstants::STAMINA_CURRENT_UPGRADE_COUNT, 4);
    world.prefs().setInt(PrefsConstants::THIRST_CURRENT_UPGRADE_COUNT, 99); // clamped to the maximum
    world.prefs().setInt(PrefsConstants::HUNGER_CURRENT_UPGRADE_COUNT, 5);
    SnakeUpgradationProperties p;
    p.applySavedUpgrades(world.prefs());
    // A saved count of 4 means three steps of 0.2 above the base rate, 1.6 in total, so count 1 is
    // the base. Thirst's 99 is cut to 10, giving nine steps and 2.8. Hunger stays at 1 in spite of
    // its saved 5.
    EXPECT_FLOAT_EQ(p.staminaProperties.IncrementFactor, 1 + 3 * 0.2f);
    EXPECT_FLOAT_EQ(p.thirstProperties.IncrementFactor, 1 + 9 * 0.2f);
    EXPECT_FLOAT_EQ(p.hungerProperties.IncrementFactor, 1);
}

} // namespace
} // namespace wr
