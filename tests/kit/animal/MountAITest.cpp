/*
 * Checks how a MountAI walks an animal to a target by itself: where it stops, whom it tells and
 * what holds it still. Arrivals reach a test by two routes, the targetPositionArrived signal
 * gathered in arrivals and the world notice gathered in notices. A test sets a target, advances
 * the world in frames, then compares the horse's position with those records. The last test builds
 * a scene of its own, with the agent on a child object.
 */
#include "RidingTestScene.h"

#include <gtest/gtest.h>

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

// A horse at the origin on a 40 m field, a rider 8 m away along +x, and a post at z = 8.
class MountAITest : public ::testing::Test {
protected:
    MountAITest() {
        world.registerScene("Field", [](World& w) {
            addGround(w, 40);
            addRider(w, {8, 0, 0});
            addMount(w, "Horse", {});
            w.createObject("Post").transform().setLocalPosition({0, 0, 8});
        });
        world.loadSceneNow("Field");
        ai = world.find("Horse")->getComponent<MountAI>();
        ai->stoppingDistance = 1.5f;
        arrivalsHeard = ai->targetPositionArrived.connect([this](Vec3 at) { arrivals.push_back(at); });
    }
    Transform& player() { return world.find("Player")->transform(); }
    Transform& post() { return world.find("Post")->transform(); }
    Vec3 horseAt() { return world.find("Horse")->transform().position(); }

    World world;
    NoticeRecorder notices{world};
    MountAI* ai = nullptr;
    std::vector<Vec3> arrivals;
    Connection arrivalsHeard;
};

TEST_F(MountAITest, CalledAnimalWalksToTheRiderAndStopsShortOfThem) {
    ai->callAnimal(player(), true);
    EXPECT_EQ(ai->target(), &player());
    run(world, 0.5);
    EXPECT_GT(horseAt().x, 0.5f) << "on its way";
    EXPECT_TRUE(notices.calls.empty());

    ASSERT_TRUE(runUntil(
        world, [&] { return !arrivals.empty(); }, 10));
    // Half a second more shows that the horse holds its place and that standing there is not
    // reported as a second arrival.
    run(world, 0.5);
    EXPECT_NEAR(distance(horseAt(), player().position()), 1.5f, 0.1f);
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"notice.arrived Horse"}));
    ASSERT_EQ(arrivals.size(), 1u);
    // The signal carries the target's position, x = 8, not the horse's, which is about 6.5.
    EXPECT_TRUE(approxEqual(arrivals[0], player().position()));
}

TEST_F(MountAITest, TheGameHearsOfAnArrivalOnceInTheMountAIsLife) {
    ai->callAnimal(player(), true);
    ASSERT_TRUE(runUntil(world, [&] { return arrivals.size() == 1; }));
    ai->setTarget(&post());
    ASSERT_TRUE(runUntil(world, [&] { return arrivals.size() == 2; }));
    ai->callAnimal(player(), true);
    ASSERT_TRUE(runUntil(world, [&] { return arrivals.size() == 3; }));

    EXPECT_EQ(notices.count("notice.arrived Horse"), 1);
    EXPECT_TRUE(approxEqual(arrivals[1], post().position()));
}

TEST_F(MountAITest, ATargetThatMovesAwayIsFollowedAndReportedAgain) {
    ai->callAnimal(player(), true);
    ASSERT_TRUE(runUntil(world, [&] { return arrivals.size() == 1; }));
    // The horse stands near x = 6.5, so this opens a gap of about 10.1 m, far over the stopping
    // distance, and it must set off again without a new call.
    player().setPosition({8, 0, 10});
    ASSERT_TRUE(runUntil(world, [&] { return arrivals.size() == 2; }));
    EXPECT_NEAR(distance(horseAt(), player().position()), 1.5f, 0.1f);
}

TEST_F(MountAITest, StopAndAFalseCallHoldTheAnimalWhereItIs) {
    // The second pass starts from where the first one left the horse, still short of the rider, so
    // the notice check after the loop covers both passes.
    for (bool useStop : {true, false}) {
        SCOPED_TRACE(useStop);
        ai->callAnimal(player(), true);
        run(world, 0.5);
        if (useStop) {
            ai->stop();
        } else {
            ai->callAnimal(player(), false);
        }
        EXPECT_EQ(ai->target(), nullptr);
        const Vec3 stoppedAt = horseAt();
        run(world, 1);
        EXPECT_TRUE(approxEqual(horseAt(), stoppedAt, 1e-3f));
    }
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(MountAITest, ARiddenAnimalIgnoresItsTarget) {
    Mountable& horse = *world.find("Horse")->getComponent<Mountable>();
    horse.setMounted(true);
    // Mounting sends a notice itself; clearing it leaves the list to show arrivals.
    notices.calls.clear();
    ai->setTarget(&post());
    run(world, 2);
    EXPECT_TRUE(approxEqual(horseAt(), Vec3::zero(), 1e-3f));
    EXPECT_TRUE(arrivals.empty());
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(MountAITest, WalksAtTheAnimalsCurrentSpeed) {
    AnimalController& animal = *world.find("Horse")->getComponent<AnimalController>();
    animal.runSpeed = 6;
    animal.setSpeed(3);
    ai->setTarget(&post());
    // Speed 3 selects runSpeed, so half a second at 6 m/s gives 3 m, well before the 6.5 m at
    // which the horse would stop for the post.
    run(world, 0.5);
    EXPECT_NEAR(horseAt().z, 3, 0.1f);
}

TEST(MountAIAgentOnChild, TheAnimalFollowsAnAgentPlacedBelowIt) {
    World world;
    std::vector<Vec3> arrivals;
    world.registerScene("Field", [](World& w) {
        addGround(w, 40);
        AnimalController& animal = kittest::addAnimal(w, "Horse", {}, AnimalName::Horse1);
        GameObject& legs = w.createObject("Legs", &animal.gameObject());
        legs.addComponent<NavMeshAgent>();
        animal.gameObject().addComponent<Mountable>();
        animal.gameObject().addComponent<MountAI>();
        w.createObject("Post").transform().setLocalPosition({6, 0, 0});
    });
    world.loadSceneNow("Field");
    auto& ai = *world.find("Horse")->getComponent<MountAI>();
    ai.stoppingDistance = 1;
    Connection arrivalsHeard = ai.targetPositionArrived.connect([&](Vec3 at) { arrivals.push_back(at); });
    ai.setTarget(&world.find("Post")->transform());
    ASSERT_TRUE(runUntil(world, [&] { return !arrivals.empty(); }));
    world.frame(kFrame);

    const Transform& horse = world.find("Horse")->transform();
    // The post at x = 6 less the stopping distance of 1 gives 5, and a yaw of 90 degrees faces +x.
    EXPECT_NEAR(horse.position().x, 5, 0.1f);
    EXPECT_NEAR(horse.eulerAngles().y, 90, 1);
    // The child keeps its place under the horse, so the walk moved the root and did not carry the
    // legs away from it.
    EXPECT_TRUE(approxEqual(world.find("Horse/Legs")->transform().localPosition(), Vec3::zero()));
}

} // namespace
} // namespace wr
