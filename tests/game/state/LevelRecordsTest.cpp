#include "game/state/LevelRecords.h"
#include "engine/core/World.h"
#include "game/state/AnimalSpawnTransformPoint.h"
#include "game/state/LevelAnimal.h"
#include "game/state/LevelSelectionPrefs.h"
#include "game/state/MountEventRecords.h"
#include "game/state/SelectedMode.h"
#include "kit/animal/AnimalController.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

TEST(LevelRecords, StartWithTheAuthoredDefaults) {
    const LevelInfo level;
    EXPECT_FALSE(level.hasTime);
    EXPECT_EQ(level.timeInMinutes, 0.0f);
    EXPECT_FALSE(level.showDestinationsAllAtOnce);
    EXPECT_TRUE(level.showDestinationInStart);
    EXPECT_EQ(level.playerAnimal, AnimalName::Horse1);
    EXPECT_FALSE(level.hasPlayerAnimalChild);
    EXPECT_EQ(level.levelBasedSkyBox, nullptr);

    const AnimalsToKill target;
    EXPECT_EQ(target.animalType, AnimalName::Horse1);
    EXPECT_EQ(target.countOfAnimalsToKill, 1);
    EXPECT_EQ(target.totalAnimals, 0);

    const ActionsToPerfom action;
    EXPECT_FALSE(action.isActionPerformedYet);
    EXPECT_EQ(action.actionType, ActionsType::EAT);

    EXPECT_FALSE(DestinationPointWithProps{}.isDestinationCoveredOnce);
    EXPECT_FALSE(PlayerAnimal{}.isUsedFromHierarchy);
    EXPECT_FALSE(PlayerAnimal{}.animal);
}

// Designated initialisers must follow the declared order, so this is also a check of it.
TEST(LevelRecords, FieldsAreDeclaredInTheirAuthoredOrder) {
    const LevelInfo level{.levelDetail = "d",
                          .playerTransform = {},
                          .animalTransform = {},
                          .animalChildTransform = {},
                          .hasTime = true,
                          .timeInMinutes = 2,
                          .levelObject = {},
                          .objectsToEnable = {},
                          .levelBasedSkyBox = {},
                          .showDestinationsAllAtOnce = true,
                          .showDestinationInStart = false,
                          .destinationPointsWithProps = {},
                          .playerAnimal = AnimalName::Lion,
                          .hasPlayerAnimalChild = true,
                          .animalsToKill = {},
                          .actionsToPerform = {},
                          .objectiveTextLines = "o",
                          .objectiveLocalizedText = "ok",
                          .gamePlayHelpText = "h",
                          .gamePlayLocalizedText = "hk"};
    EXPECT_EQ(level.playerAnimal, AnimalName::Lion);
    const AnimalsToKill target{.animalType = AnimalName::Zebra, .countOfAnimalsToKill = 3, .totalAnimals = 3};
    EXPECT_EQ(target.countOfAnimalsToKill, 3);
    const DestinationPointWithProps point{.isDestinationCoveredOnce = true,
                                          .destinationPoint = {},
                                          .helpText = "",
                                          .helpLocalizedText = "k",
                                          .onDestinationCoveredEvent = {}};
    EXPECT_TRUE(point.isDestinationCoveredOnce);
    const TransformInfo start{.playerTransform = {}, .animalTransform = {}, .animalChildTransform = {}};
    EXPECT_FALSE(start.playerTransform);
    const ModeBasedEvents events{.objectsToEnable = {}, .objectsToDisable = {}, .onMounted = {}, .onDisMounted = {}};
    EXPECT_TRUE(events.objectsToEnable.empty());
}

TEST(LevelMarkers, HaveTheirDefaultsAndStoredValues) {
    World world;
    GameObject& o = world.createObject("Marker");
    const auto& spawn = o.addComponent<AnimalSpawnTransformPoint>();
    EXPECT_EQ(spawn.layerMask, -1);
    EXPECT_FALSE(spawn.debug);
    EXPECT_EQ(o.addComponent<LevelAnimal>().animalInCurrentLevel, LevelAnimal::AnimalInCurrentLevel::Other_Animal);
    EXPECT_EQ(static_cast<int>(LevelAnimal::AnimalInCurrentLevel::Other_Animal), 0);
    EXPECT_EQ(static_cast<int>(LevelAnimal::AnimalInCurrentLevel::Horse), 1);
    EXPECT_EQ(spawn.type().name(), "AnimalSpawnTransformPoint");
    EXPECT_EQ(o.getComponent<LevelAnimal>()->type().name(), "LevelAnimal");
}

TEST(MountEventRecords, TheCompletionEventPassesTheAnimal) {
    World world;
    auto& animal = world.createObject("Zebra").addComponent<AnimalController>();
    CustomEvent onMounted;
    AnimalController* heard = nullptr;
    onMounted.OnCompletionEvent.add([&](AnimalController& a) { heard = &a; });
    onMounted.OnCompletionEvent(animal);
    EXPECT_EQ(heard, &animal);
}

TEST(LevelRecords, CopiesShareTheirEventsLikeTheRecordTheyCameFrom) {
    ActionsToPerfom authored;
    int raised = 0;
    authored.actionPerformedEvent.add([&] { ++raised; });
    const ActionsToPerfom copy = authored;
    copy.actionPerformedEvent();
    EXPECT_EQ(raised, 1);
}

TEST(SavedChoices, CurrentLevelAndModeAreReadFromTheirKeys) {
    World world;
    EXPECT_EQ(LevelSelectionPrefs::CurrentLevel(world.prefs()), 0);
    LevelSelectionPrefs::setCurrentLevel(world.prefs(), 4);
    EXPECT_EQ(world.prefs().getInt("CurrentLevel", -1), 4);
    EXPECT_EQ(selectedGameMode(world.prefs()), GameMode::LevelMode);
    world.prefs().setInt("SelectedMode", 1);
    EXPECT_EQ(selectedGameMode(world.prefs()), GameMode::RoamingMode);
    world.prefs().setInt("SelectedMode", 5);
    EXPECT_EQ(selectedGameMode(world.prefs()), GameMode::FreeMode);
}

} // namespace
} // namespace wr
