#include "RidingTestScene.h"

#include "engine/script/ScriptRunner.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/KitScriptCommands.h"
#include "kit/input/Joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using kittest::addGround;
using kittest::addRider;
using kittest::kFrame;

// A rider at the origin, a rideable horse 3 m to the east, two wild zebras and an
// opponent lion on a 60 m field.
class KitScriptCommandsTest : public ::testing::Test {
protected:
    KitScriptCommandsTest() {
        world.registerScene("Savanna", [](World& w) {
            addGround(w, 60);
            addRider(w, {});
            w.instantiate(playerAnimalTemplate(AnimalName::Horse1), {3, 0, 0});
            w.instantiate(animalTemplate(AnimalName::Zebra), {10, 0, 0});
            w.instantiate(animalTemplate(AnimalName::Zebra), {12, 0, 0});
            w.instantiate(opponentTemplate(AnimalName::Lion), {-10, 0, 0});
        });
        registerKitScriptCommands(runner);
        runner.print = [](const std::string&) {};
    }
    bool play(const std::string& lines) { return runner.runText("scene Savanna\n" + lines, "test.wrs"); }
    std::string failure() const { return runner.failure() ? runner.failure()->message : "(passed)"; }
    AnimalController& animal(const char* path) { return *world.find(path)->getComponent<AnimalController>(); }

    World world;
    ScriptRunner runner{world, kFrame};
};

TEST_F(KitScriptCommandsTest, ActsAsThePlayerThroughAScene) {
    ASSERT_TRUE(play(R"(
expect count animals:Zebra 2
expect count animals:Horse1 1
expect count player 1
expect count partner 0
mount animal:Horse1
expect count animals:Horse1 0
expect count partner 1
axis Vertical 1
wait 1
axis Vertical 0
kill animal:Zebra
expect count animals:Zebra 1
damage animal:Lion 25
teleport animal:Lion to partner
)")) << failure();

    Rider& rider = *world.findObjectOfType<Rider>(); // seated, so no longer a root
    AnimalController& horse = animal("Horse1");
    ASSERT_TRUE(rider.isMounted());
    EXPECT_EQ(rider.getMount()->animal(), &horse);
    EXPECT_NEAR(horse.transform().position().z, horse.walkSpeed, 0.1f) << "the stick walked the horse";
    EXPECT_EQ(world.module<Joystick>().getAxis(Joystick::kVertical), 0);
    const auto zebras = world.findObjectsOfType<AnimalController>();
    int dead = 0;
    for (auto* a : zebras) dead += a->animalName == AnimalName::Zebra && a->isDead();
    EXPECT_EQ(dead, 1);
    AnimalController& lion = animal("Lion Opponent");
    EXPECT_EQ(lion.health, animalKindInfo(AnimalName::Lion).health - 25);
    EXPECT_LT(distance(lion.transform().position(), horse.transform().position()), 0.2f);

    ASSERT_TRUE(runner.runText(R"(
teleport player 5 0 5
dismount
expect count animals:Horse1 1
expect count partner 1
)",
                               "more.wrs"))
        << failure();
    EXPECT_FALSE(rider.isMounted());
    EXPECT_LT(distance(horse.transform().position(), {5, 0, 5}), 0.2f) << "a seated player moves with the horse";
}

TEST_F(KitScriptCommandsTest, BadLinesFailWithTheReason) {
    struct Case {
        const char* lines;
        const char* reason;
    };
    for (const Case c : {
             Case{"mount partner", "has not ridden"},
             Case{"mount animal:Zebra", "has no Mountable"},
             Case{"mount animal:Horse1\nmount animal:Horse1", "no live Horse1"},
             Case{"dismount", "not riding"},
             Case{"axis Sideways 1", "no axis \"Sideways\""},
             Case{"axis Vertical 2", "outside -1..1"},
             Case{"axis Vertical", "usage: axis"},
             Case{"kill animal:Unicorn", "\"Unicorn\" is no AnimalName"},
             Case{"kill animals:Zebra", "only `expect count`"},
             Case{"kill Ground", "is no animal"},
             Case{"kill NoSuchThing", "no object at \"NoSuchThing\""},
             Case{"damage animal:Lion -3", "usage: damage"},
             Case{"damage Ground 3", "nothing on Ground"},
             Case{"teleport player 1 2", "usage: teleport"},
             Case{"expect count animals:Zebra 5", "expected 5 of animals:Zebra, found 2"},
             Case{"expect count animal:Gazelle 1", "expected 1 of animal:Gazelle, found 0"},
             Case{"expect count animals:Dragon 0", "\"Dragon\" is no AnimalName"},
         }) {
        SCOPED_TRACE(c.lines);
        EXPECT_FALSE(play(c.lines));
        EXPECT_NE(failure().find(c.reason), std::string::npos) << failure();
    }
}

TEST_F(KitScriptCommandsTest, KillTakesExactlyWhatIsLeftAndTellsOfTheDeathOnce) {
    std::vector<std::string> died;
    Connection listening = world.module<AnimalEvents>().animalDied.connect(
        [&](AnimalController& a) { died.push_back(a.gameObject().name); });
    ASSERT_TRUE(play("damage animal:Lion 100\nkill animal:Lion\nexpect count animals:Lion 0")) << failure();
    EXPECT_EQ(died, (std::vector<std::string>{"Lion Opponent"}));
    EXPECT_FALSE(runner.runText("kill animal:Lion", "again.wrs"));
    EXPECT_EQ(died.size(), 1u);
}

} // namespace
} // namespace wr
