/*
 * Steps through a row one place at a time, keeping the panel, the unlock button and the arrows in
 * line with Current_Item_Index. The length of the row and the effect of play come from the derived
 * class through virtual calls. A derived class calls startCarousel once its lists are final, since
 * that prepares the items and resets the index to 0.
 */
#include "game/economy/SelectionCarousel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CurrentCash.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"

#include <string>

namespace wr {

namespace {
// Unlock buttons are hidden by moving them far to the left, not by switching them off.
constexpr Vec2 kUnlockButtonAway{-1000, 0};
} // namespace

void SelectionCarousel::startCarousel() {
    for (auto& item : Item_Buttons)
        if (Items_* i = item.get()) i->prepare();
    Current_Item_Index = 0;
    setActiveIfSet(Reverse_Btn, false);
}

void SelectionCarousel::showAt(int index, bool shown) {
    if (index < 0 || static_cast<std::size_t>(index) >= Item_Buttons.size()) return;
    if (Items_* item = Item_Buttons[static_cast<std::size_t>(index)].get())
        if (GameObject* panel = item->gameObject().parent()) panel->setActive(shown);
}

void SelectionCarousel::closeDialogs() {
    setActiveIfSet(UnlockDialogue, false);
    setActiveIfSet(WatchVideo_Dialogue, false);
    setActiveIfSet(NoVideo_Dialogue, false);
}

void SelectionCarousel::SelectNext() {
    const int count = placeCount();
    // In a row of 4, stepping from 2 to 3 reaches count - 1 and hides the forward arrow; a further
    // call changes no place.
    if (Current_Item_Index < count - 1) {
        ++Current_Item_Index;
        showAt(Current_Item_Index - 1, false);
        showAt(Current_Item_Index, true);
        // Runs after the index has changed, so the place just left is one below it here and one
        // above it in SelectPrev.
        showRespectiveUnlockButton(Current_Item_Index, Current_Item_Index - 1);
        setActiveIfSet(Reverse_Btn, true);
        if (Current_Item_Index == count - 1) setActiveIfSet(Forward_Btn, false);
    }
    closeDialogs();
    startRoutine(lockArrow(Forward_Btn));
}

void SelectionCarousel::SelectPrev() {
    if (Current_Item_Index > 0) {
        --Current_Item_Index;
        showAt(Current_Item_Index + 1, false);
        showAt(Current_Item_Index, true);
        showRespectiveUnlockButton(Current_Item_Index, Current_Item_Index + 1);
        startRoutine(lockArrow(Reverse_Btn));
        setActiveIfSet(Forward_Btn, true);
        if (Current_Item_Index == 0) setActiveIfSet(Reverse_Btn, false);
    }
    closeDialogs();
}

Routine SelectionCarousel::lockArrow(Ref<Button> arrow) {
    if (Button* b = arrow.get()) b->interactable = false;
    co_await WaitSeconds{kArrowLock};
    // The ref is looked up again because the button may have gone during the wait.
    if (Button* b = arrow.get()) b->interactable = true;
}

void SelectionCarousel::showRespectiveUnlockButton(int currentButtonIndex, int previousShownButton) {
    const auto place = [this](int index, Vec2 at) {
        if (index < 0 || static_cast<std::size_t>(index) >= unlockButtons.size()) return;
        if (RectTransform* rect = unlockButtons[static_cast<std::size_t>(index)].get()) rect->anchoredPosition = at;
    };
    // Moving the previous button away first means that passing the same index twice still leaves
    // that button on screen.
    place(previousShownButton, kUnlockButtonAway);
    place(currentButtonIndex, unlockButtonShownAt());
}

void SelectionCarousel::PlayBtn() {
    if (Current_Item_Index < 0 || static_cast<std::size_t>(Current_Item_Index) >= Item_Buttons.size()) return;
    Items_* current = Item_Buttons[static_cast<std::size_t>(Current_Item_Index)].get();
    if (!current) return;
    // Item_Status is what marks an item as available. Otherwise the press is handed to the item's
    // own click handling, and the screen stays.
    if (current->Item_Status) {
        takeCurrent();
        return;
    }
    world().log().write("Not Availabe");
    current->Button_Click();
}

void SelectionCarousel::continueTo(std::string_view scene) {
    setActiveIfSet(Loading_image, true);
    if (auto* source = gameObject().getComponent<AudioSource>()) source->stop();
    world().loadScene(scene);
}

void SelectionCarousel::loadLevels() {
    world().loadScene(PrefsConstants::LEVEL_SELECTION_SCENE_NAME);
    setActiveIfSet(Loading_image, true);
}

void SelectionCarousel::Goes_Butten() { loadLevels(); }

} // namespace wr
