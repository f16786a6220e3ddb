#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"

#include <memory>

namespace wr {

class AnimalController;
struct LevelInfo;
struct Sprite;

// Walks the selected level's destinations in their order as they are reached: marks the
// next one covered, shows the one after with its help text, and once every task of the
// level is met on the right animal, completes the level after a short delay. It also puts
// the player's animal on the minimap on request.
class DestinationPointManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<DestinationPointManager> Instance;

    float gameCompleteTime = 2;
    // Raised when the destinations complete the level; the scene leads it to the game
    // controller's completion.
    Event<> tasksCompletionEvent;
    std::shared_ptr<const Sprite> playerAnimalDestinationSprite;
    Ref<GameObject> playerAnimal;
    Ref<GameObject> playerArrow;
    int currentDestinationPoint = 0;

    static constexpr float kMarkerSize = 15;

    // Null `animal`: an authored reach, which does not check the animal's kind.
    void destinationReached(AnimalController* animal);
    // For authored events: reaches the next destination unless `destinationPointIndex` is
    // below the one to be reached next.
    void destinationReachedAt(int destinationPointIndex);
    bool isAllDestinationPointsCovered() const;
    void GameComplete();
    void getPlayerAnimal(GameObject* animal);
    void showPlayerMarker();
    void hidePlayerMarker();

private:
    void awake() override;
    void onDestroy() override;
    Routine completeAfterDelay();
    LevelInfo* selectedLevelInfo() const;
};

} // namespace wr
