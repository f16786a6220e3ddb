#include "game/economy/HorseSelectionScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CurrentCash.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"

namespace wr {

namespace {
using P = PrefsConstants;
constexpr Vec2 kUnlockButtonShown{0, 34};
constexpr Vec2 kUnlockButtonAway{-1000, 0};

void setShown(const Ref<Button>& button, bool shown) {
    if (Button* b = button.get()) b->gameObject().setActive(shown);
}

// A part of the authored row, by the saved "mode": the first position taken, how many, and
// how many models from the front are switched off first.
struct Subset {
    int mode;
    std::size_t first, count, hideUpTo;
};
constexpr Subset kSubsets[] = {{1, 9, 5, 10}, {2, 0, 9, 0}, {3, 14, 6, 15}};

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
    Current_Item_Index = 0;
    setShown(Reverse_Btn, false);
    takeSubset();
    for (auto& item : Item_Buttons)
        if (Items_* i = item.get()) i->prepare();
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
        All_Items = slice(All_Items, s.first, s.count);
        Item_Buttons = slice(Item_Buttons, s.first, s.count);
        if (!All_Items.empty()) setActiveIfSet(All_Items.front(), true);
        if (!Item_Buttons.empty())
            if (Items_* first = Item_Buttons.front().get())
                if (GameObject* panel = first->gameObject().parent()) panel->setActive(true);
        return;
    }
}

// The model and the item panel of a position.
void HorseSelectionScript::showAt(int index, bool shown) {
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i < All_Items.size()) setActiveIfSet(All_Items[i], shown);
    if (i < Item_Buttons.size())
        if (Items_* item = Item_Buttons[i].get())
            if (GameObject* panel = item->gameObject().parent()) panel->setActive(shown);
}

void HorseSelectionScript::closeDialogs() {
    setActiveIfSet(UnlockDialogue, false);
    setActiveIfSet(WatchVideo_Dialogue, false);
    setActiveIfSet(NoVideo_Dialogue, false);
}

void HorseSelectionScript::SelectNext() {
    const int count = static_cast<int>(All_Items.size());
    if (Current_Item_Index < count - 1) {
        ++Current_Item_Index;
        showAt(Current_Item_Index - 1, false);
        showAt(Current_Item_Index, true);
        showRespectiveUnlockButton(Current_Item_Index, Current_Item_Index - 1);
        setShown(Reverse_Btn, true);
        if (Current_Item_Index == count - 1) setShown(Forward_Btn, false);
    }
    closeDialogs();
    startRoutine(lockArrow(Forward_Btn));
}

void HorseSelectionScript::SelectPrev() {
    if (Current_Item_Index > 0) {
        --Current_Item_Index;
        showAt(Current_Item_Index + 1, false);
        showAt(Current_Item_Index, true);
        showRespectiveUnlockButton(Current_Item_Index, Current_Item_Index + 1);
        startRoutine(lockArrow(Reverse_Btn));
        setShown(Forward_Btn, true);
        if (Current_Item_Index == 0) setShown(Reverse_Btn, false);
    }
    closeDialogs();
}

Routine HorseSelectionScript::lockArrow(Ref<Button> arrow) {
    if (Button* b = arrow.get()) b->interactable = false;
    co_await WaitSeconds{kArrowLock};
    if (Button* b = arrow.get()) b->interactable = true;
}

void HorseSelectionScript::showRespectiveUnlockButton(int currentButtonIndex, int previousShownButton) {
    const auto place = [this](int index, Vec2 at) {
        if (index < 0 || static_cast<std::size_t>(index) >= unlockButtons.size()) return;
        if (RectTransform* rect = unlockButtons[static_cast<std::size_t>(index)].get()) rect->anchoredPosition = at;
    };
    place(previousShownButton, kUnlockButtonAway);
    place(currentButtonIndex, kUnlockButtonShown);
}

void HorseSelectionScript::PlayBtn() {
    if (Current_Item_Index < 0 || static_cast<std::size_t>(Current_Item_Index) >= Item_Buttons.size()) return;
    Items_* current = Item_Buttons[static_cast<std::size_t>(Current_Item_Index)].get();
    if (!current) return;
    if (current->Item_Status) {
        prefs().setInt(P::SELECTED_HORSE, Current_Item_Index);
        prefs().flush();
        setActiveIfSet(Loading_image, true);
        if (auto* source = gameObject().getComponent<AudioSource>()) source->stop();
        if (static_cast<std::size_t>(Current_Item_Index) < All_Items.size())
            if (GameObject* model = All_Items[static_cast<std::size_t>(Current_Item_Index)].get())
                if (GameObject* holder = model->parent()) holder->setActive(false);
        world().loadScene(P::WEAPON_SELECTION_SCENE_NAME);
        return;
    }
    world().log().write("Not Availabe");
    current->Button_Click();
}

void HorseSelectionScript::Back_Btn() { world().loadScene(P::LEVEL_SELECTION_SCENE_NAME); }

// As on the weapon screen: the scene these named is gone, the level choice is meant.
void HorseSelectionScript::loadLevels() {
    world().loadScene(P::LEVEL_SELECTION_SCENE_NAME);
    setActiveIfSet(Loading_image, true);
}

void HorseSelectionScript::Goes_Free_Mode() {
    loadLevels();
    UseSteerr = true;
}

void HorseSelectionScript::Goes_Career_Mode() {
    UseAccel = true;
    loadLevels();
}

void HorseSelectionScript::Goes_Butten() { loadLevels(); }

} // namespace wr
