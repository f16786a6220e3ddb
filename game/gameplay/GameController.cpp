/*
 * Runs one game from its setup to the end scene. On start the saved mode leads either to
 * initLevel, which prepares the chosen level, or to startRoamingGame, which picks a random
 * starting place. During a level, deaths and performed actions update the level's task records,
 * and once nothing is left GameCompleted follows after a delay. GameFailed and TimesUp open a
 * panel first, from which the player goes on playing or gives up. The final outcomes go through
 * delayForGameEndScreens, which stores the result for the end scene. Other managers are looked up
 * at each use and may be absent.
 */
#include "game/gameplay/GameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/visual/RenderSettings.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/control/AnimalInputHandler.h"
#include "game/gameplay/DestinationPointManager.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/PlayerHealthManager.h"
#include "game/gameplay/QuestManager.h"
#include "game/gameplay/RoamingSkies.h"
#include "game/gameplay/Timer.h"
#include "game/help/HelpManager.h"
#include "game/roaming/RoamingManager.h"
#include "game/services/AdmobManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/AnimalSpawnTransformPoint.h"
#include "game/state/LevelSelectionPrefs.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SelectedMode.h"
#include "game/survival/HungerManager.h"
#include "game/survival/StaminaManager.h"
#include "game/survival/SurvivalEvents.h"
#include "game/survival/ThirstManager.h"
#include "game/ui/GameUi.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/FreeLookCamera.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace wr {

// The name "actionPerformed" leads to the version that takes an int, which casts the number to
// ActionsType.
WR_DEFINE_COMPONENT(GameController, op("initLevel", &GameController::initLevel),
                    op("checkForAllTaskCompletion", &GameController::checkForAllTaskCompletion),
                    op("setPlayerAnimal", &GameController::setPlayerAnimal),
                    op("setRandomSkybox", &GameController::setRandomSkybox),
                    op("setPlayerClothes", &GameController::setPlayerClothes),
                    op("EnableTimerBackground", &GameController::EnableTimerBackground),
                    op("DisableTimerBackground", &GameController::DisableTimerBackground),
                    op("actionPerformed", &GameController::actionPerformedByValue),
                    op("GameCompleted", &GameController::GameCompleted), op("GameFailed", &GameController::GameFailed),
                    op("TimesUp", &GameController::TimesUp), op("MoveDownCamera", &GameController::MoveDownCamera),
                    op("MoveUpCamera", &GameController::MoveUpCamera), op("StopTime", &GameController::StopTime),
                    op("ResumeTime", &GameController::ResumeTime),
                    op("WatchVideoToIncreaseHealth", &GameController::WatchVideoToIncreaseHealth),
                    op("SkipHealth", &GameController::SkipHealth), op("IncreaseTime", &GameController::IncreaseTime),
                    op("SkipTime", &GameController::SkipTime), op("IncreaseHealth", &GameController::IncreaseHealth))

SceneInstance<GameController> GameController::Instance;

namespace {

// Seconds of scaled time between the task that completes a level and GameCompleted.
constexpr float kTaskCompletionDelay = 2.0f;
// The failure camera sinks this many metres of local height over this many seconds, and
// time freezes when it has.
constexpr float kCameraDrop = 0.7f;
constexpr float kCameraDropSeconds = 0.5f;
constexpr float kHealthReward = 150.0f;
// Handed to the timer as a fresh start by IncreaseTime, not added to what was left.
constexpr float kMoreTimeMinutes = 2.0f;

// Position and Euler angles, as the rider is placed.
void placeAt(GameObject& object, const GameObject& place) {
    object.transform().setPosition(place.transform().position());
    object.transform().setEulerAngles(place.transform().eulerAngles());
}

} // namespace

GameMode GameController::SELECTED_MODE(const PrefsStore& prefs) { return selectedGameMode(prefs); }

// Null until initLevel has chosen a level. Callers take null to mean that no level is being
// played, which is how setPlayerAnimal comes to use the roaming places. The pointer leads into
// levelInfo, so changes made through it, such as kill counts, last for the rest of the game.
LevelInfo* GameController::selectedLevelInfo() {
    if (!levelSetUp_ || selectedLevel < 0 || selectedLevel >= static_cast<int>(levelInfo.size())) return nullptr;
    return &levelInfo[static_cast<std::size_t>(selectedLevel)];
}

void GameController::awake() { Instance.publish(this); }

void GameController::onDestroy() { Instance.withdraw(this); }

void GameController::onEnable() {
    animalDied_ =
        world().module<AnimalEvents>().animalDied.connect([this](AnimalController& died) { animalDied(died); });
    // Hunger and thirst sit below the controller and tell it through their notices.
    SurvivalEvents& survival = world().module<SurvivalEvents>();
    // A need may run out after the game has already been won or lost; GameFailed ignores such a
    // notice.
    needRanOut_ = survival.needRanOut.connect([this] { GameFailed(); });
    healthRestored_ = survival.healthRestored.connect([](float amount) {
        if (auto* health = PlayerHealthManager::Instance.get()) health->increasePlayerHealth(amount);
    });
}

// Ends the connections made in onEnable, so a disabled controller no longer reacts to deaths or
// needs.
void GameController::onDisable() {
    animalDied_.disconnect();
    needRanOut_.disconnect();
    healthRestored_.disconnect();
}

void GameController::start() {
    if (auto* analytics = AnalyticsManager::Instance.get()) analytics->TrackAnalytics();
    if (auto* ads = AdmobManager::Instance.get())
        adReward_ = ads->rewardGranted.connect([this](RewardType reward) {
            // Other kinds of reward are ignored here.
            if (reward == RewardType::Health) IncreaseHealth();
        });
    if (SELECTED_MODE(prefs()) == GameMode::LevelMode) {
        initLevel();
        // Has to follow initLevel, as it looks at the selected level. The result is not used, so a
        // level with no tasks does not end here; the call only sets AreAllTasksCompleted.
        checkForAllTaskCompletion();
    } else {
        startRoamingGame();
    }
    setPlayerClothes();
}

void GameController::startRoamingGame() {
    // The end scene's next-level button reads this after any game; a roaming or free game
    // plays no level, so it must not hand on an earlier level game's index.
    lastPlayedLevel = selectedLevel;
    const auto& places = roamingInfo.transformInfo;
    if (places.empty()) {
        log().write(
            "GameController: no roaming starting places; the rider and the animal stay where the scene put them");
    } else {
        // Kept in a member because setPlayerAnimal, called below, reads it to put the animal at
        // the same starting place as the rider. With three places the index is 0, 1 or 2.
        randomRoamingPositionIndex = random().range(0, static_cast<int>(places.size()));
        const GameObject* place = places[static_cast<std::size_t>(randomRoamingPositionIndex)].playerTransform.get();
        if (GameObject* rider = player.get(); rider && place) placeAt(*rider, *place);
    }
    const bool roaming = SELECTED_MODE(prefs()) == GameMode::RoamingMode;
    if (auto* objectives = ObjectiveManager::Instance.get()) {
        objectives->showObjectiveScreen(localized(roaming ? roamingModeLocalizedObjective : freeModeObjective));
        objectives->setGamePlayHelpText(localized(roaming ? roamingModeGameplayHelpText : freeModeGamePlayHelpText));
    }
    setPlayerAnimal();
    setRandomSkybox();
    // The random sky is only a proposal: settle gets it together with the whole list, and what it
    // returns is the sky used.
    auto& sky = world().module<RenderSettings>().skybox;
    sky = world().module<RoamingSkies>().settle(sky, skyboxes);
}

void GameController::initLevel() {
    if (levelInfo.empty()) {
        log().write("GameController: the scene has no levels; nothing to set up");
        return;
    }
    const int saved = prefs().getInt(PrefsConstants::SELECTED_LEVEL, 0);
    const int count = static_cast<int>(levelInfo.size());
    selectedLevel = saved;
    // With 10 levels only 0 to 9 are accepted, so a saved 12 plays level 0. The saved value itself
    // is not changed.
    if (saved < 0 || saved >= count) {
        log().write(fmt::format("GameController: saved {} {} is not one of the {} levels; playing level 0",
                                PrefsConstants::SELECTED_LEVEL, saved, count));
        selectedLevel = 0;
    }
    lastPlayedLevel = selectedLevel;
    // Must be set before setPlayerAnimal runs below; until then selectedLevelInfo returns null and
    // the animal would be placed as in a roaming game.
    levelSetUp_ = true;
    LevelInfo& level = levelInfo[static_cast<std::size_t>(selectedLevel)];

    // Goes through all the levels and not just the chosen one, so that a level object left active
    // in the scene is switched off.
    for (int i = 0; i < count; ++i)
        setActiveIfSet(levelInfo[static_cast<std::size_t>(i)].levelObject, i == selectedLevel);
    if (level.hasTime) {
        EnableTimerBackground();
        if (auto* timer = Timer::Instance.get()) timer->startTimer(level.timeInMinutes);
    } else {
        DisableTimerBackground();
        if (auto* timer = Timer::Instance.get()) {
            timer->DisableTimerText();
            timer->gameObject().setActive(false);
        }
    }
    for (auto& object : level.objectsToEnable) setActiveIfSet(object, true);
    // The level's own text goes first, because showDestinationsAtStart may replace it with the
    // first destination's text.
    setHelpText(localized(level.gamePlayLocalizedText));
    showDestinationsAtStart(level);
    if (GameObject* rider = player.get(); rider && level.playerTransform) placeAt(*rider, *level.playerTransform);
    setPlayerAnimal();
    if (GameObject* root = level.levelObject.get()) spawnOpponents(*root);
    // countOfAnimalsToKill goes down with each kill, so the starting number is kept beside it. For
    // a target of 3, after one kill the count is 2 and the total still 3.
    for (auto& target : level.animalsToKill) target.totalAnimals = target.countOfAnimalsToKill;
    if (auto* objectives = ObjectiveManager::Instance.get())
        objectives->showObjectiveScreen(localized(level.objectiveLocalizedText));
    if (auto* quests = QuestManager::Instance.get()) quests->setQuestInCanvas(true);
    // A level's own sky takes precedence; the random choice is only for levels without one.
    if (level.levelBasedSkyBox)
        world().module<RenderSettings>().skybox = level.levelBasedSkyBox;
    else
        setRandomSkybox();
    // Comes after setPlayerAnimal, which fills playerPartnerAnimal. The listener is null if no
    // animal could be placed.
    if (auto* input = AnimalInputHandler::Instance.get()) input->setAnimalCallListener(playerPartnerAnimal.get());
}

// Gives every destination the same state first, shown or hidden, so what the scene had does not
// matter. If showDestinationInStart is set, the first one is then shown in any case, and its help
// text replaces the level's unless it is empty.
void GameController::showDestinationsAtStart(LevelInfo& level) {
    for (auto& destination : level.destinationPointsWithProps)
        setActiveIfSet(destination.destinationPoint, level.showDestinationsAllAtOnce);
    if (!level.showDestinationInStart || level.destinationPointsWithProps.empty()) return;
    const DestinationPointWithProps& first = level.destinationPointsWithProps.front();
    setActiveIfSet(first.destinationPoint, true);
    if (!first.helpLocalizedText.empty()) setHelpText(localized(first.helpLocalizedText));
}

void GameController::setHelpText(const std::string& words) {
    if (auto* objectives = ObjectiveManager::Instance.get()) objectives->setGamePlayHelpText(words);
}

// Looks only at direct children of the level object and takes the first with the animals tag.
// Without such a child the level gets no opponents from here. A spawn point whose kind has no
// template is passed over.
void GameController::spawnOpponents(GameObject& levelObject) {
    GameObject* holder = nullptr;
    for (const auto& child : levelObject.children())
        if (child->compareTag(animalsToKillTag)) {
            holder = child.get();
            break;
        }
    if (!holder) return;
    std::vector<AnimalSpawnTransformPoint*> points;
    holder->getComponentsInChildren(points);
    for (AnimalSpawnTransformPoint* point : points) {
        if (!point->enabled()) continue;
        if (const ObjectTemplate* opponent = getOpponentAnimal(point->animalName))
            world().instantiate(*opponent, point->transform().position(), point->transform().rotation());
    }
    // Animals the author placed in the level run free of it, as the copies do.
    std::vector<AnimalController*> placed;
    // The list is complete before the first animal is moved, so changing parents cannot disturb
    // the search. Animals with a disabled controller stay under the level.
    holder->getComponentsInChildren(placed);
    for (AnimalController* animal : placed)
        if (animal->enabled()) animal->gameObject().setParent(nullptr);
}

// Tries the kinds in order: the level's own animal, or the saved choice if there is no level or
// the horse option is on; then the level's own animal if the saved one has no entry; then the
// first entry of the list. Returns null only when the list is empty. For example, with the horse
// option on and a saved 7 that no entry has, the level's animal is used.
const PlayerAnimal* GameController::choosePlayerAnimal() {
    if (playerAnimalArray.empty()) {
        log().write("GameController: the scene has no player animals; the player has none");
        return nullptr;
    }
    const int saved = prefs().getInt(PrefsConstants::SELECTED_ANIMAL_INDEX, 0);
    const LevelInfo* level = selectedLevelInfo();
    const bool horseChosen = prefs().getInt(PrefsConstants::IS_HORSE_IN_LEVEL_MODE, 0) == 1;
    const int wanted = level && !horseChosen ? static_cast<int>(level->playerAnimal) : saved;
    if (const PlayerAnimal* entry = getPlayerAnimalWithProps(wanted)) return entry;
    // Skips the second search when the level's own animal is the one that was just not found.
    if (level && wanted != static_cast<int>(level->playerAnimal)) {
        if (const PlayerAnimal* own = getPlayerAnimalWithProps(static_cast<int>(level->playerAnimal))) {
            log().write(fmt::format("GameController: no player animal for the saved {} {}; level {} plays its own {}",
                                    PrefsConstants::SELECTED_ANIMAL_INDEX, saved, selectedLevel,
                                    toString(level->playerAnimal)));
            return own;
        }
    }
    const PlayerAnimal& first = playerAnimalArray.front();
    log().write(fmt::format("GameController: no player animal for {} {}; the player gets the first one, {}",
                            level && !horseChosen ? "the level's animal" : PrefsConstants::SELECTED_ANIMAL_INDEX,
                            wanted, toString(first.animalName)));
    return &first;
}

// Finds the place from the level or the roaming start, then the animal from choosePlayerAnimal,
// and needs both to put one down. The young animal is handled separately at the end and does not
// depend on the grown one having been placed.
void GameController::setPlayerAnimal() {
    const LevelInfo* level = selectedLevelInfo();
    const TransformInfo* roamingStart = nullptr;
    // The clamp keeps the index inside the list even if no random place was drawn before this
    // call. With three places, -1 becomes 0 and 5 becomes 2.
    if (!level && !roamingInfo.transformInfo.empty())
        roamingStart = &roamingInfo.transformInfo[static_cast<std::size_t>(
            std::clamp(randomRoamingPositionIndex, 0, static_cast<int>(roamingInfo.transformInfo.size()) - 1))];
    GameObject* place = level          ? level->animalTransform.get()
                        : roamingStart ? roamingStart->animalTransform.get()
                                       : nullptr;

    const PlayerAnimal* entry = choosePlayerAnimal();
    if (entry && !place)
        log().write(fmt::format("GameController: {} has no place for the player's animal; none is placed",
                                level ? fmt::format("level {}", selectedLevel) : std::string("the roaming start")));
    if (entry && place) {
        const Vec3 position = place->transform().position();
        const Quat rotation = place->transform().rotation();
        // The animal is either one already in the scene, which is moved and switched on, or a new
        // copy of a template. The scene animal is taken off its parent so that it no longer moves
        // or goes inactive with it.
        if (entry->isUsedFromHierarchy) {
            if (GameObject* animal = entry->sceneAnimal.get()) {
                animal->transform().setPositionAndRotation(position, rotation);
                animal->setActive(true);
                animal->setParent(nullptr);
                playerPartnerAnimal.reset(animal);
            }
        } else if (entry->animal) {
            playerPartnerAnimal.reset(&world().instantiate(entry->animal, position, rotation));
        }
    }
    // In a level the young animal appears only if the level asks for it, and has the level's kind.
    // Otherwise it follows the kind of the chosen entry.
    if (level) {
        if (level->hasPlayerAnimalChild)
            createPlayerPartnerChild(level->playerAnimal, level->animalChildTransform.get());
    } else if (entry) {
        createPlayerPartnerChild(entry->animalName, roamingStart ? roamingStart->animalChildTransform.get() : nullptr);
    }
}

// Returns whether a young animal was made. A null place counts as not found: nothing is created
// and the message is logged.
bool GameController::createPlayerPartnerChild(AnimalName playerAnimal, GameObject* playerAnimalChildTransform) {
    bool made = false;
    if (playerAnimalChildTransform) {
        const Vec3 position = playerAnimalChildTransform->transform().position();
        const Quat rotation = playerAnimalChildTransform->transform().rotation();
        for (const RoamingAnimal& young : playerAnimalChildArray) {
            if (young.animalName != playerAnimal || !young.animal) continue;
            playerPartnerAnimalChild.reset(&world().instantiate(young.animal, position, rotation));
            made = true;
        }
    }
    if (!made) log().write("No Player Animal child found!!!");
    return made;
}

// With no skies in the list the current one stays.
void GameController::setRandomSkybox() {
    if (skyboxes.empty()) return;
    world().module<RenderSettings>().skybox =
        skyboxes[static_cast<std::size_t>(random().range(0, static_cast<int>(skyboxes.size())))];
}

// A saved -1 means no choice was made. With 5 clothes, a saved 2 is used as it is, while -1 or 7
// leads to a random index from 0 to 4. With no clothes at all the index stays -1 and the material
// is left untouched.
void GameController::setPlayerClothes() {
    const int count = static_cast<int>(playerClothesTexture.size());
    int index = prefs().getInt(PrefsConstants::PLAYER_CLOTHES_INDEX, -1);
    if (index != -1 && (index < 0 || index >= count)) {
        log().write(fmt::format("GameController: saved {} {} names none of the {} clothes; choosing at random",
                                PrefsConstants::PLAYER_CLOTHES_INDEX, index, count));
        index = -1;
    }
    if (index == -1 && count > 0) index = random().range(0, count);
    if (playerClothesMaterial && index >= 0) {
        const auto& texture = playerClothesTexture[static_cast<std::size_t>(index)];
        playerClothesMaterial->setMainTexture(texture);
        // The emission map changes with the main texture; otherwise the material would go on
        // glowing in the pattern of the clothes it had before.
        playerClothesMaterial->setTexture(Material::kEmissionMap, texture);
    }
    // The garage's choice is for one game only.
    prefs().setInt(PrefsConstants::PLAYER_CLOTHES_INDEX, -1);
}

void GameController::EnableTimerBackground() { setActiveIfSet(timerBackground, true); }

void GameController::DisableTimerBackground() { setActiveIfSet(timerBackground, false); }

// The first entry of the kind decides. If its template is empty the answer is null, and later
// entries of the same kind are not tried.
const ObjectTemplate* GameController::getOpponentAnimal(AnimalName animalName) const {
    for (const RoamingAnimal& opponent : opponentAnimalsArray)
        if (opponent.animalName == animalName) return opponent.animal ? &opponent.animal : nullptr;
    return nullptr;
}

// Despite its name, selectedIndex is compared with the entry's animal kind as a number, not with
// its position in the list. Reordering the list therefore keeps saved choices valid, while
// renumbering AnimalName would not.
PlayerAnimal* GameController::getPlayerAnimalWithProps(int selectedIndex) {
    for (PlayerAnimal& entry : playerAnimalArray)
        if (static_cast<int>(entry.animalName) == selectedIndex) return &entry;
    return nullptr;
}

// Null only when no entry has this kind, so a caller still has to check whether the template it
// points to is empty.
const ObjectTemplate* GameController::getPlayerAnimal(int selectedIndex) {
    const PlayerAnimal* entry = getPlayerAnimalWithProps(selectedIndex);
    return entry ? &entry->animal : nullptr;
}

bool GameController::isRidingOnRequiredAnimal(AnimalName playerAnimalName) {
    return ControllerInput::isDrivingAnimalOfKind(world(), playerAnimalName);
}

// Checks kills, then actions, then destinations. AreAllTasksCompleted as set here covers only the
// kills and actions, while the returned value takes in the destinations as well. Empty task lists
// count as met, so a level without tasks returns true.
bool GameController::checkForAllTaskCompletion() {
    const LevelInfo* level = selectedLevelInfo();
    // Without a level there is nothing to have completed.
    AreAllTasksCompleted = level != nullptr;
    if (!level) return false;
    // A count can fall below 0 when more animals die than were asked for, which still counts as
    // met.
    const bool killsLeft = std::any_of(level->animalsToKill.begin(), level->animalsToKill.end(),
                                       [](const AnimalsToKill& t) { return t.countOfAnimalsToKill >= 1; });
    const bool actionsLeft = std::any_of(level->actionsToPerform.begin(), level->actionsToPerform.end(),
                                         [](const ActionsToPerfom& a) { return !a.isActionPerformedYet; });
    if (killsLeft || actionsLeft) {
        AreAllTasksCompleted = false;
        return false;
    }
    if (const auto* destinations = DestinationPointManager::Instance.get())
        return destinations->isAllDestinationPointsCovered();
    return allDestinationsCovered(*level);
}

bool GameController::allDestinationsCovered(const LevelInfo& level) const {
    return std::all_of(level.destinationPointsWithProps.begin(), level.destinationPointsWithProps.end(),
                       [](const DestinationPointWithProps& d) { return d.isDestinationCoveredOnce; });
}

// Kills count only while the player rides the right animal: the partner's kind in a roaming or
// free game, the level's kind in a level. Outside a level the death goes to the roaming manager,
// which may then set a new quest.
void GameController::animalDied(AnimalController& diedAnimal) {
    if (SELECTED_MODE(prefs()) != GameMode::LevelMode) {
        const AnimalController* partner =
            playerPartnerAnimal ? playerPartnerAnimal->getComponentInChildren<AnimalController>() : nullptr;
        GameObject& body = diedAnimal.gameObject();
        if (!partner || !isRidingOnRequiredAnimal(partner->animalName)) return;
        // The player's own animal and its young are not opponents, so their deaths do not count
        // towards a quest.
        if (body.compareTag(kPlayerAnimalTag) || body.compareTag(kPlayerAnimalChildTag)) return;
        if (auto* roaming = RoamingManager::Instance.get()) {
            roaming->opponentAnimalDied(body);
            roaming->generateNewQuestIfNeeded();
        }
        return;
    }
    LevelInfo* level = selectedLevelInfo();
    if (!level || !isRidingOnRequiredAnimal(level->playerAnimal)) return;
    auto target = std::find_if(level->animalsToKill.begin(), level->animalsToKill.end(),
                               [&](const AnimalsToKill& t) { return t.animalType == diedAnimal.animalName; });
    if (target == level->animalsToKill.end()) return;
    --target->countOfAnimalsToKill;
    if (auto* quests = QuestManager::Instance.get()) quests->setQuestInCanvas(false);
    // With 2 to kill, the first death leaves 1 and ends here; the second leaves 0 and checks the
    // remaining tasks. Further deaths of this kind come through again, and GameCompleted lets only
    // the first call take effect.
    if (target->countOfAnimalsToKill <= 0 && checkForAllTaskCompletion())
        invoke(&GameController::GameCompleted, kTaskCompletionDelay);
}

void GameController::actionPerformed(ActionsType actionType) {
    if (SELECTED_MODE(prefs()) != GameMode::LevelMode) return;
    LevelInfo* level = selectedLevelInfo();
    if (!level) return;
    auto action = std::find_if(level->actionsToPerform.begin(), level->actionsToPerform.end(),
                               [&](const ActionsToPerfom& a) { return a.actionType == actionType; });
    if (action == level->actionsToPerform.end()) return;
    // The event is raised before the action is marked, so its listeners still see it as not
    // performed. Performing the same action again raises it again.
    action->actionPerformedEvent();
    action->isActionPerformedYet = true;
    if (checkForAllTaskCompletion()) invoke(&GameController::GameCompleted, kTaskCompletionDelay);
}

// A number that fits none of the level's actions finds no match in actionPerformed and changes
// nothing.
void GameController::actionPerformedByValue(int actionType) { actionPerformed(static_cast<ActionsType>(actionType)); }

void GameController::GameCompleted() {
    // A second kill, action, destination or the clock in the moments before the end scene
    // would otherwise pay the level again and load the end scene twice.
    if (completed_) return;
    completed_ = true;
    log().write("Game Completed");
    pauseTimer();
    endLessons();
    setActiveIfSet(GameCompletedScreen, true);

    const int coins = prefs().getInt(PrefsConstants::TOTAL_COINS, 0);
    log().write("previous total Coins : " + std::to_string(coins));
    // A corrupt balance near the limit stays at the limit rather than wrapping negative.
    const std::int64_t sum = std::int64_t{coins} + gameCompleteCoins;
    prefs().setInt(PrefsConstants::TOTAL_COINS, static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX)));

    int count = prefs().getInt(PrefsConstants::UNLOCKED_LEVELS_COUNT, 1);
    const int total = prefs().getInt(PrefsConstants::TOTAL_LEVELS, 10);
    // Only winning the highest unlocked level, when it is not the last, unlocks the next.
    if (selectedLevel < total - 1 && selectedLevel == count - 1) {
        ++count;
        log().write("Unlocked Levels Count " + std::to_string(count));
        prefs().setInt(PrefsConstants::UNLOCKED_LEVELS_COUNT, count);
    }
    // Turns the count back into an index, so a count of 4 makes level 3 current. This happens on
    // each win, including a replay, so the current level becomes the highest one unlocked.
    LevelSelectionPrefs::setCurrentLevel(prefs(), count - 1);
    startRoutine(delayForGameEndScreens(screensDelay, GameEndedScreensEnum::GAME_COMPLETE));
}

// Opens the panel but does not load the end scene. The game then waits for SkipHealth, which ends
// it as failed, or IncreaseHealth, which carries on and allows a later failure.
void GameController::GameFailed() {
    // The rider's death is raised on every hit while health stays at or below 0, and
    // hunger and thirst fail too: one failure at a time, and none after a win.
    if (completed_ || failureShown_) return;
    failureShown_ = true;
    pauseTimer();
    endLessons();
    setActiveIfSet(GameFailedScreen, true);
    MoveDownCamera();
}

// Unlike GameFailed this neither drops the camera nor freezes time. IncreaseTime or SkipTime
// decides how the game goes on.
void GameController::TimesUp() {
    pauseTimer();
    endLessons();
    setActiveIfSet(TimesUpScreen, true);
}

void GameController::pauseTimer() {
    if (auto* timer = Timer::Instance.get()) timer->pauseTimer();
}

void GameController::endLessons() {
    // A lesson still waiting would otherwise open over the end screens.
    if (auto* help = HelpManager::Instance.get()) help->endLessons();
}

Routine GameController::delayForGameEndScreens(float delay, GameEndedScreensEnum gameEndedScreensEnum) {
    co_await WaitSeconds{delay};
    // Stored before the scene is loaded, because the end scene's handler reads it on start to
    // choose its panel.
    prefs().setInt(PrefsConstants::GAME_ENDED_SCREEN, static_cast<int>(gameEndedScreensEnum));
    world().loadScene(PrefsConstants::GAME_COMPLETE_SCENE_NAME);
}

void GameController::MoveDownCamera() {
    GameObject* rig = playerCamera.get();
    FreeLookCamera* freeLook = rig ? rig->getComponent<FreeLookCamera>() : nullptr;
    // Without a rig or its camera component the method stops here, so no freeze is scheduled
    // either.
    if (!freeLook) return;
    // The target is remembered only on the first drop. It is cleared just below, so a second call
    // before MoveUpCamera would otherwise remember null and the camera could not find its animal
    // again.
    if (!isLoad) {
        Transform* target = freeLook->target();
        cameraTarget.reset(target ? &target->gameObject() : nullptr);
        isLoad = true;
    }
    freeLook->clearTarget();
    // From a local height of 1.5 the rig sinks to 0.8 in half a second.
    world().module<Tweens>().moveLocalY(*rig, rig->transform().localPosition().y - kCameraDrop, kCameraDropSeconds);
    invoke(&GameController::StopTime, kCameraDropSeconds);
}

// Gives the camera back the target MoveDownCamera remembered, or none if there was none or its
// object is gone. Clearing isLoad lets the next drop remember its target afresh.
void GameController::MoveUpCamera() {
    GameObject* rig = playerCamera.get();
    if (FreeLookCamera* freeLook = rig ? rig->getComponent<FreeLookCamera>() : nullptr) {
        GameObject* target = cameraTarget.get();
        freeLook->setTarget(target ? &target->transform() : nullptr);
    }
    isLoad = false;
}

// Waits in scaled time stand still from here until the scale is raised again.
void GameController::StopTime() { time().setTimeScale(0); }

void GameController::ResumeTime() {
    log().write("Resume Time");
    time().setTimeScale(1);
}

// Only asks for the video. The health comes through the rewardGranted connection made in start, so
// a video that grants nothing changes nothing.
void GameController::WatchVideoToIncreaseHealth() {
    if (auto* ads = AdmobManager::Instance.get()) ads->MultiRewardedAdsOption1(RewardType::Health);
}

void GameController::SkipHealth() {
    isLoad = false;
    // A skip within the camera's drop would otherwise be frozen by the freeze still to come,
    // and the end scene's wait, in scaled time, would never end.
    cancelInvoke(&GameController::StopTime);
    ResumeTime();
    // failureShown_ stays set, so no second failure can open the panel or freeze time again during
    // this wait.
    startRoutine(delayForGameEndScreens(screensDelay, GameEndedScreensEnum::GAME_FAILED));
}

void GameController::IncreaseTime() {
    if (auto* timer = Timer::Instance.get()) timer->startTimer(kMoreTimeMinutes);
    setActiveIfSet(TimesUpScreen, false);
}

// Needs no ResumeTime first, since TimesUp leaves the time scale as it was.
void GameController::SkipTime() { startRoutine(delayForGameEndScreens(screensDelay, GameEndedScreensEnum::TIMES_UP)); }

void GameController::IncreaseHealth() {
    // Back to playing: a freeze still pending from the failure must not stop the game again.
    cancelInvoke(&GameController::StopTime);
    // Cleared so that a later death or empty need can fail the game again.
    failureShown_ = false;
    if (auto* timer = Timer::Instance.get()) timer->resumeTimer();
    // Hunger or thirst may have caused the failure, and more health alone would leave the need
    // that ran out as it was.
    if (auto* hunger = HungerManager::Instance.get()) hunger->ResetHunger();
    if (auto* thirst = ThirstManager::Instance.get()) thirst->resetThirst();
    if (auto* stamina = StaminaManager::Instance.get()) stamina->ResetStamina();
    setActiveIfSet(GameFailedScreen, false);
    MoveUpCamera();
    if (auto* health = PlayerHealthManager::Instance.get()) health->increasePlayerHealth(kHealthReward);
}

// Without a localization manager the key itself is returned, so the text on screen is then the key
// and not blank.
std::string GameController::localized(const std::string& key) const {
    const LocalizationManager* texts = LocalizationManager::Instance.get();
    return texts ? texts->GetLocalizedValue(key) : key;
}

} // namespace wr
