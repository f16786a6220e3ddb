#include "game/survival/SnakeUpgradationProperties.h"

#include "engine/core/World.h"
#include "game/state/PrefsConstants.h"
#include "tests/support/Content.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace wr {
namespace {

TEST(SnakeUpgradationProperties, TheShippedSettingsReadWithoutComplaintAndCoverEveryUpgrade) {
    World world(test::withContent());
    std::vector<std::string> lines;
    auto listening = world.log().messageReceived.connect([&](const std::string& l) { lines.push_back(l); });
    const auto& p = *world.module<SurvivalSettings>().properties();
    EXPECT_TRUE(lines.empty()) << lines.front();
    for (const BarUpgradeProperties* bar : {&p.staminaProperties, &p.hungerProperties, &p.thirstProperties}) {
        EXPECT_GT(bar->decrementDelay, 0);
        EXPECT_GT(bar->IncrementDelay, 0);
        EXPECT_GE(static_cast<int>(p.upgradationCostAndResult.size()), bar->maximumAllowedUpgrades);
    }
}

class SettingsFile : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("wildride_bar_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void write(const std::string& json) {
        std::filesystem::create_directories(dir / "survival");
        std::ofstream(dir / "survival" / "bar_settings.json") << json;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SettingsFile, BadValuesKeepTheDefaultsAndAreLoggedAndAShortTableIsFilledUp) {
    write(R"({"hungerProperties": {"decrementDelay": 0, "DecrementFactor": -1, "IncrementFactor": 3},
              "thirstProperties": {"maximumAllowedUpgrades": 4.5},
              "upgradationCostAndResult": [{"costOfEachUpgrade": 10}, 7]})");
    WorldSettings settings;
    settings.contentDir = dir;
    World world(settings);
    std::vector<std::string> lines;
    auto listening = world.log().messageReceived.connect([&](const std::string& l) { lines.push_back(l); });
    const auto& p = *world.module<SurvivalSettings>().properties();
    EXPECT_EQ(p.hungerProperties.decrementDelay, 1);
    EXPECT_EQ(p.hungerProperties.DecrementFactor, 1);
    EXPECT_EQ(p.hungerProperties.IncrementFactor, 3);
    EXPECT_EQ(p.thirstProperties.maximumAllowedUpgrades, 10);
    ASSERT_EQ(p.upgradationCostAndResult.size(), 10u);
    EXPECT_EQ(p.upgradationCostAndResult[0].costOfEachUpgrade, 10);
    EXPECT_EQ(p.upgradationCostAndResult[1].costOfEachUpgrade, 100);
    EXPECT_EQ(p.entry(42).resultedUpgradationValue, 20);
    // staminaProperties missing, two bad hunger values, one bad thirst value, the bad entry, the short table.
    EXPECT_EQ(lines.size(), 6u);
}

TEST(SnakeUpgradationProperties, SavedStaminaAndThirstUpgradesKeepTheirFasterRefill) {
    World world;
    world.prefs().setInt(PrefsConstants::STAMINA_CURRENT_UPGRADE_COUNT, 4);
    world.prefs().setInt(PrefsConstants::THIRST_CURRENT_UPGRADE_COUNT, 99); // clamped to the maximum
    world.prefs().setInt(PrefsConstants::HUNGER_CURRENT_UPGRADE_COUNT, 5);
    SnakeUpgradationProperties p;
    p.applySavedUpgrades(world.prefs());
    EXPECT_FLOAT_EQ(p.staminaProperties.IncrementFactor, 1 + 3 * 0.2f);
    EXPECT_FLOAT_EQ(p.thirstProperties.IncrementFactor, 1 + 9 * 0.2f);
    EXPECT_FLOAT_EQ(p.hungerProperties.IncrementFactor, 1);
}

} // namespace
} // namespace wr
