/*
 * Runs small worlds frame by frame and checks where rigid bodies end up: falling and landing,
 * holding still on frozen axes, and following kinematic moves. Bodies builds a scene and steps it;
 * a test adds objects, sets fields on the body or on Physics, calls run, then reads the transform
 * and velocity back. Apart from one deliberately shorter frame, a frame lasts exactly one fixed
 * step, so expected positions can be worked out step by step.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>

namespace wr {
namespace {

constexpr double kBodyStep = 0.02; // one fixed step a frame

// Owns the world of one scene. The table tests build a new one on each pass of their loop, so a
// box or ground plane height set for one row cannot reach the next.
class Bodies {
public:
    // A ball of radius 0.5 with a body, its centre at `at`.
    Rigidbody& ball(Vec3 at) {
        GameObject& o = world.createObject("Ball");
        o.transform().setLocalPosition(at);
        o.addComponent<SphereCollider>();
        return o.addComponent<Rigidbody>();
    }
    BoxCollider& box(Vec3 center, Vec3 size) {
        GameObject& o = world.createObject("Box");
        o.transform().setLocalPosition(center);
        auto& b = o.addComponent<BoxCollider>();
        b.setSize(size);
        return b;
    }
    void run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole count. A quotient that lands just
        // under a whole number would otherwise lose a frame: 3 s must give 150 frames even if the
        // division yields 149.999.
        for (int i = 0; i < static_cast<int>(seconds / kBodyStep + 0.5); ++i) world.frame(kBodyStep);
    }
    Physics& physics() { return world.module<Physics>(); }

    World world;
};

TEST(RigidbodyFalling, AFallingBodyLandsOnTheGroundPlaneOrASolidBoxBelow) {
    struct Case {
        const char* name;
        std::function<void(Bodies&)> setUp;
        float restingY; // NaN: falls through
    };
    // NaN compares unequal even to itself, so the loop has to use std::isnan to pick out these
    // rows.
    const float throughAll = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"ground plane", [](Bodies& b) { b.physics().groundPlaneHeight = 0; }, 0.5f},
        {"raised ground plane", [](Bodies& b) { b.physics().groundPlaneHeight = 2.5f; }, 3.0f},
        {"box top",
         [](Bodies& b) {
             b.box({0, 0.5f, 0}, {4, 1, 4});
         },
         1.5f},
        {"box top above the ground",
         [](Bodies& b) {
             b.physics().groundPlaneHeight = 0;
             b.box({0, 1, 0}, {1, 2, 1});
         },
         2.5f},
        {"box edge under the ball's rim",
         [](Bodies& b) {
             // The box spans x 0.4 to 1.4 and the ball reaches 0.5, so they share only 0.1.
             // Resting at 1.5 means landing goes by the ball's extent, not its curve: a round
             // contact with the box's edge would let the centre sink to 1.3.
             b.box({0.9f, 0.5f, 0}, {1, 1, 1});
         },
         1.5f},
        {"box beside",
         [](Bodies& b) {
             // This box starts at x 1.1, clear of the ball's reach of 0.5.
             b.box({1.6f, 0.5f, 0}, {1, 1, 1});
         },
         throughAll},
        {"trigger box",
         [](Bodies& b) {
             b.box({0, 0.5f, 0}, {4, 1, 4}).setTrigger(true);
         },
         throughAll},
        {"sphere below",
         [](Bodies& b) {
             // A solid sphere right in the ball's path does not hold it up, unlike a box.
             GameObject& rock = b.world.createObject("Rock");
             rock.transform().setLocalPosition({0, 0, 0});
             rock.addComponent<SphereCollider>().setRadius(2);
         },
         throughAll},
        {"ground plane above the body", [](Bodies& b) { b.physics().groundPlaneHeight = 8; }, throughAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bodies b;
        c.setUp(b);
        // The ball starts at y 6. With the plane at 8 it begins below it, and that row expects it
        // to keep falling, not to be lifted onto the plane.
        Rigidbody& body = b.ball({0, 6, 0});
        b.run(3);
        const float y = body.transform().position().y;
        if (std::isnan(c.restingY)) {
            // After 150 steps of free fall the ball is near y -38 with a speed near -29, so both
            // limits leave a wide margin.
            EXPECT_LT(y, -10) << "should have fallen through";
            EXPECT_LT(body.velocity.y, -20);
        } else {
            EXPECT_NEAR(y, c.restingY, 2e-3f);
            EXPECT_EQ(body.velocity.y, 0);
            EXPECT_EQ(body.transform().position().x, 0) << "landing moves only down";
        }
    }
}

TEST(RigidbodyFalling, FallsUnderGravityUntilItLands) {
    Bodies b;
    Rigidbody& body = b.ball({0, 100, 0});
    b.run(1);
    // Fifty steps of velocity-then-position integration at 0.02 s.
    EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f);
    // Step n moves the body n * g * dt², and 1 to 50 add up to 1275, a drop of about 5.003 m. The
    // continuous formula gives 4.905 m, which this tolerance would reject, so the order of
    // integration matters here.
    EXPECT_NEAR(body.transform().position().y, 100 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);

    Rigidbody& floating = b.ball({10, 100, 0});
    floating.useGravity = false;
    floating.velocity = {1, 0, 0};
    b.run(1);
    EXPECT_NEAR(floating.transform().position().x, 11, 1e-4f);
    EXPECT_EQ(floating.transform().position().y, 100);
}

TEST(RigidbodyFalling, ABodyWithoutCollidersLandsOnItsOrigin) {
    Bodies b;
    b.physics().groundPlaneHeight = 0;
    GameObject& o = b.world.createObject("Crate");
    o.transform().setLocalPosition({0, 3, 0});
    // With no collider to give the body an extent, its own position is what stops at the plane: 0,
    // not 0.5.
    Rigidbody& body = o.addComponent<Rigidbody>();
    b.run(2);
    EXPECT_NEAR(body.transform().position().y, 0, 2e-3f);
}

TEST(RigidbodyConstraints, FrozenAxesHoldAgainstVelocityAndGravity) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* name;
        C constraints;
        Vec3 velocity;
        // Also the expected final velocity, since over 1 s distance and speed have the same
        // numbers. Changing the run time would break that double use.
        Vec3 moved; // after 1 s, gravity off unless it says so
        bool gravity = false;
    };
    for (const Case& c : {
             Case{"free", C::None, {1, 2, 3}, {1, 2, 3}},
             Case{"x frozen", C::FreezePositionX, {1, 2, 3}, {0, 2, 3}},
             Case{"y and z frozen", C::FreezePositionY | C::FreezePositionZ, {1, 2, 3}, {1, 0, 0}},
             Case{"all position frozen", C::FreezePosition, {1, 2, 3}, {0, 0, 0}},
             Case{"y frozen under gravity", C::FreezePositionY, {1, 0, 0}, {1, 0, 0}, true},
             Case{"rotation frozen only", C::FreezeRotation, {1, 2, 3}, {1, 2, 3}},
         }) {
        SCOPED_TRACE(c.name);
        Bodies b;
        Rigidbody& body = b.ball({0, 50, 0});
        body.useGravity = c.gravity;
        body.constraints = c.constraints;
        body.velocity = c.velocity;
        b.run(1);
        EXPECT_TRUE(approxEqual(body.transform().position() - Vec3{0, 50, 0}, c.moved, 1e-3f));
        // In the row with gravity, y must read 0 and not -9.81: speed may not build up behind a
        // frozen axis.
        EXPECT_TRUE(approxEqual(body.velocity, c.moved, 1e-3f)) << "frozen axes read no speed";
    }
}

TEST(RigidbodyConstraints, FrozenRotationAxesHoldAgainstAngularVelocity) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* name;
        C constraints;
        float expectedYaw;
    };
    for (const Case& c : {Case{"free", C::None, 90}, Case{"yaw frozen", C::FreezeRotationY, 0},
                          Case{"pitch frozen", C::FreezeRotationX, 90}, Case{"all frozen", C::FreezeRotation, 0}}) {
        SCOPED_TRACE(c.name);
        Bodies b;
        Rigidbody& body = b.ball({0, 50, 0});
        body.useGravity = false;
        body.constraints = c.constraints;
        // At 90 degrees a second about y, 1 s makes a quarter turn. Freezing x leaves that turn
        // alone.
        body.angularVelocity = {0, 90, 0};
        b.run(1);
        EXPECT_NEAR(angleBetween(body.transform().rotation(), Quat::fromEuler({0, c.expectedYaw, 0})), 0, 0.05f);
    }
}

TEST(RigidbodyKinematic, GoesOnlyWhereItIsMovedAtTheNextFixedStep) {
    Bodies b;
    b.physics().groundPlaneHeight = 0;
    Rigidbody& body = b.ball({0, 5, 0});
    body.isKinematic = true;
    body.velocity = {3, 0, 0};
    b.run(1);
    EXPECT_EQ(body.transform().position(), Vec3(0, 5, 0)) << "neither gravity nor velocity moves it";

    body.constraints = RigidbodyConstraints::FreezeAll;
    // The target lies 1 m under the ground plane and all axes are frozen, yet the body must get
    // there.
    body.movePosition({2, -1, 4});
    body.moveRotation(Quat::fromEuler({0, 30, 0}));
    EXPECT_EQ(body.transform().position(), Vec3(0, 5, 0)) << "not before the step";
    // The requested move has to stay pending through a frame that runs no step. The next frame
    // brings the waiting time to 0.025 s, enough for one.
    b.world.frame(1.0 / 200); // too short for a fixed step
    EXPECT_EQ(body.transform().position(), Vec3(0, 5, 0));
    b.world.frame(kBodyStep);
    EXPECT_TRUE(approxEqual(body.transform().position(), {2, -1, 4})) << "exactly there, frozen axes and floor aside";
    EXPECT_NEAR(angleBetween(body.transform().rotation(), Quat::fromEuler({0, 30, 0})), 0, 0.01f);
}

TEST(RigidbodyKinematic, AKinematicBodyCarriesItsCollidersIntoTriggers) {
    Bodies b;
    GameObject& zone = b.world.createObject("Zone");
    zone.addComponent<SphereCollider>().setTrigger(true);
    Rigidbody& body = b.ball({5, 0, 0});
    body.isKinematic = true;
    b.run(0.1);
    EXPECT_EQ(b.physics().contactCount(), 0u);
    // The centres are now 0.5 apart and the radii add up to 1, so the two overlap. Only one frame
    // follows: were contacts gathered before the move, the count would still be 0.
    body.movePosition({0.5f, 0, 0});
    b.world.frame(kBodyStep);
    EXPECT_EQ(b.physics().contactCount(), 1u) << "moved before the contacts of the same step";
}

} // namespace
} // namespace wr
