#pragma once

#include "engine/base/Signal.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/visual/Material.h"
#include "game/state/SharedEnums.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// The authored records of a level and of the starts of a roaming or free game. They carry
// no behaviour; the scene builder fills them each time the gameplay scene loads, so what
// play changes in them (counts, performed and covered flags) lasts until the scene is left.
// A "transform" is the scene object whose transform is meant: position and rotation are
// read from it where it is used.
//
// The events in the records are Signals: a copied record starts with no listeners of its
// own and a moved one takes its listeners along (see Signal), so copies never share a
// listener list. Bind listeners on the record where the game keeps it (the controller's
// levelInfo), after it has been stored there.
namespace wr {

class GameObject;

struct AnimalsToKill {
    AnimalName animalType = AnimalName::Horse1;
    // Kills still needed; lowered by one per counted kill, met at 0 or below.
    int countOfAnimalsToKill = 1;
    // Set to countOfAnimalsToKill at level set-up, for the progress panel.
    int totalAnimals = 0;
};

struct ActionsToPerfom {
    bool isActionPerformedYet = false;
    ActionsType actionType = ActionsType::EAT;
    Signal<> actionPerformedEvent;
};

struct DestinationPointWithProps {
    bool isDestinationCoveredOnce = false;
    // The trigger volume of the destination; shown and hidden by the game.
    Ref<GameObject> destinationPoint;
    std::string helpText; // for the scene author only
    std::string helpLocalizedText;
    Signal<> onDestinationCoveredEvent;
};

// A kind and the object template copied for it.
struct RoamingAnimal {
    AnimalName animalName = AnimalName::Horse1;
    ObjectTemplate animal;
};

// An animal or horse the player can use: copied from `animal`, or, when isUsedFromHierarchy
// is set, `sceneAnimal`, an object already placed in the scene, moved to the start place.
struct PlayerAnimal : RoamingAnimal {
    bool isUsedFromHierarchy = false;
    Ref<GameObject> sceneAnimal;
};

struct TransformInfo {
    Ref<GameObject> playerTransform;
    Ref<GameObject> animalTransform;
    Ref<GameObject> animalChildTransform;
};

// The starting places of roaming and free games; one is chosen at random per game.
struct RoamingInfo {
    std::vector<TransformInfo> transformInfo;
};

struct LevelInfo {
    std::string levelDetail; // for the scene author only
    Ref<GameObject> playerTransform;
    Ref<GameObject> animalTransform;
    Ref<GameObject> animalChildTransform;
    bool hasTime = false;
    float timeInMinutes = 0; // used only when hasTime is set
    // Only the selected level's root is active during play. Its direct child tagged
    // "AnimalsToKill" holds the opponent spawn points.
    Ref<GameObject> levelObject;
    std::vector<Ref<GameObject>> objectsToEnable;
    std::shared_ptr<Material> levelBasedSkyBox; // none: a random sky
    bool showDestinationsAllAtOnce = false;
    bool showDestinationInStart = true;
    std::vector<DestinationPointWithProps> destinationPointsWithProps; // in the order to reach them
    // The animal the player uses, unless the level lets them choose a horse; also the kind
    // the player must be riding for a kill or the final destination to count.
    AnimalName playerAnimal = AnimalName::Horse1;
    bool hasPlayerAnimalChild = false;
    std::vector<AnimalsToKill> animalsToKill;
    std::vector<ActionsToPerfom> actionsToPerform;
    std::string objectiveTextLines; // for the scene author only
    std::string objectiveLocalizedText;
    std::string gamePlayHelpText; // for the scene author only
    std::string gamePlayLocalizedText;
};

// A list of records that grows copies them unless their move cannot throw, and a copy
// leaves the listeners behind.
static_assert(std::is_nothrow_move_constructible_v<LevelInfo>);

} // namespace wr
