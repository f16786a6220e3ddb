/*
 * Checks the answers a flee-point handler gives for an animal's position: whether it must fear the
 * player, which point it may run to, and whether the player is near enough to be its target. Each
 * test builds a TargetScene and slides the animal along x with at(), so the size of x is its
 * distance from the player. The last test looks at the handler from the kit's side, through the
 * AnimalEvents module.
 */
#include "game/control/NavMeshTargetPointHandler.h"

#include "kit/animal/AnimalEvents.h"
#include "tests/game/control/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace wr {
namespace {

using namespace controltest;

// The player at the origin, an animal the test moves along x, and flee points that the
// test chooses.
struct TargetScene {
    World world;
    NavMeshTargetPointHandler* handler = nullptr;
    GameObject* player = nullptr;
    GameObject* animal = nullptr;

    // The level is made inactive through the parent of the tagged holder, not the holder itself.
    // With levelPoints at 0 neither exists, so no object carries the tag.
    void build(int ownPoints, int levelPoints = 0, bool levelActive = true) {
        world.beginBuild();
        player = &world.createObject("Player");
        animal = &world.createObject("Animal");
        GameObject& o = world.createObject("Targets");
        handler = &o.addComponent<NavMeshTargetPointHandler>();
        handler->player.reset(player);
        handler->levelBasedNavPointsTag = "LevelFleePoints";
        for (int i = 0; i < ownPoints; ++i) world.createObject("Own" + std::to_string(i), &o);
        if (levelPoints > 0) {
            GameObject& level = world.createObject("Level");
            GameObject& holder = world.createObject("FleePoints", &level);
            holder.tag = "LevelFleePoints";
            for (int i = 0; i < levelPoints; ++i) world.createObject("Level" + std::to_string(i), &holder);
            level.setActive(levelActive);
        }
        world.endBuild();
        world.frame(kFrame);
    }
    // Moves the animal before returning its transform, so a call inside an argument list both
    // places the animal and passes it.
    Transform& at(float x) {
        animal->transform().setLocalPosition({x, 0, 0});
        return animal->transform();
    }
};

TEST(NavMeshTargetPointHandler, AnAnimalExactlyTenAwayIsNearAndJustBeyondIsSafe) {
    TargetScene scene;
    scene.build(3);
    // The limit belongs to the near side: 10 gives fear and a point, 10.01 gives neither.
    EXPECT_TRUE(scene.handler->needToFear(scene.at(10)));
    EXPECT_NE(scene.handler->getRandomTransform(scene.at(10)), nullptr);
    EXPECT_FALSE(scene.handler->needToFear(scene.at(10.01f)));
    EXPECT_EQ(scene.handler->getRandomTransform(scene.at(10.01f)), nullptr);
}

TEST(NavMeshTargetPointHandler, AHarmfulAnimalExactlyThirtyAwayStillGetsThePlayer) {
    TargetScene scene;
    scene.build(0);
    EXPECT_EQ(scene.handler->getPlayerTransform(scene.at(30)), &scene.player->transform());
    // The distance counts without its sign, and build(0) shows that this answer needs no flee
    // points.
    EXPECT_EQ(scene.handler->getPlayerTransform(scene.at(-30)), &scene.player->transform());
    EXPECT_EQ(scene.handler->getPlayerTransform(scene.at(30.01f)), nullptr);
}

TEST(NavMeshTargetPointHandler, WithoutAPlayerNothingIsNear) {
    TargetScene scene;
    scene.build(2);
    // Cleared after the build, with the animal at 0, where a missing player taken for the origin
    // would count as near.
    scene.handler->player.reset();
    EXPECT_FALSE(scene.handler->needToFear(scene.at(0)));
    EXPECT_EQ(scene.handler->getPlayerTransform(scene.at(0)), nullptr);
}

TEST(NavMeshTargetPointHandler, FleePointsComeFromTheActiveLevelElseFromTheHandlersOwnChildren) {
    struct Case {
        int own, level;
        bool levelActive;
        const char* prefix; // of the points' names; "" for none at all
    };
    for (const Case& c :
         {Case{2, 3, true, "Level"}, Case{2, 3, false, "Own"}, Case{2, 0, true, "Own"}, Case{0, 0, true, ""}}) {
        TargetScene scene;
        scene.build(c.own, c.level, c.levelActive);
        std::set<std::string> seen;
        // The choice varies from call to call, so sixty draws are gathered in a set. At distance 1
        // the animal is near, so a null result can only mean that there are no points.
        for (int i = 0; i < 60; ++i)
            if (Transform* t = scene.handler->getRandomTransform(scene.at(1))) seen.insert(t->gameObject().name);
        if (*c.prefix == '\0') {
            EXPECT_TRUE(seen.empty());
            continue;
        }
        const int expected = std::string(c.prefix) == "Level" ? c.level : c.own;
        EXPECT_EQ(static_cast<int>(seen.size()), expected) << "every point is chosen in time";
        for (const std::string& name : seen) EXPECT_TRUE(name.starts_with(c.prefix)) << name;
    }
}

TEST(NavMeshTargetPointHandler, TheKitAsksItAsItsTargetPointProvider) {
    TargetScene scene;
    scene.build(1);
    EXPECT_EQ(scene.world.module<AnimalEvents>().targetPointProvider(), scene.handler);
    scene.world.destroy(scene.handler->gameObject());
    // The frame lets the removal run its course; after it the module must hold null, not a pointer
    // to the gone handler.
    scene.world.frame(kFrame);
    EXPECT_EQ(scene.world.module<AnimalEvents>().targetPointProvider(), nullptr);
}

} // namespace
} // namespace wr
