#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "engine/visual/Material.h"
#include "engine/visual/Texture.h"
#include "game/state/GameControllerFacts.h"
#include "game/state/LevelRecords.h"
#include "game/state/SharedEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace wr {

class AnimalController;
class GameObject;
class PrefsStore;

// The heart of the gameplay scene. When the scene starts it reads the saved choices (mode,
// level, animal, clothes), sets up the selected level or a random roaming start, places the
// rider and the player's animal and spawns the level's opponents. During play it hears of
// every death and performed action, keeps the level's targets and decides the outcome:
// completed, failed or times up, each with its panel, and then the end scene with the
// outcome stored. It calls the scene's other managers through their scene instances, and
// skips a manager the scene does not have.
class GameController final : public Component, public GameControllerFacts {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<GameController> Instance;
    // The level of the last game set up (0 after a roaming or free game); stays readable
    // after the gameplay scene has gone, for the end scene's next-level button.
    static inline int lastPlayedLevel = 0;

    std::vector<LevelInfo> levelInfo; // indexed by level number
    std::vector<PlayerAnimal> playerAnimalArray;
    std::vector<RoamingAnimal> playerAnimalChildArray; // young animals by kind
    std::vector<Ref<GameObject>> horsesArray;          // not read
    Ref<GameObject> player;                            // the rider
    std::shared_ptr<Material> playerClothesMaterial;
    std::vector<std::shared_ptr<const Texture>> playerClothesTexture;
    std::vector<RoamingAnimal> opponentAnimalsArray;
    std::string animalsToKillTag = "AnimalsToKill";
    std::string ChildReachingTag; // read by the mount reactions
    bool AreAllTasksCompleted = true;
    RoamingInfo roamingInfo;
    std::string roamingModeGameplayHelpText; // localisation key
    std::string roamingModeObjective;        // for the scene author only
    std::string roamingModeLocalizedObjective;
    std::string freeModeObjective; // localisation key
    std::string freeModeGamePlayHelpText;
    float screensDelay = 1; // seconds of scaled time before the end scene loads
    Ref<GameObject> GameCompletedScreen;
    Ref<GameObject> GameFailedScreen;
    Ref<GameObject> TimesUpScreen;
    std::vector<std::shared_ptr<Material>> skyboxes;
    int gameCompleteCoins = 1500;
    Ref<GameObject> playerCamera; // the rig with the free-look camera
    int selectedLevel = 0;
    Ref<GameObject> playerPartnerAnimal;
    Ref<GameObject> playerPartnerAnimalChild;
    Ref<GameObject> timerBackground;
    int randomRoamingPositionIndex = 0;
    Ref<GameObject> cameraTarget; // the free-look camera's target while it is lowered
    bool isLoad = false;          // cameraTarget holds a saved target

    // The current mode, read from saved progress on every call; 0 level, 1 roaming, any
    // other value free mode.
    static GameMode SELECTED_MODE(const PrefsStore& prefs);
    // The selected level's record; null in roaming and free mode and before set-up.
    LevelInfo* selectedLevelInfo();

    void initLevel();
    bool checkForAllTaskCompletion();
    void setPlayerAnimal();
    void setRandomSkybox();
    void setPlayerClothes();
    void EnableTimerBackground();
    void DisableTimerBackground();
    const ObjectTemplate* getOpponentAnimal(AnimalName animalName) const;
    PlayerAnimal* getPlayerAnimalWithProps(int selectedIndex);
    const ObjectTemplate* getPlayerAnimal(int selectedIndex);
    bool createPlayerPartnerChild(AnimalName playerAnimal, GameObject* playerAnimalChildTransform);
    void animalDied(AnimalController& diedAnimal);
    bool isRidingOnRequiredAnimal(AnimalName playerAnimalName);
    void actionPerformed(ActionsType actionType);

    void GameCompleted();
    void GameFailed();
    void TimesUp();
    Routine delayForGameEndScreens(float delay, GameEndedScreensEnum gameEndedScreensEnum);
    void MoveDownCamera();
    void MoveUpCamera();
    void StopTime();
    void ResumeTime();
    void WatchVideoToIncreaseHealth();
    void SkipHealth();
    void IncreaseTime();
    void SkipTime();
    void IncreaseHealth();

    // The text for a localisation key in the saved language; the key itself when the scene
    // has no LocalizationManager.
    std::string localized(const std::string& key) const;

    GameObject* playerCharacter() const override { return player.get(); }
    const std::string& childReachingTag() const override { return ChildReachingTag; }
    GameObject* partnerAnimal() const override { return playerPartnerAnimal.get(); }
    GameObject* partnerAnimalChild() const override { return playerPartnerAnimalChild.get(); }

private:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    void startRoamingGame();
    // The entry of the animal the player gets, falling back (with a log line) when the
    // saved choice has none; null only when there are no player animals at all.
    const PlayerAnimal* choosePlayerAnimal();
    void spawnOpponents(GameObject& levelObject);
    void showDestinationsAtStart(LevelInfo& level);
    bool allDestinationsCovered(const LevelInfo& level) const;
    // Bound under "actionPerformed": scripts and buttons pass the action by value.
    void actionPerformedByValue(int actionType);

    void setHelpText(const std::string& words);
    void pauseTimer();
    void endLessons();

    bool levelSetUp_ = false;
    bool completed_ = false;
    Connection adReward_;
    bool failureShown_ = false;
    Connection animalDied_;
    Connection needRanOut_;
    Connection healthRestored_;
};

} // namespace wr
