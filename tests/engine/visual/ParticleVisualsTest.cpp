/*
 * Checks that ParticleVisuals shows one point for each live particle of a system. update() reads
 * the world and points() holds the result, so a test has to call update() after a change before it
 * looks at the points. The tests follow sparks as they rise and fade, compare their number with
 * the system's own count, and cover frozen time, switching off and a first update that comes late.
 */
#include "engine/visual/ParticleVisuals.h"

#include "engine/core/World.h"
#include "engine/visual/ParticleSystem.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

class ParticleVisualsTest : public ::testing::Test {
protected:
    World world;
    ParticleVisuals visuals;
    // Initialised by makeEffect(), which uses the world, so world has to be declared above it.
    ParticleSystem& effect = makeEffect();

    ParticleSystem& makeEffect() {
        world.beginBuild();
        GameObject& o = world.createObject("Sparks");
        o.transform().setLocalPosition({3, 1, 2});
        auto& ps = o.addComponent<ParticleSystem>();
        ps.playOnAwake = false;
        // With a lifetime of one second, the age in seconds is also the share of its life that a
        // particle has spent.
        ps.startLifetime = 1;
        world.endBuild();
        return ps;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.frame(0.1);
            // Updating after each frame lets the visuals see every step, not just the last one.
            visuals.update(world);
        }
    }
};

TEST_F(ParticleVisualsTest, EachEmittedParticleFliesUpFromTheSystemAndFades) {
    effect.emit(5);
    // No frame has passed yet, so the particles have age 0 and can be checked for the exact
    // position and full alpha.
    visuals.update(world);
    ASSERT_EQ(visuals.points().size(), 5u);
    for (const ParticlePoint& p : visuals.points()) {
        EXPECT_EQ(p.position, (Vec3{3, 1, 2})) << "born at the system";
        EXPECT_FLOAT_EQ(p.color.a, 1);
    }
    // Three frames are 0.3 s of a 1 s life, so alpha has dropped from 1 to 0.7.
    frames(3);
    ASSERT_EQ(visuals.points().size(), 5u);
    for (const ParticlePoint& p : visuals.points()) {
        EXPECT_GT(p.position.y, 1);
        EXPECT_NEAR(p.color.a, 0.7f, 1e-3f);
        EXPECT_LT(p.size, ParticleVisuals::kStartSize);
    }
}

TEST_F(ParticleVisualsTest, SparksNeverOutnumberTheSystemsLiveParticles) {
    struct Case {
        const char* what;
        std::function<void(ParticleSystem&)> act;
        int framesAfter; // of 0.1 s
        std::size_t expected;
    };
    // Nine frames end at 0.9 s and eleven at 1.1 s, on either side of the 1 s lifetime. In the
    // last case 4 are alive already, so only 2 of the 100 fit under the cap of 6.
    const Case cases[] = {
        {"they live out their lifetime", [](ParticleSystem&) {}, 9, 4},
        {"they die with their lifetime", [](ParticleSystem&) {}, 11, 0},
        {"clearing removes them", [](ParticleSystem& ps) { ps.clear(); }, 1, 0},
        {"the maximum caps a burst", [](ParticleSystem& ps) { ps.maxParticles = 6, ps.emit(100); }, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one effect. Clearing it, restoring the cap and updating removes the
        // previous case's sparks before the new burst.
        effect.clear();
        effect.maxParticles = 1000;
        visuals.update(world);
        effect.emit(4);
        visuals.update(world);
        c.act(effect);
        frames(c.framesAfter);
        EXPECT_EQ(visuals.points().size(), c.expected);
        EXPECT_LE(static_cast<int>(visuals.points().size()), effect.particleCount());
    }
}

TEST_F(ParticleVisualsTest, ScaledTimeFreezesTheSparks) {
    effect.emit(1);
    visuals.update(world);
    frames(2);
    // Kept as a copy, since frames() updates the points again before the comparison.
    const Vec3 before = visuals.points().at(0).position;
    world.time().setTimeScale(0);
    frames(5);
    EXPECT_EQ(visuals.points().at(0).position, before);
}

TEST_F(ParticleVisualsTest, AnEffectThatIsSwitchedOffIsForgotten) {
    effect.emit(3);
    visuals.update(world);
    effect.gameObject().setActive(false);
    // This update lets the visuals see the effect switched off; after it comes back, only the 2
    // new particles may show, not 5.
    visuals.update(world);
    EXPECT_TRUE(visuals.points().empty());
    effect.gameObject().setActive(true);
    effect.emit(2);
    visuals.update(world);
    EXPECT_EQ(visuals.points().size(), 2u);
}

TEST_F(ParticleVisualsTest, AtTheFirstLookOnlyTheLiveParticlesAreShown) {
    effect.emit(3);
    world.frame(0.5);
    effect.emit(2);
    world.frame(0.6); // the first three have lived their second
    // The first three are 1.1 s old and dead, the other two 0.6 s old. Five were emitted in all,
    // so a first look that went by the total would show too many.
    visuals.update(world);
    EXPECT_EQ(visuals.points().size(), 2u);
    // From here on a new particle adds to those already shown: 2 + 1 = 3.
    effect.emit(1);
    visuals.update(world);
    EXPECT_EQ(visuals.points().size(), 3u);
}

} // namespace
} // namespace wr
