/*
 * Runs short command scripts against a small field of animals, then checks what the runner reports
 * and what the world holds. The fixture only registers the scene and the kit's commands; the
 * objects appear when a script's scene line loads it, which play() puts in front of the lines it
 * is given. A test that must go on in the same world calls runner.runText directly, without that
 * line. Script counts leave out the dead, while lookups in C++ still find them, so many tests
 * check both.
 */
#include "RidingTestScene.h"

#include "engine/script/ScriptRunner.h"
#include "kit/animal/AnimalAI.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/KitScriptCommands.h"
#include "kit/input/Joystick.h"
#include "tests/support/Content.h"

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
    // The scene is stored as a function, so nothing stands in the world until a script loads it by
    // name.
    KitScriptCommandsTest() {
        world.registerScene("Savanna", [](World& w) {
            addGround(w, 60);
            addRider(w, {});
            w.instantiate(playerAnimalTemplate(AnimalName::Horse1), {3, 0, 0});
            w.instantiate(animalTemplate(AnimalName::Zebra), {10, 0, 0});
            w.instantiate(animalTemplate(AnimalName::Zebra), {12, 0, 0});
            w.instantiate(opponentTemplate(AnimalName::Lion), {-10, 0, 0});
        });
        // The runner learns the kit's words, such as mount and kill, here, so this must come
        // before the first script.
        registerKitScriptCommands(runner);
        runner.print = [](const std::string&) {};
    }
    // Loading the scene first gives each call a fresh field, so a second play() in one test sees
    // nothing of what the first one did.
    bool play(const std::string& lines) { return runner.runText("scene Savanna\n" + lines, "test.wrs"); }
    // Gives a readable text even when the script passed, so it can be streamed into any assertion.
    std::string failure() const { return runner.failure() ? runner.failure()->message : "(passed)"; }
    // Neither the lookup nor the component is checked: the path must name an existing object that
    // has an AnimalController.
    AnimalController& animal(const char* path) { return *world.find(path)->getComponent<AnimalController>(); }

    // The runner is built from the world, so the world has to be declared first; it is then also
    // destroyed last.
    World world{test::withContent()};
    ScriptRunner runner{world, kFrame};
};

TEST_F(KitScriptCommandsTest, ActsAsThePlayerThroughAScene) {
    // Mounting takes the horse out of animals:Horse1 (1 to 0) and makes it the partner (0 to 1).
    // The singular animal:Zebra picks one of the two zebras, which leaves a count of 1.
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
expect result animal:Lion AnimalController.isDead == false
expect active animal:Lion.AnimalController.healthBar
teleport animal:Lion to partner
)")) << failure();

    Rider& rider = *world.findObjectOfType<Rider>(); // seated, so no longer a root
    AnimalController& horse = animal("Horse1");
    ASSERT_TRUE(rider.isMounted());
    EXPECT_EQ(rider.getMount()->animal(), &horse);
    // The horse starts at z = 0 and the stick is held fully forward for one second, so the metres
    // covered equal the speed in metres per second.
    EXPECT_NEAR(horse.transform().position().z, horse.walkSpeed, 0.1f) << "the stick walked the horse";
    // The script's axis command writes to the same Joystick module that the game reads, and a
    // value stays until it is set again.
    EXPECT_EQ(world.module<Joystick>().getAxis(Joystick::kVertical), 0);
    // This search also returns dead animals, so the killed zebra is still found here although the
    // script no longer counts it.
    const auto zebras = world.findObjectsOfType<AnimalController>();
    int dead = 0;
    for (auto* a : zebras) dead += a->animalName == AnimalName::Zebra && a->isDead();
    EXPECT_EQ(dead, 1);
    // The script picks the lion by its kind, but a path needs the object's name, which carries the
    // role's suffix.
    AnimalController& lion = animal("Lion Opponent");
    EXPECT_EQ(lion.health, animalKindInfo(AnimalName::Lion).health - 25);
    EXPECT_LT(distance(lion.transform().position(), horse.transform().position()), 0.2f);

    // There is no scene line, so the rider is still seated. After the dismount the horse counts as
    // an animal again and also stays the partner: being the partner outlasts the ride.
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
        // A fragment to be found anywhere in the message, so a case can pin only the part it is
        // about.
        const char* reason;
    };
    for (const Case c : {
             // Mounting Horse1 twice fails on the second line, since a ridden horse no longer
             // matches animal:Horse1. The count of animals:* is 3, not 4, because the player's
             // horse is left out: two zebras and the lion. Finding nothing to kill is a failure,
             // not a silent success.
             Case{"mount partner", "has not ridden"},
             Case{"mount animal:Zebra", "has no Mountable"},
             Case{"mount animal:Horse1\nmount animal:Horse1", "no live Horse1"},
             Case{"dismount", "not riding"},
             Case{"axis Sideways 1", "no axis \"Sideways\""},
             Case{"axis Vertical 2", "outside -1..1"},
             Case{"axis Vertical", "usage: axis"},
             Case{"kill animal:Unicorn", "\"Unicorn\" is no AnimalName"},
             Case{"kill animals:Zebra", "animals:Zebra names every match, and this step takes one object"},
             Case{"kill animal:Dragon", "\"Dragon\" is no AnimalName (e.g. Horse1, Zebra, Lion), * or nature=NATURE"},
             Case{"kill animal:nature=Grumpy", "\"Grumpy\" is no AnimalNature (Calmful, Harmful, Fearful"},
             Case{"expect count animals:nearest:* 1", "nearest picks one animal; write animal:nearest:*"},
             Case{"kill all animals:Gazelle", "animals:Gazelle names no live animal to kill"},
             Case{"kill all Ground", "Ground names no live animal to kill"},
             Case{"kill all", "kill all takes 1 word after it, got 0 (usage: kill all SEL)"},
             Case{"kill", "kill takes 1 word after it, got 0"},
             Case{"mount", "mount takes 1 word after it, got 0 (usage: mount SEL)"},
             Case{"dismount now", "dismount takes 0 words after it, got 1"},
             Case{"expect count animals:* 4", "expected 4 of animals:*, found 3"},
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
        // The runner must fail for the expected reason; a failure for another one is printed in
        // full.
        EXPECT_NE(failure().find(c.reason), std::string::npos) << failure();
    }
}

// Any animal, by nature, and the nearest: never one the player steers, nor (for * and
// natures) the player's own animal and its young.
TEST_F(KitScriptCommandsTest, AnyAnimalSelectorsLeaveOutThePlayersSide) {
    // The 3 is two zebras and the lion, and it stays 3 whether Horse1 is ridden or not, while
    // asking for Horse1 by kind finds it after the dismount. The rider gets off near x = 3, so the
    // zebra at 10 is about 7 m away, the one at 12 about 9 m and the lion at -10 about 13 m.
    ASSERT_TRUE(play(R"(
expect count animals:* 3
expect count animals:nature=Fearful 2
expect count animals:nature=Harmful 1
expect count animals:nature=Calmful 0
expect count animals:nature=PartnerParentFollower 0
expect active animal:nature=Harmful
mount animal:Horse1
expect count animals:* 3
expect count animal:nearest:* 1
expect count partner 1
dismount
expect count animals:* 3
expect count animals:Horse1 1
kill animal:nearest:*
expect count animals:nature=Fearful 1
)")) << failure();
    int deadZebras = 0;
    float deadAt = 0;
    for (auto* a : world.findObjectsOfType<AnimalController>())
        if (a->animalName == AnimalName::Zebra && a->isDead()) {
            ++deadZebras;
            deadAt = a->transform().position().x;
        }
    // deadAt keeps the last dead zebra seen, so it means something only when there is exactly one.
    EXPECT_EQ(deadZebras, 1);
    EXPECT_FLOAT_EQ(deadAt, 10) << "the nearer of the two zebras";

    // One zebra and the lion are left, so the star still gives 2 with the young gazelle present;
    // naming the kind does find it.
    world.instantiate(youngAnimalTemplate(AnimalName::Gazelle), {20, 0, 0});
    ASSERT_TRUE(runner.runText("expect count animals:* 2\nexpect count animals:Gazelle 1", "young.wrs")) << failure();
}

TEST_F(KitScriptCommandsTest, KillAllTakesEveryMatchButThePlayersSide) {
    // Both zebras are fearful, so only the lion is left for the star to count.
    ASSERT_TRUE(play("kill all animals:nature=Fearful\nexpect count animals:Zebra 0\nexpect count animals:* 1"))
        << failure();
    // A wild horse becomes the partner once ridden, and leaves the opponents' side with it.
    world.instantiate(animalTemplate(AnimalName::Horse2), {0, 0, -3});
    // The wild Horse2 raises the count from 1 to 2, and riding it brings the count back to 1, so
    // the last kill all has only the lion to take.
    ASSERT_TRUE(runner.runText("expect count animals:* 2\nmount animal:Horse2\ndismount\nexpect count animals:* 1\n"
                               "kill all animals:*\nexpect count animals:* 0",
                               "wave.wrs"))
        << failure();
    // A count of 0 would look the same if the horses had died too, since the star leaves them out;
    // so each one is checked here.
    EXPECT_TRUE(animal("Lion Opponent").isDead());
    EXPECT_FALSE(animal("Horse1").isDead()) << "the player's own animal";
    EXPECT_FALSE(animal("Horse2").isDead()) << "the partner";
}

TEST_F(KitScriptCommandsTest, KillTakesExactlyWhatIsLeftAndTellsOfTheDeathOnce) {
    std::vector<std::string> died;
    // The handler writes to `died`, which is declared first and so outlives the connection.
    Connection listening = world.module<AnimalEvents>().animalDied.connect(
        [&](AnimalController& a) { died.push_back(a.gameObject().name); });
    // The first 100 points must leave the lion alive, or the kill would find no live lion and
    // fail. The single entry shows that damage alone sends no death notice.
    ASSERT_TRUE(play("damage animal:Lion 100\nkill animal:Lion\nexpect count animals:Lion 0")) << failure();
    EXPECT_EQ(died, (std::vector<std::string>{"Lion Opponent"}));
    // A dead lion matches no selector, so the line fails and no second notice goes out.
    EXPECT_FALSE(runner.runText("kill animal:Lion", "again.wrs"));
    EXPECT_EQ(died.size(), 1u);
}

// What the game answers the AI: the player to go for and, within 10 m of them, a far
// corner to flee to.
class FleeCorner final : public Component, public TargetPointProvider {
public:
    Ref<GameObject> player;
    Ref<GameObject> corner;

    // Shares its test with getRandomTransform, so an animal told to fear is also given a place to
    // run to.
    bool needToFear(Transform& animal) override { return near(animal); }
    // The corner is used without a check, so it must be set before an animal comes near the
    // player.
    Transform* getRandomTransform(Transform& animal) override { return near(animal) ? &corner->transform() : nullptr; }
    // Distance plays no part here, so the lion gets its target from 15 m away.
    Transform* getPlayerTransform(Transform&) override { return player ? &player->transform() : nullptr; }

private:
    // Exactly 10 m still counts as near, and without a player nothing does. The zebra at (4, 0, 4)
    // is about 5.7 m off and flees from the start.
    bool near(Transform& animal) const {
        return player && distance(animal.position(), player->transform().position()) <= 10;
    }
};

// What a wave looks like to a person: the lion comes for the player, the zebra runs off,
// and the script knows neither kind.
TEST_F(KitScriptCommandsTest, AHarmfulAnimalClosesInAndAFearfulOneKeepsAway) {
    world.registerScene("Plain", [](World& w) {
        addGround(w, 80);
        Rider& rider = addRider(w, {});
        auto& provider = w.createObject("TargetPoints").addComponent<FleeCorner>();
        provider.player.reset(&rider.gameObject());
        GameObject& corner = w.createObject("Corner");
        corner.transform().setLocalPosition({30, 0, 30});
        provider.corner.reset(&corner);
        w.module<AnimalEvents>().setTargetPointProvider(&provider);
        // Both are made as opponents, yet the zebra stays fearful: the role sets the side, not the
        // nature.
        w.instantiate(opponentTemplate(AnimalName::Lion), {0, 0, -15}).addComponent<AnimalAI>();
        w.instantiate(opponentTemplate(AnimalName::Zebra), {4, 0, 4}).addComponent<AnimalAI>();
    });
    // The lion must close from 15 m to under 3 m in four seconds. The zebra must pass the 10 m at
    // which fear ends and still be running, since its corner is almost 37 m from where it started.
    ASSERT_TRUE(runner.runText(R"(
scene Plain
frames 1
expect distance animal:nature=Harmful player > 10
expect distance animal:nearest:nature=Fearful player < 8
wait 4
expect distance animal:nature=Harmful player < 3
expect facing animal:nature=Harmful player
expect distance animal:nature=Fearful player > 10
expect moving animal:nature=Fearful
expect speed animal:nature=Fearful > 1
kill all animals:*
expect count animals:* 0
)",
                               "wave.wrs"))
        << failure();
}

} // namespace
} // namespace wr
