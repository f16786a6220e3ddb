/*
 * Tracks progress through the selected level's destinations. Each arrival marks the entry at
 * currentDestinationPoint, raises its event, moves the index on and, when points are shown one by
 * one, reveals the next with its help text. Once the game controller finds all tasks done, a
 * delayed routine raises tasksCompletionEvent. The player's minimap marker and arrow are switched
 * here as well.
 */
#include "game/gameplay/DestinationPointManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/ObjectiveManager.h"
#include "kit/animal/AnimalController.h"
#include "kit/minimap/MinimapArrow.h"
#include "kit/minimap/MinimapMarker.h"

namespace wr {

SceneInstance<DestinationPointManager> DestinationPointManager::Instance;

WR_DEFINE_COMPONENT(DestinationPointManager, op("destinationReached", &DestinationPointManager::destinationReachedAt),
                    op("GameComplete", &DestinationPointManager::GameComplete),
                    op("showPlayerMarker", &DestinationPointManager::showPlayerMarker),
                    op("hidePlayerMarker", &DestinationPointManager::hidePlayerMarker))

void DestinationPointManager::awake() { Instance.publish(this); }

void DestinationPointManager::onDestroy() { Instance.withdraw(this); }

LevelInfo* DestinationPointManager::selectedLevelInfo() const {
    GameController* controller = GameController::Instance.get();
    return controller ? controller->selectedLevelInfo() : nullptr;
}

void DestinationPointManager::destinationReached(AnimalController* animal) {
    if (GameController::SELECTED_MODE(prefs()) != GameMode::LevelMode) return;
    LevelInfo* level = selectedLevelInfo();
    if (!level) return;
    auto& destinations = level->destinationPointsWithProps;
    // Past the end of the list nothing more is marked, but the completion check below still runs.
    if (currentDestinationPoint >= 0 && currentDestinationPoint < static_cast<int>(destinations.size())) {
        auto& reached = destinations[static_cast<std::size_t>(currentDestinationPoint)];
        // With every point shown the one marked by the list need not be the one touched,
        // which has hidden itself: hiding the marked one too would take away a point still
        // to be reached, and the level could never be completed out of list order.
        if (!level->showDestinationsAllAtOnce)
            if (GameObject* point = reached.destinationPoint.get()) point->setActive(false);
        // Entries are marked in list order whichever point was touched. With three points shown at
        // once, touching the third one first marks entry 0, and after three arrivals all entries
        // are covered.
        reached.isDestinationCoveredOnce = true;
        reached.onDestinationCoveredEvent();
        ++currentDestinationPoint;
        if (!level->showDestinationsAllAtOnce && currentDestinationPoint < static_cast<int>(destinations.size())) {
            auto& next = destinations[static_cast<std::size_t>(currentDestinationPoint)];
            if (GameObject* point = next.destinationPoint.get()) point->setActive(true);
            if (!next.helpLocalizedText.empty()) {
                auto* localization = LocalizationManager::Instance.get();
                // Without a localization manager the key itself is shown as the help text.
                std::string help =
                    localization ? localization->GetLocalizedValue(next.helpLocalizedText) : next.helpLocalizedText;
                if (auto* objectives = ObjectiveManager::Instance.get(); objectives && !help.empty())
                    objectives->setGamePlayHelpText(help);
            }
        }
    }
    GameController* controller = GameController::Instance.get();
    if (!controller || !controller->checkForAllTaskCompletion()) return;
    // A null animal passes this test, which is how destinationReachedAt() can complete a level.
    // With the wrong animal the arrival stays marked, but the level does not finish from this
    // call.
    if (animal && animal->animalName != level->playerAnimal) {
        log().write("You didn't ride on the particular animal");
        return;
    }
    startRoutine(completeAfterDelay());
}

void DestinationPointManager::destinationReachedAt(int destinationPointIndex) {
    // Indexes already passed are ignored. With the current index at 2, a call with 1 does nothing,
    // while 2 and 5 both mark entry 2, since the argument is only compared.
    if (destinationPointIndex >= currentDestinationPoint) destinationReached(nullptr);
}

Routine DestinationPointManager::completeAfterDelay() {
    co_await WaitSeconds{gameCompleteTime};
    GameComplete();
}

bool DestinationPointManager::isAllDestinationPointsCovered() const {
    const LevelInfo* level = selectedLevelInfo();
    // With no level selected, or a level with an empty list, the answer is true, so missing
    // destinations do not hold up completion.
    if (!level) return true;
    for (const auto& destination : level->destinationPointsWithProps)
        if (!destination.isDestinationCoveredOnce) return false;
    return true;
}

void DestinationPointManager::GameComplete() { tasksCompletionEvent(); }

// Stores the given animal and returns nothing. Until it has been called with one, showing and
// hiding the marker do nothing.
void DestinationPointManager::getPlayerAnimal(GameObject* animal) { playerAnimal.reset(animal); }

void DestinationPointManager::showPlayerMarker() {
    GameObject* animal = playerAnimal.get();
    if (!animal) return;
    auto& marker = animal->addComponent<MinimapMarker>();
    marker.sprite = playerAnimalDestinationSprite;
    marker.size = kMarkerSize;
    // The arrow is the one hidePlayerMarker() last found, or one assigned beforehand; with
    // neither, just the marker is added.
    if (GameObject* arrow = playerArrow.get()) arrow->setActive(true);
}

void DestinationPointManager::hidePlayerMarker() {
    GameObject* animal = playerAnimal.get();
    if (!animal) return;
    if (auto* marker = animal->getComponentInParent<MinimapMarker>()) world().destroy(*marker);
    // Looked up and remembered before it is hidden, so that showPlayerMarker() can switch the same
    // object back on without searching for it.
    playerArrow.reset(world().findWithTag(MinimapArrow::kTag));
    if (GameObject* arrow = playerArrow.get()) arrow->setActive(false);
}

} // namespace wr
