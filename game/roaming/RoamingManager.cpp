/*
 * Runs the prey cycle: it spawns a wave around the rider, counts the kills by kind, then saves the
 * progress and spawns the next wave after a delay. generateOpponentAnimals builds the counts,
 * opponentAnimalDied takes kills off them, and generateNewQuestIfNeeded notices when none remain.
 * start spawns nothing, and until the first wave has created the counts the quest check returns at
 * once. The saved pair counter decides which kinds come next, and one list of living animals
 * covers both quest and traffic animals, so that pausing reaches them all.
 */
#include "game/roaming/RoamingManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/roaming/RoamingXpManager.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SelectedMode.h"
#include "game/survival/HungerManager.h"
#include "game/ui/GameUi.h"
#include "kit/animal/AnimalController.h"

#include <algorithm>

namespace wr {

namespace {

// Counts are a list of kind and number searched in order; the end iterator means the kind is not,
// or no longer, a quest target.
AnimalTargetCounts::iterator findKind(AnimalTargetCounts& counts, AnimalName kind) {
    return std::find_if(counts.begin(), counts.end(), [kind](const auto& entry) { return entry.first == kind; });
}
} // namespace

SceneInstance<RoamingManager> RoamingManager::Instance;

WR_DEFINE_COMPONENT(RoamingManager, op("generateOpponentAnimals", &RoamingManager::generateOpponentAnimals),
                    op("generateTrafficAnimals", &RoamingManager::generateTrafficAnimals),
                    op("generateNewQuestIfNeeded", &RoamingManager::generateNewQuestIfNeeded),
                    op("objectiveOkButtonPressed", &RoamingManager::objectiveOkButtonPressed),
                    op("OnGamePaused", &RoamingManager::OnGamePaused),
                    op("OnGameResumed", &RoamingManager::OnGameResumed))

void RoamingManager::awake() { Instance.publish(this); }

void RoamingManager::onDestroy() { Instance.withdraw(this); }

void RoamingManager::start() {
    currentlyAliveAnimalsList.clear();
    // The sound source is looked up on the manager's own object, so it has to be added there
    // before start runs. Without one, waves begin silently.
    questGeneratingSound.reset(gameObject().getComponent<AudioSource>());
    if (showObjectiveScreen) {
        setActiveIfSet(objectiveScreen, true);
        if (Text* text = objectiveText.get()) text->text = roamingModeObjectiveText;
    }
    const auto* localization = LocalizationManager::Instance.get();
    // Built before the mode check, so the text is ready in the other modes too. Without a
    // localization manager the key itself serves as the text, and the trailing space separates it
    // from the wave number.
    waveTextLocalizedString = (localization ? localization->GetLocalizedValue(LocalizationKeys::WAVE_TEXT)
                                            : std::string(LocalizationKeys::WAVE_TEXT)) +
                              " ";
    if (selectedGameMode(prefs()) != GameMode::RoamingMode) return;
    log().write("Roaming manager start");
    for (auto& object : objectsToEnableForRoamingMode) setActiveIfSet(object, true);
    for (auto& object : objectsToDisableForRoamingMode) setActiveIfSet(object, false);
}

// The mode's name is part of the key, so each mode keeps its own progress through the pairs.
std::string RoamingManager::pairedQuestKey() const {
    return std::string(PrefsConstants::CURRENT_PAIRED_QUEST_COUNT) + std::string(toString(selectedGameMode(prefs())));
}

int RoamingManager::pairedQuestCount() const { return prefs().getInt(pairedQuestKey(), 0); }

// Every animal goes through here, which is what puts it on the list that pausing and resuming walk
// through.
GameObject* RoamingManager::spawn(const ObjectTemplate& animal) {
    GameObject& made = world().instantiate(animal, getRandomPosition(), Quat::identity());
    currentlyAliveAnimalsList.emplace_back(&made);
    return &made;
}

void RoamingManager::generateOpponentAnimals() {
    if (!targetCountForEachAnimal) targetCountForEachAnimal.emplace();
    // The index tells the picker which slot of the wave is being filled. A kind without a template
    // is skipped, so a wave can be smaller than totalAllowedAnimals.
    for (int q = 0; q < totalAllowedAnimals; ++q) {
        const ObjectTemplate* animal = getNewRoamingAnimal(q);
        if (!animal) continue;
        GameObject* made = spawn(*animal);
        const auto* controller = made->getComponentInChildren<AnimalController>();
        // An animal without a controller stays in the world but is not counted, as its kind is
        // unknown; the wave can end without it.
        if (!controller) continue;
        // Counts what was really spawned, by the controller's kind. Three animals of a Lion and
        // Hyena pair, with the third drawn as a Lion, give Lion 2 and Hyena 1.
        auto entry = findKind(*targetCountForEachAnimal, controller->animalName);
        if (entry == targetCountForEachAnimal->end())
            targetCountForEachAnimal->emplace_back(controller->animalName, 1);
        else
            ++entry->second;
    }
    if (selectedGameMode(prefs()) == GameMode::RoamingMode) {
        if (AudioSource* sound = questGeneratingSound.get()) sound->play();
        ++currentWaveCount;
        if (Text* banner = WaveText.get()) {
            banner->text = waveTextLocalizedString + std::to_string(currentWaveCount);
            banner->gameObject().setActive(true);
            startRoutine(hideWaveTextLater());
        }
        // Raised after the loop, so listeners get the complete counts at once, with true marking a
        // new wave.
        questTargetsChanged.raise(*targetCountForEachAnimal, true);
    }
    // Cleared only now that the new counts exist. Earlier, the quest check could take the old,
    // used-up counts for another finished wave and advance the counter twice.
    isGeneratingWaveUnderProgress = false;
}

Routine RoamingManager::hideWaveTextLater() {
    co_await WaitSeconds{kWaveBannerSeconds};
    hideWaveText();
}

void RoamingManager::hideWaveText() {
    if (Text* banner = WaveText.get()) banner->gameObject().setActive(false);
}

// The pool must not be empty, which both callers check first. The upper bound of the range is
// exclusive, so the index stays below the size.
AnimalName RoamingManager::randomFrom(const std::vector<AnimalName>& pool) {
    return pool[static_cast<std::size_t>(random().range(0, static_cast<int>(pool.size())))];
}

// Slots 0 and 1 take one kind from each side, and later slots toss a coin, so a wave of two or
// more asks for both sides. With 5 pairs, counters 0 to 4 use the pairs and 5 onwards uses the
// pools. Returns null for an empty pool or a kind without a template.
const ObjectTemplate* RoamingManager::getNewRoamingAnimal(int currentQuestIndex) {
    const int pair = pairedQuestCount();
    if (pair >= 0 && pair < static_cast<int>(roamingAnimalPairs.size())) {
        const RoamingAnimalPair& p = roamingAnimalPairs[static_cast<std::size_t>(pair)];
        if (currentQuestIndex == 0) return getAnimal(p.firstAnimal);
        if (currentQuestIndex == 1) return getAnimal(p.secondAnimal);
        return getAnimal(random().range(0, 2) == 0 ? p.firstAnimal : p.secondAnimal);
    }
    const std::vector<AnimalName>* pool = nullptr;
    if (currentQuestIndex == 0)
        pool = &highRatedAnimals;
    else if (currentQuestIndex == 1)
        pool = &lowRatedAnimals;
    else
        pool = random().range(0, 2) == 1 ? &lowRatedAnimals : &highRatedAnimals;
    if (pool->empty()) return nullptr;
    return getAnimal(randomFrom(*pool));
}

const ObjectTemplate* RoamingManager::getNewTrafficAnimal() {
    const int pair = pairedQuestCount();
    // Draws from the pairs reached so far: a counter of 2 gives index 0, 1 or 2, so traffic
    // repeats earlier kinds as well as current ones. The max keeps the range from being empty if
    // the saved counter is negative.
    const int chosen = random().range(0, std::max(pair, 0) + 1);
    const bool second = random().range(0, 2) == 1;
    if (pair >= 0 && pair < static_cast<int>(roamingAnimalPairs.size())) {
        const RoamingAnimalPair& p = roamingAnimalPairs[static_cast<std::size_t>(chosen)];
        return getAnimal(second ? p.secondAnimal : p.firstAnimal);
    }
    const std::vector<AnimalName>& pool = second ? lowRatedAnimals : highRatedAnimals;
    if (pool.empty()) return nullptr;
    return getAnimal(randomFrom(pool));
}

// The first entry of the kind wins. The pointer leads into opponentAnimalsArray, so it holds only
// while that list is unchanged.
const ObjectTemplate* RoamingManager::getAnimal(AnimalName animalName) const {
    for (const RoamingAnimal& entry : opponentAnimalsArray)
        if (entry.animalName == animalName) return &entry.animal;
    return nullptr;
}

// Tries random points around the rider, or around the origin if there is no rider, until one is
// outside the danger boxes and near the navigation mesh. After kSpawnAttempts misses it logs and
// returns the origin, so callers always get a position.
Vec3 RoamingManager::getRandomPosition() {
    const GameObject* player = playerTransform.get();
    const Vec3 p = player ? player->transform().position() : Vec3{};
    const auto d = static_cast<float>(roamingAnimalsMinimumDistance);
    Navigation& navigation = world().module<Navigation>();
    for (int attempt = 0; attempt < kSpawnAttempts; ++attempt) {
        const float sx = random().range(0, 2) == 0 ? -1.0f : 1.0f;
        const float sz = random().range(0, 2) == 0 ? -1.0f : 1.0f;
        const Vec3 u = random().insideUnitSphere();
        // The sign picks a side and the sphere point spreads around it. With d = 30 and sx = 1, x
        // lies 0 to 60 beyond the rider, centred on 30; the height varies by 30 around 20 above
        // the rider.
        const Vec3 candidate{p.x + sx * d + u.x * d, p.y + kSpawnHeight + u.y * d, p.z + sz * d + u.z * d};
        const bool dangerous =
            std::any_of(animalDangerZones.begin(), animalDangerZones.end(), [&](const Ref<Collider>& zone) {
                const Collider* c = zone.get();
                return c && c->bounds().contains(candidate);
            });
        if (dangerous) continue;
        if (auto onMesh = navigation.samplePosition(candidate, kMeshReach))
            return {onMesh->x, onMesh->y + kAboveMesh, onMesh->z};
    }
    log().write("No position found");
    return {};
}

void RoamingManager::generateTrafficAnimals() {
    // Tops up to the total: with 3 allowed and 1 alive, two are tried. A negative difference runs
    // no loop.
    const int missing = totalTrafficAnimals - trafficAnimalsAliveCount;
    for (int i = 0; i < missing; ++i) {
        const ObjectTemplate* animal = getNewTrafficAnimal();
        if (!animal) continue;
        GameObject* made = spawn(*animal);
        made->name += kTrafficSuffix;
        ++trafficAnimalsAliveCount;
    }
}

void RoamingManager::opponentAnimalDied(GameObject& diedAnimalObj) {
    const auto* animal = diedAnimalObj.getComponentInChildren<AnimalController>();
    if (!animal) return;
    const GameMode mode = selectedGameMode(prefs());
    if (targetCountForEachAnimal) {
        auto entry = findKind(*targetCountForEachAnimal, animal->animalName);
        // A kind absent from the counts is taken as traffic, which makes room for a replacement.
        if (entry == targetCountForEachAnimal->end()) {
            --trafficAnimalsAliveCount;
        } else if (entry->second <= 0) {
            log().write("No Count Found for this animal");
        } else {
            --entry->second;
            const bool done = entry->second == 0;
            // Raised before the kind is erased, so listeners still see it at 0. The kind is then
            // looked up afresh instead of using the iterator held across the signal.
            if (mode != GameMode::FreeMode) questTargetsChanged.raise(*targetCountForEachAnimal, false);
            if (done) targetCountForEachAnimal->erase(findKind(*targetCountForEachAnimal, animal->animalName));
        }
    }
    // The body leaves the list at once although it is destroyed later, so resuming a paused game
    // does not touch it. References already empty are swept out as well.
    std::erase_if(currentlyAliveAnimalsList, [&](const Ref<GameObject>& o) { return o.get() == &diedAnimalObj || !o; });
    if (mode == GameMode::RoamingMode) {
        if (auto* xp = RoamingXpManager::Instance.get()) xp->changeXp(animal->animalNature);
        // A kill is the hunter's meal.
        if (auto* hunger = HungerManager::Instance.get()) hunger->IncreaseHunger();
    }
    world().destroy(diedAnimalObj, diedAnimalDestroyedTime);
}

void RoamingManager::generateNewQuestIfNeeded() {
    if (isGeneratingWaveUnderProgress || !targetCountForEachAnimal) return;
    // Kinds are erased at 0, so a finished wave normally has an empty list, for which all_of is
    // true. A wave that spawned nothing countable therefore also counts as done.
    const bool waveDone = std::all_of(targetCountForEachAnimal->begin(), targetCountForEachAnimal->end(),
                                      [](const auto& entry) { return entry.second <= 0; });
    if (waveDone) {
        // Progress is saved before the delay, so leaving the game during the wait still keeps the
        // finished wave. The flag then stops further calls from counting it again.
        prefs().setInt(pairedQuestKey(), pairedQuestCount() + 1);
        isGeneratingWaveUnderProgress = true;
        startRoutine(nextWaveLater());
        return;
    }
    const GameMode mode = selectedGameMode(prefs());
    // Free mode replaces traffic as soon as one is missing, while roaming mode waits until none is
    // left and then refills the whole group.
    if (mode == GameMode::FreeMode || (mode == GameMode::RoamingMode && trafficAnimalsAliveCount <= 0))
        generateTrafficAnimals();
}

Routine RoamingManager::nextWaveLater() {
    co_await WaitSeconds{newQuestDelayTime};
    generateOpponentAnimals();
}

void RoamingManager::objectiveOkButtonPressed() { setActiveIfSet(objectiveScreen, false); }

void RoamingManager::OnGamePaused() {
    for (auto& animal : currentlyAliveAnimalsList) setActiveIfSet(animal, false);
}

void RoamingManager::OnGameResumed() {
    for (auto& animal : currentlyAliveAnimalsList) setActiveIfSet(animal, true);
}

} // namespace wr
