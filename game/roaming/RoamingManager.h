#pragma once

#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "game/roaming/RoamingRecords.h"
#include "game/state/AnimalTargetCounts.h"
#include "game/state/LevelRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace wr {

class AudioSource;
class Collider;
class Text;
struct ObjectTemplate;

// Fills a roaming or free game with prey: waves of quest animals of two kinds from the
// authored pairs (then from two pools once the pairs are used up), and a few traffic animals
// that wander as extra prey. Killing every quest animal of a wave moves the saved pair
// counter on, and the next wave follows a little later, without end.
class RoamingManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<RoamingManager> Instance;

    // The rider, whom the animals are spawned around. Given by the scene, which also hands
    // the game controller the same rider.
    Ref<GameObject> playerTransform;
    std::vector<RoamingLevelInfo> roamingLevelInfo;
    std::vector<Ref<GameObject>> objectsToEnableForRoamingMode;
    std::vector<Ref<GameObject>> objectsToDisableForRoamingMode;
    int roamingAnimalsMinimumDistance = 30;
    int totalAllowedAnimals = 3;
    int totalTrafficAnimals = 3;
    float newQuestDelayTime = 2;
    float diedAnimalDestroyedTime = 5;
    bool showObjectiveScreen = true;
    std::string roamingModeObjectiveText;
    Ref<GameObject> objectiveScreen;
    Ref<Text> objectiveText;
    Ref<Text> WaveText;
    std::string waveTextLocalizedString;
    std::vector<RoamingAnimalPair> roamingAnimalPairs;
    std::vector<AnimalName> highRatedAnimals;
    std::vector<AnimalName> lowRatedAnimals;
    std::vector<Ref<Collider>> animalDangerZones;
    // The opponents' templates by kind: the same list the game controller spawns levels from.
    std::vector<RoamingAnimal> opponentAnimalsArray;
    std::vector<Ref<GameObject>> currentlyAliveAnimalsList;
    // None until the first wave; kinds leave it when their count reaches 0.
    std::optional<AnimalTargetCounts> targetCountForEachAnimal;
    int currentWaveCount = 0;
    Ref<AudioSource> questGeneratingSound;
    bool isGeneratingWaveUnderProgress = false;
    int trafficAnimalsAliveCount = 0;

    // The wave's targets, for the kill-progress panel: built (true) or counted down (false).
    OwnedSignal<RoamingManager, const AnimalTargetCounts&, bool> questTargetsChanged;

    static constexpr int kSpawnAttempts = 30;
    static constexpr float kSpawnHeight = 20;
    static constexpr float kMeshReach = 20;
    static constexpr float kAboveMesh = 2;
    static constexpr float kWaveBannerSeconds = 1.5f;
    static constexpr const char* kTrafficSuffix = "( traffic )";

    void generateOpponentAnimals();
    void generateTrafficAnimals();
    void opponentAnimalDied(GameObject& diedAnimalObj);
    void generateNewQuestIfNeeded();
    Vec3 getRandomPosition();
    void objectiveOkButtonPressed();
    void OnGamePaused();
    void OnGameResumed();

    // The saved pair counter of the selected mode.
    int pairedQuestCount() const;

private:
    void awake() override;
    void start() override;
    void onDestroy() override;

    const ObjectTemplate* getNewRoamingAnimal(int currentQuestIndex);
    const ObjectTemplate* getNewTrafficAnimal();
    const ObjectTemplate* getAnimal(AnimalName animalName) const;
    AnimalName randomFrom(const std::vector<AnimalName>& pool);
    GameObject* spawn(const ObjectTemplate& animal);
    std::string pairedQuestKey() const;
    void hideWaveText();
    Routine hideWaveTextLater();
    Routine nextWaveLater();
};

} // namespace wr
