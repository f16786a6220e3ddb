#pragma once

#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"
#include "game/help/GamePlayAttackHelpObject.h"
#include "game/state/SharedEnums.h"

#include <string>

namespace wr {

class RiderCombat;
class Text;

// One line of help while the player hunts: the control to use with the weapon in hand,
// to aim first, to chase a target that got away, or to get on the riding animal. The
// control to press pulses until it is pressed. Each coaching line but the riding one is
// shown at most once per game; nothing is saved.
class GamePlayAttackHelpManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<GamePlayAttackHelpManager> Instance;

    GamePlayAttackHelpObject chaseHelp;
    GamePlayAttackHelpObject selectWeaponHelp;
    GamePlayAttackHelpObject pressAimHelp;
    GamePlayAttackHelpObject fireHelp;
    GamePlayAttackHelpObject swordAttackHelp;
    GamePlayAttackHelpObject playerRidingHelp;
    Ref<Text> gamePlayAttackHelpText;
    // Drawn behind the line and shown with it; may be empty.
    Ref<GameObject> gamePlayAttackHelpBox;
    Ref<RiderCombat> riderCombat;

    void setHelpTrigger(bool status);
    void showAttackHelp();
    void showNextHelp();
    void showRidingHelp();
    void showChaseHelp();
    void hideHelp();
    void hideHelpOnUnMounted();
    void showHelpOnMounted();

    // The line is on screen.
    bool isHelpVisible() const;
    // The control last pointed at (it stays so after the line is hidden); null when none.
    GameObject* highlightedControl() const { return objectToHighLight.get(); }
    // For scripts: that control's name ("" for none), and whether it pulses now.
    std::string highlightedControlName() const;
    bool isHighlightPulsing() const;

private:
    // What a weapon line coaches: the line goes once the weapon in hand needs another.
    enum class Coached { Other, NoWeapon, Sword, Ranged };
    static Coached coachedFor(WeaponType type);

    void awake() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void setHelpVisible(bool visible);
    void showText(const GamePlayAttackHelpObject& help);
    void loadAnimator();
    void addEventTriggers(GameObject& ControlToBeShown);

    bool helpTrigger = false;
    Ref<GameObject> objectToHighLight;
    bool swordHelpShown = false;
    bool chaseHelpShown = false;
    bool aimHelpShown = false;
    bool fireHelpShown = false;
    bool selectWeaponHelpShown = false;
    bool isHidedHelpDueToUnMounted = false;
    Coached coached_ = Coached::Other;
    Connection mounted_;
    Connection dismounted_;
};

} // namespace wr
