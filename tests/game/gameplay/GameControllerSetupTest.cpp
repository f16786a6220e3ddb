/*
 * Checks what GameController prepares when a game starts: mode, level, rider, animals,
 * destinations, sky and clothes. Choices go into the preferences and the level comes from a
 * callback, both before start(), because the controller reads them while setting up. In level mode
 * the places come from the selected level, in the other modes from a random roaming start. Stored
 * values that fit nothing are expected to fall back to something playable, in several cases with a
 * log line. Tests that loop over cases mostly build a new ControllerScene for each, so one start
 * leaves nothing behind for the next.
 */
#include "engine/visual/RenderSettings.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/RoamingSkies.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/AnimalController.h"
#include "tests/game/gameplay/ControllerTestScene.h"
#include "tests/support/Content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace wr {
namespace {

using namespace gameplaytest;
using P = PrefsConstants;

// Returns -1 as a kind when there is no animal or it has no controller, so that a comparison fails
// with a message instead of dereferencing null.
AnimalName kindOf(GameObject* animal) {
    auto* controller = animal ? animal->getComponent<AnimalController>() : nullptr;
    return controller ? controller->animalName : static_cast<AnimalName>(-1);
}

// Compares the squared distance with 1e-4, which accepts points less than 0.01 apart.
bool near(Vec3 a, Vec3 b) { return (a - b).lengthSquared() < 1e-4f; }

TEST(GameControllerMode, StoredModeIsReadOnEveryAccessAndUnknownValuesAreFreeMode) {
    struct Case {
        int stored;
        GameMode expected;
    };
    World world{test::withContent()};
    for (auto c : {Case{0, GameMode::LevelMode}, Case{1, GameMode::RoamingMode}, Case{2, GameMode::FreeMode},
                   Case{5, GameMode::FreeMode}, Case{-1, GameMode::FreeMode}}) {
        world.prefs().setInt(P::SELECTED_MODE, c.stored);
        EXPECT_EQ(GameController::SELECTED_MODE(world.prefs()), c.expected) << "stored " << c.stored;
    }
    // A missing key is not treated like an unknown value: it reads as level mode, while 5 and -1
    // read as free mode.
    world.prefs().deleteKey(P::SELECTED_MODE);
    EXPECT_EQ(GameController::SELECTED_MODE(world.prefs()), GameMode::LevelMode);
}

TEST(GameControllerMode, ModeFiveStartsAFreeGame) {
    ControllerScene scene;
    scene.levels = [](ControllerScene& s, GameController& c) { s.addLevel(c); };
    setMode(scene.world, 5);
    scene.start();

    // The level is in the list, but free mode selects none, so its object stays switched off as
    // well.
    EXPECT_EQ(scene.controller().selectedLevelInfo(), nullptr);
    EXPECT_FALSE(scene.world.find("Level1")->activeSelf());
}

class LevelSetUp : public ::testing::Test {
protected:
    ControllerScene scene;

    // Covers the fixture's own scene alone. Tests that build further scenes have to set the mode
    // again, since each has its own world and preferences.
    void SetUp() override { setMode(scene.world, 0); }
};

TEST_F(LevelSetUp, OnlyTheSelectedLevelIsSwitchedOnAndRecorded) {
    scene.levels = [](ControllerScene& s, GameController& c) {
        for (int i = 0; i < 3; ++i) s.addLevel(c);
    };
    // The stored index counts from zero while the object names count from one, so 1 stands for
    // Level2.
    scene.world.prefs().setInt(P::SELECTED_LEVEL, 1);
    scene.start();

    EXPECT_FALSE(scene.world.find("Level1")->activeSelf());
    EXPECT_TRUE(scene.world.find("Level2")->activeSelf());
    EXPECT_FALSE(scene.world.find("Level3")->activeSelf());
    EXPECT_EQ(scene.controller().selectedLevel, 1);
    EXPECT_EQ(scene.controller().selectedLevelInfo(), &scene.controller().levelInfo[1]);
    EXPECT_EQ(GameController::lastPlayedLevel, 1);
}

TEST_F(LevelSetUp, ASavedLevelOutsideTheListPlaysLevelZeroWithALogLine) {
    // With two levels the valid indices are 0 and 1. The value 2 tests the first one past the end,
    // 7 a distant one and -1 the negative side.
    for (int saved : {2, 7, -1}) {
        ControllerScene s;
        setMode(s.world, 0);
        s.levels = [](ControllerScene& t, GameController& c) {
            t.addLevel(c);
            t.addLevel(c);
        };
        s.world.prefs().setInt(P::SELECTED_LEVEL, saved);
        s.start();
        EXPECT_EQ(s.controller().selectedLevel, 0) << "saved " << saved;
        EXPECT_TRUE(s.world.find("Level1")->activeSelf()) << "saved " << saved;
        EXPECT_EQ(s.logLines.countContaining("SelectedLevel " + std::to_string(saved)), 1) << "saved " << saved;
    }
}

TEST_F(LevelSetUp, RiderAnimalAndOpponentsArePlacedFromTheLevel) {
    scene.levels = [](ControllerScene& s, GameController& c) {
        LevelInfo& level = s.addLevel(c);
        s.addSpawn(level, AnimalName::Zebra, {0, 0, 20});
        s.addSpawn(level, AnimalName::Zebra, {5, 0, 20});
        s.addSpawn(level, AnimalName::Gazelle, {-5, 0, 20});
        // The kind has no opponent template, so this point tests that such a spawn is passed over
        // without stopping the others.
        s.addSpawn(level, AnimalName::Rhino, {-9, 0, 20}).name = "NoTemplate";
        s.addSpawn(level, AnimalName::Zebra, {9, 0, 20}).setActive(false);
    };
    scene.start();

    GameObject* rider = scene.rider();
    EXPECT_TRUE(near(rider->transform().position(), {0, 0, 0}));
    EXPECT_NEAR(rider->transform().eulerAngles().y, 90, 0.01);
    GameObject* partner = scene.partner();
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(kindOf(partner), AnimalName::Horse1);
    EXPECT_NEAR(partner->transform().eulerAngles().y, 45, 0.01);
    EXPECT_EQ(partner->parent(), nullptr);

    int zebras = 0, gazelles = 0, rhinos = 0;
    // The search also returns the animal being ridden, so the kinds are counted separately. A
    // comparison adds 0 or 1 to its count.
    for (AnimalController* a : scene.world.findObjectsOfType<AnimalController>()) {
        zebras += a->animalName == AnimalName::Zebra;
        gazelles += a->animalName == AnimalName::Gazelle;
        rhinos += a->animalName == AnimalName::Rhino;
        // The facing check leaves out the ridden horse, which was placed at 45 degrees. Opponents
        // look along negative z, as their spawn points do.
        if (a->animalName == AnimalName::Zebra || a->animalName == AnimalName::Gazelle) {
            EXPECT_EQ(a->gameObject().parent(), nullptr);
            EXPECT_NEAR(a->transform().forward().z, -1, 1e-3) << "facing the spawn point's way";
        }
    }
    EXPECT_EQ(zebras, 2) << "the inactive spawn point makes none";
    EXPECT_EQ(gazelles, 1);
    EXPECT_EQ(rhinos, 0) << "a kind without an opponent template makes none";
}

TEST_F(LevelSetUp, AnimalsPlacedInTheLevelAreDetachedFromIt) {
    scene.levels = [](ControllerScene& s, GameController& c) {
        LevelInfo& level = s.addLevel(c);
        GameObject* holder = level.levelObject->find("AnimalsToKill");
        GameObject& group = s.world.createObject("Herd", holder);
        // A motionless variant is used because the position is compared after the start, and an
        // animal walking about could have left it by then.
        GameObject& zebra = s.world.instantiate(standingStill(opponentTemplate(AnimalName::Zebra)), {3, 0, 15},
                                                Quat::identity(), &group);
        zebra.name = "PlacedZebra";
    };
    scene.start();

    GameObject* zebra = scene.world.find("PlacedZebra");
    ASSERT_NE(zebra, nullptr) << "a detached animal is a root";
    EXPECT_TRUE(near(zebra->transform().position(), {3, 0, 15}));
}

TEST_F(LevelSetUp, TargetsTotalsObjectsAndSkyAreSetUp) {
    scene.levels = [](ControllerScene& s, GameController& c) {
        LevelInfo& level = s.addLevel(c);
        // After the start, each total equals the second value of its entry, 3 and 0; the 5 in the
        // third place must not show up in it.
        level.animalsToKill = {{AnimalName::Zebra, 3, 0}, {AnimalName::Gazelle, 0, 5}};
        level.levelBasedSkyBox = std::make_shared<Material>("LevelSky");
        GameObject& hidden = s.world.createObject("Bridge");
        // Switched off beforehand, so that finding it active afterwards is the work of the start.
        hidden.setActive(false);
        level.objectsToEnable.emplace_back(&hidden);
    };
    scene.start();

    const LevelInfo& level = scene.controller().levelInfo[0];
    EXPECT_EQ(level.animalsToKill[0].totalAnimals, 3);
    EXPECT_EQ(level.animalsToKill[1].totalAnimals, 0);
    EXPECT_TRUE(scene.world.find("Bridge")->activeSelf());
    // Compares the shared pointers: the level's own material has to be in use, not another with
    // the same name.
    EXPECT_EQ(scene.world.module<RenderSettings>().skybox, level.levelBasedSkyBox);
}

TEST_F(LevelSetUp, ALevelWithoutItsOwnSkyGetsOneOfTheSkies) {
    scene.levels = [](ControllerScene& s, GameController& c) { s.addLevel(c); };
    scene.start();
    const auto sky = scene.world.module<RenderSettings>().skybox;
    ASSERT_NE(sky, nullptr);
    // The choice between the two skies is random, so either of them is accepted.
    EXPECT_TRUE(sky == scene.controller().skyboxes[0] || sky == scene.controller().skyboxes[1]);
}

TEST_F(LevelSetUp, OnlyTimedLevelsShowTheTimerBackground) {
    struct Case {
        bool hasTime;
        bool backgroundShown;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        ControllerScene s;
        setMode(s.world, 0);
        s.levels = [&](ControllerScene& t, GameController& g) {
            LevelInfo& level = t.addLevel(g);
            level.hasTime = c.hasTime;
            level.timeInMinutes = 3;
        };
        s.start();
        EXPECT_EQ(s.world.find("TimerBackground")->activeSelf(), c.backgroundShown) << "timed " << c.hasTime;
    }
}

TEST_F(LevelSetUp, DestinationsAreShownAllAtOnceOrTheFirst) {
    struct Case {
        bool allAtOnce, inStart;
        std::vector<bool> shown;
    };
    // Showing all at once takes precedence: the last case turns the showing at the start off and
    // still expects all three. Without it, that setting decides between the first point and none.
    for (const Case& c : {Case{false, true, {true, false, false}}, Case{true, true, {true, true, true}},
                          Case{false, false, {false, false, false}}, Case{true, false, {true, true, true}}}) {
        ControllerScene s;
        setMode(s.world, 0);
        s.levels = [&](ControllerScene& t, GameController& g) {
            LevelInfo& level = t.addLevel(g);
            level.showDestinationsAllAtOnce = c.allAtOnce;
            level.showDestinationInStart = c.inStart;
            for (int i = 0; i < 3; ++i) {
                DestinationPointWithProps point;
                // Created under the level's object, which is why the lookups after the start go
                // through the path Level1/Destination1 and so on.
                point.destinationPoint.reset(
                    &t.world.createObject("Destination" + std::to_string(i + 1), level.levelObject.get()));
                point.helpLocalizedText = "destination_help_" + std::to_string(i + 1);
                level.destinationPointsWithProps.push_back(std::move(point));
            }
        };
        s.start();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.world.find("Level1/Destination" + std::to_string(i + 1))->activeSelf(), c.shown[i])
                << "all at once " << c.allAtOnce << ", in start " << c.inStart << ", point " << i;
    }
}

// One row of the table below. The saved animal is the number of an AnimalName, such as 17 for
// Horse2 and 13 for Lion. The name also becomes part of the test's name, for which googletest
// accepts letters and digits but no spaces.
struct AnimalChoice {
    const char* name;
    int mode;
    int horseFlag;
    int savedAnimal;
    AnimalName levelAnimal;
    AnimalName expected;
    bool logsFallback;
};

// googletest finds this through the argument's namespace and prints the row's name in messages
// instead of its raw bytes.
void PrintTo(const AnimalChoice& c, std::ostream* os) { *os << c.name; }

class PlayerAnimalChoice : public ::testing::TestWithParam<AnimalChoice> {};

// The scene is built inside the test rather than in the fixture, because mode and preferences
// depend on the row and must be stored before the start.
TEST_P(PlayerAnimalChoice, PicksTheSavedOrTheLevelsAnimal) {
    const AnimalChoice c = GetParam();
    ControllerScene scene;
    setMode(scene.world, c.mode);
    scene.world.prefs().setInt(P::IS_HORSE_IN_LEVEL_MODE, c.horseFlag);
    scene.world.prefs().setInt(P::SELECTED_ANIMAL_INDEX, c.savedAnimal);
    scene.levels = [&](ControllerScene& s, GameController& g) { s.addLevel(g, c.levelAnimal); };
    scene.start();

    EXPECT_EQ(kindOf(scene.partner()), c.expected);
    EXPECT_EQ(scene.logLines.countContaining("no player animal for"), c.logsFallback ? 1 : 0);
}

// In level mode the saved animal counts only if the horse flag is set. If the saved kind has no
// entry, the level's animal is next, and if that has none, the first entry, Horse1. So 19 in a
// Lion level gives Lion, and a Rhino level gives Horse1, both with a log line. Roaming and free
// mode ignore the flag and the level's animal: 99 goes straight to the first entry.
INSTANTIATE_TEST_SUITE_P(
    GameController, PlayerAnimalChoice,
    ::testing::Values(
        AnimalChoice{"LevelAnimalWithoutHorseChoice", 0, 0, 17, AnimalName::Lion, AnimalName::Lion, false},
        AnimalChoice{"ChosenHorseInAHorseLevel", 0, 1, 17, AnimalName::Horse1, AnimalName::Horse2, false},
        AnimalChoice{"UnknownChosenHorseFallsBackToTheLevels", 0, 1, 19, AnimalName::Lion, AnimalName::Lion, true},
        AnimalChoice{"LevelAnimalWithoutEntryFallsBackToTheFirst", 0, 0, 0, AnimalName::Rhino, AnimalName::Horse1,
                     true},
        AnimalChoice{"SavedAnimalInRoaming", 1, 0, 13, AnimalName::Horse1, AnimalName::Lion, false},
        AnimalChoice{"HorseFlagIgnoredInFreeMode", 2, 1, 17, AnimalName::Lion, AnimalName::Horse2, false},
        AnimalChoice{"UnknownSavedAnimalInRoamingGetsTheFirst", 1, 0, 99, AnimalName::Horse1, AnimalName::Horse1,
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSetUp, AnAnimalFromTheSceneIsMovedSwitchedOnAndDetached) {
    scene.levels = [](ControllerScene& s, GameController& c) {
        GameObject& stable = s.world.createObject("Stable");
        // Starts out far away, under a parent and switched off, so that the move, the detaching
        // and the activation can each be seen afterwards.
        GameObject& horse =
            s.world.instantiate(playerAnimalTemplate(AnimalName::Horse1), {-50, 0, -50}, Quat::identity(), &stable);
        horse.setActive(false);
        c.playerAnimalArray[0].isUsedFromHierarchy = true;
        c.playerAnimalArray[0].sceneAnimal.reset(&horse);
        s.addLevel(c);
    };
    scene.start();

    GameObject* horse = scene.partner();
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(horse, scene.controller().playerAnimalArray[0].sceneAnimal.get()) << "no copy is made";
    EXPECT_TRUE(horse->activeSelf());
    EXPECT_EQ(horse->parent(), nullptr);
    EXPECT_TRUE(near(horse->transform().position(), {2, 0, 0}));
    // A single controller in the world confirms that the horse was used itself and not copied.
    EXPECT_EQ(scene.world.findObjectsOfType<AnimalController>().size(), 1u);
}

TEST(GameControllerYoungAnimal, IsMadeOnlyWhereTheLevelOrTheStartAsksAndATemplateFits) {
    struct Case {
        const char* name;
        int mode;
        AnimalName levelAnimal;
        bool hasChild;
        bool childPlace;
        bool expectYoung;
    };
    // The roaming case asks for no child in its level and still expects one. Its level animal is a
    // lion while the saved one is a horse, which shows where the kind is taken from.
    for (const Case& c : {Case{"level with a young lion", 0, AnimalName::Lion, true, true, true},
                          Case{"level without a young animal", 0, AnimalName::Lion, false, true, false},
                          Case{"level kind without a template", 0, AnimalName::Horse2, true, true, false},
                          Case{"level without a child place", 0, AnimalName::Lion, true, false, false},
                          Case{"roaming always", 1, AnimalName::Lion, false, true, true}}) {
        ControllerScene s;
        setMode(s.world, c.mode);
        s.world.prefs().setInt(P::SELECTED_ANIMAL_INDEX, static_cast<int>(AnimalName::Horse1));
        s.levels = [&](ControllerScene& t, GameController& g) {
            LevelInfo& level = t.addLevel(g, c.levelAnimal);
            level.hasPlayerAnimalChild = c.hasChild;
            // addLevel() supplies a place for the young animal, so the case without one has to
            // clear it.
            if (!c.childPlace) level.animalChildTransform.reset();
        };
        s.start();
        GameObject* young = s.controller().playerPartnerAnimalChild.get();
        EXPECT_EQ(young != nullptr, c.expectYoung) << c.name;
        if (young) {
            EXPECT_EQ(young->tag, "PlayerAnimalChild") << c.name;
            const AnimalName kind = c.mode == 0 ? c.levelAnimal : AnimalName::Horse1;
            EXPECT_EQ(young->getComponent<AnimalController>()->animalName, kind) << c.name;
        }
        // The log line is due when a young animal was wanted and could not be made. A level that
        // does not ask for one must stay silent.
        const bool asked = c.mode != 0 || c.hasChild;
        EXPECT_EQ(s.logLines.countExactly("No Player Animal child found!!!"), asked && !c.expectYoung ? 1 : 0)
            << c.name;
    }
}

TEST(GameControllerRoamingStart, PlacesTheRiderAndAnimalAtARandomStart) {
    std::set<int> seen;
    // The seeds are fixed, so the twelve starts are the same on each run and the demand that both
    // places occur does not fail by chance.
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        ControllerScene s;
        s.world.random().seed(seed);
        setMode(s.world, 1);
        s.start();
        const int index = s.controller().randomRoamingPositionIndex;
        // Asserted rather than expected, because the index is used on the list below and must be
        // in range.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 2);
        seen.insert(index);
        const TransformInfo& start = s.controller().roamingInfo.transformInfo[static_cast<std::size_t>(index)];
        EXPECT_TRUE(near(s.rider()->transform().position(), start.playerTransform->transform().position()));
        // The two starts are turned by 30 and 60 degrees, so the angle tells which of them was
        // used.
        EXPECT_NEAR(s.rider()->transform().eulerAngles().y, 30.0f * (index + 1), 0.01);
        EXPECT_TRUE(near(s.partner()->transform().position(), start.animalTransform->transform().position()));
        EXPECT_NE(s.world.module<RenderSettings>().skybox, nullptr);
    }
    EXPECT_EQ(seen.size(), 2u) << "both starts come up";
}

// A player's first look at the open savanna is by day whatever the seed picks; the games
// after it in the run keep the seed's variety, night included.
TEST(GameControllerRoamingStart, TheRunsFirstRoamingGameOpensByDayAndLaterOnesUnderTheSeedsPick) {
    const Color night{0.08f, 0.1f, 0.22f, 1}, dusk{0.85f, 0.5f, 0.35f, 1}, noon{0.45f, 0.65f, 0.95f, 1};
    std::set<std::string> laterSkies;
    for (std::uint64_t seed = 0; seed < 8; ++seed) {
        ControllerScene s;
        s.world.random().seed(seed);
        // Replaces the scene's own skies with two dark ones and a bright one. Noon is then the one
        // answer allowed for the first game.
        s.levels = [&](ControllerScene&, GameController& c) {
            c.skyboxes.clear();
            const std::pair<const char*, Color> skies[] = {{"Night", night}, {"Dusk", dusk}, {"Noon", noon}};
            for (const auto& [name, color] : skies) {
                c.skyboxes.push_back(std::make_shared<Material>(name));
                c.skyboxes.back()->color = color;
            }
        };
        setMode(s.world, 1 + static_cast<int>(seed % 2)); // roaming and free alike
        s.start();
        ASSERT_NE(s.world.module<RenderSettings>().skybox, nullptr);
        EXPECT_EQ(s.world.module<RenderSettings>().skybox->name, "Noon") << "seed " << seed;
        // Further starts in the same world count as later games. A new ControllerScene begins
        // again with a first game, which is why the outer loop can check Noon for each seed.
        for (int again = 0; again < 3; ++again) {
            s.start();
            laterSkies.insert(s.world.module<RenderSettings>().skybox->name);
        }
    }
    // Eight seeds with three later starts each give 24 picks, and all three skies must be among
    // them.
    EXPECT_EQ(laterSkies.size(), 3u) << "every sky comes up after the first game";
}

TEST(GameControllerRoamingStart, ADaySkyPickedOrNoDaySkyAtAllIsKept) {
    World world;
    // Dawn keeps the material's default colour, which reads as day, while Night gets a dark one.
    const auto dawn = std::make_shared<Material>("Dawn"), night = std::make_shared<Material>("Night");
    night->color = {0.08f, 0.1f, 0.22f, 1};
    EXPECT_TRUE(readsAsDay(dawn->color));
    EXPECT_FALSE(readsAsDay(night->color));
    EXPECT_EQ(world.module<RoamingSkies>().settle(dawn, {night, dawn}), dawn);
    // A second world is needed because the first has already settled its opening sky, and later
    // picks are left as they are.
    World nightOnly;
    // With no day sky in the list there is nothing to change to, so the picked night stays. A null
    // pick likewise comes back as null.
    EXPECT_EQ(nightOnly.module<RoamingSkies>().settle(night, {night}), night);
    EXPECT_EQ(nightOnly.module<RoamingSkies>().settle(nullptr, {night}), nullptr);
}

TEST(GameControllerRoamingStart, WithoutStartsTheRiderStaysAndTheRunGoesOn) {
    ControllerScene s;
    setMode(s.world, 2);
    // Emptying the list leaves no place for rider or animal. The start must log this once and go
    // on without a partner.
    s.levels = [](ControllerScene&, GameController& c) { c.roamingInfo.transformInfo.clear(); };
    s.start();
    EXPECT_EQ(s.partner(), nullptr);
    EXPECT_EQ(s.logLines.countContaining("no roaming starting places"), 1);
}

// A saved -1 means that nothing was chosen and is not logged. Other values outside the three
// textures, such as 3 or -4, also lead to a random choice but do leave a log line.
struct ClothesCase {
    const char* name;
    int saved;
    int expected; // -1: any of the textures
    bool logs;
};

void PrintTo(const ClothesCase& c, std::ostream* os) { *os << c.name; }

class PlayerClothes : public ::testing::TestWithParam<ClothesCase> {};

TEST_P(PlayerClothes, AreTheSavedOnesOrRandomAndTheChoiceIsConsumed) {
    const ClothesCase c = GetParam();
    ControllerScene scene;
    setMode(scene.world, 1);
    scene.world.prefs().setInt(P::PLAYER_CLOTHES_INDEX, c.saved);
    scene.start();

    const auto main = scene.clothes->mainTexture();
    ASSERT_NE(main, nullptr);
    // The same texture has to be on the emission map too, otherwise the old clothes would show
    // through in the glow.
    EXPECT_EQ(scene.clothes->getTexture(Material::kEmissionMap), main);
    // For a random choice the test can ask no more than that some texture was set, which the
    // assertion above has done.
    if (c.expected >= 0) {
        EXPECT_EQ(main, scene.controller().playerClothesTexture[static_cast<std::size_t>(c.expected)]);
    }
    // Reading with 99 as the default tells a stored -1 from a deleted key: the choice has to be
    // overwritten, not removed.
    EXPECT_EQ(scene.world.prefs().getInt(P::PLAYER_CLOTHES_INDEX, 99), -1);
    EXPECT_EQ(scene.logLines.countContaining(P::PLAYER_CLOTHES_INDEX), c.logs ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(GameController, PlayerClothes,
                         ::testing::Values(ClothesCase{"Saved", 2, 2, false}, ClothesCase{"NoneChosen", -1, -1, false},
                                           ClothesCase{"PastTheTextures", 3, -1, true},
                                           ClothesCase{"Negative", -4, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameControllerClothes, ASecondStartWithoutTheGarageChoosesAtRandom) {
    ControllerScene scene;
    setMode(scene.world, 1);
    scene.world.prefs().setInt(P::PLAYER_CLOTHES_INDEX, 1);
    std::set<std::string> worn;
    // The first start wears the stored texture and puts -1 in its place. The loop below therefore
    // starts without a choice.
    scene.start();
    EXPECT_EQ(scene.clothes->mainTexture()->name, "Blue");
    for (int game = 0; game < 12; ++game) {
        scene.start();
        worn.insert(scene.clothes->mainTexture()->name);
    }
    // Twelve random picks must give at least two different textures; a choice that was not used up
    // would give Blue each time.
    EXPECT_GT(worn.size(), 1u) << "later starts read -1 and choose at random";
}

TEST(GameControllerLastLevel, StaysReadableAfterTheSceneHasGone) {
    ControllerScene scene;
    setMode(scene.world, 0);
    scene.levels = [](ControllerScene& s, GameController& c) {
        for (int i = 0; i < 4; ++i) s.addLevel(c);
    };
    scene.world.prefs().setInt(P::SELECTED_LEVEL, 3);
    scene.start();
    // Loading the end scene removes the controller, so Instance turns empty. The level index is
    // static and survives, as the end scene's next-level button needs it.
    scene.world.loadSceneNow(PrefsConstants::GAME_COMPLETE_SCENE_NAME);
    EXPECT_FALSE(GameController::Instance);
    EXPECT_EQ(GameController::lastPlayedLevel, 3);
}

} // namespace
} // namespace wr
