/*
 * Builds the list of owned weapons from the saved prefs and steps an index through it, with -1
 * standing for empty hands. changeWeapon moves the index, and showOrHideWeapon carries the step
 * out: it hides the previous weapon's controls, ends zoom and aiming, and asks the combat for the
 * holder. Controls are switched in routines that wait first and then look the weapon up by its
 * index. getCurrentWeaponType and isSniperZoomed read the same index, so they answer for the
 * weapon in hand.
 */
#include "game/control/WeaponManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/audio_text/SoundsManager.h"
#include "game/control/ObjectLists.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"
#include "kit/animal/RiderCombat.h"

#include <array>

namespace wr {

namespace {

// The queries are const; scripts call them by name like any operation.
template <typename R>
Operation query(std::string name, R (WeaponManager::*method)() const) {
    // The returned value is dropped; a script can call the query but gets nothing back from it.
    return Operation(std::move(name), {}, [method](Component& self, std::span<const Value>) {
        (static_cast<WeaponManager&>(self).*method)();
    });
}

bool owned(const PrefsStore& prefs, const char* key, int absent) { return prefs.getInt(key, absent) == 1; }

} // namespace

WR_DEFINE_COMPONENT(WeaponManager, op("changeWeapon", &WeaponManager::changeWeapon),
                    op("toggleAiming", &WeaponManager::toggleAiming),
                    op("toggleSniperZoom", &WeaponManager::toggleSniperZoom),
                    op("resetCurrentWeapon", &WeaponManager::resetCurrentWeapon),
                    query("getCurrentWeaponType", &WeaponManager::getCurrentWeaponType),
                    query("isSniperZoomed", &WeaponManager::isSniperZoomed))

SceneInstance<WeaponManager> WeaponManager::Instance;

void WeaponManager::awake() { Instance.publish(this); }

void WeaponManager::onDestroy() { Instance.withdraw(this); }

// Held by handle in the kit, so the camera reads "not zoomed" once this scene is gone.
void WeaponManager::onEnable() { world().module<AnimalEvents>().setSniperZoomSource(this); }

void WeaponManager::start() { buildWeaponCycle(); }

void WeaponManager::buildWeaponCycle() {
    singleWeaponManagerList.clear();
    const PrefsStore& store = prefs();
    // The last argument decides when nothing is saved yet: sword and gun count as owned, sniper
    // and bow do not.
    const bool hasSword = owned(store, PrefsConstants::HAS_SWORD, 1);
    const bool hasGun = owned(store, PrefsConstants::HAS_GUN, 1);
    const bool hasSniper = owned(store, PrefsConstants::HAS_SNIPER, 0);
    const bool hasBow = owned(store, PrefsConstants::HAS_BOW_ARROW, 0);

    struct Entry {
        SingleWeaponManager* record;
        bool owned;
    };
    // The entries point at the component's own records, so the cycle list shares them and must not
    // outlive the component.
    const Entry g{&gun, hasGun}, s{&sword, hasSword}, b{&bowArrow, hasBow}, n{&sniper, hasSniper};
    // The card chosen on the weapon screen (0 gun, 1 sniper, 2 bow, 3 sword) comes first.
    std::array<Entry, 4> order{};
    switch (store.getInt(PrefsConstants::FIRST_SELECTABLE_WEAPON, 0)) {
    case 0:
        order = {g, s, b, n};
        break;
    case 1:
        order = {n, b, s, g};
        break;
    case 2:
        order = {b, s, g, n};
        break;
    case 3:
        order = {s, b, g, n};
        break;
    default:
        return; // an unknown card carries nothing and leaves the weapon objects alone
    }
    // With nothing saved, card 0 gives gun, sword, bow, sniper; only the first two are owned, so
    // the cycle is gun, sword. Weapons not owned are left out of the list and their objects
    // switched off.
    for (const Entry& e : order) {
        if (e.owned) singleWeaponManagerList.push_back(e.record);
        setActiveIfSet(e.record->weaponObject, e.owned);
    }
}

void WeaponManager::changeWeapon() {
    // The lock outlasts kSelectedObjectsDelay (1 second against 0.5), so the button can't start
    // another change while a new weapon's controls are still due to appear.
    if (Button* button = changeWeaponButton.get()) {
        button->interactable = false;
        startRoutine(unlockChangeWeaponButton());
    }
    if (singleWeaponManagerList.empty()) return;

    // With two weapons the index goes -1, 0, 1, and the next press makes it 2, which equals the
    // count and leads to empty hands.
    ++currentSelectedWeapon;
    if (SoundsManager* sounds = SoundsManager::Instance.get()) sounds->playSound(BasicSoundType::ButtonSound, true);
    const int count = static_cast<int>(singleWeaponManagerList.size());
    if (currentSelectedWeapon < count) {
        showOrHideWeapon(currentSelectedWeapon);
        setAllActive(objectsToEnableOnSelectingAnyWeapon, true);
        return;
    }
    // Past the last weapon: back to empty hands. Requesting the last weapon's holder again
    // is what makes the combat put it away.
    setAllActive(objectsToDisableWhenNoWeaponSelected, false);
    // Cleared before showOrHideWeapon runs, because that method schedules a weapon's controls to
    // appear unless the index is -1.
    currentSelectedWeapon = -1;
    showOrHideWeapon(count - 1);
    // showOrHideWeapon hides just the controls of the weapon before the one it is given, so the
    // last weapon's own are hidden here.
    startRoutine(showSelectedObjects(count - 1, 0, false));
}

void WeaponManager::showOrHideWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(singleWeaponManagerList.size())) return;
    SingleWeaponManager& record = *singleWeaponManagerList[static_cast<std::size_t>(index)];
    // Hidden without delay while the new weapon's controls come after kSelectedObjectsDelay, so an
    // object listed by both weapons ends in the state the new one wants. The first weapon follows
    // empty hands and has nothing to hide.
    if (index > 0) startRoutine(showSelectedObjects(index - 1, 0, false));
    if (Image* icon = shootButton.get()) icon->overrideSprite = record.weaponShootIcon;
    if (Toggle* zoom = sniperZoomToggle.get()) zoom->setIsOn(false);
    setActiveIfSet(sniperZoomImage, false);
    RiderCombat* combat = riderCombat.get();
    // Aim belongs to the weapon being put away, so it ends before the new holder is requested; the
    // aim toggle is hidden along with it.
    if (combat && combat->isAiming()) {
        combat->resetAiming();
        combat->resetActiveAbility();
        if (Toggle* aim = aimSetButton.get()) {
            aim->setIsOn(false);
            aim->gameObject().setActive(false);
        }
    }
    if (currentSelectedWeapon != -1) startRoutine(showSelectedObjects(index, kSelectedObjectsDelay, true));
    if (Toggle* aim = aimSetButton.get()) aim->setIsOn(false);
    selectHolder(record.weaponType);
}

void WeaponManager::selectHolder(WeaponType type) {
    RiderCombat* combat = riderCombat.get();
    if (!combat) return;
    // Each type has a fixed holder slot, and asking for the slot already in use is how
    // changeWeapon has the weapon put away.
    switch (type) {
    case WeaponType::Sword:
        combat->selectHolder(WeaponHolderSlot::Left);
        break;
    case WeaponType::Gun:
        combat->selectHolder(WeaponHolderSlot::Right);
        break;
    case WeaponType::BowArrow:
        combat->selectHolder(WeaponHolderSlot::Back);
        break;
    case WeaponType::Sniper:
        combat->selectHolder(WeaponHolderSlot::BackSniper);
        break;
    case WeaponType::None:
        break;
    }
}

Routine WeaponManager::unlockChangeWeaponButton() {
    co_await WaitSeconds{kChangeLockSeconds};
    // The button is fetched again after the wait, as it may have gone in the meantime.
    if (Button* button = changeWeaponButton.get()) button->interactable = true;
}

Routine WeaponManager::showSelectedObjects(int index, float delay, bool selected) {
    co_await WaitSeconds{delay};
    // The index is checked after the wait, against the list as it stands then.
    if (index < 0 || index >= static_cast<int>(singleWeaponManagerList.size())) co_return;
    const SingleWeaponManager& record = *singleWeaponManagerList[static_cast<std::size_t>(index)];
    setAllActive(record.objectsToEnableWhenSelected, selected);
    // The second list gets the opposite state, so deselecting a weapon brings back what selecting
    // it had hidden.
    setAllActive(record.objectsToDisableWhenSelected, !selected);
}

void WeaponManager::toggleAiming(bool status) { setAllActive(objectsToEnableWhenAiming, status); }

void WeaponManager::toggleSniperZoom(bool status) {
    setActiveIfSet(sniperZoomImage, status);
    Toggle* aim = aimSetButton.get();
    // The scope implies aiming, so zooming in turns aim on and hides its toggle to keep the player
    // from switching it off under the scope. Zooming out brings the toggle back.
    if (status) {
        toggleAiming(true);
        if (aim) {
            aim->setIsOn(true);
            aim->gameObject().setActive(false);
        }
    } else if (aim) {
        aim->gameObject().setActive(true);
    }
}

void WeaponManager::resetCurrentWeapon() {
    log().write("Reset Current Weapon");
    Toggle* aim = aimSetButton.get();
    if (aim) aim->gameObject().setActive(false);
    toggleAiming(false);
    if (RiderCombat* combat = riderCombat.get()) combat->resetAiming();
    if (aim) aim->setIsOn(false);
    // With the index at none, the next changeWeapon starts again from the first carried weapon.
    currentSelectedWeapon = -1;
}

WeaponType WeaponManager::getCurrentWeaponType() const {
    // Covers both empty hands (-1) and an empty cycle.
    if (currentSelectedWeapon < 0 || currentSelectedWeapon >= static_cast<int>(singleWeaponManagerList.size()))
        return WeaponType::None;
    return singleWeaponManagerList[static_cast<std::size_t>(currentSelectedWeapon)]->weaponType;
}

bool WeaponManager::isSniperZoomed() const {
    if (currentSelectedWeapon < 0 || currentSelectedWeapon >= static_cast<int>(singleWeaponManagerList.size()))
        return false;
    const Toggle* zoom = sniperZoomToggle.get();
    // A zoom toggle that is on counts only with the sniper in hand, so the camera isn't told of a
    // zoom under another weapon.
    return singleWeaponManagerList[static_cast<std::size_t>(currentSelectedWeapon)]->weaponType == WeaponType::Sniper &&
           zoom && zoom->isOn();
}

} // namespace wr
