/*
 * Puts an agent into small scenes, steps the world in fixed 1/60 s frames and checks position,
 * facing, path and log output. A typical test loads a scene, gives the agent a destination and
 * then runs frames, since it is the frames that move it. Expected distances come from speed times
 * scaled time. Expected routes come from the field, whose wall blocks the straight line from (-5,
 * 0, 0) to (5, 0, 0); tests that want a free line walk along z = -8, clear of the wall's end at z
 * = -6.
 */
#include "engine/nav/NavMeshAgent.h"

#include "NavTestWorld.h"
#include "tests/support/Frames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace wr {
namespace {

using navtest::addBox;
using navtest::addGround;
using navtest::addWall;
using navtest::Field;
using navtest::horizontalDistance;
using test::LogCapture;

constexpr double kFrame = 1.0 / 60;

// Holds one world per test. The reference that load returns belongs to the scene just loaded, so a
// test that loads again, as the loops do, must take the new reference and drop the old one.
class NavMeshAgentTest : public ::testing::Test {
protected:
    // Loads a scene of `build` plus one agent at `at`, named "Deer".
    NavMeshAgent& load(const SceneBuilder& build, Vec3 at, float speed = 3.5f) {
        world.registerScene("Meadow", [&, build](World& w) {
            build(w);
            GameObject& deer = w.createObject("Deer");
            deer.transform().setLocalPosition(at);
            deer.addComponent<NavMeshAgent>().speed = speed;
        });
        world.loadSceneNow("Meadow");
        return *world.find("Deer")->getComponent<NavMeshAgent>();
    }
    void run(double seconds) { test::runFor(world, seconds, kFrame); }
    // Frames until the agent stops moving, at most `limit` seconds of frames.
    void runUntilStill(const NavMeshAgent& agent, double limit = 30) {
        // One frame goes first because the wait ends at zero velocity, which is also what an agent
        // shows before it has moved. Without it the wait could end at once.
        world.frame(kFrame);
        test::runUntil(
            world, [&] { return agent.velocity().lengthSquared() == 0; }, limit, kFrame);
    }
    Vec3 position(const NavMeshAgent& agent) const { return agent.transform().position(); }

    World world;
    LogCapture log{world};
};

TEST_F(NavMeshAgentTest, WalksRoundTheWallAndStopsAtTheStoppingDistance) {
    for (float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        NavMeshAgent& agent = load(Field::build, {-5, 0, 0});
        agent.stoppingDistance = stopping;
        const Vec3 goal{5, 0, 0};
        ASSERT_TRUE(agent.setDestination(goal));
        EXPECT_FALSE(agent.pathPending());
        EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);

        world.frame(kFrame);
        // Ends when the velocity drops to zero, or after 30 s of frames so that an agent that
        // keeps walking can't hang the test. The wall is checked before each step, so a short cut
        // fails at the frame where it happens.
        for (double t = 0; t < 30 && agent.velocity().lengthSquared() > 0; t += kFrame) {
            ASSERT_FALSE(Field::insideWall(position(agent)));
            world.frame(kFrame);
        }
        EXPECT_NEAR(distance(position(agent), goal), stopping, 0.05f); // short of it, not past it
        EXPECT_NEAR(agent.remainingDistance(), stopping, 0.05f);
        const Vec3 stoppedAt = position(agent);
        // The position is compared exactly afterwards: an agent that has arrived must not creep.
        // It keeps its path all the same, so hasPath does not tell whether it is still walking.
        run(1);
        EXPECT_EQ(position(agent), stoppedAt);
        EXPECT_EQ(agent.velocity(), Vec3::zero());
        EXPECT_TRUE(agent.hasPath());
    }
}

TEST_F(NavMeshAgentTest, RemainingDistanceStartsAtThePathLengthAndFallsEveryFrame) {
    NavMeshAgent& agent = load(Field::build, {-5, 0, 0});
    ASSERT_TRUE(agent.setDestination({5, 0, 0}));
    float previous = agent.remainingDistance();
    EXPECT_NEAR(previous, agent.path().length(), 0.01f);
    // The straight line is 10 m, but the way round a wall end is at least 7.5 + 1 + 7.5 = 16 m:
    // 4.5 m across and 6 m along to the corner, the wall's thickness, then the same again.
    EXPECT_GT(previous, 15.0f);
    // 120 frames at 3.5 m/s cover 7 m, well short of the path's length, so arrival can't cut a
    // step short.
    for (int frame = 0; frame < 120; ++frame) {
        world.frame(kFrame);
        const float now = agent.remainingDistance();
        ASSERT_NEAR(previous - now, agent.speed * kFrame, 0.01f) << "frame " << frame;
        previous = now;
    }
}

TEST_F(NavMeshAgentTest, MovesAtItsSpeedPerSecondOfScaledTime) {
    struct Case {
        float timeScale;
        float metresAfterOneRealSecond;
    };
    // At 2 m/s a scale of 0.5 gives 1 m in a real second. The tolerance of 0.01 is below the 0.02
    // m expected at scale 0.01, so an agent that stands still at tiny time steps fails there.
    for (const Case c : {Case{1, 2}, Case{0.5f, 1}, Case{0.01f, 0.02f}, Case{0, 0}}) {
        SCOPED_TRACE(c.timeScale);
        NavMeshAgent& agent = load(Field::build, {-8, 0, -8}, 2);
        const Vec3 start = position(agent);
        ASSERT_TRUE(agent.setDestination({8, 0, -8}));
        world.time().setTimeScale(c.timeScale);
        run(1);
        EXPECT_NEAR(distance(position(agent), start), c.metresAfterOneRealSecond, 0.01f);
        // The scale belongs to the world, which all rounds share, so it goes back to 1 before the
        // next scene loads.
        world.time().setTimeScale(1);
    }
}

TEST_F(NavMeshAgentTest, TurnsToFaceItsMotionAtItsAngularSpeed) {
    NavMeshAgent& agent = load(Field::build, {-8, 0, -8});
    agent.angularSpeed = 90;
    ASSERT_TRUE(agent.setDestination({8, 0, -8})); // due +x: yaw 90
    world.frame(kFrame);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 1.5f, 0.01f); // 90 degrees/s for one frame
    // With the first frame this allows 61 * 1.5 = 91.5 degrees, so the turn has to end at 90
    // instead of overshooting.
    run(1);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_TRUE(approxEqual(agent.transform().forward(), Vec3::right(), 0.001f));

    run(1.5);
    ASSERT_TRUE(agent.setDestination({-8, 0, -8})); // back the way it came, turning while it walks
    // Half a turn at 90 degrees/s takes 2 s, so 2.2 s is enough. The agent turned back after about
    // 8.8 m and now walks 7.7 m of them, which leaves about 1.1 m.
    run(2.2);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 0.5f); // still walking, so it has had the time to turn
    EXPECT_NEAR(agent.transform().eulerAngles().y, 270.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, OnAStraightLineItStopsRewritingItsFacingButStillLevelsATilt) {
    NavMeshAgent& agent = load(Field::build, {-8, 0, -8});
    // Along a slant, so each step's direction carries its own rounding.
    const Vec3 way = Vec3{16, 0, 1}.normalized();
    agent.transform().setRotation(yawFacing(way) * Quat::fromEuler({20, 0, 0})); // facing the way, nose up
    ASSERT_TRUE(agent.setDestination({8, 0, -7}));
    // The yaw is right already, yet this one frame has to take out the whole 20 degrees of pitch:
    // levelling must not depend on there being a turn to make.
    world.frame(kFrame);
    EXPECT_NEAR(agent.transform().rotation().x, 0, 1e-6f);
    EXPECT_NEAR(agent.transform().rotation().z, 0, 1e-6f);
    run(0.5);
    // Facing the way now: the rotation stays as it is, bit for bit, for the rest of the line.
    const Quat faced = agent.transform().localRotation();
    EXPECT_TRUE(approxEqual(agent.transform().forward(), way, 1e-4f));
    // 91 frames in all at 3.5 m/s make about 5.3 m of a 16 m line, so the agent is walking through
    // the whole loop; the velocity check after it confirms that.
    for (int i = 0; i < 60; ++i) {
        world.frame(kFrame);
        ASSERT_EQ(agent.transform().localRotation(), faced) << "frame " << i;
    }
    EXPECT_GT(agent.velocity().lengthSquared(), 0);
}

TEST_F(NavMeshAgentTest, ZeroAngularSpeedNeverTurns) {
    NavMeshAgent& agent = load(Field::build, {-8, 0, -8});
    agent.angularSpeed = 0;
    ASSERT_TRUE(agent.setDestination({8, 0, -8}));
    run(1);
    // It gets from -8 to about -4.5 without turning: movement doesn't wait for the facing.
    EXPECT_GT(position(agent).x, -5.0f);
    EXPECT_EQ(agent.transform().rotation(), Quat::identity());
}

TEST_F(NavMeshAgentTest, DisabledAgentStaysWhereItIsAndForgetsItsPath) {
    NavMeshAgent& agent = load(Field::build, {-8, 0, -8});
    ASSERT_TRUE(agent.setDestination({8, 0, -8}));
    run(0.5);
    agent.setEnabled(false);
    const Vec3 at = position(agent);
    run(1);
    EXPECT_EQ(position(agent), at);
    // Both points lie on the field, so the refusals come from the agent being disabled.
    EXPECT_FALSE(agent.setDestination({8, 0, 8}));
    EXPECT_FALSE(agent.warp({0, 0, -8}));
    EXPECT_FALSE(agent.isOnNavMesh());

    agent.setEnabled(true);
    EXPECT_FALSE(agent.hasPath());
    // The agent was off the mesh while disabled, so frames are run before it is asked again.
    // Rejoining the mesh must not shift it at all.
    run(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_EQ(position(agent), at);
    EXPECT_TRUE(agent.setDestination({8, 0, -8}));
    run(0.5);
    EXPECT_GT(position(agent).x, at.x + 1);
}

TEST_F(NavMeshAgentTest, InactiveObjectsAgentDoesNotMove) {
    NavMeshAgent& agent = load(Field::build, {-8, 0, -8});
    ASSERT_TRUE(agent.setDestination({8, 0, -8}));
    // The component itself stays enabled; deactivating its object alone has to hold it.
    agent.gameObject().setActive(false);
    const Vec3 at = position(agent);
    run(1);
    EXPECT_EQ(position(agent), at);
}

TEST_F(NavMeshAgentTest, StoppedAgentKeepsItsPathAndGoesOnWhenReleased) {
    NavMeshAgent& agent = load(Field::build, {-8, 0, -8});
    ASSERT_TRUE(agent.setDestination({8, 0, -8}));
    // Unlike resetPath, this holds the agent without giving up the path, so no new setDestination
    // is needed later.
    agent.isStopped = true;
    run(1);
    EXPECT_NEAR(position(agent).x, -8.0f, 1e-4f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.velocity(), Vec3::zero());
    agent.isStopped = false;
    run(1);
    EXPECT_NEAR(position(agent).x, -4.5f, 0.01f);
    EXPECT_NEAR(agent.velocity().x, 3.5f, 0.01f);
}

TEST_F(NavMeshAgentTest, CutOffDestinationTakesItToTheNearestReachablePoint) {
    NavMeshAgent& agent = load(
        [](World& w) {
            addGround(w, 20, 20);
            navtest::addPen(w);
        },
        {-5, 0, -5});
    // Ground inside the closed pen, cut off from the agent. The request still succeeds, with a
    // partial path.
    const Vec3 inside{6, 0, 6};
    ASSERT_TRUE(agent.setDestination(inside));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    runUntilStill(agent);
    EXPECT_FALSE(navtest::insidePenOuterEdge(position(agent)));
    // The pen's outer edge is 3 m from its centre at (6, 6); 4 m leaves room for the clearance the
    // agent keeps from the wall.
    EXPECT_LT(horizontalDistance(position(agent), inside), 4.0f);
    // Measured to the end of the partial path, not to the point asked for, which is still at least
    // 3 m away.
    EXPECT_NEAR(agent.remainingDistance(), 0.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, DestinationOutOfTheMeshsReachIsRefused) {
    NavMeshAgent& agent = load(Field::build, {-5, 0, -8});
    ASSERT_TRUE(agent.setDestination({5, 0, -8}));
    EXPECT_FALSE(agent.setDestination({60, 0, 0}));
    EXPECT_FALSE(agent.hasPath()); // the old path goes too
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);
    const Vec3 at = position(agent);
    run(1);
    EXPECT_EQ(position(agent), at);
    // Zero also stands for having no path, so this value alone doesn't prove arrival.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, ResetPathStopsIt) {
    NavMeshAgent& agent = load(Field::build, {-8, 0, -8});
    ASSERT_TRUE(agent.setDestination({8, 0, -8}));
    run(0.5);
    agent.resetPath();
    const Vec3 at = position(agent);
    run(1);
    EXPECT_EQ(position(agent), at);
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, AgentNearTheMeshSnapsOntoItFarOffItStaysPutAndSaysSo) {
    struct Case {
        const char* what;
        Vec3 at;
        bool snaps;
        Vec3 expected;
    };
    // The mesh ends short of the ground's edge at x = 10 by about the agent's radius, hence the
    // 9.4; the tolerance of 0.4 below accepts about 9.0 to 9.8 there.
    const Case cases[] = {
        {"dropped two metres above", {3, 2, 3}, true, {3, 0, 3}},
        {"just past the rim", {10.5f, 0, 0}, true, {9.4f, 0, 0}},
        {"far off", {50, 0, 0}, false, {50, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the fixture's world: a fresh world and log for each case keep messages of the case
        // before out of the count.
        World world;
        LogCapture lines(world);
        world.registerScene("Meadow", [&](World& w) {
            Field::build(w);
            w.createObject("Deer").transform().setLocalPosition(c.at);
            w.find("Deer")->addComponent<NavMeshAgent>();
        });
        world.loadSceneNow("Meadow");
        auto& agent = *world.find("Deer")->getComponent<NavMeshAgent>();
        test::runFrames(world, 10, kFrame);

        EXPECT_EQ(agent.isOnNavMesh(), c.snaps);
        EXPECT_TRUE(approxEqual(agent.transform().position(), c.expected, 0.4f));
        // Ten frames have run, so a count of 1 also shows that the message isn't repeated each
        // frame.
        EXPECT_EQ(lines.countContaining("NavMeshAgent on Deer stays put: off the navigation mesh"), c.snaps ? 0 : 1);
        EXPECT_EQ(agent.setDestination({-5, 0, -8}), c.snaps);
    }
}

TEST_F(NavMeshAgentTest, AgentsInASceneWithoutAMeshStayPutAndSaySo) {
    NavMeshAgent& agent = load([](World& w) { w.createObject("Rock"); }, {1, 0, 1});
    EXPECT_FALSE(agent.setDestination({5, 0, 5}));
    run(1);
    EXPECT_EQ(position(agent), Vec3(1, 0, 1));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(log.countContaining("Scene Meadow has no navigation mesh: no walkable geometry"), 1);
    EXPECT_EQ(log.countContaining("NavMeshAgent on Deer stays put: no navigation mesh in scene Meadow"), 1);
}

TEST_F(NavMeshAgentTest, AgentMadeDuringPlayFindsTheMeshByTheNextFrame) {
    load(Field::build, {-5, 0, -8});
    // Created after the scene has loaded and 1.5 m above the ground: one frame must both find the
    // mesh and bring the agent down onto it.
    GameObject& fawn = world.createObject("Fawn");
    fawn.transform().setLocalPosition({2, 1.5f, -8});
    auto& agent = fawn.addComponent<NavMeshAgent>();
    world.frame(kFrame);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(fawn.transform().position().y, 0.0f, 0.02f);
}

TEST_F(NavMeshAgentTest, WarpMovesOntoTheMeshAndDropsThePath) {
    NavMeshAgent& agent = load(Field::build, {-8, 0, -8});
    ASSERT_TRUE(agent.setDestination({8, 0, -8}));
    ASSERT_TRUE(agent.warp({6, 1, 6}));
    EXPECT_TRUE(approxEqual(position(agent), {6, 0, 6}, 0.02f));
    EXPECT_FALSE(agent.hasPath());

    // A refused warp must change nothing: same place, still on the mesh.
    EXPECT_FALSE(agent.warp({60, 0, 0}));
    EXPECT_TRUE(approxEqual(position(agent), {6, 0, 6}, 0.02f));
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, RebuiltMeshReroutesAWalkingAgent) {
    NavMeshAgent& agent = load([](World& w) { addGround(w, 20, 20); }, {-5, 0, 0});
    ASSERT_TRUE(agent.setDestination({5, 0, 0}));
    EXPECT_NEAR(agent.remainingDistance(), 10.0f, 0.05f);
    run(0.25);
    // The same footprint as the field's wall, so Field::insideWall can check it.
    addWall(world, -0.5f, -6, 0.5f, 6);
    world.module<Navigation>().rebuild();
    EXPECT_TRUE(agent.hasPath());
    // No frame has run since the rebuild, so the rebuild itself must have rerouted the agent. From
    // x near -4.1 the way round is at least 7 + 1 + 7.5 = 15.5 m and the old straight way about
    // 9.1 m, so 14 tells them apart.
    EXPECT_GT(agent.remainingDistance(), 14.0f);
    for (double t = 0; t < 10; t += kFrame) {
        ASSERT_FALSE(Field::insideWall(position(agent)));
        world.frame(kFrame);
    }
    EXPECT_TRUE(approxEqual(position(agent), {5, 0, 0}, 0.05f));
}

TEST_F(NavMeshAgentTest, FollowsTheGroundUpARamp) {
    // Ground at 0, a 2 m high platform at x 6..10, and a 15 degree ramp up to it from x -1.5.
    NavMeshAgent& agent = load(
        [](World& w) {
            addGround(w, 20, 20);
            addBox(w, NavMeshSource::Role::Walkable, {8, 1, 0}, {4, 2, 8});
            auto& ramp = w.createObject("Ramp").addComponent<NavMeshSource>();
            ramp.shape = NavMeshSource::Shape::Triangles;
            ramp.vertices = {{-1.5f, 0, -2}, {-1.5f, 0, 2}, {6, 2, -2}, {6, 2, 2}};
            ramp.indices = {0, 1, 2, 2, 1, 3};
        },
        {-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 2, 0}));
    ASSERT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    runUntilStill(agent);
    EXPECT_TRUE(approxEqual(position(agent), {8, 2, 0}, 0.12f));

    ASSERT_TRUE(agent.setDestination({-8, 0, 0}));
    for (double t = 0; t < 10 && agent.remainingDistance() > 0; t += kFrame) {
        world.frame(kFrame);
        const Vec3 p = position(agent);
        // The ramp rises 2 m over 7.5 m, so x = 2.25 gives 3.75 / 7.5 * 2 = 1 m. The clamp yields
        // 0 on the flat ground before the ramp.
        const float ground = std::clamp((p.x + 1.5f) / 7.5f, 0.0f, 1.0f) * 2.0f;
        ASSERT_NEAR(p.y, p.x > 6 ? 2.0f : ground, 0.2f) << "at x " << p.x; // a cell, on a slope
    }
}

TEST_F(NavMeshAgentTest, DestroyedAgentIsDroppedWithoutHarm) {
    NavMeshAgent& agent = load(Field::build, {-8, 0, -8});
    ASSERT_TRUE(agent.setDestination({8, 0, -8}));
    // The agent reference must not be used after this, so the object is looked up by name instead.
    world.destroy(agent.gameObject());
    run(1);
    EXPECT_EQ(world.find("Deer"), nullptr);
    world.module<Navigation>().rebuild(); // walks its agents: the destroyed one must be gone
}

} // namespace
} // namespace wr
