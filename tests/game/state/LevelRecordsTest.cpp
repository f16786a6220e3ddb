/*
 * Checks the records that describe a level, the events inside them, two marker components and the
 * saved level and mode. Records are built by default and by named fields, then copied, moved and
 * kept in growing vectors, to show what a new record holds and where its listeners go. One rule
 * runs through the event tests: a copy starts without listeners, while a move carries them along.
 * Code that keeps records in a vector therefore depends on their moves being noexcept.
 */
#include "game/state/LevelRecords.h"
#include "engine/core/World.h"
#include "game/state/AnimalSpawnTransformPoint.h"
#include "game/state/LevelAnimal.h"
#include "game/state/LevelSelectionPrefs.h"
#include "game/state/MountEventRecords.h"
#include "game/state/SelectedMode.h"
#include "kit/animal/AnimalController.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace wr {
namespace {

TEST(LevelRecords, StartWithTheAuthoredDefaults) {
    // A const aggregate without an initialiser compiles only if its members all get a value by
    // default, so a plain number added without one stops the build here.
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
    // A fresh record refers to no animal, so its reference tests false.
    EXPECT_FALSE(PlayerAnimal{}.animal);
}

// Designated initialisers must follow the declared order, so this is also a check of it.
TEST(LevelRecords, FieldsAreDeclaredInTheirAuthoredOrder) {
    // Swapping two fields in the record breaks the build. A field added there but not here still
    // compiles and takes its default, so it has to be added by hand.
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
    // The reference is used again after another component joins the same object, so components
    // must stay where they are once added.
    const auto& spawn = o.addComponent<AnimalSpawnTransformPoint>();
    // All bits of -1 are set, so the default mask includes every layer.
    EXPECT_EQ(spawn.layerMask, -1);
    EXPECT_FALSE(spawn.debug);
    EXPECT_EQ(o.addComponent<LevelAnimal>().animalInCurrentLevel, LevelAnimal::AnimalInCurrentLevel::Other_Animal);
    // The numbers are pinned as well as the names, since reordering the members would change what
    // a stored number means.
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
    // Keeps the address, so the check below proves that the listener got this very animal and not
    // a copy.
    onMounted.OnCompletionEvent.add([&](AnimalController& a) { heard = &a; });
    onMounted.OnCompletionEvent(animal);
    EXPECT_EQ(heard, &animal);
}

// The records' events never tie two records together: a copy has its own listeners (none
// at first), a move takes them along.
TEST(LevelRecords, ACopiedRecordHasItsOwnListenersAndAMovedOneKeepsThem) {
    ActionsToPerfom authored;
    int raised = 0;
    authored.actionPerformedEvent.add([&] { ++raised; });
    // Copied after the listener was added: if copying shared or duplicated listeners, raising the
    // copy's event would make raised 1.
    ActionsToPerfom copy = authored;
    copy.actionPerformedEvent();
    EXPECT_EQ(raised, 0) << "the copy does not call the authored record's listener";
    int copyRaised = 0;
    copy.actionPerformedEvent.add([&] { ++copyRaised; });
    authored.actionPerformedEvent();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(copyRaised, 0) << "the authored record does not call the copy's listener";

    CustomEvent mounted;
    std::vector<AnimalController*> heard;
    mounted.OnCompletionEvent.add([&](AnimalController& a) { heard.push_back(&a); });
    // mounted is a named object, so it is copied into the record and its listener stays behind.
    // Passing std::move(mounted) would take the listener along.
    const ModeBasedEvents modes{
        .objectsToEnable = {}, .objectsToDisable = {}, .onMounted = mounted, .onDisMounted = {}};
    World world;
    auto& animal = world.createObject("Horse").addComponent<AnimalController>();
    // The record is const, yet its event can be raised; the loop over const points in the next
    // test relies on this too.
    modes.onMounted.OnCompletionEvent(animal);
    EXPECT_TRUE(heard.empty());
}

TEST(LevelRecords, ListenersStayWithTheirRecordsAsTheListGrowsAndCloses) {
    // When a vector grows it moves its elements only if the move cannot throw, or if they cannot
    // be copied. A throwing move would compile without complaint and lose the listeners at the
    // first reallocation.
    static_assert(std::is_nothrow_move_constructible_v<LevelInfo>, "else a growing list copies, dropping listeners");
    static_assert(std::is_nothrow_move_constructible_v<ModeBasedEvents>);
    LevelInfo level;
    std::vector<int> heard;
    for (int i = 0; i < 3; ++i) {
        level.destinationPointsWithProps.emplace_back();
        // The index is captured by value, so each listener keeps reporting the position its record
        // had when it was added.
        level.destinationPointsWithProps.back().onDestinationCoveredEvent.add([&heard, i] { heard.push_back(i); });
    }
    for (int i = 0; i < 40; ++i) level.destinationPointsWithProps.emplace_back(); // reallocates
    // Erasing the first point shifts the others down by move assignment, so this covers that as
    // well as move construction. Listener 0 goes with its record, and 1 and 2 follow theirs to
    // positions 0 and 1.
    level.destinationPointsWithProps.erase(level.destinationPointsWithProps.begin());
    for (const auto& point : level.destinationPointsWithProps) point.onDestinationCoveredEvent();
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));

    std::vector<LevelInfo> levels;
    levels.push_back(std::move(level));
    // Growing to twenty moves the level once more, along with its points.
    levels.resize(20);
    heard.clear();
    // Position 1 now holds the point that was added third, so it reports 2.
    levels[0].destinationPointsWithProps[1].onDestinationCoveredEvent();
    EXPECT_EQ(heard, (std::vector<int>{2}));
}

TEST(SavedChoices, CurrentLevelAndModeAreReadFromTheirKeys) {
    World world;
    EXPECT_EQ(LevelSelectionPrefs::CurrentLevel(world.prefs()), 0);
    LevelSelectionPrefs::setCurrentLevel(world.prefs(), 4);
    EXPECT_EQ(world.prefs().getInt("CurrentLevel", -1), 4);
    EXPECT_EQ(selectedGameMode(world.prefs()), GameMode::LevelMode);
    world.prefs().setInt("SelectedMode", 1);
    EXPECT_EQ(selectedGameMode(world.prefs()), GameMode::RoamingMode);
    // 5 is no declared mode and reads as FreeMode, while an absent key gives LevelMode, as checked
    // above.
    world.prefs().setInt("SelectedMode", 5);
    EXPECT_EQ(selectedGameMode(world.prefs()), GameMode::FreeMode);
}

} // namespace
} // namespace wr
