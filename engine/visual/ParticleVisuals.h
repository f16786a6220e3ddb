#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <vector>

namespace wr {

class ParticleSystem;
class World;

struct ParticlePoint {
    Vec3 position;
    float size = 0; // metres across
    Color color;
};

// Where the particles of the world's particle systems fly: the engine keeps only how many
// live, so each emitted particle gets a spark here that leaves its system's position
// upwards, falls back under a light gravity and fades over its lifetime, in scaled time.
// There are never more sparks than the system's live count.
class ParticleVisuals {
public:
    static constexpr float kGravity = 2.0f;   // metres per second squared
    static constexpr float kStartSize = 0.2f; // metres

    // Follows the systems that are enabled on active objects; forgets the others.
    void update(World& world);
    const std::vector<ParticlePoint>& points() const { return points_; }

private:
    struct Spark {
        Vec3 origin;
        Vec3 velocity;
        Ticks born;
        Ticks dies;
    };
    struct Effect {
        Ref<ParticleSystem> system;
        std::int64_t seenEmitted = 0;
        std::vector<Spark> sparks; // oldest first
    };

    void follow(Effect& effect, const ParticleSystem& system, Ticks now);

    std::vector<Effect> effects_;
    std::vector<ParticlePoint> points_;
    // Its own source, so drawing never changes what the game's seeded randomness does.
    Random random_{0x5eed};
};

} // namespace wr
