/*
 * Loads the gameplay scene from the packaged content and plays it through its controller, animals
 * and buttons, checking levels, land, walking mesh, shots, panels and the way to the end scene and
 * back. Preferences choose the mode, level and animal, so a test writes them before calling load,
 * which builds the scene and runs one frame. The helpers then mount the player, kill one animal of
 * a kind or press a button, and `run` lets the delayed scene changes happen. The terrain tests
 * compare the mesh, the animals and the ray hits with the same height function, Terrain::heightAt.
 */
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/visual/ModelInstances.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/Terrain.h"
#include "engine/visual/TerrainCache.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameplayScenes.h"
#include "game/state/AnimalSpawnTransformPoint.h"
#include "game/state/LevelSelectionPrefs.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/ActionZone.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wr {
namespace {

using namespace gameplaytest;
using P = PrefsConstants;

// The real gameplay scene, built from the packaged content.
class GamePlayScene : public ::testing::Test {
protected:
    // The log capture is built from the world, so the world has to be declared first; it is then
    // also destroyed last.
    World world{withContent()};
    test::LogCapture logLines{world};

    void SetUp() override { registerGameplayScenes(world); }

    // A failed ASSERT in here leaves only this helper, not the test that called it. The frame
    // after the load lets the new objects take their first step before a test looks at them.
    void load() {
        ASSERT_TRUE(world.loadSceneNow(P::GAME_PLAY_SCENE_NAME));
        world.frame(kFrame);
        ASSERT_TRUE(GameController::Instance);
    }
    // Looks the instance up on every call, so it follows a reload; a reference kept from before a
    // load would not.
    GameController& controller() { return *GameController::Instance.get(); }
    // A missing partner gives -1, so that it shows up as a failed comparison instead of a null
    // access.
    AnimalName partnerKind() {
        GameObject* partner = controller().playerPartnerAnimal.get();
        return partner ? partner->getComponent<AnimalController>()->animalName : static_cast<AnimalName>(-1);
    }
    // Needed before kills in level mode, which count only while the player rides the level's kind
    // of animal.
    void mountPartner() {
        Mountable* mount = controller().playerPartnerAnimal->getComponent<Mountable>();
        ASSERT_NE(mount, nullptr);
        world.findObjectOfType<Rider>()->mountAtOnce(*mount);
    }
    // Leaves out the player's own animal, which may be of the kind being counted but is not an
    // opponent.
    int liveOfKind(AnimalName kind) {
        int n = 0;
        for (AnimalController* a : world.findObjectsOfType<AnimalController>())
            n += a->animalName == kind && !a->isDead() && &a->gameObject() != controller().playerPartnerAnimal.get();
        return n;
    }
    // Kills the first live match and stops, so two kills need two calls. The player's animal is
    // skipped for the same reason as in liveOfKind.
    void kill(AnimalName kind) {
        for (AnimalController* a : world.findObjectsOfType<AnimalController>())
            if (a->animalName == kind && !a->isDead() && &a->gameObject() != controller().playerPartnerAnimal.get()) {
                a->getDamaged({a->health});
                return;
            }
        FAIL() << "no live " << toString(kind);
    }
    // Calls the button's handler directly instead of sending a pointer event, so it checks that
    // the button is shown but not whether something covers it.
    void click(const std::string& path) {
        GameObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        o->getComponent<Button>()->onClick();
    }
};

TEST_F(GamePlayScene, AFreshStoreWinsTheFirstLevelByRidingAndKilling) {
    load();
    EXPECT_EQ(logLines.countContaining("GameController:"), 0) << "the packaged scene needs no fallback";
    EXPECT_EQ(partnerKind(), AnimalName::Horse1);
    mountPartner();
    kill(AnimalName::Gazelle);
    kill(AnimalName::Gazelle);
    // Two seconds to completion and one more to the end scene make three; the extra 0.2 is a
    // margin for frame steps.
    run(world, 3.2);

    EXPECT_EQ(world.activeScene(), P::GAME_COMPLETE_SCENE_NAME);
    EXPECT_EQ(world.prefs().getInt(P::TOTAL_COINS, 0), 1500);
    EXPECT_EQ(world.prefs().getInt(P::UNLOCKED_LEVELS_COUNT, 0), 2);
    EXPECT_EQ(LevelSelectionPrefs::CurrentLevel(world.prefs()), 1);
    // The stored value picks the panel that the end scene shows: 0 for a win here, 1 for a failure
    // and 2 for time running out in the tests below.
    EXPECT_EQ(world.prefs().getInt(P::GAME_ENDED_SCREEN, -1), 0);
    EXPECT_EQ(GameController::lastPlayedLevel, 0);
    EXPECT_TRUE(world.find("Canvas/GameCompleteScreen")->activeSelf());
    EXPECT_EQ(world.find("Canvas/GameCompleteScreen/Title/Text")->getComponent<Text>()->text, "Level complete!");
}

TEST_F(GamePlayScene, LevelTextsAreLookedUpInTheSavedLanguage) {
    load();
    ASSERT_TRUE(LocalizationManager::Instance);
    for (const std::string& key : {controller().levelInfo[0].objectiveLocalizedText,
                                   controller().levelInfo[3].destinationPointsWithProps[0].helpLocalizedText,
                                   controller().roamingModeLocalizedObjective}) {
        // The first check rules out a lookup that hands the key straight back; the second holds
        // the controller to the same table as the manager.
        EXPECT_NE(controller().localized(key), key) << "the table has a text for " << key;
        EXPECT_EQ(controller().localized(key), LocalizationManager::Instance->GetLocalizedValue(key));
    }
}

TEST_F(GamePlayScene, ReloadingRestoresEveryAuthoredCountAndFlag) {
    world.prefs().setInt(P::SELECTED_LEVEL, 4); // a gazelle and a meal
    load();
    mountPartner();
    kill(AnimalName::Gazelle);
    controller().actionPerformed(ActionsType::EAT);
    // These two make sure that the play really changed the level; otherwise the checks after the
    // reload would pass without proving anything.
    ASSERT_EQ(controller().selectedLevelInfo()->animalsToKill[0].countOfAnimalsToKill, 0);
    ASSERT_TRUE(controller().selectedLevelInfo()->actionsToPerform[0].isActionPerformedYet);

    load();
    const LevelInfo& level = *controller().selectedLevelInfo();
    EXPECT_EQ(level.animalsToKill[0].countOfAnimalsToKill, 1);
    EXPECT_EQ(level.animalsToKill[0].totalAnimals, 1);
    EXPECT_FALSE(level.actionsToPerform[0].isActionPerformedYet);
    EXPECT_EQ(liveOfKind(AnimalName::Gazelle), 2);
}

// Play again and the next level ask for the same land: it is neither generated again nor
// its triangles gathered again for the walked mesh, and it is the same land.
TEST_F(GamePlayScene, ALoadAgainFindsItsLandAndWalkedMeshKept) {
    load();
    const auto firstLand = world.module<Terrain>().field;
    // A different level on the second load shows that the land is kept across levels, not just
    // when the same one is repeated.
    world.prefs().setInt(P::SELECTED_LEVEL, 4);
    load();
    EXPECT_EQ(world.module<TerrainCache>().generatedCount(), 1);
    // Compares the pointers, so an equal copy of the land would not pass; it has to be the very
    // same field.
    EXPECT_EQ(world.module<Terrain>().field, firstLand);
    EXPECT_EQ(world.module<Navigation>().lastMeshOrigin(), Navigation::MeshOrigin::Memory);
}

TEST_F(GamePlayScene, EveryLevelSetsUpItsOwnObjectsAnimalAndOpponents) {
    // With this at 0 the partner is the level's own animal; at 1 a horse level would use the horse
    // chosen in the preferences.
    world.prefs().setInt(P::IS_HORSE_IN_LEVEL_MODE, 0);
    for (int i = 0; i < 10; ++i) {
        world.prefs().setInt(P::SELECTED_LEVEL, i);
        load();
        const LevelInfo& level = *controller().selectedLevelInfo();
        // Object names count from 1 and the preference from 0, so selecting level 0 must show
        // Level1 and hide the other nine.
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(world.find("Level" + std::to_string(j + 1))->activeSelf(), i == j) << "level " << i;
        EXPECT_EQ(partnerKind(), level.playerAnimal) << "level " << i;
        EXPECT_EQ(controller().playerPartnerAnimalChild.get() != nullptr, level.hasPlayerAnimalChild) << "level " << i;
        // A level may hold more animals of a kind than it asks for, but with fewer it could never
        // be won.
        for (const AnimalsToKill& target : level.animalsToKill)
            EXPECT_GE(liveOfKind(target.animalType), target.countOfAnimalsToKill) << "level " << i;
        std::vector<ActionZone*> zones;
        level.levelObject->getComponentsInChildren(zones);
        // An action is reported from a zone, so a level needs as many zones below its own object
        // as it lists actions.
        EXPECT_EQ(zones.size(), level.actionsToPerform.size()) << "level " << i;
        EXPECT_EQ(world.find("Canvas/TimerBackground")->activeSelf(), level.hasTime) << "level " << i;
        EXPECT_NE(world.module<RenderSettings>().skybox, nullptr) << "level " << i;
        // A sky of its own is optional; a level without one only has to end up with some sky, as
        // checked above.
        if (level.levelBasedSkyBox) {
            EXPECT_EQ(world.module<RenderSettings>().skybox, level.levelBasedSkyBox) << "level " << i;
        }
    }
    EXPECT_EQ(logLines.countContaining("No Player Animal child found!!!"), 0);
}

// The land is drawn from the terrain's heights; what walks must walk on that, not on a
// flat plane under or over it.
TEST_F(GamePlayScene, TheWalkedMeshAndEveryAnimalFollowTheDrawnLand) {
    world.prefs().setInt(P::SELECTED_LEVEL, 2);
    load();
    const Terrain& land = world.module<Terrain>();
    ASSERT_NE(land.field, nullptr);
    Navigation& navigation = world.module<Navigation>();
    ASSERT_TRUE(navigation.hasMesh());
    int sampled = 0, off = 0;
    float worst = 0, lowest = 1e9f, highest = -1e9f;
    // The steps give 25 by 30, that is 750 sample points. More than 500 of them must find the
    // mesh, so points lost to scenery cannot hollow out the test.
    for (float x = -90; x <= 90; x += 7.3f)
        for (float z = -90; z <= 90; z += 6.1f) {
            const float h = land.heightAt(x, z);
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
            const auto on = navigation.samplePosition({x, h, z}, 0.5f);
            if (!on) continue; // under scenery, or at the mesh's rim
            ++sampled;
            // The mesh's own point, a little off (x, z): its height must be the land's there.
            const float error = std::abs(on->y - land.heightAt(on->x, on->z));
            worst = std::max(worst, error);
            off += error > 0.4f;
        }
    // On level land a flat mesh would pass as well, so the heights must differ by more than a
    // metre for the comparison to mean something.
    EXPECT_GT(highest - lowest, 1.0f) << "the land has height";
    EXPECT_GT(sampled, 500);
    EXPECT_EQ(off, 0) << "worst " << worst << " m";

    // Gives the animals time to move, so that their height is tested while they follow the land
    // and not only where they were placed.
    run(world, 2.0);
    int animals = 0;
    for (AnimalController* a : world.findObjectsOfType<AnimalController>()) {
        if (!a->gameObject().activeInHierarchy()) continue;
        const Vec3 p = a->transform().position();
        EXPECT_NEAR(p.y, land.heightAt(p.x, p.z), 0.35f) << toString(a->animalName) << " at " << p.x << ", " << p.z;
        ++animals;
    }
    // Guards against a loop that skipped nearly everything and so checked nothing.
    EXPECT_GT(animals, 2);
    const Vec3 rider = world.findObjectOfType<Rider>()->transform().position();
    EXPECT_NEAR(rider.y, land.heightAt(rider.x, rider.z), 0.35f);
}

// Level 4 rides past three destinations: the way to each stays open and bare.
// The river winds: the bridge of the river-crossing level is laid from its width where it
// stands, so it reaches dry land at both ends and no water along it runs past an end.
TEST_F(GamePlayScene, TheBridgeSpansTheRiverFromBankToBankWhereItStands) {
    world.prefs().setInt(P::SELECTED_LEVEL, 5);
    load();
    GameObject* bridge = world.find("Bridge");
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(bridge->activeInHierarchy());
    const Terrain& land = world.module<Terrain>();
    // The scale is used as the size in metres, with the position as the centre, so each end lies
    // half of size.x away from it.
    const Vec3 at = bridge->transform().position(), size = bridge->transform().localScale();
    ASSERT_GT(size.x, size.z) << "laid across the river, which runs along z";
    const float water = 0.045f; // the river's top
    // Tests both edges of the deck and its middle line, because the river winds and its banks need
    // not be the same at all three.
    for (const float side : {-size.z / 2, 0.0f, size.z / 2}) {
        const float z = at.z + side;
        EXPECT_GT(land.heightAt(at.x - size.x / 2, z), water) << "west end, " << side;
        EXPECT_GT(land.heightAt(at.x + size.x / 2, z), water) << "east end, " << side;
        // Walking out from the middle, dry land comes a metre or more before either end,
        // so the ends rest on the banks rather than on the water's edge.
        for (const float way : {-1.0f, 1.0f}) {
            // Steps outwards by 0.1 m until the land is no longer under water. With a bank 6 m
            // out, reach is about 6 and half the bridge must measure at least 7 m. The limit of 40
            // ends the loop where no bank is found.
            float reach = 0;
            while (reach < 40 && land.heightAt(at.x + way * reach, z) < water) reach += 0.1f;
            EXPECT_LE(reach + 1, size.x / 2) << "the " << (way < 0 ? "west" : "east") << " end, " << side;
        }
    }
    // The deck is a look: what crosses there wades the ford under it, bank to bank.
    auto bank = [&](float way) {
        // A point one metre beyond the end of the deck, at the land's own height, so the path
        // starts and finishes on the ground and not on the bridge.
        const float x = at.x + way * (size.x / 2 + 1);
        return Vec3{x, land.heightAt(x, at.z), at.z};
    };
    EXPECT_EQ(world.module<Navigation>().findPath(bank(1), bank(-1)).status, NavPathStatus::Complete);
}

TEST_F(GamePlayScene, ScatteredSceneryLeavesTheStartAndTheWayToEveryDestinationClear) {
    world.prefs().setInt(P::SELECTED_LEVEL, 3);
    load();
    std::vector<std::string> kinds;
    std::vector<Vec3> pieces;
    for (ModelInstances* group : world.findObjectsOfType<ModelInstances>()) {
        kinds.push_back(group->model);
        EXPECT_FALSE(group->placements.empty()) << group->model;
        for (const Placement& p : group->placements) pieces.push_back(p.position);
    }
    // The order in which the groups are found is not part of the test, so the names are sorted
    // first. The comparison then also fails on a kind that is missing, added or split into two
    // groups.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Acacia", "Baobab", "Bush", "Grass", "Rock"}));
    GameObject* level = world.find("Level4");
    ASSERT_NE(level, nullptr);
    const Vec3 start = world.find("Level4/PlayerStart")->transform().position();
    std::vector<Vec3> stops{start};
    for (const char* d : {"Level4/Destination1", "Level4/Destination2", "Level4/Destination3"}) {
        GameObject* o = world.find(d);
        ASSERT_NE(o, nullptr) << d;
        stops.push_back(o->transform().position());
    }
    for (const Vec3& p : pieces)
        for (const Vec3& stop : stops) EXPECT_GT(distance(flat(p), flat(stop)), 3.0f) << p.x << ", " << p.z;
    Navigation& navigation = world.module<Navigation>();
    // Starts at 1 so that each leg runs from the stop before it: start to first, first to second,
    // second to third. A path that is only partial fails.
    for (std::size_t i = 1; i < stops.size(); ++i)
        EXPECT_EQ(navigation.findPath(stops[i - 1], stops[i]).status, NavPathStatus::Complete) << "to stop " << i;
    // Every tree in the playable square stops what walks into its trunk, the walked mesh
    // going round it.
    int trunks = 0;
    for (BoxCollider* box : world.findObjectsOfType<BoxCollider>()) {
        if (box->gameObject().name != "Trunk") continue;
        ++trunks;
        auto* source = box->gameObject().getComponent<NavMeshSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->role, NavMeshSource::Role::Obstacle);
        const Vec3 at = box->transform().position();
        // Probes at the land's height with a reach of only 0.1 m, so that the mesh beside the
        // trunk is not mistaken for mesh inside it.
        EXPECT_FALSE(navigation.samplePosition({at.x, world.module<Terrain>().heightAt(at.x, at.z), at.z}, 0.1f))
            << "walkable inside a trunk at " << at.x << ", " << at.z;
    }
    // Trunks are found by object name; if that name changed, the loop would check nothing, and
    // this line would catch it.
    EXPECT_GT(trunks, 10);
}

TEST_F(GamePlayScene, ShotsMeetTheDrawnLandNotAFloorUnderIt) {
    world.prefs().setInt(P::SELECTED_LEVEL, 2);
    load();
    const Terrain& land = world.module<Terrain>();
    Physics& physics = world.module<Physics>();
    int ground = 0, other = 0;
    for (float x = -140; x <= 140; x += 9.7f)
        for (float z = -140; z <= 140; z += 8.9f) {
            // Drops a ray from a height of 60 at each grid point. Its length of 200 reaches far
            // below the land, so a floor underneath would be hit if the land itself were not.
            const auto hit = physics.raycast({x, 60, z}, {0, -1, 0}, 200, kAllLayers, false);
            ASSERT_TRUE(hit) << x << ", " << z;
            if (hit->collider->gameObject().name != "Terrain") {
                ++other; // scenery or an animal stands there
                continue;
            }
            ++ground;
            EXPECT_NEAR(hit->point.y, land.heightAt(x, z), 2e-3f) << x << ", " << z;
        }
    // Other hits are skipped above, so this makes sure that the land was what most rays met: with
    // 50 other hits, more than 400 must be on the ground.
    EXPECT_GT(ground, 8 * other);

    // Level across the play area towards the hills about it, a little above the land: the
    // hillside stops the shot.
    const Vec3 from{0, land.heightAt(0, 0) + 1.5f, 0};
    const auto hit = physics.raycast(from, {1, 0, 0.1f}, 400, kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Terrain");
    EXPECT_GT(hit->point.y, 1.0f) << "on a slope, not the flat";
}

TEST_F(GamePlayScene, AHorseLevelPlaysTheChosenHorse) {
    world.prefs().setInt(P::SELECTED_LEVEL, 1);
    world.prefs().setInt(P::IS_HORSE_IN_LEVEL_MODE, 1);
    // Level mode takes the horse from this index only because the preference above is 1; the
    // partner must then be Horse4 whatever the level names.
    world.prefs().setInt(P::SELECTED_ANIMAL_INDEX, static_cast<int>(AnimalName::Horse4));
    load();
    EXPECT_EQ(partnerKind(), AnimalName::Horse4);
    mountPartner();
    // Drinking is all that this level needs, so one report starts the same three-second way to the
    // end scene.
    controller().actionPerformed(ActionsType::DRINK);
    run(world, 3.2);
    EXPECT_EQ(world.activeScene(), P::GAME_COMPLETE_SCENE_NAME);
}

TEST_F(GamePlayScene, RoamingPutsTheChosenAnimalAndItsYoungAtAStart) {
    world.prefs().setInt(P::SELECTED_MODE, 1);
    world.prefs().setInt(P::SELECTED_ANIMAL_INDEX, static_cast<int>(AnimalName::Tiger));
    load();
    EXPECT_EQ(partnerKind(), AnimalName::Tiger);
    GameObject* young = controller().playerPartnerAnimalChild.get();
    ASSERT_NE(young, nullptr);
    EXPECT_EQ(young->getComponent<AnimalController>()->animalName, AnimalName::Tiger);
    // Roaming uses no level, so all ten level objects stay hidden and the controller has no
    // selected level to point to.
    for (int j = 0; j < 10; ++j) EXPECT_FALSE(world.find("Level" + std::to_string(j + 1))->activeSelf());
    EXPECT_EQ(controller().selectedLevelInfo(), nullptr);
}

// A canvas draws its children in order: an end-of-level panel built before a control would
// leave that control bright and clickable over it.
TEST_F(GamePlayScene, TheEndOfLevelPanelsCoverEveryControlOfTheCanvas) {
    load();
    GameObject* canvas = world.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // Starts at the child count, which means that no panel has been seen yet, so every control
    // before the first panel passes.
    std::size_t firstPanel = canvas->childCount();
    for (std::size_t i = 0; i < canvas->childCount(); ++i) {
        const std::string& name = canvas->child(i)->name;
        const bool panel = name == "GameCompletedScreen" || name == "GameFailedScreen" || name == "TimesUpScreen";
        // For the order control, panel, control the value goes from 3 to 1 at the panel, and the
        // last control then fails because 2 is not below 1.
        if (panel)
            firstPanel = std::min(firstPanel, i);
        else
            EXPECT_LT(i, firstPanel) << name << " is drawn over the end-of-level panels";
    }
    EXPECT_LT(firstPanel, canvas->childCount()) << "the panels are on the canvas";
}

TEST_F(GamePlayScene, TheFailurePanelsButtonsLeadToTheEndScene) {
    load();
    EXPECT_FALSE(world.find("Canvas/GameFailedScreen")->activeSelf());
    controller().GameFailed();
    run(world, 0.6);
    // The failed game stands still by now, yet the button pressed next must still lead to the end
    // scene.
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    click("Canvas/GameFailedScreen/SkipButton");
    run(world, 1.1);
    EXPECT_EQ(world.activeScene(), P::GAME_COMPLETE_SCENE_NAME);
    EXPECT_EQ(world.prefs().getInt(P::GAME_ENDED_SCREEN, -1), 1);
    // The active scene has changed, so this finds the end scene's panel of the same name, not the
    // one that was clicked.
    EXPECT_TRUE(world.find("Canvas/GameFailedScreen")->activeSelf());
    EXPECT_EQ(world.find("Canvas/GameFailedScreen/Title/Text")->getComponent<Text>()->text, "Level failed");
}

TEST_F(GamePlayScene, TheTimesUpPanelsButtonsGiveTimeOrEndTheGame) {
    world.prefs().setInt(P::SELECTED_LEVEL, 1);
    load();
    controller().TimesUp();
    // More time closes the panel and lets play go on, so time can run out a second time below and
    // end the game through the other button.
    click("Canvas/TimesUpScreen/MoreTimeButton");
    EXPECT_FALSE(world.find("Canvas/TimesUpScreen")->activeSelf());
    controller().TimesUp();
    click("Canvas/TimesUpScreen/SkipButton");
    run(world, 1.1);
    EXPECT_EQ(world.prefs().getInt(P::GAME_ENDED_SCREEN, -1), 2);
    EXPECT_TRUE(world.find("Canvas/TimesUpScreen")->activeSelf());
    EXPECT_EQ(world.find("Canvas/TimesUpScreen/Title/Text")->getComponent<Text>()->text, "Time's up!");
}

TEST_F(GamePlayScene, TheEndScenesPlayAgainButtonLoadsTheGameAgain) {
    // Goes to the end scene directly, without load(), which would build the gameplay scene first.
    world.loadSceneNow(P::GAME_COMPLETE_SCENE_NAME);
    world.frame(kFrame);
    // Leaves time stopped, as a lost game does, to show that playing again sets the scale back to
    // 1; otherwise the new game would start frozen.
    world.time().setTimeScale(0);
    click("Canvas/GameCompleteScreen/RestartButton");
    world.frame(kFrame);
    EXPECT_EQ(world.activeScene(), P::GAME_PLAY_SCENE_NAME);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

} // namespace
} // namespace wr
