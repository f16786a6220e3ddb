#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "game/control/SingleWeaponManager.h"
#include "game/state/SharedEnums.h"
#include "kit/animal/AnimalEvents.h"

#include <vector>

namespace wr {

class Button;
class Image;
class RiderCombat;
class Toggle;

// The weapons the player carries and the button that cycles through them: none in hand,
// then each carried weapon in the order fixed by the weapon chosen before play, then none
// again. Tells the rider's combat which holder to draw and switches each weapon's own
// controls. Also answers the camera whether the sniper scope is up.
class WeaponManager final : public Component, public SniperZoomSource {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<WeaponManager> Instance;

    Ref<RiderCombat> riderCombat;
    Ref<Button> changeWeaponButton;
    Ref<Toggle> aimSetButton;
    Ref<Image> shootButton;
    Ref<GameObject> sniperZoomImage;
    Ref<Toggle> sniperZoomToggle;
    std::vector<Ref<GameObject>> objectsToEnableOnSelectingAnyWeapon;
    std::vector<Ref<GameObject>> objectsToDisableWhenNoWeaponSelected;
    std::vector<Ref<GameObject>> objectsToEnableWhenAiming;
    SingleWeaponManager bowArrow;
    SingleWeaponManager gun;
    SingleWeaponManager sword;
    SingleWeaponManager sniper;

    // The carried weapons in cycle order, built when the scene starts.
    std::vector<SingleWeaponManager*> singleWeaponManagerList;

    void changeWeapon();
    void toggleAiming(bool status);
    void toggleSniperZoom(bool status);
    void resetCurrentWeapon();
    WeaponType getCurrentWeaponType() const;
    bool isSniperZoomed() const override;
    int currentWeaponIndex() const { return currentSelectedWeapon; }

    // How long the change-weapon button stays locked after a press, in seconds of game time.
    static constexpr float kChangeLockSeconds = 1.0f;
    // The wait before a newly drawn weapon's own controls appear.
    static constexpr float kSelectedObjectsDelay = 0.5f;

private:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

    void buildWeaponCycle();
    void showOrHideWeapon(int index);
    void selectHolder(WeaponType type);
    Routine unlockChangeWeaponButton();
    Routine showSelectedObjects(int index, float delay, bool selected);

    int currentSelectedWeapon = -1;
};

} // namespace wr
