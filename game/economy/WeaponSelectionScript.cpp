#include "game/economy/WeaponSelectionScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CurrentCash.h"
#include "game/state/PrefsConstants.h"

namespace wr {

namespace {
using P = PrefsConstants;
constexpr Vec2 kUnlockButtonShown{0, 53};
constexpr Vec2 kUnlockButtonAway{-1000, 0};

void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}
void setShown(const Ref<Button>& button, bool shown) {
    if (Button* b = button.get()) b->gameObject().setActive(shown);
}
} // namespace

WR_DEFINE_COMPONENT(WeaponSelectionScript, op("SelectNext", &WeaponSelectionScript::SelectNext),
                    op("SelectPrev", &WeaponSelectionScript::SelectPrev),
                    op("PlayBtn", &WeaponSelectionScript::PlayBtn), op("Back_Btn", &WeaponSelectionScript::Back_Btn),
                    op("Goes_Free_Mode", &WeaponSelectionScript::Goes_Free_Mode),
                    op("Goes_Career_Mode", &WeaponSelectionScript::Goes_Career_Mode),
                    op("Goes_Butten", &WeaponSelectionScript::Goes_Butten),
                    op("showRespectiveUnlockButton", &WeaponSelectionScript::showRespectiveUnlockButton))

void WeaponSelectionScript::start() {
    // The items on hidden panels start only when first shown; play may ask one before that.
    for (auto& item : Item_Buttons)
        if (Items_* i = item.get()) i->prepare();
    Current_Item_Index = 0;
    setShown(Reverse_Btn, false);
}

void WeaponSelectionScript::showPanel(int index, bool shown) {
    if (index < 0 || static_cast<std::size_t>(index) >= Item_Buttons.size()) return;
    if (Items_* item = Item_Buttons[static_cast<std::size_t>(index)].get())
        if (GameObject* panel = item->gameObject().parent()) panel->setActive(shown);
}

void WeaponSelectionScript::closeDialogs() {
    setShown(UnlockDialogue, false);
    setShown(WatchVideo_Dialogue, false);
    setShown(NoVideo_Dialogue, false);
}

void WeaponSelectionScript::SelectNext() {
    const int count = static_cast<int>(Item_Buttons.size());
    if (Current_Item_Index < count - 1) {
        ++Current_Item_Index;
        showPanel(Current_Item_Index, true);
        showPanel(Current_Item_Index - 1, false);
        showRespectiveUnlockButton(Current_Item_Index, Current_Item_Index - 1);
        setShown(Reverse_Btn, true);
        if (Current_Item_Index == count - 1) setShown(Forward_Btn, false);
    }
    closeDialogs();
    startRoutine(lockArrow(Forward_Btn));
}

void WeaponSelectionScript::SelectPrev() {
    if (Current_Item_Index > 0) {
        --Current_Item_Index;
        showPanel(Current_Item_Index, true);
        showPanel(Current_Item_Index + 1, false);
        showRespectiveUnlockButton(Current_Item_Index, Current_Item_Index + 1);
        startRoutine(lockArrow(Reverse_Btn));
        setShown(Forward_Btn, true);
        if (Current_Item_Index == 0) setShown(Reverse_Btn, false);
    }
    closeDialogs();
}

Routine WeaponSelectionScript::lockArrow(Ref<Button> arrow) {
    if (Button* b = arrow.get()) b->interactable = false;
    co_await WaitSeconds{kArrowLock};
    if (Button* b = arrow.get()) b->interactable = true;
}

void WeaponSelectionScript::showRespectiveUnlockButton(int currentButtonIndex, int previousShownButton) {
    const auto place = [this](int index, Vec2 at) {
        if (index < 0 || static_cast<std::size_t>(index) >= unlockButtons.size()) return;
        if (RectTransform* rect = unlockButtons[static_cast<std::size_t>(index)].get()) rect->anchoredPosition = at;
    };
    place(previousShownButton, kUnlockButtonAway);
    place(currentButtonIndex, kUnlockButtonShown);
}

void WeaponSelectionScript::PlayBtn() {
    if (Current_Item_Index < 0 || static_cast<std::size_t>(Current_Item_Index) >= Item_Buttons.size()) return;
    Items_* current = Item_Buttons[static_cast<std::size_t>(Current_Item_Index)].get();
    if (!current) return;
    if (current->Item_Status) {
        prefs().setInt(P::FIRST_SELECTABLE_WEAPON, Current_Item_Index);
        setShown(Loading_image, true);
        if (auto* source = gameObject().getComponent<AudioSource>()) source->stop();
        world().loadScene(P::GAME_PLAY_SCENE_NAME);
        return;
    }
    world().log().write("Not Availabe");
    current->Button_Click();
}

void WeaponSelectionScript::Back_Btn() { world().loadScene(P::MODE_SELECTION_SCENE_NAME); }

// These three once led to a scene that no longer exists; the level choice is the screen meant.
void WeaponSelectionScript::loadLevels() {
    world().loadScene(P::LEVEL_SELECTION_SCENE_NAME);
    setShown(Loading_image, true);
}

void WeaponSelectionScript::Goes_Free_Mode() {
    loadLevels();
    UseSteerr = true;
}

void WeaponSelectionScript::Goes_Career_Mode() {
    UseAccel = true;
    loadLevels();
}

void WeaponSelectionScript::Goes_Butten() { loadLevels(); }

} // namespace wr
