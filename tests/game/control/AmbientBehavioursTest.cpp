/*
 * Runs small self-driven components one at a time, each in a world of its own, and checks what
 * shows from outside: position, turning rate, phase, number of copies, or whether the object is
 * still there. In most tests addOne builds the object, public fields are set once the build is
 * closed and before the first frame, and then simulated time is run. Checks on timing stop just
 * before and just after the expected moment. The last test needs no world and compares constants
 * only.
 */
#include "engine/anim/Animator.h"
#include "game/control/Cri_ContinuousPrefabGenerator.h"
#include "game/control/Cri_CritterBehavior.h"
#include "game/control/Cri_DestroyThisTimed.h"
#include "game/control/INF_ContinuousRotation.h"
#include "game/control/PlayerAnimTag.h"
#include "game/control/RandomMove.h"
#include "game/control/RandomRotation.h"
#include "tests/game/control/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wr {
namespace {

using namespace controltest;

template <typename C>
C& addOne(World& world, const char* name = "Thing") {
    // The object belongs to the world, so the returned reference is good only while that object
    // lives. Tests whose object destroys itself keep a Ref beside it.
    world.beginBuild();
    C& c = world.createObject(name).addComponent<C>();
    world.endBuild();
    return c;
}

TEST(RandomMove, StandsStillThroughItsStartDelayThenGoesStraightAhead) {
    World world;
    auto& move = addOne<RandomMove>(world);
    move.minSpeed = 1;
    world.frame(kFrame);
    const float delay = move.startDelay();
    ASSERT_GE(delay, 0.5f);
    ASSERT_LE(delay, 1.0f);
    // One frame has already run, so stopping two frames short of the delay leaves about one frame
    // of slack before the first movement.
    run(world, delay - 2 * kFrame);
    EXPECT_EQ(move.transform().localPosition(), Vec3{});
    run(world, 1.0);
    const Vec3 p = move.transform().localPosition();
    EXPECT_GT(p.z, 0);
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_GE(move.speed(), 1);
    EXPECT_LE(move.speed(), 2);
}

TEST(RandomRotation, TheTurningRateNeverPassesTheThreshold) {
    World world;
    auto& turn = addOne<RandomRotation>(world);
    turn.rotThreshold = 5;
    for (int i = 0; i < 600; ++i) {
        world.frame(kFrame);
        ASSERT_LE(std::abs(turn.rate()), 5.0f);
    }
}

TEST(INF_ContinuousRotation, TurnsAtItsRate) {
    World world;
    auto& spin = addOne<INF_ContinuousRotation>(world);
    spin.Y = 90;
    run(world, 0.5);
    // 90 degrees a second for half a second is 45 degrees, and sin 45 is about 0.707. The
    // tolerance of 0.02 is about 1.6 degrees, a little more than the 1.5 degrees turned in one
    // frame.
    EXPECT_NEAR(spin.transform().forward().x, std::sqrt(0.5f), 0.02f);
}

TEST(Cri_CritterBehavior, ACritterThatDoesNotIdleNeverIdlesAndEveryCritterDiesOnTime) {
    for (bool idles : {false, true}) {
        World world;
        auto& critter = addOne<Cri_CritterBehavior>(world, "Critter");
        critter.idles = idles;
        // Moves of 0.3 s in a life of 3 s give an idling critter several chances to idle while the
        // loop below watches.
        critter.moveTime = 0.3f;
        critter.moveTimeRnd = 0;
        critter.lifeTime = 3;
        critter.timeToPerish = 0.5f;
        const Ref<GameObject> object(&critter.gameObject());
        bool idled = false;
        for (int i = 0; i < 170; ++i) { // just under 3 s
            world.frame(kFrame);
            idled |= critter.phase() == Cri_CritterBehavior::Phase::Idling;
        }
        EXPECT_EQ(idled, idles);
        // 170 frames are about 2.83 s, so this reaches 3.03 s: past the life of 3 s but short of
        // 3.5 s, when the object goes. The next run ends at about 3.53 s.
        run(world, 0.2);
        ASSERT_TRUE(object);
        EXPECT_EQ(critter.phase(), Cri_CritterBehavior::Phase::Dying);
        run(world, 0.5);
        EXPECT_FALSE(object) << "gone timeToPerish after its life ran out";
    }
}

TEST(Cri_ContinuousPrefabGenerator, MakesACopyEachIntervalAndStopsOnlyWithAPositiveStopTime) {
    struct Case {
        float stopAfter;
        int expected; // copies after 3.05 s at one a second
    };
    // Copies fall at 1, 2 and 3 s. A stop time of 1.5 lets only the first through, while -1 and 0
    // both mean that it goes on.
    for (const Case& c : {Case{-1, 3}, Case{0, 3}, Case{1.5f, 1}}) {
        World world;
        int made = 0;
        auto& g = addOne<Cri_ContinuousPrefabGenerator>(world, "Spawner");
        g.createTimeIntervals = 1;
        g.stopAfter = c.stopAfter;
        g.createThese = {{"Copy", [&made](World& w) -> GameObject& {
                              ++made;
                              return w.createObject("Copy");
                          }}};
        run(world, 3.05);
        EXPECT_EQ(made, c.expected) << "stopAfter " << c.stopAfter;
        EXPECT_EQ(g.stopped(), c.stopAfter > 0);
    }
}

TEST(Cri_DestroyThisTimed, GoesAfterItsTime) {
    World world;
    auto& timed = addOne<Cri_DestroyThisTimed>(world);
    timed.destroyTime = 1;
    const Ref<GameObject> object(&timed.gameObject());
    run(world, 0.9);
    EXPECT_TRUE(object);
    run(world, 0.2);
    EXPECT_FALSE(object);
}

TEST(PlayerAnimTag, HoldsTheAnimatorIdsOfItsNames) {
    EXPECT_EQ(PlayerAnimTag::Damaged, Animator::stringToHash("Damaged"));
    EXPECT_EQ(PlayerAnimTag::Death, Animator::stringToHash("Death"));
    EXPECT_NE(PlayerAnimTag::Damaged, PlayerAnimTag::Death);
}

} // namespace
} // namespace wr
