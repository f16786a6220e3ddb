/*
 * Keeps an effect's particles as cohorts, each a count with one time of death, so the live number
 * is read off the scaled clock instead of ageing particles. update() drops dead cohorts, advances
 * the cycle and turns the rate into whole particles; these and emit()'s bursts both go through
 * spawn(), which holds the cap. When a cycle ends by itself, playing_ outlasts emitting_ until the
 * last cohort is gone.
 */
#include "engine/visual/ParticleSystem.h"

#include "engine/core/World.h"
#include "engine/visual/EnabledSet.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(ParticleSystem, op("play", &ParticleSystem::play), op("stop", &ParticleSystem::stop),
                    op("clear", &ParticleSystem::clear), op("emit", &ParticleSystem::emit))

void ParticleSystem::play() {
    if (emitting_) return;
    playing_ = emitting_ = true;
    elapsed_ = 0;
    carry_ = 0;
}

void ParticleSystem::stop() { playing_ = emitting_ = false; }

void ParticleSystem::clear() { cohorts_.clear(); }

void ParticleSystem::emit(int count) { spawn(count); }

bool ParticleSystem::isPlaying() const { return playing_ && (emitting_ || particleCount() > 0); }

int ParticleSystem::particleCount() const {
    // Counted against the clock, so a particle whose lifetime ran out is gone even before
    // the next update.
    const Ticks now = world().time().scaledNow();
    int live = 0;
    for (const Cohort& c : cohorts_)
        if (c.diesAt > now) live += c.count;
    return live;
}

void ParticleSystem::spawn(int count) {
    // Negative when maxParticles was lowered below the live count; nothing is spawned then.
    const int room = std::max(maxParticles, 0) - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const Ticks now = world().time().scaledNow();
    cohorts_.push_back({now + toTicks(std::max(startLifetime, 0.0f)), count});
    emitted_ += count;
}

void ParticleSystem::onEnable() {
    world().module<EnabledSet<ParticleSystem>>().join(*this);
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    // An inactive effect shows nothing, and starts afresh when enabled again.
    stop();
    clear();
    world().module<EnabledSet<ParticleSystem>>().leave(*this);
}

void ParticleSystem::update() {
    const Ticks now = world().time().scaledNow();
    std::erase_if(cohorts_, [now](const Cohort& c) { return c.diesAt <= now; });
    if (!emitting_) {
        if (cohorts_.empty()) playing_ = false;
        return;
    }
    const Ticks dt = world().time().scaledDeltaTicks();
    const Ticks cycle = toTicks(duration);
    Ticks emittingFor = dt;
    elapsed_ += dt;
    if (elapsed_ >= cycle) {
        if (loop) {
            if (cycle > 0) elapsed_ %= cycle;
        } else {
            // Just the part of the frame before the cycle's end emits: 4.9 s into a 5 s cycle, a
            // 0.3 s step counts for 0.1 s.
            emittingFor = std::max<Ticks>(dt - (elapsed_ - cycle), 0);
            elapsed_ = std::max<Ticks>(cycle, 0);
            emitting_ = false;
        }
    }
    // At 10 a second, a 0.25 s step owes 2.5: two are spawned and 0.5 is carried over.
    carry_ += std::max(static_cast<double>(rateOverTime), 0.0) * toSeconds(emittingFor);
    // A particle owed is emitted even when rounding left its share a hair short.
    const double whole = std::floor(carry_ + 1e-9);
    carry_ = std::max(carry_ - whole, 0.0);
    // Capped as a double, so a huge rate cannot overflow the cast.
    spawn(static_cast<int>(std::min(whole, static_cast<double>(std::max(maxParticles, 0)))));
}

} // namespace wr
