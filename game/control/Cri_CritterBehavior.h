#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace wr {

class LegacyAnimation;

// A small ambient creature on legacy clips: it walks in wavering lines, pauses now and
// then, and dies and disappears when its life runs out, whatever it was doing.
class Cri_CritterBehavior final : public Component {
public:
    WR_COMPONENT_TYPE

    enum class Phase { Moving = 1, Idling = 2, Dying = 3 };

    float moveTime = 1; // seconds per walk, give or take moveTimeRnd
    float moveTimeRnd = 0.2f;
    float moveSpeed = 1; // metres per second
    std::vector<std::string> moveAnims;
    float turnSpeed = 1;        // degrees per second
    float maxTurnAngle = 30;    // degrees either way
    float turnTargetChange = 2; // seconds between two turns, give or take turnTargetChangeRnd
    float turnTargetChangeRnd = 0.5f;
    bool idles = true;
    float idleTime = 1;
    float idleTimeRnd = 0.2f;
    std::vector<std::string> idleAnims;
    float lifeTime = 10;    // seconds
    float timeToPerish = 1; // seconds from the start of dying to removal
    std::vector<std::string> deathAnims;

    Phase phase() const { return phase_; }

private:
    void awake() override;
    void update() override;

    void switchTo(Phase phase);
    void enter();
    void chooseTurn();
    void move(float dt);
    void crossFadeToAny(const std::vector<std::string>& clips);
    float jittered(float value, float jitter);

    Ref<LegacyAnimation> animation_;
    Phase phase_ = Phase::Moving;
    bool changePending_ = true;
    float timeInPhase_ = 0;
    float moveLength_ = 0;
    float idleLength_ = 0;
    float untilTurnChange_ = 0;
    float targetAngle_ = 0;
    float turnedSoFar_ = 0;
    bool turning_ = false;
};

} // namespace wr
