/*
 * Plays small destination levels and checks which point gets marked, which stay visible and when
 * the level completes. The fixture hands ControllerScene a callback that builds the points and the
 * HUD, so start() has to run before the manager, the level's list or the partner animal is used.
 * Reaches go in either by calling the manager directly or by passing a collider to a point's
 * onTriggerEnter. The effect is read from the list entries, from a counter connected to their
 * events and from the log. TriggerHandler is tested at the end in a plain world, without a level.
 */
#include "game/gameplay/DestinationPointManager.h"

#include "engine/physics/BoxCollider.h"
#include "game/gameplay/DestinationPoint.h"
#include "game/gameplay/GameplayHud.h"
#include "game/gameplay/TriggerHandler.h"
#include "tests/game/gameplay/ControllerTestScene.h"
#include "tests/support/Content.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace gameplaytest;

// A level of three destinations to reach on the level's horse, with the real HUD and managers.
class Destinations : public ::testing::Test {
protected:
    ControllerScene scene;
    // Counts the events of all points together, so a point that raised its event twice would show
    // up as one too many.
    int covered = 0;

    // Puts the points at z = 20, 40, 60 and so on, then starts the scene. The level callback has
    // to be assigned before scene.start().
    void start(bool allAtOnce = false, int count = 3) {
        scene.levels = [this, allAtOnce, count](ControllerScene& s, GameController& c) {
            LevelInfo& level = s.addLevel(c, AnimalName::Horse1);
            level.showDestinationsAllAtOnce = allAtOnce;
            for (int i = 0; i < count; ++i) {
                GameObject& point =
                    s.place(*level.levelObject, "Destination" + std::to_string(i + 1), {0, 0, 20.0f + 20 * i}, 0);
                point.addComponent<BoxCollider>().setTrigger(true);
                point.addComponent<DestinationPoint>();
                DestinationPointWithProps props;
                props.destinationPoint.reset(&point);
                props.helpLocalizedText = "go to " + std::to_string(i + 1);
                level.destinationPointsWithProps.push_back(std::move(props));
            }
            GameObject& canvas = s.world.createObject("Canvas");
            buildGameplayHud(s.world, canvas, *s.world.find("TimerBackground"), *s.rider());
        };
        scene.start();
        // Connected after the start, because the list has no entries until the callback has filled
        // it.
        for (auto& d : scene.controller().selectedLevelInfo()->destinationPointsWithProps)
            connections.push_back(d.onDestinationCoveredEvent.connect([this] { ++covered; }));
    }
    DestinationPointManager& manager() { return *DestinationPointManager::Instance.get(); }
    AnimalController& animalOf(AnimalName kind) {
        GameObject& made = scene.world.instantiate(playerAnimalTemplate(kind), {3, 0, 0});
        return *made.getComponent<AnimalController>();
    }
    // The log is kept between calls and the waits add up: 1.9 seconds followed by 0.2 asks about
    // 2.1 seconds in all.
    bool completedAfter(double seconds) {
        run(scene.world, seconds);
        return scene.logLines.countExactly("Game Completed") > 0;
    }
    // Declared last and so destroyed first, before the scene they came from and the counter their
    // callbacks write to.
    std::vector<Connection> connections;
};

TEST_F(Destinations, ALevelWithoutDestinationsCountsAsAllCovered) {
    start(false, 0);
    EXPECT_TRUE(manager().isAllDestinationPointsCovered());
}

TEST_F(Destinations, EachReachMarksTheNextInListOrderAndShowsTheOneAfter) {
    start();
    auto& points = scene.controller().selectedLevelInfo()->destinationPointsWithProps;
    EXPECT_TRUE(points[0].destinationPoint->activeSelf());
    EXPECT_FALSE(points[1].destinationPoint->activeSelf());
    AnimalController& horse = *scene.partner()->getComponent<AnimalController>();
    manager().destinationReached(&horse);
    EXPECT_TRUE(points[0].isDestinationCoveredOnce);
    EXPECT_FALSE(points[0].destinationPoint->activeSelf());
    EXPECT_TRUE(points[1].destinationPoint->activeSelf());
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(manager().currentDestinationPoint, 1);
    EXPECT_FALSE(manager().isAllDestinationPointsCovered());
}

TEST_F(Destinations, TheWrongAnimalAtTheLastDestinationDoesNotCompleteButTheRightOneDoes) {
    start(false, 1);
    AnimalController& other = animalOf(AnimalName::Horse2);
    manager().destinationReached(&other);
    // Covering and completing are separate: the wrong animal still marks the point, and the check
    // on the animal holds back the completion alone.
    EXPECT_TRUE(manager().isAllDestinationPointsCovered());
    EXPECT_EQ(scene.logLines.countExactly("You didn't ride on the particular animal"), 1);
    // 2.5 seconds is longer than the two-second delay, so a false here means that no completion is
    // pending.
    EXPECT_FALSE(completedAfter(2.5));
    manager().destinationReached(scene.partner()->getComponent<AnimalController>());
    EXPECT_FALSE(completedAfter(1.9)) << "two seconds after the last task";
    EXPECT_TRUE(completedAfter(0.2));
    EXPECT_EQ(covered, 1) << "a further reach only repeats the task check";
}

TEST_F(Destinations, AnAuthoredIndexBelowTheNextOneIsIgnored) {
    start();
    manager().destinationReachedAt(0);
    EXPECT_EQ(manager().currentDestinationPoint, 1);
    manager().destinationReachedAt(0);
    EXPECT_EQ(manager().currentDestinationPoint, 1);
    // Index 2 is ahead of the current 1 and is accepted, but the counter moves one step, to 2, and
    // not past the given index to 3.
    manager().destinationReachedAt(2);
    EXPECT_EQ(manager().currentDestinationPoint, 2);
}

TEST_F(Destinations, WithAllShownTheTouchedPointHidesAndTheNextInTheListIsMarked) {
    start(true);
    auto& points = scene.controller().selectedLevelInfo()->destinationPointsWithProps;
    for (auto& p : points) EXPECT_TRUE(p.destinationPoint->activeSelf());
    DestinationPoint& third = *points[2].destinationPoint->getComponent<DestinationPoint>();
    // A tagged child of the partner plays the part of the horse's body. Its collider is handed to
    // the point directly, so no physics step has to bring the two together.
    GameObject& body = scene.world.createObject("Body", scene.partner());
    body.tag = "Animal";
    third.onTriggerEnter(body.addComponent<BoxCollider>());
    EXPECT_FALSE(points[2].destinationPoint->activeSelf()) << "the touched point hid itself";
    EXPECT_TRUE(points[0].isDestinationCoveredOnce) << "the first in the list is the one marked";
    EXPECT_FALSE(points[2].isDestinationCoveredOnce);
    EXPECT_FALSE(third.flag);
    EXPECT_TRUE(points[0].destinationPoint->activeSelf()) << "the marked point was not touched and is still to reach";
    EXPECT_TRUE(points[1].destinationPoint->activeSelf());
}

// Marking goes by the list, touching by the player: the points still shown are the ones
// left to reach, whatever the order, and the last of them completes the level.
TEST_F(Destinations, WithAllShownThePointsAreReachedInAnyOrder) {
    start(true);
    auto& points = scene.controller().selectedLevelInfo()->destinationPointsWithProps;
    GameObject& body = scene.world.createObject("Body", scene.partner());
    body.tag = "Animal";
    auto& collider = body.addComponent<BoxCollider>();
    // Touching 2, 0, 1 marks entries 0, 1, 2 in that order. The two sequences differ at each step,
    // yet both end with nothing left.
    for (int touched : {2, 0, 1}) {
        EXPECT_FALSE(completedAfter(3)) << "before point " << touched;
        GameObject& point = *points[static_cast<std::size_t>(touched)].destinationPoint;
        ASSERT_TRUE(point.activeSelf()) << "point " << touched << " can still be reached";
        point.getComponent<DestinationPoint>()->onTriggerEnter(collider);
        EXPECT_FALSE(point.activeSelf());
    }
    EXPECT_EQ(covered, 3);
    EXPECT_TRUE(manager().isAllDestinationPointsCovered());
    EXPECT_TRUE(completedAfter(2.1));
}

TEST(TriggerHandlerTest, AnEntryIsHandledOnceUntilTheNextExit) {
    World world{test::withContent()};
    test::LogCapture logLines{world};
    auto& handler = world.createObject("RideZone").addComponent<TriggerHandler>();
    int entered = 0, exited = 0;
    handler.TriggerEnterEvent.add([&] { ++entered; });
    handler.TriggerExitEvent.add([&] { ++exited; });
    GameObject& rider = world.createObject("Player");
    rider.tag = "Player";
    auto& collider = rider.addComponent<BoxCollider>();
    handler.onTriggerEnter(collider);
    // A second entry without an exit between still writes the collider line, but raises no event
    // and does not repeat the rider's line.
    handler.onTriggerEnter(collider);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(logLines.countExactly("collider : Player"), 2);
    EXPECT_EQ(logLines.countExactly("player is triggered without animal"), 1);
    handler.onTriggerExit(collider);
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(logLines.countExactly("player is exited without animal"), 1);
    handler.onTriggerEnter(collider);
    EXPECT_EQ(entered, 2);
}

} // namespace
} // namespace wr
