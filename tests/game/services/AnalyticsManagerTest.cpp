/*
 * Runs the analytics manager inside a real World on a temporary data folder and checks what it
 * leaves in two places, the events file and the log. A test saves a mode and a level in the prefs,
 * starts the first scene, lets frames pass and sends reports. The order matters: a report sent
 * before the SDK has started is logged at once but reaches the file only after the start.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/World.h"
#include "engine/net/DataFiles.h"
#include "engine/prefs/PrefsStore.h"
#include "game/state/PrefsConstants.h"
#include "kit/analytics/StandInAnalytics.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace wr {
namespace {

WorldSettings settings(const test::TempFolder& data) {
    WorldSettings s;
    s.dataDir = data.path();
    return s;
}

// A run with its data folder, the analytics manager made in its first scene.
class Analytics : public ::testing::Test {
protected:
    // Members are built in this order: the folder has to exist before the world takes its path,
    // and the world before the capture attaches to it. They are destroyed in reverse, so the world
    // is gone before its folder.
    test::TempFolder data{"analytics"};
    World world{settings(data)};
    test::LogCapture logged{world};

    void start() {
        // The builder runs on each load of "First", so a reload calls ensureIn again with a
        // manager already alive.
        world.registerScene("First", [](World& w) { AnalyticsManager::ensureIn(w); });
        ASSERT_TRUE(world.loadSceneNow("First"));
        world.frame(test::kFrame);
    }
    AnalyticsManager& analytics() { return *AnalyticsManager::Instance.get(); }
    // Each recorded line, read back as JSON.
    std::vector<nlohmann::json> events() {
        std::vector<nlohmann::json> out;
        const auto text = world.module<DataFiles>().readText(StandInAnalytics::kEventsFile);
        // A missing file counts as no events, which lets a test check that nothing has been
        // recorded yet.
        if (!text) return out;
        std::istringstream lines(*text);
        // parse throws on a line that is not valid JSON, so a broken record fails the test instead
        // of being skipped.
        for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(Analytics, TheTextsNameTheModeAndTheLevelFromOne) {
    struct Case {
        std::optional<std::string> mode;
        std::optional<int> level;
        const char *first, *second;
    };
    start();
    for (const Case& c : {Case{std::nullopt, std::nullopt, "Game Mode", "LevelNo1"},
                          Case{"RoamingMode", 4, "Game ModeRoamingMode", "LevelNo5"},
                          Case{"LevelMode", 0, "Game ModeLevelMode", "LevelNo1"}}) {
        SCOPED_TRACE(c.first);
        // One world serves all the cases, so the keys of the case before are cleared and an unset
        // one really is absent.
        world.prefs().deleteAll();
        if (c.mode) world.prefs().setString(PrefsConstants::CURRENT_GAME_MODE, *c.mode);
        if (c.level) world.prefs().setInt(PrefsConstants::SELECTED_LEVEL, *c.level);
        // The saved level counts from zero and the text from one: 4 gives LevelNo5, and an absent
        // level reads as 0 and gives LevelNo1. An absent mode adds nothing after "Game Mode".
        EXPECT_EQ(analytics().progression01(), c.first);
        EXPECT_EQ(analytics().progression02(), c.second);
    }
}

TEST_F(Analytics, EachReportIsOneLineInTheDataFolderAndInTheLog) {
    world.prefs().setString(PrefsConstants::CURRENT_GAME_MODE, "LevelMode");
    world.prefs().setInt(PrefsConstants::SELECTED_LEVEL, 2);
    start();
    test::runFrames(world, 70); // the SDK starts a second after the scene
    analytics().TrackAnalytics();
    analytics().TrackAnalytics_LevelFails();
    analytics().TrackAnalytics();
    analytics().TrackAnalytics_LevelCompletes();
    const auto recorded = events();
    ASSERT_EQ(recorded.size(), 4u);
    std::vector<std::string> statuses;
    for (const auto& e : recorded) {
        statuses.push_back(e.at("status"));
        EXPECT_EQ(e.at("event"), "progression");
        EXPECT_EQ(e.at("progression01"), "Game ModeLevelMode");
        EXPECT_EQ(e.at("progression02"), "LevelNo3");
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{"start", "fail", "start", "complete"}));
    EXPECT_EQ(logged.countExactly("Analytics: progression start Game ModeLevelMode LevelNo3"), 2);
    EXPECT_EQ(logged.countExactly("Analytics: progression complete Game ModeLevelMode LevelNo3"), 1);
}

TEST_F(Analytics, AGameReportedBeforeTheSdkStartsIsRecordedWhenItDoes) {
    start();
    analytics().TrackAnalytics();
    EXPECT_TRUE(events().empty()) << "not yet initialised";
    EXPECT_EQ(logged.countExactly("Analytics: progression start Game Mode LevelNo1"), 1) << "logged at once";
    // The early report must be held until the start and then written once, neither lost nor
    // doubled.
    test::runFrames(world, 70);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].at("status"), "start");
}

TEST_F(Analytics, TextsThatAreNotPlainStayOneValidLine) {
    // The mode holds a quote, a line break and a byte that is not valid UTF-8. Unescaped, the
    // first two would break the one-line JSON record.
    world.prefs().setString(PrefsConstants::CURRENT_GAME_MODE, "Level\"Mode\n\xff");
    start();
    test::runFrames(world, 70);
    analytics().TrackAnalytics();
    const auto recorded = events();
    ASSERT_EQ(recorded.size(), 1u);
    // The first 17 characters are "Game Mode" (9) and the mode up to "Mo" (8); how the bad byte is
    // written is left open.
    EXPECT_EQ(recorded[0].at("progression01").get<std::string>().substr(0, 17), "Game ModeLevel\"Mo");
}

TEST_F(Analytics, TheFirstManagerStaysTheInstanceAcrossSceneLoads) {
    start();
    AnalyticsManager* first = &analytics();
    // This adds a manager directly instead of through ensureIn, so a second one really exists and
    // could take over Instance.
    world.registerScene("Next", [](World& w) { w.createObject("Late").addComponent<AnalyticsManager>(); });
    ASSERT_TRUE(world.loadSceneNow("Next"));
    world.frame(test::kFrame);
    EXPECT_EQ(&analytics(), first);
    ASSERT_NE(world.find("Late"), nullptr);
    ASSERT_TRUE(world.loadSceneNow("First"));
    world.frame(test::kFrame);
    EXPECT_NE(world.find("Late"), nullptr) << "a later one also survives";
    EXPECT_EQ(&analytics(), first);
}

} // namespace
} // namespace wr
