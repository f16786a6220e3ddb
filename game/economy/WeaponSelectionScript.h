#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace wr {

class Button;
class Items_;
class RectTransform;

// The weapon carousel, on the main camera's object: arrows step through the weapon items,
// play starts the game with the one shown, or opens the wallet's dialog when it is locked.
class WeaponSelectionScript final : public Component {
public:
    WR_COMPONENT_TYPE

    static inline bool UseAccel = false;
    static inline bool UseSteerr = false;

    std::vector<Ref<GameObject>> All_Items;
    std::int32_t Current_Item_Index = 0;
    Ref<GameObject> Loading_image;
    std::vector<Ref<Items_>> Item_Buttons;
    std::vector<Ref<RectTransform>> unlockButtons;
    Ref<GameObject> UnlockDialogue;
    Ref<GameObject> WatchVideo_Dialogue;
    Ref<GameObject> NoVideo_Dialogue;
    Ref<Button> Forward_Btn;
    Ref<Button> Reverse_Btn;

    static constexpr double kArrowLock = 0.5;

    void SelectNext();
    void SelectPrev();
    void PlayBtn();
    void Back_Btn();
    void Goes_Free_Mode();
    void Goes_Career_Mode();
    void Goes_Butten();
    void showRespectiveUnlockButton(int currentButtonIndex, int previousShownButton);

private:
    void start() override;
    void showPanel(int index, bool shown);
    void closeDialogs();
    void loadLevels();
    Routine lockArrow(Ref<Button> arrow);
};

} // namespace wr
