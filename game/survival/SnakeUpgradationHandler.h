#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"
#include "game/survival/SnakeUpgradationProperties.h"

#include <memory>
#include <vector>

namespace wr {

class Button;
class GameObject;
class SurvivalBar;
class Text;
class Toggle;

// The upgrade screen of the three survival bars. Each upgrade lights the bar's next
// segment, raises its capacity (saved, and applied at once to a running bar) and, for
// stamina and thirst, its refill rate. Upgrades cost coins; hunger and stamina can also be
// upgraded by a rewarded video. Once hunger and stamina are both fully upgraded the screen
// is hidden for good.
class SnakeUpgradationHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<SnakeUpgradationHandler> Instance;
    // Saved as 1 once hunger and stamina are both fully upgraded.
    static constexpr const char* UNLOCK_AGILITY = "UnlockAgility";

    std::shared_ptr<SnakeUpgradationProperties> snakeUpgradationProperties;
    Ref<GameObject> upgradeDialog;
    Ref<GameObject> staminaDialog; // the stamina offer; hidden once stamina is full
    Ref<Button> staminaUpgradeButton;
    Ref<GameObject> staminaBarsParent;
    Ref<Text> staminaUpgradeCostText;
    Ref<GameObject> watchVideoStamina;
    Ref<GameObject> hungerDialog;
    Ref<Button> hungerUpgradeButton;
    Ref<GameObject> hungerBarsParent;
    Ref<Text> hungerUpgradeCostText;
    Ref<GameObject> watchVideoHunger;
    Ref<Button> thirstUpgradeButton; // thirst has no offer panel and no video
    Ref<GameObject> thirstBarsParent;
    Ref<Text> thirstUpgradeCostText;
    std::vector<Ref<Toggle>> staminaBars; // the segments, collected at start
    std::vector<Ref<Toggle>> hungerBars;
    std::vector<Ref<Toggle>> thirstBars;
    int currentStaminaUpgradeCount = 1; // 1: not upgraded
    int currentHungerUpgradeCount = 1;
    int currentThirstUpgradeCount = 1;
    int staminaCurrentValue = 100; // capacities
    int hungerCurrentValue = 100;
    int thirstCurrentValue = 100;
    // The control that opens the screen; hidden with it for good.
    Ref<GameObject> upgradeDialogButton;

    void showUpgradeDialog();
    void hideUpgradeDialog();
    void upgradeStamina();
    void upgradeHunger();
    void upgradeThirst();
    void UpgradeStaminaWatchVideo();
    void UpgradeHungerWatchVideo();
    // The rewards of a watched video: free upgrades.
    void UnlockUpgradeStamina();
    void UnlockUpgradeHunger();
    // In memory only: counts 1, capacities 100, refill factors 1; nothing saved or redrawn.
    void resetUpgradationValues();

private:
    enum class Bar { Stamina, Hunger, Thirst };
    struct Row;

    void awake() override;
    void onDestroy() override;
    void start() override;

    Row row(Bar bar);
    void upgrade(Bar bar, bool withCoins);
    void hideFullyUpgraded(const Row& row);
    void showCost(const Row& row, int count);
    void CheckAgilityStatus();
    int UnlockAgility() const;
    void setUnlockAgility(int value);
    SnakeUpgradationProperties& properties();

    Connection adReward_;
};

} // namespace wr
