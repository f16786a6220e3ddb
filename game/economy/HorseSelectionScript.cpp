/*
 * Puts the horse row on top of the shared carousel. Starting up first cuts All_Items and
 * Item_Buttons down to the part chosen by the saved mode, then lets the base class prepare what is
 * left. From then on the base class handles the arrows and play, calling back here for the row's
 * length, what to show at a place and what taking a horse does. Current_Item_Index therefore
 * counts from the front of the kept part, not of the authored row.
 */
#include "game/economy/HorseSelectionScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/economy/CurrentCash.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"

namespace wr {

namespace {
using P = PrefsConstants;

// A part of the authored row, by the saved "mode": the first position taken, how many, and
// how many models from the front are switched off first.
struct Subset {
    int mode;
    std::size_t first, count, hideUpTo;
};
// Mode 1 switches off models 0 to 9, keeps positions 9 to 13, and then switches model 9 back on as
// the new front. Mode 3 does the same with 0 to 14 and 14 to 19.
constexpr Subset kSubsets[] = {{1, 9, 5, 10}, {2, 0, 9, 0}, {3, 14, 6, 15}};

// Stops at the end of the input, so a short row gives a shorter or empty part: first 14, count 6
// on 16 elements gives 2.
template <typename T>
std::vector<T> slice(const std::vector<T>& all, std::size_t first, std::size_t count) {
    std::vector<T> part;
    for (std::size_t i = first; i < first + count && i < all.size(); ++i) part.push_back(all[i]);
    return part;
}
} // namespace

WR_DEFINE_COMPONENT(HorseSelectionScript, op("SelectNext", &HorseSelectionScript::SelectNext),
                    op("SelectPrev", &HorseSelectionScript::SelectPrev), op("PlayBtn", &HorseSelectionScript::PlayBtn),
                    op("Back_Btn", &HorseSelectionScript::Back_Btn),
                    op("Goes_Free_Mode", &HorseSelectionScript::Goes_Free_Mode),
                    op("Goes_Career_Mode", &HorseSelectionScript::Goes_Career_Mode),
                    op("Goes_Butten", &HorseSelectionScript::Goes_Butten),
                    op("showRespectiveUnlockButton", &HorseSelectionScript::showRespectiveUnlockButton),
                    bindField("Forward_Btn", &HorseSelectionScript::Forward_Btn),
                    bindField("Reverse_Btn", &HorseSelectionScript::Reverse_Btn))

void HorseSelectionScript::start() {
    if (prefs().getInt(GROUND_MODE, 0) == 0) prefs().setInt(GROUND_MODE, 1);
    // Must come before startCarousel, which prepares whatever Item_Buttons holds at that moment.
    takeSubset();
    startCarousel();
}

void HorseSelectionScript::takeSubset() {
    const int mode = prefs().getInt(MODE, 0);
    for (const Subset& s : kSubsets) {
        if (s.mode != mode) continue;
        // Mode 2 keeps the front of the row and switches off the model just past it.
        if (mode == 2) {
            if (All_Items.size() > 9) setActiveIfSet(All_Items[9], false);
        } else {
            for (std::size_t i = 0; i < s.hideUpTo && i < All_Items.size(); ++i) setActiveIfSet(All_Items[i], false);
        }
        // The cut comes after the switching off, because the indices above refer to the full row.
        // A mode without an entry in the table never gets here and keeps the whole row.
        All_Items = slice(All_Items, s.first, s.count);
        Item_Buttons = slice(Item_Buttons, s.first, s.count);
        if (!All_Items.empty()) setActiveIfSet(All_Items.front(), true);
        if (!Item_Buttons.empty())
            if (Items_* first = Item_Buttons.front().get())
                if (GameObject* panel = first->gameObject().parent()) panel->setActive(true);
        return;
    }
}

int HorseSelectionScript::placeCount() const { return static_cast<int>(All_Items.size()); }

void HorseSelectionScript::showAt(int index, bool shown) {
    if (index >= 0 && static_cast<std::size_t>(index) < All_Items.size())
        setActiveIfSet(All_Items[static_cast<std::size_t>(index)], shown);
    SelectionCarousel::showAt(index, shown);
}

Vec2 HorseSelectionScript::unlockButtonShownAt() const { return {0, 34}; }

void HorseSelectionScript::takeCurrent() {
    // The index saved is the one within the kept part: in mode 1, authored position 10 is stored
    // as 1.
    prefs().setInt(P::SELECTED_HORSE, Current_Item_Index);
    prefs().flush();
    if (static_cast<std::size_t>(Current_Item_Index) < All_Items.size())
        if (GameObject* model = All_Items[static_cast<std::size_t>(Current_Item_Index)].get())
            if (GameObject* holder = model->parent()) holder->setActive(false);
    continueTo(P::WEAPON_SELECTION_SCENE_NAME);
}

void HorseSelectionScript::Back_Btn() { world().loadScene(P::LEVEL_SELECTION_SCENE_NAME); }

void HorseSelectionScript::Goes_Free_Mode() {
    loadLevels();
    UseSteerr = true;
}

void HorseSelectionScript::Goes_Career_Mode() {
    UseAccel = true;
    loadLevels();
}

} // namespace wr
