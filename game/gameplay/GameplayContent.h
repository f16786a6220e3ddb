#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "game/state/LevelAnimal.h"
#include "game/state/LevelRecords.h"
#include "game/state/SharedEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace wr {

class Log;
class Resources;

// The gameplay scene's authored values as read from content/levels: the world's scenery,
// the animals the player can use, the young and opponent kinds, skies, clothes, the levels
// and the roaming starts. Plain descriptions; the scene builder turns them into objects.

struct PlaceDescription {
    Vec3 position{};
    Vec3 eulerAngles{}; // degrees
};

enum class SceneryKind {
    Walkable, // ground the animals walk on
    Obstacle, // carved out of the navigation mesh
    Water,    // drawn only; animals wade through it
    Decor,    // drawn only
};

struct SceneryDescription {
    std::string name;
    SceneryKind kind = SceneryKind::Decor;
    Vec3 position{};
    Vec3 size = Vec3::one();
    Color color = Color::white();
    bool active = true; // inactive pieces are for a level's objectsToEnable
};

struct PlayerAnimalDescription {
    AnimalName animal = AnimalName::Horse1;
    bool fromScene = false; // placed in the scene rather than copied from a template
};

struct SkyDescription {
    std::string name;
    Color color = Color::white();
};

struct VolumeDescription {
    Vec3 position{};
    Vec3 size = Vec3::one();
};

struct SpawnDescription {
    AnimalName animal = AnimalName::Horse1;
    PlaceDescription place;
};

struct DestinationDescription {
    VolumeDescription volume;
    std::string helpText;
    std::string helpKey;
};

struct ActionDescription {
    ActionsType action = ActionsType::EAT;
    std::optional<VolumeDescription> zone; // none: performed elsewhere than at a zone
    float actionDelay = 0;                 // the zone's, in seconds of scaled time
};

struct LevelDescription {
    std::string detail;
    PlaceDescription player;
    PlaceDescription animal;
    std::optional<PlaceDescription> animalChild;
    bool hasTime = false;
    float timeInMinutes = 0;
    std::string sky;                          // a sky by name; empty: a random one
    std::vector<std::string> objectsToEnable; // scenery by name
    bool showDestinationsAllAtOnce = false;
    bool showDestinationInStart = true;
    std::vector<DestinationDescription> destinations;
    AnimalName playerAnimal = AnimalName::Horse1;
    // For level selection: whether the player chooses the horse for this level.
    LevelAnimal::AnimalInCurrentLevel levelAnimal = LevelAnimal::AnimalInCurrentLevel::Other_Animal;
    bool hasPlayerAnimalChild = false;
    std::vector<AnimalsToKill> animalsToKill;
    std::vector<SpawnDescription> spawns;
    std::vector<ActionDescription> actions;
    std::string objectiveText;
    std::string objectiveKey;
    std::string helpText;
    std::string helpKey;
};

struct RoamingStartDescription {
    PlaceDescription player;
    PlaceDescription animal;
    std::optional<PlaceDescription> animalChild;
};

struct GameplayContent {
    Vec2 groundSize{200, 200}; // metres, centred on the origin
    Color groundColor = Color::white();
    std::vector<SceneryDescription> scenery;
    std::vector<PlayerAnimalDescription> playerAnimals;
    std::vector<AnimalName> youngAnimals;
    std::vector<AnimalName> opponents;
    std::vector<SkyDescription> skies;
    std::vector<std::string> clothes; // texture names
    Color clothesColor = Color::white();
    std::vector<LevelDescription> levels;
    std::vector<RoamingStartDescription> roamingStarts;
    std::string roamingObjectiveText; // for the scene author only
    std::string roamingObjectiveKey;
    std::string roamingHelpKey;
    std::string freeObjectiveKey;
    std::string freeHelpKey;
};

// The resource names of the three files.
inline constexpr const char* kGameplayContentFile = "levels/gameplay";
inline constexpr const char* kLevelsContentFile = "levels/levels";
inline constexpr const char* kRoamingContentFile = "levels/roaming";

// Reads the three files. A missing file or a malformed entry is logged once with the file
// and the entry; the entry is left out (or the field keeps its default), never a throw.
GameplayContent loadGameplayContent(const Resources& resources, Log& log);

} // namespace wr
