#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "game/roaming/RoamingRecords.h"

#include <vector>

namespace wr {

class AnimateText;
class AudioSource;
class Image;
class Text;

// Roaming mode's own progression: kills give experience by the victim's nature; at the
// current roaming level's target a level-up dialog opens, and after its OK the level goes up
// and the points start from zero. Both are saved, so progress carries across games.
class RoamingXpManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<RoamingXpManager> Instance;

    Ref<Image> xpBar;
    Ref<Text> xpCountText;
    Ref<AnimateText> xpFlashAnimatedText;
    Ref<AudioSource> levelUpAchievementSound;
    std::vector<XpStats> xpStats;
    float newTargetXpDelay = 2;
    int currentRoamingLevel = 1;
    Ref<Text> currentPlayerLevelText;
    Ref<GameObject> levelUpgradedDialog;
    Ref<GameObject> levelUpgraded_OkButton;
    // The targets by level, from the first: the roaming manager's list, given by the scene.
    std::vector<RoamingLevelInfo> roamingLevelInfo;

    static constexpr float kDialogDelay = 1;
    static constexpr float kOkButtonDelay = 0.5f;

    void changeXp(AnimalNature animalNature);
    void showLevelUpgradationDialog();
    void levelUpgradationOkButton();
    // The target of the current level. Past the last authored level every level keeps the
    // last target, so a player can go on levelling without end.
    int currentTarget() const;

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void changeXp(int newXp);
    void setNewXpTarget();
    void showLevel();
    Routine delay();
    Routine dialogLater();
    Routine newTargetLater();
};

} // namespace wr
