#pragma once

#include "engine/core/WorldModule.h"

#include <string>
#include <string_view>
#include <vector>

namespace wr {

class World;

// Stands in for an analytics SDK's progression events. Nothing is sent anywhere: each event
// is appended as one JSON line to kEventsFile in the persistent data folder, and logged.
// Events reported before the SDK is initialised wait and are recorded, in order, at the
// initialisation, so a game that starts at once is not lost.
class StandInAnalytics final : public WorldModule {
public:
    enum class ProgressionStatus { Start, Complete, Fail };

    static constexpr const char* kEventsFile = "analytics_events.jsonl";

    explicit StandInAnalytics(World& world);

    void initialise();
    bool initialised() const { return initialised_; }
    void addProgressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02);

    static std::string_view toString(ProgressionStatus status);

private:
    void record(const std::string& line);

    World& world_;
    bool initialised_ = false;
    std::vector<std::string> waiting_;
};

} // namespace wr
