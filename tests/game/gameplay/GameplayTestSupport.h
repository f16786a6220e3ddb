#pragma once

#include "engine/core/World.h"
#include "game/gameplay/GameController.h"
#include "game/state/PrefsConstants.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wr::gameplaytest {

inline constexpr double kFrame = 1.0 / 60;

inline void run(World& world, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) world.frame(kFrame);
}

inline std::filesystem::path contentDir() {
    if (const char* dir = std::getenv("WILDRIDE_CONTENT"); dir && *dir) return dir;
    return WILDRIDE_TEST_CONTENT;
}

inline WorldSettings withContent() {
    WorldSettings settings;
    settings.contentDir = contentDir();
    return settings;
}

class LogLines {
public:
    explicit LogLines(World& world)
        : connection_(world.log().messageReceived.connect([this](const std::string& line) { lines.push_back(line); })) {
    }
    int count(std::string_view line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    int countContaining(std::string_view part) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    std::vector<std::string> lines;

private:
    Connection connection_;
};

// Fills every hook of the controller's services with a recorder, so a test reads which
// calls the controller made into the other managers, with their arguments, in order.
struct ServiceCalls {
    std::vector<std::string> calls;
    bool destinationsCovered = false;
    bool answerDestinations = false; // leave isAllDestinationPointsCovered unset while false

    void attach(GameController& c) {
        auto& s = c.services;
        s.showObjectiveScreen = [this](const std::string& w) { calls.push_back("objective " + w); };
        s.setGamePlayHelpText = [this](const std::string& w) { calls.push_back("help " + w); };
        s.setQuestInCanvas = [this](bool start) { calls.push_back(start ? "quest build" : "quest refresh"); };
        if (answerDestinations) s.isAllDestinationPointsCovered = [this] { return destinationsCovered; };
        s.startTimer = [this](float m) { calls.push_back("startTimer " + std::to_string(static_cast<int>(m))); };
        s.pauseTimer = [this] { calls.push_back("pauseTimer"); };
        s.resumeTimer = [this] { calls.push_back("resumeTimer"); };
        s.disableTimerText = [this] { calls.push_back("disableTimerText"); };
        s.switchOffTimer = [this] { calls.push_back("switchOffTimer"); };
        s.increasePlayerHealth = [this](float a) {
            calls.push_back("increasePlayerHealth " + std::to_string(static_cast<int>(a)));
        };
        s.resetHunger = [this] { calls.push_back("resetHunger"); };
        s.resetThirst = [this] { calls.push_back("resetThirst"); };
        s.resetStamina = [this] { calls.push_back("resetStamina"); };
        s.opponentAnimalDied = [this](GameObject& o) { calls.push_back("opponentAnimalDied " + o.name); };
        s.generateNewQuestIfNeeded = [this] { calls.push_back("generateNewQuestIfNeeded"); };
        s.setAnimalCallListener = [this](GameObject* a) {
            calls.push_back("setAnimalCallListener " + (a ? a->name : std::string("none")));
        };
        s.multiRewardedAdsOption1 = [this](RewardType r) {
            calls.push_back("rewardedVideo " + std::to_string(static_cast<int>(r)));
        };
        s.trackAnalytics = [this] { calls.push_back("trackAnalytics"); };
    }
    int count(std::string_view call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    bool has(std::string_view call) const { return count(call) > 0; }
    // Index of the first such call, or -1.
    int indexOf(std::string_view call) const {
        auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
};

inline void setMode(World& world, int mode) { world.prefs().setInt(PrefsConstants::SELECTED_MODE, mode); }

} // namespace wr::gameplaytest
