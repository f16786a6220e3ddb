/*
 * Runs particle systems through frames of 0.1 s and checks their counters and playing state.
 * particleCount is the number alive now, and emittedCount is the running total, which does not
 * fall when particles die. The effect() helper sets rate, lifetime and duration so that the
 * expected counts can be worked out by hand. The tests cover bursts, the cap, playing to the end,
 * looping, stopping, clearing, activation and calls by name.
 */
#include "engine/visual/ParticleSystem.h"
#include "engine/core/World.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

constexpr double kFrame = 0.1; // seconds; whole ticks, so counts land on exact frames

class Particles : public ::testing::Test {
protected:
    // Built with its fields set before it wakes, so playOnAwake sees them.
    ParticleSystem& effect(bool playOnAwake = false, bool loop = false) {
        world.beginBuild();
        auto& p = world.createObject("Effect").addComponent<ParticleSystem>();
        p.playOnAwake = playOnAwake;
        p.loop = loop;
        p.duration = 1;
        p.startLifetime = 0.5f;
        // At 10 per second a frame of 0.1 s emits one particle, and a lifetime of 0.5 s keeps
        // about five alive while the effect plays.
        p.rateOverTime = 10;
        world.endBuild();
        return p;
    }
    // Adding 0.5 rounds to the nearest frame count. 0.3 / 0.1 comes out slightly below 3 in
    // floating point, and a plain cast would make it 2.
    void run(double seconds) { test::runFrames(world, static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    World world;
};

TEST_F(Particles, ABurstLivesItsLifetimeInScaledTime) {
    ParticleSystem& p = effect();
    p.emit(12);
    EXPECT_EQ(p.particleCount(), 12);
    EXPECT_EQ(p.emittedCount(), 12);
    EXPECT_FALSE(p.isPlaying()) << "a burst does not start emission";

    world.time().setTimeScale(0);
    run(2);
    EXPECT_EQ(p.particleCount(), 12) << "frozen time ages nothing";
    world.time().setTimeScale(1);
    // Four frames bring the age to 0.4, below the lifetime of 0.5. The fifth reaches it, and all
    // twelve are gone in that frame.
    run(0.4);
    EXPECT_EQ(p.particleCount(), 12);
    run(0.1);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_EQ(p.emittedCount(), 12) << "the total stays";

    // A zero or negative count emits nothing and leaves the total alone.
    p.emit(0);
    p.emit(-3);
    EXPECT_EQ(p.emittedCount(), 12);
}

TEST_F(Particles, BurstsStopAtTheParticleCap) {
    ParticleSystem& p = effect();
    p.maxParticles = 10;
    p.emit(6);
    // Only 4 of these 6 fit under the cap of 10, and the total counts just those that were born.
    p.emit(6);
    EXPECT_EQ(p.particleCount(), 10);
    EXPECT_EQ(p.emittedCount(), 10);
}

TEST_F(Particles, PlayingEmitsAtTheRateForTheDurationThenFinishes) {
    ParticleSystem& p = effect();
    p.play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_TRUE(p.isEmitting());
    run(0.5);
    EXPECT_EQ(p.emittedCount(), 5);
    // This reaches 1.2 s. Emission ended at 1 s with ten particles, and the last of them live
    // until about 1.5 s, so the effect still counts as playing.
    run(0.7);
    EXPECT_EQ(p.emittedCount(), 10) << "one second's worth, not more";
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying()) << "its last particles are still alive";
    run(0.5);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(Particles, ALoopingEffectKeepsEmittingUntilStopped) {
    ParticleSystem& p = effect(false, true);
    p.play();
    // Thirty frames give thirty particles. The elapsed time starts over with each cycle of 1 s, so
    // it is back near 0.
    run(3);
    EXPECT_EQ(p.emittedCount(), 30);
    EXPECT_TRUE(p.isEmitting());
    p.play(); // under way: no restart
    EXPECT_NEAR(p.elapsedTime(), 0, 1e-4f) << "three whole cycles";

    // Unlike an effect that runs out, a stopped one is no longer playing at once, even with five
    // particles alive.
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isEmitting());
    EXPECT_EQ(p.particleCount(), 5) << "stopping keeps the live ones";
    run(1);
    EXPECT_EQ(p.emittedCount(), 30);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(Particles, ClearRemovesTheLiveParticles) {
    ParticleSystem& p = effect(false, true);
    p.play();
    run(0.3);
    // Only the live particles go; the effect keeps playing.
    p.clear();
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(Particles, PlayOnAwakeStartsWhenEnabledAndSwitchingOffClears) {
    ParticleSystem& p = effect(true, true);
    EXPECT_TRUE(p.isPlaying());
    run(0.3);
    EXPECT_EQ(p.particleCount(), 3);

    p.gameObject().setActive(false);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 0);
    // playOnAwake works at each activation, not just the first, and the cycle starts from zero.
    p.gameObject().setActive(true);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.elapsedTime(), 0) << "a fresh cycle";

    ParticleSystem& quiet = effect(false, true);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(Particles, PlayAndEmitAreBoundByName) {
    ParticleSystem& p = effect();
    // A named variable, because the span refers to it during the call.
    const Value count = 4;
    EXPECT_TRUE(p.gameObject().sendMessage("emit", std::span(&count, 1)));
    EXPECT_TRUE(p.gameObject().sendMessage("play"));
    // No frame has run since play(), so these four come from emit alone.
    EXPECT_EQ(p.particleCount(), 4);
    EXPECT_TRUE(p.isEmitting());
}

} // namespace
} // namespace wr
