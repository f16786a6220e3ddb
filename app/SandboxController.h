#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/SceneInstance.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace wr {

// Drives the sandbox scene: a few operations that exercise time, routines, delayed calls
// and saved progress, each reporting in the log.
class SandboxController final : public Component {
public:
    WR_COMPONENT_TYPE
    static SceneInstance<SandboxController> Instance;

    int ticksCounted = 0;
    Ref<GameObject> badge;
    Ref<Text> pulseLabel;

    void countSeconds(int count);
    void announceLater(float delay);
    void announce();
    void setTimeScale(float scale);
    void savePoints(int points);
    void reloadScene();
    // The pulse button: the badge grows and shrinks back over a second of scaled time.
    void pulseBadge();
    // The slow-motion toggle.
    void setSlowMotion(bool on);
    // The action button: the animal the player rides starts the action of the zone it is in.
    void pressAction();

private:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void listenToZones();
    Routine countRoutine(int count);
    RoutineHandle counting_;
    int pulses_ = 0;
    bool started_ = false;
    // Released with the controller, so no report reaches a sandbox that is gone.
    Connection animalDied_;
    std::vector<Connection> zoneActions_;
};

} // namespace wr
