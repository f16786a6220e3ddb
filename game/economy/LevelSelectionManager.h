#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"

#include <cstdint>
#include <vector>

namespace wr {

class PrefsStore;

// The level screen: one entry per level under `levelParent` (child 0 the level's button,
// child 1 its lock), locked past the saved unlock count. A chosen level is saved and leads
// on to the garage when it is ridden on a horse, otherwise to the weapon screen.
class LevelSelectionManager final : public Component {
public:
    WR_COMPONENT_TYPE

    // Kept for the scene author; the entries' own LevelAnimal records decide.
    enum class AnimalInCurrentLevel : int { Other_Animal = 0, Horse = 1 };

    static SceneInstance<LevelSelectionManager> Instance;

    Ref<GameObject> levelParent;
    std::vector<Ref<GameObject>> LevelsArray;
    Ref<GameObject> watchVideoPanel;
    Ref<GameObject> watchVideoBtn;
    Ref<GameObject> loadingImage;
    std::int32_t selectedLevel = 0;

    static constexpr double kContinueDelay = 0.3;

    // The index of the highest unlocked level.
    static int CurrentLevel(const PrefsStore& prefs);
    static void setCurrentLevel(PrefsStore& prefs, int level);

    void selectLevel(int index);
    void WatchVideo();
    void WatchVideoUnlockNextLevel();
    void CrossBtn();
    void UnlockNextLevel();
    void backToMainMenu();
    void backToModeSelection();
    // Each entry's lock and button from the saved unlock count.
    void refreshLocks();

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void onDisable() override;
    void listenForRewards();
    Routine continueAfterChoice();
    Routine loadNext(const char* scene);
    void setWatchVideoButton(bool shown);

    Connection reward_;
};

} // namespace wr
