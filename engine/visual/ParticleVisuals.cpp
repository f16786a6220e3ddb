/*
 * Turns the bare counts of the particle systems into points to draw. On each update the enabled
 * systems are matched with the effects remembered from the last one, follow() evens out an
 * effect's sparks with its system's counters, and the points are then rebuilt from the sparks. A
 * spark's place is worked out from its birth and the present time, not stepped, so the frame rate
 * does not change its path.
 */
#include "engine/visual/ParticleVisuals.h"

#include "engine/core/World.h"
#include "engine/visual/EnabledSet.h"
#include "engine/visual/ParticleSystem.h"

#include <algorithm>

namespace wr {

void ParticleVisuals::update(World& world) {
    const Ticks now = world.time().scaledNow();
    // Filled only from systems enabled now, so replacing the old list with it forgets the effects
    // of the others.
    std::vector<Effect> kept;
    world.module<EnabledSet<ParticleSystem>>().forEach([&](ParticleSystem& member) {
        ParticleSystem* system = &member;
        auto it =
            std::find_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.system.get() == system; });
        Effect effect;
        if (it != effects_.end()) {
            effect = std::move(*it);
        } else {
            effect.system.reset(system);
            // Its live particles are shown from the first look on, the dead ones never.
            effect.seenEmitted = system->emittedCount() - system->particleCount();
        }
        follow(effect, *system, now);
        kept.push_back(std::move(effect));
    });
    effects_ = std::move(kept);

    points_.clear();
    for (const Effect& effect : effects_)
        for (const Spark& s : effect.sparks) {
            const float age = static_cast<float>(toSeconds(now - s.born));
            const float life = std::max(static_cast<float>(toSeconds(s.dies - s.born)), 1e-3f);
            // Runs from 1 at birth to 0 at death: at half its life a spark is 0.14 m across and
            // half transparent.
            const float left = std::clamp(1.0f - age / life, 0.0f, 1.0f);
            const Vec3 position = s.origin + s.velocity * age + Vec3{0, -0.5f * kGravity * age * age, 0};
            points_.push_back({position, kStartSize * (0.4f + 0.6f * left), Color{1.0f, 0.85f, 0.55f, left}});
        }
}

void ParticleVisuals::follow(Effect& effect, const ParticleSystem& system, Ticks now) {
    std::erase_if(effect.sparks, [now](const Spark& s) { return s.dies <= now; });
    const auto live = static_cast<std::size_t>(std::max(system.particleCount(), 0));
    // The emitted total shows how many are new since the last look; no more than the live count
    // get sparks, as the rest have already died.
    const std::int64_t fresh =
        std::min<std::int64_t>(system.emittedCount() - effect.seenEmitted, static_cast<std::int64_t>(live));
    effect.seenEmitted = system.emittedCount();
    const Vec3 origin = system.transform().position();
    const Ticks lifetime = toTicks(std::max(system.startLifetime, 0.0f));
    for (std::int64_t i = 0; i < fresh; ++i) {
        const Vec3 velocity{random_.range(-1.0f, 1.0f), random_.range(1.5f, 3.0f), random_.range(-1.0f, 1.0f)};
        // Born at the time of this look, from where the system stands now, even if emitted
        // slightly earlier.
        effect.sparks.push_back({origin, velocity, now, now + lifetime});
    }
    // A cleared system, or one that refused particles beyond its maximum: drop the oldest.
    if (effect.sparks.size() > live)
        effect.sparks.erase(effect.sparks.begin(),
                            effect.sparks.begin() + static_cast<std::ptrdiff_t>(effect.sparks.size() - live));
}

} // namespace wr
