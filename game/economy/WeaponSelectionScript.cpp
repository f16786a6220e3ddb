/*
 * Supplies the weapon screen's side of the shared carousel: the number of places, where the unlock
 * button appears and what happens when the current item is taken. Taking an item saves its index
 * and then goes on to the game scene.
 */
#include "game/economy/WeaponSelectionScript.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/state/PrefsConstants.h"

namespace wr {

namespace {
using P = PrefsConstants;
} // namespace

WR_DEFINE_COMPONENT(WeaponSelectionScript, op("SelectNext", &WeaponSelectionScript::SelectNext),
                    op("SelectPrev", &WeaponSelectionScript::SelectPrev),
                    op("PlayBtn", &WeaponSelectionScript::PlayBtn), op("Back_Btn", &WeaponSelectionScript::Back_Btn),
                    op("Goes_Free_Mode", &WeaponSelectionScript::Goes_Free_Mode),
                    op("Goes_Career_Mode", &WeaponSelectionScript::Goes_Career_Mode),
                    op("Goes_Butten", &WeaponSelectionScript::Goes_Butten),
                    op("showRespectiveUnlockButton", &WeaponSelectionScript::showRespectiveUnlockButton))

void WeaponSelectionScript::start() { startCarousel(); }

int WeaponSelectionScript::placeCount() const { return static_cast<int>(Item_Buttons.size()); }

Vec2 WeaponSelectionScript::unlockButtonShownAt() const { return {0, 53}; }

void WeaponSelectionScript::takeCurrent() {
    // Saved before the scene change, so the choice is already stored when the next scene starts.
    // It is the place in the carousel, so reordering the items changes what a saved number means.
    prefs().setInt(P::FIRST_SELECTABLE_WEAPON, Current_Item_Index);
    continueTo(P::GAME_PLAY_SCENE_NAME);
}

void WeaponSelectionScript::Back_Btn() { world().loadScene(P::MODE_SELECTION_SCENE_NAME); }

void WeaponSelectionScript::Goes_Free_Mode() {
    loadLevels();
    // The flag is static and so outlives this component and its scene.
    UseSteerr = true;
}

void WeaponSelectionScript::Goes_Career_Mode() {
    UseAccel = true;
    loadLevels();
}

} // namespace wr
