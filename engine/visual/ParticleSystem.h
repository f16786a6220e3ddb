#pragma once

#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <vector>

namespace wr {

// An effect's particles, kept as counts with a lifetime each, in scaled time; where they
// fly and how they look is the front end's. While playing it emits `rateOverTime` a
// second for `duration` seconds, then starts over when looping or stops emitting. emit()
// adds a burst at once, playing or not. Particles live `startLifetime` seconds, at most
// `maxParticles` at a time; further ones are not emitted.
class ParticleSystem final : public Component {
public:
    WR_COMPONENT_TYPE

    float duration = 5.0f; // seconds of one emission cycle
    bool loop = true;
    // Plays each time the component is enabled on an active object.
    bool playOnAwake = true;
    float startLifetime = 5.0f; // seconds
    float rateOverTime = 10.0f; // particles a second
    int maxParticles = 1000;

    // Starts an emission cycle, unless one is under way.
    void play();
    // Ends emission; the live particles finish their lifetimes.
    void stop();
    // Removes the live particles.
    void clear();
    void emit(int count);

    // From play() until stop(), or until a finished cycle's last particle is gone.
    bool isPlaying() const;
    bool isEmitting() const { return emitting_; }
    int particleCount() const;
    // Every particle emitted since the component was made.
    std::int64_t emittedCount() const { return emitted_; }
    // Seconds into the current cycle.
    float elapsedTime() const { return static_cast<float>(toSeconds(elapsed_)); }

private:
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void spawn(int count);

    // Particles born together die together.
    struct Cohort {
        Ticks diesAt;
        int count;
    };
    std::vector<Cohort> cohorts_;
    std::int64_t emitted_ = 0;
    // In ticks, so a cycle ends on the frame it should and rate emission adds up exactly.
    Ticks elapsed_ = 0;
    double carry_ = 0; // the fraction of a particle owed by rate emission
    bool playing_ = false;
    bool emitting_ = false;
};

} // namespace wr
