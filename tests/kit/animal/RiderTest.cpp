/*
 * Follows a rider through walking to a mount, climbing, riding and getting off, and checks what
 * the game hears at each stage. startMounting() begins the timed walk and climb, while
 * mountAtOnce() seats the rider within the call and serves the tests that are about riding or
 * dismounting. Events from the mount and notices from the world go into one list, each event with
 * a snapshot of the rider's and the input's state. That makes the order of the steps visible, not
 * just their end result.
 */
#include "RidingTestScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "kit/input/Joystick.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wr {
namespace {

using kittest::addGround;
using kittest::addMount;
using kittest::addRider;
using kittest::kFrame;
using kittest::NoticeRecorder;
using kittest::run;
using kittest::runUntil;

// A rider at the origin facing +z and a horse 3 m ahead on a 40 m field; the rider walks
// at 2 m/s and climbs for 0.5 s.
class RiderTest : public ::testing::Test {
protected:
    RiderTest() {
        world.registerScene("Field", [](World& w) {
            addGround(w, 40);
            addRider(w, {});
            addMount(w, "Horse", {0, 0, 3});
        });
        world.loadSceneNow("Field");
        rider = world.find("Player")->getComponent<Rider>();
        horse = world.find("Horse")->getComponent<Mountable>();
        mountedHeard = horse->onMounted.connect([this](AnimalController&) { recordMountState("event.mounted"); });
        dismountedHeard =
            horse->onDismounted.connect([this](AnimalController&) { recordMountState("event.dismounted"); });
    }

    // Where the rider stands when the mount's state changes.
    void recordMountState(const std::string& what) {
        // Both facts are read inside the event handler, so they show which steps were already done
        // when listeners were called.
        const bool seated = rider->gameObject().parent() == world.find("Horse/Seat");
        const bool input = horse->gameObject().getComponent<ControllerInput>()->enabled();
        notices.calls.push_back(what + (seated ? " seated" : " standing") + (input ? " input-on" : " input-off"));
    }
    ControllerInput& horseInput() { return *horse->gameObject().getComponent<ControllerInput>(); }

    World world;
    NoticeRecorder notices{world};
    Rider* rider = nullptr;
    Mountable* horse = nullptr;
    Connection mountedHeard;
    Connection dismountedHeard;
};

TEST_F(RiderTest, MountingWalksClimbsSitsThenTellsTheGameInOrder) {
    ASSERT_TRUE(rider->startMounting());
    EXPECT_TRUE(rider->isMounting());
    EXPECT_FALSE(rider->isMounted());
    // At 2 m/s the rider has covered about 1 m of the 3 m to the horse, and nobody may be told
    // yet.
    run(world, 0.5);
    EXPECT_TRUE(notices.calls.empty()) << "still walking";
    EXPECT_GT(rider->transform().position().z, 0.5f);

    ASSERT_TRUE(runUntil(
        world, [&] { return rider->isMounted(); }, 3));
    // By the time the event comes the rider is in the seat and the horse's input is on, so
    // listeners can rely on both.
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"event.mounted seated input-on", "notice.mounted Horse",
                                                       "notice.mountingEnded Horse"}));
    EXPECT_EQ(rider->getMount(), horse);
    EXPECT_EQ(rider->lastMount(), horse);
    EXPECT_TRUE(horse->isMounted());
    // The horse stands at z = 3 and the seat is 1.5 m above its origin.
    EXPECT_TRUE(approxEqual(rider->transform().position(), {0, 1.5f, 3}, 1e-3f));
}

// The walk ends a climb distance from the mount whatever the rounding of the last step:
// from a start off the mount's axis, far from the origin, a float gap may stay a hair
// above the climb distance and the step toward it round to no move at all.
TEST(RiderWalk, TheWalkToAMountEndsInAClimbFromAnyStart) {
    struct Case {
        const char* what;
        Vec3 rider, mount;
    };
    // The diagonal cases share the offset (2, 0, 2), about 2.83 m, and differ in how far they lie
    // from the origin. Near 60, neighbouring floats are about 16 times farther apart than near 2,
    // which is where small steps get lost.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 3}},
        {"diagonal", {0, 0, -10}, {2, 0, -8}},
        {"diagonal far from the origin", {-20, 0, -60}, {-18, 0, -58}},
        {"behind and to the side", {60, 0, -60}, {62, 0, -58}},
    };
    for (const Case& c : cases) {
        World world;
        world.registerScene("Field", [&c](World& w) {
            addGround(w, 200);
            addRider(w, c.rider);
            addMount(w, "Horse", c.mount);
        });
        world.loadSceneNow("Field");
        Rider& r = *world.find("Player")->getComponent<Rider>();
        ASSERT_TRUE(r.startMounting()) << c.what;
        EXPECT_TRUE(runUntil(
            world, [&] { return r.isMounted(); }, 3))
            << c.what;
    }
}

TEST_F(RiderTest, NothingToMountOutOfReach) {
    // The horse is 3 m away, just outside this reach.
    rider->mountReach = 2.5f;
    EXPECT_FALSE(rider->startMounting());
    EXPECT_FALSE(rider->isMounting());
    run(world, 1);
    EXPECT_TRUE(notices.calls.empty());
    // A failed attempt must not leave the horse claimed by a rider who never comes.
    EXPECT_EQ(horse->rider(), nullptr);
}

TEST_F(RiderTest, MountingIsAbandonedWhenTheMountBecomesUnavailable) {
    ASSERT_TRUE(rider->startMounting());
    run(world, 0.3);
    // The mount is switched off in mid-walk, so its availability has to be checked again after the
    // start. The 3 s that follow would otherwise be enough to finish mounting.
    horse->active = false;
    run(world, 3);
    EXPECT_FALSE(rider->isMounting());
    EXPECT_FALSE(rider->isMounted());
    EXPECT_EQ(horse->rider(), nullptr);
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(RiderTest, WhileMountedTheJoystickDrivesTheMountAndNotTheRider) {
    ASSERT_TRUE(rider->mountAtOnce(*horse));
    // The stick's vertical axis must mean the horse's own forward, +z here, with no camera
    // involved.
    horseInput().cameraBased = false;
    AnimalController& animal = *horse->animal();
    animal.setSpeed(1); // 1.5 m/s
    world.module<Joystick>().setAxis(Joystick::kVertical, 1);
    run(world, 1);

    // One second at walkSpeed, 1.5 m/s, takes the horse from z = 3 to about 4.5.
    EXPECT_NEAR(horse->transform().position().z, 3 + animal.walkSpeed, 0.05f);
    // A zero local position means the rider was carried by the seat; a stick that also walked the
    // rider would show up as an offset.
    EXPECT_TRUE(approxEqual(rider->transform().localPosition(), Vec3::zero()));
    EXPECT_TRUE(approxEqual(rider->transform().position(), horse->seat().position()));
}

TEST_F(RiderTest, DismountingUndoesMountingInReverseOrder) {
    ASSERT_TRUE(rider->mountAtOnce(*horse));
    notices.calls.clear();
    rider->dismount();

    // The reverse of mounting: the rider has left the seat and the horse's input is off before the
    // first listener is called.
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"event.dismounted standing input-off", "notice.dismounted Horse",
                                                       "notice.dismountingEnded Horse"}));
    EXPECT_FALSE(rider->isMounted());
    EXPECT_FALSE(horse->isMounted());
    EXPECT_EQ(rider->getMount(), nullptr);
    // The current mount is forgotten but the last one is kept, so the horse just left can still be
    // found.
    EXPECT_EQ(rider->lastMount(), horse);
    EXPECT_EQ(rider->gameObject().parent(), nullptr);
    // On the ground at the horse's left.
    EXPECT_TRUE(approxEqual(rider->transform().position(), {-rider->dismountOffset, 0, 3}, 0.05f));

    // On foot again: the stick walks the rider, the horse stays.
    world.module<Joystick>().setAxis(Joystick::kVertical, 1);
    run(world, 1);
    // The rider got off level with the horse at z = 3, so one second at 2 m/s leads to 5.
    EXPECT_NEAR(rider->transform().position().z, 3 + rider->walkSpeed, 0.05f);
    EXPECT_NEAR(horse->transform().position().z, 3, 1e-3f);

    rider->dismount();
    EXPECT_EQ(notices.count("notice.dismounted Horse"), 1) << "a second dismount does nothing";
}

TEST_F(RiderTest, MountingAgainAfterADismountTellsTheGameAgain) {
    ASSERT_TRUE(rider->mountAtOnce(*horse));
    rider->dismount();
    ASSERT_TRUE(rider->mountAtOnce(*horse));
    // Mounting at once sends the same notices as the slow way, and they are not limited to the
    // first ride.
    EXPECT_EQ(notices.count("notice.mounted Horse"), 2);
    EXPECT_EQ(notices.count("notice.mountingEnded Horse"), 2);
    EXPECT_FALSE(rider->mountAtOnce(*horse)) << "already riding";
}

TEST_F(RiderTest, TheRidersOwnAgentRestsWhileMounted) {
    world.registerScene("WithAgent", [](World& w) {
        addGround(w, 40);
        addRider(w, {}).gameObject().addComponent<NavMeshAgent>();
        addMount(w, "Horse", {0, 0, 3});
    });
    world.loadSceneNow("WithAgent");
    // The fixture's rider and horse pointers belong to the scene loaded before, so this test looks
    // up its own.
    Rider& r = *world.find("Player")->getComponent<Rider>();
    Mountable& m = *world.find("Horse")->getComponent<Mountable>();
    world.frame(kFrame);
    auto* own = r.gameObject().getComponent<NavMeshAgent>();
    ASSERT_TRUE(r.mountAtOnce(m));
    EXPECT_FALSE(own->enabled());
    // Some frames have to run to show that nothing pulls the rider off the seat while its agent is
    // disabled.
    run(world, 0.2);
    EXPECT_TRUE(approxEqual(r.transform().position(), m.seat().position()));
    r.dismount();
    EXPECT_TRUE(own->enabled());
}

TEST_F(RiderTest, CallAnimalClipPlaysOnTheRidersAudioSource) {
    auto& source = rider->gameObject().addComponent<AudioSource>();
    // With automatic playback off, any sound can come only from the calls under test.
    source.playOnAwake = false;
    rider->audioSource.reset(&source);
    rider->playCallAnimalClip();
    EXPECT_FALSE(source.isPlaying()) << "no clip, no sound";

    // 8000 samples on one channel at 8000 a second make one second of silence, long enough to be
    // still playing at the check.
    rider->callAnimalClip = std::make_shared<AudioClip>("call", 8000, 1, std::vector<std::int16_t>(8000, 0));
    rider->playCallAnimalClip();
    EXPECT_TRUE(source.isPlaying());
}

} // namespace
} // namespace wr
