#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"

#include <string>

namespace wr {

class World;

// Reports the player's games as progression events: a start, a completion, a failure. Each
// carries the mode ("Game Mode" + the mode's name) and the level ("LevelNo" + its number from
// 1), read from the saved progress when reported. Kept across scene loads.
class AnalyticsManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<AnalyticsManager> Instance;

    static constexpr float kInitialiseDelay = 1;

    void TrackAnalytics();
    void TrackAnalytics_LevelCompletes();
    void TrackAnalytics_LevelFails();

    // The two texts an event carries now.
    std::string progression01() const;
    std::string progression02() const;

    // Adds the run's analytics manager to the scene being built, unless one survives from before.
    static void ensureIn(World& world);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    Routine initialiseLater();
};

} // namespace wr
